#pragma once

// psql as the benchmarks' yardstick: a script run by psql as a demo user,
// with psql's own time (\timing) of each statement it runs.

#include "TestDb.h"
#include "data/Trace.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <stdexcept>

namespace bench {

inline QString psqlProgram() {
    return qEnvironmentVariable("DORVA_PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin")) +
           QStringLiteral("/psql");
}

// The test cluster's socket, the user and the role's password for a script
// that enables the product's role itself.
inline QProcessEnvironment psqlEnvironment(const QString &user, const QString &password) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), testdb::setting(QStringLiteral("PGHOST")));
    env.insert(QStringLiteral("PGPORT"), testdb::setting(QStringLiteral("PGPORT")));
    env.insert(QStringLiteral("PGUSER"), user);
    env.insert(QStringLiteral("PGPASSWORD"), password);
    env.insert(QStringLiteral("DORVA_ROLE_PASSWORD"),
               testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")));
    return env;
}

// Runs the script and returns the "Time:" of each statement timed in it,
// in milliseconds; its output rows go nowhere.
inline QList<double> psqlTimes(const QString &db, const QProcessEnvironment &env,
                               const QString &scriptPath) {
    QProcess psql;
    psql.setProcessEnvironment(env);
    psql.start(psqlProgram(),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-o"), QProcess::nullDevice(),
                QStringLiteral("-d"), db, QStringLiteral("-f"), scriptPath});
    psql.waitForFinished(-1);
    const QString out = QString::fromUtf8(psql.readAllStandardOutput());
    if (psql.exitCode() != 0)
        throw std::runtime_error(
            ("psql failed: " + QString::fromUtf8(psql.readAllStandardError())).toStdString());
    QList<double> times;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("Time: ([0-9.]+) ms")).globalMatch(out);
    while (it.hasNext())
        times << it.next().captured(1).toDouble();
    if (times.isEmpty())
        throw std::runtime_error(("no timing from psql: " + out).toStdString());
    return times;
}

// A traced statement with its parameters written in, as psql runs it:
// numbers as they stand, texts and dates quoted, NULL as NULL.
inline QString literal(const plat::TraceEntry &entry) {
    QString sql = entry.statement;
    QList<int> order;
    for (int i = 0; i < entry.paramNames.size(); ++i)
        order << i;
    // Longer names first, so that one name never cuts into another.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return entry.paramNames[a].size() > entry.paramNames[b].size();
    });
    for (int i : order) {
        QString value = entry.paramValues[i];
        bool number = false;
        value.toDouble(&number);
        if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
            value = value.mid(1, value.size() - 2);
        else if (number || value == QStringLiteral("NULL"))
            number = true;
        if (!number)
            value = u'\'' + value.replace(u'\'', QStringLiteral("''")) + u'\'';
        sql.replace(
            QRegularExpression(
                QStringLiteral("(?<!:):%1\\b").arg(QRegularExpression::escape(entry.paramNames[i])),
                QRegularExpression::CaseInsensitiveOption),
            value);
    }
    return sql;
}

} // namespace bench
