#pragma once

#include <QObject>
#include <QString>

typedef struct pg_conn PGconn;

namespace plat {
class Database;
class LangDispatcher;
class ComponentTexts;
} // namespace plat

// The library's single data module: the database "Data_Base" on which every
// statement runs, the language dispatcher that every translated form follows
// and the translator of the components' own texts.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner);
    ~TDataModule_Library() override;

    plat::Database *Database1;
    plat::LangDispatcher *siLangDispatcher_Main;
    plat::ComponentTexts *cxLocalizer;

    // Makes the host's open connection the library's connection, takes over
    // the host's hand-over parameters and sets the language.
    void Handover(PGconn *handle);

    // The session set-up of a connection the library opens itself.
    void Database1AfterConnect(plat::Database &database);

    // The component translation file beside the host's executable.
    static QString TranslationFilePath();

private:
    void DataModuleCreate();
};

extern TDataModule_Library *DataModule_Library;

// The library's language dispatcher, which every form translator follows;
// null before the data module exists.
plat::LangDispatcher *MainLangDispatcher();

// The statements that enable the product's role and language settings on a
// connection of the library's own; with a company, also make it current:
// defaultCompany read as a number, fallbackCompany when it is none.
void SessionSetup(plat::Database &database, const QString &defaultCompany, bool setCompany,
                  double fallbackCompany = 1);
// Makes company the session's current company.
void setSessionCompany(plat::Database &database, double company);
// A statement of the library waits a few seconds at most for a row another
// session holds, then fails (55P03) and the error window says so: no
// window waits without limit behind another user. Set on every connection
// the library works on, the host's it adopts and its own.
void limitLockWaits(plat::Database &database);
