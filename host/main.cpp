// suprimentos-host: stands in for the ERP's host program. It connects under
// the user's account, hands the connection and its parameters to the
// supply-purchasing plug-in and opens its window.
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

int fail(const QString &message) {
    std::fprintf(stderr, "suprimentos-host: %s\n", message.toLocal8Bit().constData());
    return 2;
}

// Closes "Compra de Suprimentos" as soon as it shows and quits once it is
// gone, so that a script can run the host through its whole life.
void closeOnceShown(QObject &context) {
    auto *timer = new QTimer(&context);
    auto shown = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, &context, [shown] {
        bool visible = false;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("F_CotacaoCompra") && window->isVisible()) {
                visible = true;
                *shown = true;
                window->close();
            }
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
        "Loads the supply-purchasing plug-in on a database connection. The password comes from "
        "SUPRIMENTOS_PASSWORD or is asked on the terminal; it is never echoed."));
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
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("open the window at once: modal or modeless"),
                                  QStringLiteral("mode"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("connect, load, hand over and exit"));
    const QCommandLineOption autoClose(
        QStringLiteral("auto-close"),
        QStringLiteral("with --open: close the window once it shows, then exit"));
    parser.addOptions({server, user, language, company, library, open, check, autoClose});
    parser.process(app);

    HostOptions options;
    options.server = parser.value(server);
    options.user = parser.value(user);
    options.language = parser.value(language);
    options.company = parser.value(company);
    if (options.server.isEmpty())
        return fail(QStringLiteral("no database given (--server)"));
    options.password = QString::fromLocal8Bit(qgetenv("SUPRIMENTOS_PASSWORD"));
    if (options.password.isEmpty())
        options.password = readPasswordFromTerminal(QStringLiteral("Password: "));

    std::unique_ptr<HostSession> session;
    std::unique_ptr<CotaplugPlugin> cotaplug;
    try {
        session = std::make_unique<HostSession>(options);
        cotaplug = std::make_unique<CotaplugPlugin>(parser.value(library));
        session->writeHandover();
        cotaplug->dbSync(session->handle());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }

    int result = 0;
    if (!parser.isSet(check)) {
        Launcher launcher(*cotaplug);
        launcher.show();
        const QString mode = parser.value(open);
        if (!mode.isEmpty())
            QTimer::singleShot(0, &launcher, [&] {
                QMetaObject::invokeMethod(
                    launcher.findChild<QObject *>(mode == QLatin1String("modeless")
                                                      ? QStringLiteral("B_NaoModal")
                                                      : QStringLiteral("B_Modal")),
                    "click");
            });
        if (!mode.isEmpty() && parser.isSet(autoClose))
            closeOnceShown(launcher);
        result = app.exec();
    }
    try {
        cotaplug->exit();
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    cotaplug.reset();
    session.reset();
    return result;
}
