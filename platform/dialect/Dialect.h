#pragma once

// The few places where the product's SQL cannot run as written on the
// stand-in database. Each rewrite lives here, so callers keep the original
// statements apart from these expressions.

#include <QString>
#include <QVariant>

namespace plat {
class Database;
}

namespace plat::dialect {

// SYSDATE: the server's clock (a test may pin it for the session).
inline const QString sysdate = QStringLiteral("dorva.sysdate()");

// USER: the connection's login user. The product's role is enabled with SET
// ROLE, which changes CURRENT_USER, so the login user is SESSION_USER.
inline const QString user = QStringLiteral("SESSION_USER");

// "SEQ.NEXTVAL": the next value of the named sequence, with the name bound as
// the parameter `param` (so a name never becomes SQL text).
QString nextval(const QString &param);

// "SET ROLE <role> IDENTIFIED BY <password>": the stand-in checks the password
// on the server and only then enables the role. The password travels as a
// secret bound value and never appears in a statement text or trace.
void enableRole(Database &db, const QString &role, const QString &password);

} // namespace plat::dialect
