#pragma once

#include "DataTestDb.h"
#include "reports/Report.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <utility>

// 200 rows for the report tests: id 1..200, a name, a group of 50 ids
// (0 for 1..49, ..., 4 for 200), a price and a note that is long for id 7.
inline QStringList reportRowsTable() {
    QStringList sql = testTable(QStringLiteral("report_rows"),
                                QStringLiteral("id integer PRIMARY KEY, name varchar(40), "
                                               "grp integer, price numeric(12,2), note text"));
    sql << QStringLiteral("INSERT INTO public.report_rows "
                          "SELECT g, 'Item ' || g, g / 50, g * 1.5, "
                          "CASE WHEN g = 7 THEN repeat('palavra longa ', 60) ELSE 'curta' END "
                          "FROM generate_series(1, 200) g");
    return sql;
}

// Two rows holding a number, date and text of every kind a report shows:
// 6172.835 and others beside formats that want two decimals, a date-time
// at 01/02/2026 09:05, a date and a name.
inline QString typedValuesSql() {
    return QStringLiteral("SELECT 6172.835::numeric AS bruto, 12.5::numeric AS preco, "
                          "1234567.891::numeric AS total, 1234 AS qtde, "
                          "timestamp '2026-02-01 09:05:00' AS quando, date '2026-02-01' AS dia, "
                          "'Caneta' AS nome FROM public.report_rows WHERE id <= 2 ORDER BY id");
}

// The columns shown over those rows: field and display format.
inline QList<std::pair<const char *, const char *>> typedColumns() {
    return {
        {"BRUTO", ""},  {"PRECO", ",0.00"}, {"TOTAL", "#,##0.00"}, {"QTDE", ""},
        {"QUANDO", ""}, {"DIA", ""},        {"DIA", "dd/mm/yyyy"}, {"QUANDO", "dd/mm/yyyy hh:nn"},
        {"NOME", ""}};
}

// A report whose detail shows typedColumns() over typedValuesSql(), column n
// in the box that box(n) gives.
inline void typedValuesReport(plat::Report &report, plat::Query &q,
                              const std::function<QRectF(int)> &box) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(typedValuesSql());
    q.open();
    report.dataSet = &q;
    const auto columns = typedColumns();
    for (int n = 0; n < columns.size(); ++n)
        report.detail
            .addDataText(QStringLiteral("C%1").arg(n), box(n),
                         QString::fromLatin1(columns[n].first))
            .displayFormat = QString::fromLatin1(columns[n].second);
}

// The two workstations that tests of the number rule run on.
inline void workstationRows() {
    QTest::addColumn<QString>("workstation");
    QTest::newRow("Brazilian workstation") << QStringLiteral("pt_BR");
    QTest::newRow("English workstation") << QStringLiteral("en_US");
}

// Output of a poppler tool; empty when it failed.
inline QString runTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString &file, int page) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
}

// "Pages" and "Page size" lines of pdfinfo.
inline QString pdfInfo(const QString &file, const QString &key) {
    const QStringList lines =
        runTool(QStringLiteral("pdfinfo"), {file}).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}
