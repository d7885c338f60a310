#pragma once

// The yardstick of the window benchmarks: the statements a screen sent
// (taken from the statement trace), run again by bench_reference, a bare
// libpq program, in the same round trips and fetching every row.

#include "TestDb.h"
#include "data/ParsedSql.h"
#include "data/PgConnection.h"
#include "data/Trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bench {

// The statements of the trace grouped by the round trip they went in.
inline QList<QList<plat::TraceEntry>> roundTripsOf(const QList<plat::TraceEntry> &entries) {
    QList<QList<plat::TraceEntry>> trips;
    quint64 last = 0;
    for (const plat::TraceEntry &e : entries) {
        if (trips.isEmpty() || e.roundTrip != last)
            trips.append(QList<plat::TraceEntry>());
        trips.last().append(e);
        last = e.roundTrip;
    }
    return trips;
}

// A traced parameter's value as it was sent: the trace quotes texts and
// writes NULL; a secret or bytes cannot be sent again.
inline QByteArray sentValue(const QString &shown, bool *isNull) {
    *isNull = shown == QLatin1String("NULL");
    if (shown == QLatin1String("***") ||
        QRegularExpression(QStringLiteral("^<\\d+ bytes>$")).match(shown).hasMatch())
        throw std::runtime_error("the trace holds a value the reference cannot send again");
    if (shown.size() >= 2 && shown.startsWith(u'\'') && shown.endsWith(u'\''))
        return shown.mid(1, shown.size() - 2).toUtf8();
    if (shown == QLatin1String("True") || shown == QLatin1String("False"))
        return shown.toLower().toUtf8();
    return shown.toUtf8();
}

// A traced statement as libpq takes it again: its ":name" parameters
// numbered, and each one's value as it was sent (none for NULL).
struct SentStatement {
    QByteArray text;
    QStringList names;
    std::vector<std::optional<QByteArray>> values;
};

inline SentStatement sentStatement(const plat::TraceEntry &e) {
    const plat::ParsedSql sql = plat::ParsedSql::parse(e.statement);
    SentStatement s{sql.render([](int i) { return QStringLiteral("$%1").arg(i + 1); }).toUtf8(),
                    sql.names(),
                    {}};
    for (const QString &name : sql.names()) {
        qsizetype found = -1;
        for (qsizetype i = 0; found < 0 && i < e.paramNames.size(); ++i)
            if (e.paramNames[i].compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            throw std::runtime_error(("no traced value of :" + name).toStdString());
        bool isNull = false;
        const QByteArray value = sentValue(e.paramValues[found], &isNull);
        s.values.push_back(isNull ? std::nullopt : std::optional<QByteArray>(value));
    }
    return s;
}

// A statement without parameters, as the trace keeps one.
inline plat::TraceEntry traced(const QString &statement) {
    plat::TraceEntry entry;
    entry.statement = statement;
    return entry;
}

// Writes the trips as bench_reference reads them, after the statements of
// setup that it runs once and does not time: each statement with its
// ":name" parameters numbered as libpq takes them, kept prepared where the
// program kept it, and one planned once for any values between what the
// connection sends around it.
inline void writeRoundTrips(const QString &path, const QList<plat::TraceEntry> &entries,
                            const QStringList &setup = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    auto chunk = [&](const QByteArray &bytes) {
        file.write(QByteArray::number(bytes.size()) + '\n' + bytes + '\n');
    };
    auto write = [&](const plat::TraceEntry &e) {
        const SentStatement sent = sentStatement(e);
        file.write(e.plan == plat::PlanReuse::None ? "statement " : "kept ");
        chunk(sent.text);
        file.write("params " + QByteArray::number(qsizetype(sent.values.size())) + '\n');
        for (const std::optional<QByteArray> &value : sent.values) {
            if (value)
                chunk(*value);
            else
                file.write("null\n");
        }
    };
    // What a trip sends: a Generic statement between the plan mode's
    // statements.
    auto wire = [](const QList<plat::TraceEntry> &trip) {
        QList<plat::TraceEntry> out;
        for (const plat::TraceEntry &e : trip) {
            if (e.plan != plat::PlanReuse::Generic) {
                out.append(e);
                continue;
            }
            out.append(traced(QString::fromLatin1(plat::PgConnection::GenericPlanBefore)));
            out.append(e);
            out.append(traced(QString::fromLatin1(plat::PgConnection::GenericPlanAfter)));
        }
        return out;
    };
    if (!setup.isEmpty()) {
        file.write("setup " + QByteArray::number(setup.size()) + '\n');
        for (const QString &s : setup)
            write(traced(s));
    }
    for (const QList<plat::TraceEntry> &trip : roundTripsOf(entries)) {
        const QList<plat::TraceEntry> sent = wire(trip);
        file.write("trip " + QByteArray::number(sent.size()) + '\n');
        for (const plat::TraceEntry &e : sent)
            write(e);
    }
}

// bench_reference on the trips of a script in a product session of `user`
// on database `db` in `company`, as the host opens one, warm once started:
// each run() runs the trips once and gives its milliseconds, so that a
// benchmark can take turns with it.
class Reference {
public:
    Reference(const QString &db, const QString &user, const QString &scriptPath,
              const QString &company = QStringLiteral("1")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGHOST"), testdb::setting(QStringLiteral("PGHOST")));
        env.insert(QStringLiteral("PGPORT"), testdb::setting(QStringLiteral("PGPORT")));
        env.insert(QStringLiteral("PGDATABASE"), db);
        env.insert(QStringLiteral("PGUSER"), user);
        env.insert(QStringLiteral("PGPASSWORD"),
                   testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")));
        env.insert(QStringLiteral("DORVA_ROLE_PASSWORD"),
                   testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")));
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_reference"),
                        {scriptPath, QStringLiteral("-"), company});
        if (readLine() != QLatin1String("ready"))
            throw std::runtime_error("bench_reference did not start");
    }
    ~Reference() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
    }
    Reference(const Reference &) = delete;
    Reference &operator=(const Reference &) = delete;

    double run() {
        m_process.write("run\n");
        bool ok = false;
        const double ms = readLine().toDouble(&ok);
        if (!ok)
            throw std::runtime_error("bench_reference gave no time");
        return ms;
    }

    std::vector<double> runs(int count) {
        std::vector<double> ms;
        for (int i = 0; i < count; ++i)
            ms.push_back(run());
        return ms;
    }

private:
    QString readLine() {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(-1))
                throw std::runtime_error(
                    QString::fromUtf8(m_process.readAllStandardError()).trimmed().toStdString());
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
};

} // namespace bench
