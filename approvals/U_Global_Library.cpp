#include "U_Global_Library.h"

#include "U_Datamodule_Library.h"
#include "app/Error.h"
#include "data/Database.h"
#include "windows/WindowPlaces.h"

#include <QRegularExpression>

TGlobal_Library *Global_Library = nullptr;

namespace {
const QString ServerName = QStringLiteral("SERVER NAME");
const QString UserName = QStringLiteral("USER NAME");
const QString Password = QStringLiteral("PASSWORD");
const QString DefaultCompany = QStringLiteral("DEFAULT COMPANY");
} // namespace

TGlobal_Library::TGlobal_Library(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("Global_Library"));
    DBXConnection = new plat::Database(QStringLiteral("DBXConnection"), this);
    DBXConnection->afterConnect = [this](plat::Database &db) { DBXConnectionAfterConnect(db); };
}

TGlobal_Library::~TGlobal_Library() {
    // Ends the library's database session.
    DBXConnection->close();
    if (Global_Library == this)
        Global_Library = nullptr;
}

void TGlobal_Library::connectWith(const QString &handover) {
    // Only the host's own credentials: given blank, the database client
    // would take the workstation's (its login name, PGUSER, PGPASSWORD, a
    // password file) and connect as whoever those name.
    for (const QString &name : {UserName, Password})
        if (handoverValue(handover, name).trimmed().isEmpty())
            throw plat::Error(QStringLiteral("%1 em branco na passagem de parâmetros: a conexão "
                                             "com o banco de dados não foi aberta.")
                                  .arg(name));
    DBXConnection->close();
    // The values live only in the connection's parameters.
    DBXConnection->setParams({ServerName + u'=' + handoverValue(handover, ServerName),
                              UserName + u'=' + handoverValue(handover, UserName),
                              Password + u'=' + handoverValue(handover, Password),
                              DefaultCompany + u'=' + handoverValue(handover, DefaultCompany)});
    DBXConnection->open();
    // The windows come back where this user left them.
    plat::WindowPlaces::setUser(handoverValue(handover, UserName));
}

void TGlobal_Library::DBXConnectionAfterConnect(plat::Database &Database) {
    SessionSetup(Database, Database.paramValue(DefaultCompany), true, 0);
}

QString handoverValue(const QString &text, const QString &name) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}
