#pragma once

#include "../data/DataTestDb.h"

#include <QProcess>
#include <QString>
#include <QStringList>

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
