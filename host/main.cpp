// suprimentos-host: stands in for the ERP's host program. It connects under
// the user's account, hands the connection and its parameters to the
// supply-purchasing plug-in, the credentials to the purchase-approval
// plug-in (which connects on its own), and opens their windows.
#include "HostSession.h"
#include "Launcher.h"
#include "Password.h"
#include "Plugin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

// Prints the message with the program's prefix and returns exit status 2, which every failure main
// reports through here shares.
int fail(const QString &message) {
    std::fprintf(stderr, "suprimentos-host: %s\n", message.toLocal8Bit().constData());
    return 2;
}

// Closes the window named name as soon as it shows and quits once it is
// gone, so that a script can run the host through its whole life.
void closeOnceShown(QObject &context, const QString &name) {
    // The timer is parented to context, so it dies with the launcher; it polls every 50 ms.
    auto *timer = new QTimer(&context);
    // The flag is shared so that it keeps its value across calls of the copied lambda.
    auto shown = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, &context, [shown, name] {
        bool visible = false;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == name && window->isVisible()) {
                visible = true;
                *shown = true;
                window->close();
            }
        // Quits only once the window has been seen and is no longer visible, so polls before it
        // first appears do nothing.
        if (*shown && !visible)
            QApplication::quit();
    });
    timer->start(50);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("suprimentos-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the supply-purchasing and purchase-approval plug-ins on a database connection. "
        "The password comes from SUPRIMENTOS_PASSWORD or is asked on the terminal; it is never "
        "echoed."));
    parser.addHelpOption();
    const QCommandLineOption server({QStringLiteral("s"), QStringLiteral("server")},
                                    QStringLiteral("libpq connection string or service name"),
                                    QStringLiteral("server"));
    const QCommandLineOption user({QStringLiteral("u"), QStringLiteral("user")},
                                  QStringLiteral("database user"), QStringLiteral("user"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("1 Portuguese, 2 Spanish, 3 English"),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("current company"),
                                     QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption library(
        QStringLiteral("library"), QStringLiteral("path of libcotaplug.so"), QStringLiteral("path"),
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("libcotaplug.so")));
    const QCommandLineOption alcaplugLibrary(
        QStringLiteral("alcaplug-library"), QStringLiteral("path of libalcaplug.so"),
        QStringLiteral("path"),
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("libalcaplug.so")));
    const QCommandLineOption plugins(
        QStringLiteral("plugins"),
        QStringLiteral("the plug-ins to load: cotaplug, alcaplug or both (cotaplug,alcaplug)"),
        QStringLiteral("list"), QStringLiteral("cotaplug,alcaplug"));
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("open the window at once: modal or modeless"),
                                  QStringLiteral("mode"));
    const QCommandLineOption window(
        QStringLiteral("window"),
        QStringLiteral("the window --open opens: compras (Compra de Suprimentos, the default) or "
                       "alcadas (Alçadas de Compras Suprimentos)"),
        QStringLiteral("name"), QStringLiteral("compras"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("connect, load, hand over and exit"));
    const QCommandLineOption autoClose(
        QStringLiteral("auto-close"),
        QStringLiteral("with --open: close the window once it shows, then exit"));
    parser.addOptions({server, user, language, company, library, alcaplugLibrary, plugins, open,
                       window, check, autoClose});
    parser.process(app);

    HostOptions options;
    options.server = parser.value(server);
    options.user = parser.value(user);
    options.language = parser.value(language);
    options.company = parser.value(company);
    // The server is the only required option; without it nothing is connected or loaded.
    if (options.server.isEmpty())
        return fail(QStringLiteral("no database given (--server)"));
    // An empty environment variable counts as unset. Without a terminal the password stays empty,
    // and HostSession then sends no password keyword.
    options.password = QString::fromLocal8Bit(qgetenv("SUPRIMENTOS_PASSWORD"));
    if (options.password.isEmpty())
        options.password = readPasswordFromTerminal(QStringLiteral("Password: "));

    // SkipEmptyParts makes "cotaplug,,alcaplug" or a trailing comma harmless. An empty list loads
    // no plug-in, and the launcher then shows only the company row.
    const QStringList loaded = parser.value(plugins).split(u',', Qt::SkipEmptyParts);
    for (const QString &name : loaded)
        if (name != QLatin1String("cotaplug") && name != QLatin1String("alcaplug"))
            return fail(QStringLiteral("unknown plug-in %1 (--plugins)").arg(name));
    // approvals decides which button prefix --open uses and which window name --auto-close waits
    // for.
    const bool approvals = parser.value(window) == QLatin1String("alcadas");
    if (!approvals && parser.value(window) != QLatin1String("compras"))
        return fail(QStringLiteral("unknown window %1 (--window)").arg(parser.value(window)));

    std::unique_ptr<HostSession> session;
    std::unique_ptr<CotaplugPlugin> cotaplug;
    std::unique_ptr<AlcaplugPlugin> alcaplug;
    try {
        // The session exists before any plug-in, and writeHandover runs before DBSync so that the
        // hand-over rows are written before the plug-in is handed the connection.
        session = std::make_unique<HostSession>(options);
        if (loaded.contains(QStringLiteral("cotaplug"))) {
            cotaplug = std::make_unique<CotaplugPlugin>(parser.value(library));
            session->writeHandover();
            cotaplug->dbSync(session->handle());
        }
        if (loaded.contains(QStringLiteral("alcaplug"))) {
            alcaplug = std::make_unique<AlcaplugPlugin>(parser.value(alcaplugLibrary));
            // The approval plug-in receives the credentials as text rather than the connection
            // handle.
            alcaplug->dbSyncXE(session->handoverText());
        }
    } catch (const std::exception &e) {
        // Plug-ins already loaded are left to their destructors, which call LibExit when it was
        // resolved.
        return fail(QString::fromUtf8(e.what()));
    }

    int result = 0;
    // --check skips the window and goes straight to the exit sequence with result 0.
    if (!parser.isSet(check)) {
        Launcher launcher(*session, cotaplug.get(), alcaplug.get(), options.company.toDouble());
        launcher.show();
        const QString mode = parser.value(open);
        // For example, --open modal gives B_Modal, or B_AlcadasModal with --window alcadas. Any
        // mode other than "modeless" counts as modal.
        const QString prefix = approvals ? QStringLiteral("B_Alcadas") : QStringLiteral("B_");
        if (!mode.isEmpty()) {
            auto *button = launcher.findChild<QObject *>(prefix + (mode == QLatin1String("modeless")
                                                                       ? QStringLiteral("NaoModal")
                                                                       : QStringLiteral("Modal")));
            if (!button)
                return fail(QStringLiteral("the window's plug-in is not loaded (--plugins)"));
            // The click is queued until the event loop runs, so a modal window opened by it does
            // not block before app.exec.
            QTimer::singleShot(0, button, [button] { QMetaObject::invokeMethod(button, "click"); });
        }
        if (!mode.isEmpty() && parser.isSet(autoClose))
            closeOnceShown(launcher, approvals ? QStringLiteral("F_Alcadas_Compra")
                                               : QStringLiteral("F_CotacaoCompra"));
        result = app.exec();
    }
    try {
        // The approval plug-in exits first, in reverse of loading order, and both exit while the
        // host's connection is still open.
        if (alcaplug)
            alcaplug->exit();
        if (cotaplug)
            cotaplug->exit();
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    // The explicit resets unload the plug-ins before the session closes; their destructors skip
    // LibExit because exit already ran.
    alcaplug.reset();
    cotaplug.reset();
    session.reset();
    return result;
}
