/*
 * Holds the library's data module: one Database on DATA_BASE, the session language dispatcher and
 * the component-text localizer, all reached through the global DataModule_Library pointer. Each
 * connect runs SessionSetup through the afterConnect hook, which enables the role and sets the NLS
 * parameters, the session company and the lock wait limit. Handover adopts a connection handle
 * from the host and reads, then deletes, the host's session rows. It then attaches the same handle
 * again with those rows as parameters and sets the language and window places from them.
 */
#include "U_Datamodule_Library.h"

#include "U_DORVA.h"
#include "app/Error.h"
#include "app/Settings.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"
#include "dialect/Dialect.h"
#include "lang/ComponentTexts.h"
#include "lang/LangDispatcher.h"
#include "lang/SessionLanguage.h"
#include "windows/WindowPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

TDataModule_Library *DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject *owner) : QObject(owner) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new plat::Database(DATA_BASE, this);
    // The hook captures this and runs on each connect while the module lives.
    Database1->afterConnect = [this](plat::Database &db) { Database1AfterConnect(db); };
    siLangDispatcher_Main = new plat::LangDispatcher(this);
    // The platform's own texts speak the session's language too.
    plat::setSessionDispatcher(siLangDispatcher_Main);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    cxLocalizer = &plat::ComponentTexts::instance();
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Cleared only while the global still points here, so destroying some other instance leaves it
    // alone.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

QString TDataModule_Library::TranslationFilePath() {
    // The host's executable, not the library.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate() {
    const QString path = TranslationFilePath();
    // Reset runs first, so texts from an earlier load do not survive when the file is missing.
    cxLocalizer->reset();
    if (QFileInfo::exists(path))
        cxLocalizer->loadFile(path, 1);
}

void TDataModule_Library::Handover(PGconn *handle) {
    Database1->closeDataSets();
    Database1->close();
    Database1->attach(plat::PgConnection::adopt(handle));

    QString lines;
    // Runs on DATA_BASE through newQuery, over the handle just attached. The rows are deleted once
    // they have been read.
    LeParametrosSessao(lines);

    Database1->close();
    // Each NAME=VALUE line becomes a connection parameter, and the empty piece after the final
    // newline is skipped.
    Database1->setParams(lines.split('\n', Qt::SkipEmptyParts));
    Database1->attach(plat::PgConnection::adopt(handle));

    limitLockWaits(*Database1);

    bool ok = false;
    const int language = Database1->paramValue(QStringLiteral("LANGUAGE")).toInt(&ok);
    // A missing or non-numeric LANGUAGE gives language 1.
    siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
    // The windows come back where this user left them.
    plat::WindowPlaces::setUser(Database1->paramValue(QStringLiteral("USER NAME")));
}

void SessionSetup(plat::Database &database, const QString &defaultCompany, bool setCompany,
                  double fallbackCompany) {
    plat::dialect::enableRole(database, QStringLiteral("DORVA_USER"),
                              plat::requiredSetting(QStringLiteral("DORVA_ROLE_PASSWORD")));

    plat::Query nls;
    nls.setDatabase(&database);
    nls.sql() << QStringLiteral("SELECT DORVA.SET_NLS_PARAMETERS()");
    nls.execSQL();

    if (setCompany) {
        // A plain decimal number; anything else ("NaN", "inf", "1e1", text)
        // is no company code and gives the fallback.
        static const QRegularExpression plainNumber(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
        const QString text = defaultCompany.trimmed();
        double company = fallbackCompany;
        if (plainNumber.match(text).hasMatch())
            company = QString(text).replace(u',', u'.').toDouble();
        setSessionCompany(database, company);
    }
    limitLockWaits(database);
}

void setSessionCompany(plat::Database &database, double company) {
    plat::Query empresa;
    empresa.setDatabase(&database);
    empresa.sql() << QStringLiteral("SELECT PKG_DORVA.SET_EMPRESA(:empresa)");
    empresa.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    empresa.execSQL();
}

void limitLockWaits(plat::Database &database) {
    // Any statement on this connection that waits more than five seconds for a lock fails instead
    // of waiting on.
    database.execute(QStringLiteral("SET lock_timeout = '5s'"));
}

void TDataModule_Library::Database1AfterConnect(plat::Database &database) {
    SessionSetup(database, database.paramValue(QStringLiteral("DEFAULT COMPANY")), true);
}

plat::LangDispatcher *MainLangDispatcher() {
    // Null before the module is created and after it has been destroyed.
    return DataModule_Library ? DataModule_Library->siLangDispatcher_Main : nullptr;
}
