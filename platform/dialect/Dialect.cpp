/*
 * Rewrites SQL text and runs statements for the target database: keyword and function-name
 * substitutions, aliasing for wrapped subqueries, parameterised sequence and zero-defaulting
 * expressions, a multi-statement block run in one transaction scope, and enabling a role after a
 * password check.
 */
#include "Dialect.h"

#include "app/Error.h"
#include "data/ParsedSql.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "data/Transaction.h"

#include <QRegularExpression>

namespace plat::dialect {

QString withSysdate(const QString &sql) {
    return sqltext::replaceKeyword(sql, QStringLiteral("SYSDATE"), sysdate);
}

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.';
}

} // namespace

QString withNlsMonths(const QString &sql) {
    // The code alone (comments blanked), literals kept apart by position.
    QString code = sql;
    QList<QPair<qsizetype, qsizetype>> literals;
    // Comments and literals are blanked in a copy of equal length, so the pattern and the
    // parenthesis count below see only code while positions still line up with sql.
    for (const SqlSpan &span : ParsedSql::spans(sql)) {
        if (span.kind == SqlSpan::Code)
            continue;
        if (span.kind == SqlSpan::String)
            literals.append({span.start, span.length});
        for (qsizetype k = span.start; k < span.start + span.length; ++k)
            code[k] = u' ';
    }
    static const QRegularExpression call(QStringLiteral("\\b(TO_CHAR|TO_DATE)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression month(QStringLiteral("MON"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype name = m.capturedStart(1);
        // Skips a call preceded by a dot or dollar, as in x.TO_CHAR(, which the word boundary
        // alone would accept.
        if (name > 0 && isNameChar(code.at(name - 1)))
            continue;
        // The call's closing parenthesis, and whether a literal inside it
        // names the month.
        qsizetype end = m.capturedEnd(0);
        // Counts parentheses from depth 1 until it drops to zero, leaving end just past the
        // closing one.
        for (int depth = 1; end < code.size() && depth > 0; ++end)
            depth += code.at(end) == u'(' ? 1 : code.at(end) == u')' ? -1 : 0;
        bool namesMonth = false;
        for (const auto &[start, length] : literals)
            if (start > name && start < end &&
                QStringView(sql).mid(start, length).toString().contains(month))
                namesMonth = true;
        if (!namesMonth)
            continue;
        const bool toChar =
            m.captured(1).compare(QLatin1String("TO_CHAR"), Qt::CaseInsensitive) == 0;
        // Only the name is replaced and the rest copied as is: TO_CHAR(d, 'DD-MON') becomes
        // dorva.to_char_nls(d, 'DD-MON'), while TO_CHAR(d, 'DD/MM') stays.
        result += QStringView(sql).mid(copied, name - copied);
        result +=
            toChar ? QStringLiteral("dorva.to_char_nls") : QStringLiteral("dorva.to_date_nls");
        copied = m.capturedEnd(1);
    }
    result += QStringView(sql).mid(copied);
    return result;
}

namespace {

// The closing text with the alias a subquery needs: kept when it already
// names one (") T ").
QString aliased(const QString &closing) {
    // Example: ") T" is kept, while ")  " becomes ")" followed by a space and subqueryAlias;
    // without a parenthesis the whole text must be blank to get the alias.
    const qsizetype paren = closing.lastIndexOf(u')');
    const QString after = paren < 0 ? closing : closing.mid(paren + 1);
    if (!after.trimmed().isEmpty())
        return closing;
    QString result = closing;
    while (result.endsWith(u' '))
        result.chop(1);
    return result + QLatin1Char(' ') + subqueryAlias;
}

} // namespace

QString subquery(const QString &sql, const QString &opening, const QString &closing) {
    return sqltext::wrap(sql, opening, aliased(closing));
}

QStringList subqueryLines(const QString &sql, const QString &opening, const QString &closing) {
    return {opening, sql, aliased(closing)};
}

// The sequence is named through a bound parameter: "seq" gives nextval(:seq).
QString nextval(const QString &param) {
    return QStringLiteral("nextval(:%1)").arg(param);
}

QString currval(const QString &param) {
    return QStringLiteral("currval(:%1)").arg(param);
}

void runBlock(Database &db, const QStringList &statements, const QVariantMap &params) {
    // As the block did: all or nothing, inside the caller's transaction
    // when there is one.
    TransactionScope scope(db, TransactionPolicy::Own);
    // Statements run in order with the same parameters; one that throws leaves commit unreached.
    for (const QString &statement : statements)
        db.execute(statement, params);
    scope.commit();
}

QString decodeZero(const QString &param, const QString &column) {
    // A parameter of 5 gives 5; a parameter of 0 or null gives the column's value.
    return QStringLiteral("NVL(NULLIF(CAST(:%1 AS NUMERIC), 0), %2)").arg(param, column);
}

void enableRole(Database &db, const QString &role, const QString &password) {
    // The role's name is the program's own; refuse anything but a plain name.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The name is pasted into the SET ROLE text rather than bound, so only letters, digits and
    // underscores, not starting with a digit, are accepted.
    if (!plainName.match(role).hasMatch())
        throw Error(QStringLiteral("Invalid role name"));

    Query check;
    check.setDatabase(&db);
    check.sql() << QStringLiteral("SELECT dorva.habilita_role(:senha)");
    Param &senha = check.paramByName(QStringLiteral("senha"));
    senha.setAsString(password);
    senha.setSecret(true);
    check.execSQL();

    // SET ROLE runs only after the check query has executed without throwing.
    Query setRole;
    setRole.setDatabase(&db);
    setRole.sql() << QStringLiteral("SET ROLE ") + role;
    setRole.execSQL();
}

} // namespace plat::dialect
