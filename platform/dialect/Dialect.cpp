#include "Dialect.h"

#include "app/Error.h"
#include "data/Query.h"

#include <QRegularExpression>

namespace plat::dialect {

QString nextval(const QString &param) {
    return QStringLiteral("nextval(:%1)").arg(param);
}

void enableRole(Database &db, const QString &role, const QString &password) {
    // The role's name is the program's own; refuse anything but a plain name.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(role).hasMatch())
        throw Error(QStringLiteral("Invalid role name"));

    Query check;
    check.setDatabase(&db);
    check.sql() << QStringLiteral("SELECT dorva.habilita_role(:senha)");
    Param &senha = check.paramByName(QStringLiteral("senha"));
    senha.setAsString(password);
    senha.setSecret(true);
    check.execSQL();

    Query setRole;
    setRole.setDatabase(&db);
    setRole.sql() << QStringLiteral("SET ROLE ") + role;
    setRole.execSQL();
}

} // namespace plat::dialect
