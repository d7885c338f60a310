#pragma once

// The server's own account of one session's statements: with the duration
// of every statement of that session logged, the extended protocol's parse,
// bind and execute of each statement read back from the test cluster's log
// (DORVA_TEST_DB_DIR/server.log). Parse and bind are what the server spends
// before running a statement (parsing, analysing, planning), execute what
// running it costs.

#include "TestDb.h"
#include "TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <stdexcept>

namespace bench {

class ServerLog {
public:
    // What the server spent on the statements whose text starts with a
    // given text.
    struct Spent {
        double parseMs = 0;
        double bindMs = 0;
        double executeMs = 0;
        int statements = 0; // executions
        double beforeRunning() const { return parseMs + bindMs; }
        double total() const { return parseMs + bindMs + executeMs; }
    };

    // Logs the statements of session from now on; admin is a superuser's
    // connection to the same database (the setting is the superuser's to
    // give).
    ServerLog(PGconn *admin, PGconn *session) : m_session(session) {
        testdb::exec(admin,
                     QStringLiteral("CREATE OR REPLACE FUNCTION public.bench_log_statements(p_on "
                                    "boolean) RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS $$"
                                    " BEGIN PERFORM set_config('log_min_duration_statement',"
                                    " CASE WHEN p_on THEN '0' ELSE '-1' END, false); END $$"));
        testdb::exec(m_session, QStringLiteral("SELECT public.bench_log_statements(true)"));
        m_pid = PQbackendPID(m_session);
        m_path = qEnvironmentVariable("DORVA_TEST_DB_DIR", testpaths::clusterDir()) +
                 QStringLiteral("/server.log");
        mark();
    }
    ~ServerLog() {
        try {
            testdb::exec(m_session, QStringLiteral("SELECT public.bench_log_statements(false)"));
        } catch (...) {
        }
    }
    ServerLog(const ServerLog &) = delete;
    ServerLog &operator=(const ServerLog &) = delete;

    // What follows is what spent() reads.
    void mark() { m_from = QFile(m_path).size(); }

    // One statement's phase as logged: parse, bind or execute.
    struct Entry {
        QString phase;
        double ms = 0;
        QString text;
    };

    // The session's logged phases since mark(), in order.
    QList<Entry> entries() {
        const QString text = logged();
        static const QRegularExpression line(
            QStringLiteral("^\\S+ \\S+ \\S+ \\[(\\d+)\\] LOG:  duration: ([0-9.]+) ms  "
                           "(parse|bind|execute) [^:]*: (.*)$"),
            QRegularExpression::MultilineOption);
        QList<Entry> found;
        for (auto it = line.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(1).toInt() == m_pid)
                found.push_back({m.captured(3), m.captured(2).toDouble(), m.captured(4)});
        }
        return found;
    }

    // The session's statements since mark() whose text starts with start.
    Spent spent(const QString &start) {
        Spent spent;
        for (const Entry &e : entries()) {
            if (!e.text.startsWith(start))
                continue;
            if (e.phase == u"parse")
                spent.parseMs += e.ms;
            else if (e.phase == u"bind")
                spent.bindMs += e.ms;
            else {
                spent.executeMs += e.ms;
                ++spent.statements;
            }
        }
        return spent;
    }

    // Each of the session's phases since mark(), "phase ms text", the text
    // shortened.
    QStringList each() {
        QStringList lines;
        for (const Entry &e : entries())
            lines << QStringLiteral("%1 %2 %3")
                         .arg(e.phase, -7)
                         .arg(e.ms, 9, 'f', 3)
                         .arg(e.text.simplified().left(70));
        return lines;
    }

private:
    // The log since mark(), once the server wrote what the session sent
    // until now: a statement of the session's own, logged after them,
    // closes it.
    QString logged() {
        const QString closing = QStringLiteral("bench log %1").arg(++m_marks);
        testdb::exec(m_session, QStringLiteral("SELECT '%1'").arg(closing));
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QFile file(m_path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(("cannot read the server's log " + m_path).toStdString());
            file.seek(m_from);
            const QString text = QString::fromUtf8(file.readAll());
            if (text.contains(closing))
                return text;
            if (waited.elapsed() > 10000)
                throw std::runtime_error("the server's log lacks the session's statements");
            QThread::msleep(20);
        }
    }

    PGconn *m_session;
    int m_pid = 0;
    QString m_path;
    qint64 m_from = 0;
    int m_marks = 0;
};

} // namespace bench
