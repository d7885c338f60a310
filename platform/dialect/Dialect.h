#pragma once

// The few places where the product's SQL cannot run as written on the
// stand-in database. Each rewrite lives here, so callers keep the product's
// statements as they stand, apart from these expressions.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace plat {
class Database;
}

namespace plat::dialect {

// SYSDATE: the server's clock (a test may pin it for the session).
inline const QString sysdate = QStringLiteral("dorva.sysdate()");

// A statement written with SYSDATE: each SYSDATE of the statement itself
// (not in comments, literals or quoted names) becomes the server's clock.
QString withSysdate(const QString &sql);

// TO_CHAR and TO_DATE with month names ('MON', 'MONTH'): the server's own
// write and read them in English, the product's database in the language
// its session's NLS set-up chose ("DEZ/2026"). Each such call of the
// statement (one whose format literal names the month) becomes the
// stand-in's function of the session's language; other calls stay.
QString withNlsMonths(const QString &sql);

// A subquery in FROM needs an alias here, where the product's database
// did without one: the alias given to those that have none.
inline const QString subqueryAlias = QStringLiteral("X");

// The statement as a subquery in FROM, between the product's opening and
// closing texts ("SELECT * FROM (" and ")"); a closing that names no alias
// gets subqueryAlias. The closing stands on a line of its own when the
// statement ends in a -- comment.
QString subquery(const QString &sql, const QString &opening = QStringLiteral("SELECT * FROM ("),
                 const QString &closing = QStringLiteral(")"));
// The same as three lines: the opening, the statement and the closing.
QStringList subqueryLines(const QString &sql,
                          const QString &opening = QStringLiteral("SELECT * FROM ("),
                          const QString &closing = QStringLiteral(")"));

// USER: the connection's login user. The product's role is enabled with SET
// ROLE, which changes CURRENT_USER, so the login user is SESSION_USER.
inline const QString user = QStringLiteral("SESSION_USER");

// "SEQ.NEXTVAL": the next value of the named sequence, with the name bound as
// the parameter `param` (so a name never becomes SQL text).
QString nextval(const QString &param);
// "SEQ.CURRVAL": the value nextval last gave this session for the named
// sequence, the name bound as `param`.
QString currval(const QString &param);

// "BEGIN s1; s2; ... END;", an anonymous block with bound ":name"
// parameters: its statements run in order, each with the values it names
// from params, inside the caller's transaction or, when none is open, one
// of their own, so that they take effect together or not at all.
void runBlock(Database &db, const QStringList &statements, const QVariantMap &params = {});

// "DECODE(:param, 0, column, :param)", the product's "0 stands for any":
// column when the parameter is 0, else the parameter. PostgreSQL cannot
// give one type to a parameter that is both compared with 0 and returned
// in place of a number, so the parameter is read as a number once.
QString decodeZero(const QString &param, const QString &column);

// "SET ROLE <role> IDENTIFIED BY <password>": the stand-in checks the password
// on the server and only then enables the role. The password travels as a
// secret bound value and never appears in a statement text or trace.
void enableRole(Database &db, const QString &role, const QString &password);

} // namespace plat::dialect
