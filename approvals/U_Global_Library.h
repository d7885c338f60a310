#pragma once

#include "windows/Form.h"

#include <QString>
#include <QStringList>

namespace plat {
class Database;
}

// The library's data module: a window that is never shown and holds the
// library's own database connection, on which every statement of the
// library runs. The host hands over the credentials as text; the library
// connects with them itself.
class TGlobal_Library : public plat::Form {
    Q_OBJECT
public:
    explicit TGlobal_Library(QWidget *parent = nullptr);
    ~TGlobal_Library() override;

    plat::Database *DBXConnection;

    // Sets the connection's parameters from the host's hand-over text and
    // opens it (again, when it was open); the set-up runs as part of the
    // opening. Failures reach the caller.
    void connectWith(const QString &handover);
    // The session set-up of every opening: the product's role, the
    // language settings and the default company (0 when there is none).
    void DBXConnectionAfterConnect(plat::Database &Database);
};

extern TGlobal_Library *Global_Library;

// The value of the hand-over text's line NAME=VALUE whose name matches Name
// without regard to case (blanks around the name ignored): everything after
// the line's first "=". Lines end with CR, LF or CR LF; the first line with
// the name counts; empty when there is none.
QString handoverValue(const QString &text, const QString &name);
