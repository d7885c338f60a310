#pragma once

#include "ParsedSql.h"

#include <QObject>
#include <QStringList>

namespace plat {

// The statements that write a dataset's changed records: modify, insert
// and delete, each with ":FIELD" (the record's new value) and ":OLD_FIELD"
// (its value before the change). A statement that is empty or holds only
// comments writes nothing.
class UpdateSQL : public QObject {
    Q_OBJECT
public:
    enum class Kind { Modify, Insert, Delete };
    Q_ENUM(Kind)

    explicit UpdateSQL(QObject *parent = nullptr);

    QStringList &modifySQL() { return m_sql[0]; }
    QStringList &insertSQL() { return m_sql[1]; }
    QStringList &deleteSQL() { return m_sql[2]; }
    QStringList &sql(Kind kind) { return m_sql[int(kind)]; }
    const QStringList &sql(Kind kind) const { return m_sql[int(kind)]; }
    void setSql(Kind kind, const QStringList &lines) { m_sql[int(kind)] = lines; }
    void setModifySQL(const QStringList &lines) { setSql(Kind::Modify, lines); }
    void setInsertSQL(const QStringList &lines) { setSql(Kind::Insert, lines); }
    void setDeleteSQL(const QStringList &lines) { setSql(Kind::Delete, lines); }

    // The statement parsed for its parameters (cached until its text changes).
    const ParsedSql &parsed(Kind kind) const;

    // A plain INSERT, UPDATE or DELETE that changes no row fails the
    // apply (the row was changed or removed by someone else). On by default.
    bool checksRowsAffected() const { return m_checkRows; }
    void setCheckRowsAffected(bool check) { m_checkRows = check; }

    // Fills the three statements for a table whose rows are identified by
    // keyFields, writing the given columns.
    void generate(const QString &table, const QStringList &keyFields, const QStringList &columns);

private:
    QStringList m_sql[3];
    mutable QStringList m_parsedLines[3];
    mutable ParsedSql m_parsed[3];
    mutable bool m_parsedValid[3] = {false, false, false};
    bool m_checkRows = true;
};

} // namespace plat
