/*
 * Holds the three update statements as line lists and parses each one lazily. The parse is cached
 * together with the lines it came from, so an edit through the non-const accessors is noticed on
 * the next read.
 */
#include "UpdateSQL.h"

namespace plat {

UpdateSQL::UpdateSQL(QObject *parent) : QObject(parent) {}

const ParsedSql &UpdateSQL::parsed(Kind kind) const {
    const int i = int(kind);
    // Comparing against the saved lines catches edits made through the returned reference, which
    // no setter sees.
    if (!m_parsedValid[i] || m_parsedLines[i] != m_sql[i]) {
        m_parsed[i] = ParsedSql::parse(m_sql[i].join(u'\n'));
        m_parsedLines[i] = m_sql[i];
        m_parsedValid[i] = true;
    }
    return m_parsed[i];
}

// For table T, key K and columns A and B this gives UPDATE T SET A = :A, B = :B WHERE K = :OLD_K;
// INSERT INTO T (A, B) VALUES (:A, :B); and DELETE FROM T WHERE K = :OLD_K.
void UpdateSQL::generate(const QString &table, const QStringList &keyFields,
                         const QStringList &columns) {
    QStringList where;
    for (const QString &key : keyFields)
        where << key + QStringLiteral(" = :OLD_") + key;
    const QString whereText = QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));

    QStringList sets, params;
    for (const QString &column : columns) {
        sets << column + QStringLiteral(" = :") + column;
        params << u':' + column;
    }
    m_sql[0] = {QStringLiteral("UPDATE ") + table,
                QStringLiteral("SET ") + sets.join(QStringLiteral(", ")), whereText};
    m_sql[1] = {QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                    columns.join(QStringLiteral(", ")) + u')',
                QStringLiteral("VALUES (") + params.join(QStringLiteral(", ")) + u')'};
    m_sql[2] = {QStringLiteral("DELETE FROM ") + table, whereText};
}

} // namespace plat
