// The library's life cycle as the host sees it: the hand-over text, the
// connection and its set-up, the company switch, the clock check of the
// list window and what the exports leave behind.
#include "AlcaplugSuite.h"
#include "LibraryXE.h"
#include "ModalAnswerer.h"
#include "TestPaths.h"
#include "U_Alcadas_Compra.h"
#include "U_DORVA7.h"
#include "U_Global_Library.h"
#include "app/Clock.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "data/Trace.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>

namespace {
// The second argument, true, makes current_setting return null instead of failing when the session
// never set dorva.empresa. toString turns that null into an empty text.
QString currentCompany(plat::Database &db) {
    return db.selectValue(QStringLiteral("select current_setting('dorva.empresa', true)"))
        .toString();
}

// Only visible top-level widgets count, so a hidden window left behind by a case does not match.
bool anyWindowNamed(const QString &name) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [&](QWidget *w) { return w->objectName() == name && w->isVisible(); });
}
} // namespace

// server is the instant the clock cases pin on the database server. Their local clocks are offsets
// from it.
class tst_LibraryXE : public AlcaplugDatabaseSuite {
    Q_OBJECT
    const QDateTime server{QDate(2026, 1, 1), QTime(12, 0)};

private slots:
    void cleanup() {
        // An empty function puts the real local clock back. The trace is switched off and emptied,
        // so no case inherits another's clock or log.
        plat::setLocalClock({});
        plat::Trace::setEnabled(false);
        plat::Trace::clear();
        AlcaplugDatabaseSuite::cleanup();
    }

    void handoverText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // The hand-over is a set of NAME=value lines, split on CR LF, LF or a lone CR. Names match
        // regardless of case and of surrounding blanks.
        QTest::newRow("CR LF") << "SERVER NAME=a\r\nUSER NAME=b"
                               << "USER NAME"
                               << "b";
        QTest::newRow("LF") << "SERVER NAME=a\nUSER NAME=b"
                            << "USER NAME"
                            << "b";
        QTest::newRow("CR") << "SERVER NAME=a\rUSER NAME=b"
                            << "USER NAME"
                            << "b";
        QTest::newRow("mixed case") << "User Name=b"
                                    << "USER NAME"
                                    << "b";
        QTest::newRow("lower case") << "password=x"
                                    << "PASSWORD"
                                    << "x";
        QTest::newRow("blanks around the name") << " PASSWORD =x"
                                                << "PASSWORD"
                                                << "x";
        // Only the first = separates name from value. The value is taken whole from there, blanks
        // and later = signs included.
        QTest::newRow("value after the first =") << "PASSWORD=a=b="
                                                 << "PASSWORD"
                                                 << "a=b=";
        QTest::newRow("value keeps its blanks") << "PASSWORD= a b "
                                                << "PASSWORD"
                                                << " a b ";
        // When a name repeats, the first line is used. A missing name, or a line without =, gives
        // an empty value.
        QTest::newRow("first line wins") << "PASSWORD=1\nPASSWORD=2"
                                         << "PASSWORD"
                                         << "1";
        QTest::newRow("missing") << "USER NAME=b"
                                 << "PASSWORD"
                                 << "";
        QTest::newRow("line without =") << "PASSWORD\nX=1"
                                        << "PASSWORD"
                                        << "";
    }
    void handoverText() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(handoverValue(text, name), value);
    }

    void connectsWithTheHandover_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("company 7, CR LF") << "7"
                                          << "\r\n"
                                          << "7";
        QTest::newRow("company 2, LF") << "2"
                                       << "\n"
                                       << "2";
        // A missing, empty or non-numeric DEFAULT COMPANY leaves the session company at 0 in every
        // case.
        QTest::newRow("no DEFAULT COMPANY") << QString() << "\r\n"
                                            << "0";
        QTest::newRow("empty") << ""
                               << "\r"
                               << "0";
        QTest::newRow("not a number") << "sete"
                                      << "\r\n"
                                      << "0";
    }
    void connectsWithTheHandover() {
        QFETCH(QString, company);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        AlcaplugFixture lib(QStringLiteral("COMPRADOR"), false);
        plat::Trace::setEnabled(true);
        // DBSyncXE opens the connection from the hand-over text the fixture builds with this
        // company and line separator. Tracing around the call records every set-up statement.
        alcaplug::DBSyncXE(lib.handover(company, separator));
        const QList<plat::TraceEntry> entries = plat::Trace::entries();
        plat::Trace::setEnabled(false);

        QVERIFY(lib.connection().isConnected());
        QCOMPARE(currentCompany(lib.connection()), expected);
        QCOMPARE(U_DORVA7::UsuarioBanco(), QString("COMPRADOR"));
        // Role, language settings, company and the limit of a lock wait,
        // in that order, and nothing else before them; the role's password
        // only as a masked value.
        QStringList statements;
        for (const plat::TraceEntry &e : entries)
            statements << e.statement;
        QCOMPARE(
            statements.mid(0, 5),
            QStringList({"SELECT dorva.habilita_role(:senha)", "SET ROLE DORVA_USER",
                         "SELECT DORVA.SET_NLS_PARAMETERS()",
                         "SELECT PKG_DORVA.SET_EMPRESA(:empresa)", "SET lock_timeout = '5s'"}));
        QCOMPARE(lib.connection().selectValue("show lock_timeout").toString(), QString("5s"));
        // The role password is bound as :senha and appears in the trace only as ***.
        QCOMPARE(entries.at(0).paramValue("senha"), QString("***"));
        const QString rolePassword = testdb::setting("DORVA_ROLE_PASSWORD");
        // Neither the role password nor the user's password appears anywhere in any traced entry.
        for (const plat::TraceEntry &e : entries) {
            QVERIFY(!e.toString().contains(rolePassword));
            QVERIFY(!e.toString().contains(AlcaplugFixture::password()));
        }
        // The session really has the product's role.
        QCOMPARE(lib.connection().selectValue("select current_user").toString(),
                 QString("dorva_user"));
    }

    void passwordWithEqualSignsConnects() {
        AlcaplugFixture lib(QStringLiteral("COMPRADOR"), false);
        // The random role name and the process id in the password keep concurrent runs apart. The
        // password carries several = signs to show that the value after the first = arrives whole.
        const QString role =
            QStringLiteral("ALCA_%1").arg(QRandomGenerator::global()->bounded(1000000));
        const QString secret = QStringLiteral("a=b==c%1").arg(QCoreApplication::applicationPid());
        lib.exec(
            QStringLiteral("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD '%2'").arg(role, secret));
        lib.exec(QStringLiteral("GRANT dorva_user TO \"%1\"").arg(role));
        // The destructor ends the library's session and then drops the role, swallowing any
        // failure so it never throws. It runs even when a check below ends the case early.
        struct DropRole {
            AlcaplugFixture &lib;
            QString role;
            ~DropRole() {
                alcaplug::LibExit();
                try {
                    lib.exec(QStringLiteral("DROP ROLE \"%1\"").arg(role));
                } catch (...) {
                }
            }
        } drop{lib, role};
        // Mixed-case names and LF separators go through the same lookup as the fixture's own text.
        alcaplug::DBSyncXE(QStringLiteral("server name=") + lib.serverName() +
                           QStringLiteral("\nUser Name=") + role + QStringLiteral("\nPassWord=") +
                           secret);
        QCOMPARE(U_DORVA7::UsuarioBanco(), role);
        QCOMPARE(lib.connection().paramValue("PASSWORD"), secret);
    }

    void failuresReachTheHost_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("wrong password") << "password";
        QTest::newRow("unknown server") << "server";
        QTest::newRow("wrong role password") << "role";
    }
    void failuresReachTheHost() {
        QFETCH(QString, what);
        AlcaplugFixture lib(QStringLiteral("COMPRADOR"), false);
        // Each data row breaks one thing in an otherwise valid hand-over: the user's password, the
        // database name, or the role password read from DORVA_ROLE_PASSWORD.
        QString text = lib.handover();
        if (what == "password")
            text.replace(AlcaplugFixture::password(), "wrong-secret");
        if (what == "server")
            text.replace(lib.database(), "no_such_database");
        const QByteArray role = qgetenv("DORVA_ROLE_PASSWORD");
        if (what == "role")
            qputenv("DORVA_ROLE_PASSWORD", "WRONGROLEPASSWORD");
        bool failed = false;
        try {
            alcaplug::DBSyncXE(text);
        } catch (const plat::DatabaseError &e) {
            // The failure reaches the caller as a plat::DatabaseError whose message never repeats
            // the wrong password. For the role case the state is 28P01, PostgreSQL's
            // invalid-password state.
            failed = true;
            QVERIFY(!e.message().contains("wrong-secret"));
            if (what == "role")
                QCOMPARE(e.sqlState(), QString("28P01"));
        }
        // The saved role password is put back into the environment before the checks that could
        // end the case.
        qputenv("DORVA_ROLE_PASSWORD", role);
        QVERIFY(failed);
        // After any of these failures the connection is left closed.
        QVERIFY(!lib.connection().isConnected());
    }

    // Every number of every statement on the library's connection arrives
    // whole: a narrow integer type for short numbers would wrap the larger
    // values of an unconstrained column.
    void numbersAreNeverNarrowed_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NUMBER(2)") << "99::numeric(2,0)"
                                   << "99";
        QTest::newRow("NUMBER(3)") << "999::numeric(3,0)"
                                   << "999";
        QTest::newRow("NUMBER(4)") << "9999::numeric(4,0)"
                                   << "9999";
        QTest::newRow("NUMBER(8)") << "99999999::numeric(8,0)"
                                   << "99999999";
        QTest::newRow("NUMBER, above 8 bits") << "300::numeric"
                                              << "300";
        QTest::newRow("NUMBER, above 32 bits") << "12345678901::numeric"
                                               << "12345678901";
        QTest::newRow("NUMBER(12,2)") << "1234567890.25::numeric(12,2)"
                                      << "1234567890.25";
        // max(id_alcada_wf) is 2 in this data, so the sum is 4000000002, beyond the 2147483647 a
        // signed 32-bit integer holds.
        QTest::newRow("a key of the approval tables")
            << "(select 4000000000::numeric + max(id_alcada_wf) from dorva_ger.alcada_wf)"
            << "4000000002";
    }
    void numbersAreNeverNarrowed() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        AlcaplugFixture lib;
        plat::Query q;
        q.setDatabase(&lib.connection());
        q.setSql(QStringList{"select " + expression + " n from dual"});
        q.open();
        // Every value is compared as a double printed with two decimals. Integer values are also
        // read as 64-bit, where a narrowed type would show its wrap-around.
        QCOMPARE(QString::number(q.field(0).asFloat(), 'f', 2),
                 QString::number(expected.toDouble(), 'f', 2));
        if (!expected.contains('.'))
            QCOMPARE(q.field(0).asLargeInt(), expected.toLongLong());
    }

    void setEmpresaSwitchesTheCompany() {
        // GERENTE may work in companies 1, 2 and 7.
        AlcaplugFixture lib(QStringLiteral("GERENTE"));
        // GERENTE starts in company 1. After the switch, the current company is 7 and is held as
        // an int.
        QCOMPARE(U_DORVA7::EmpresaAtual().toInt(), 1);
        alcaplug::SetEmpresa(7);
        QCOMPARE(U_DORVA7::EmpresaAtual().toInt(), 7);
        QCOMPARE(U_DORVA7::EmpresaAtual().typeId(), QMetaType::Int);
    }

    void setEmpresaOfACompanyNotPermitted() {
        // COMPRADOR may work in companies 1 and 2 only.
        AlcaplugFixture lib(QStringLiteral("COMPRADOR"));
        ModalAnswerer answer("OK");
        alcaplug::SetEmpresa(7);
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(),
                 QString("Usuário não tem Permissão para esta Empresa! - Verifique!"));
        QCOMPARE(answer.type(), QString("Warning"));
        QCOMPARE(U_DORVA7::EmpresaAtual().toInt(), 1);
        // The permitted switch to company 2 still works after the refusal.
        alcaplug::SetEmpresa(2);
        QCOMPARE(U_DORVA7::EmpresaAtual().toInt(), 2);
    }

    // A blank user or password in the hand-over is refused: the database
    // client would take the workstation's instead (PGUSER, PGPASSWORD, a
    // password file) and connect as whoever those name.
    void blankCredentialsRefused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank user") << "" << true << "USER NAME";
        QTest::newRow("user of blanks") << "  " << true << "USER NAME";
        QTest::newRow("blank password") << "GERENTE" << false << "PASSWORD";
    }
    void blankCredentialsRefused() {
        QFETCH(QString, user);
        QFETCH(bool, password);
        QFETCH(QString, message);
        AlcaplugFixture lib(QStringLiteral("GERENTE"), false);
        // Every fallback the database client reads names a valid login: PGUSER, PGPASSWORD, and a
        // password file whose wildcard host, port and database line names GERENTE. Had a blank
        // value reached the client, it could have connected. The error proves DBSyncXE stops
        // first.
        QTemporaryFile passfile;
        QVERIFY(passfile.open());
        passfile.write("*:*:*:GERENTE:" + AlcaplugFixture::password().toUtf8() + "\n");
        passfile.close();
        qputenv("PGUSER", "GERENTE");
        qputenv("PGPASSWORD", AlcaplugFixture::password().toUtf8());
        qputenv("PGPASSFILE", passfile.fileName().toLocal8Bit());
        const QString handover =
            QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1")
                .arg(lib.serverName(), user, password ? AlcaplugFixture::password() : QString());
        QString error;
        try {
            alcaplug::DBSyncXE(handover);
        } catch (const std::exception &e) {
            error = plat::messageOf(e);
        }
        // The variables are removed before the comparison, so a failing case does not leave them
        // set for the next one.
        qunsetenv("PGUSER");
        qunsetenv("PGPASSWORD");
        qunsetenv("PGPASSFILE");
        // The message starts with the name of the blank field, USER NAME or PASSWORD.
        QCOMPARE(error, message + QString(" em branco na passagem de parâmetros: a conexão com o "
                                          "banco de dados não foi aberta."));
        QVERIFY(!lib.connection().isConnected());
    }

    void modalClockCheck_data() {
        QTest::addColumn<int>("localOffsetSeconds");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same time") << 0 << true;
        // Local time is server time plus the offset, so a negative offset puts the server ahead. A
        // difference of exactly three hours either way still opens the window; one second more
        // refuses it.
        QTest::newRow("server 3 h ahead") << -3 * 3600 << true;
        QTest::newRow("server 3 h behind") << 3 * 3600 << true;
        QTest::newRow("server 3 h 1 s ahead") << -(3 * 3600 + 1) << false;
        QTest::newRow("server 3 h 1 s behind") << 3 * 3600 + 1 << false;
    }
    void modalClockCheck() {
        QFETCH(int, localOffsetSeconds);
        QFETCH(bool, opens);
        AlcaplugFixture lib;
        lib.fixServerClock("2026-01-01 12:00:00");
        const QDateTime local = server.addSecs(localOffsetSeconds);
        // The library's local clock is replaced by a function that returns the shifted instant.
        plat::setLocalClock([local] { return local; });

        ModalAnswerer answer([](QWidget *modal) { modal->close(); });
        // When opened modally, exactly one modal appears: the list window if the clocks agree, the
        // warning otherwise. The answerer closes whichever it is.
        alcaplug::Ex_F_Alcadas_Compra(true);
        QVERIFY2(answer.error().isEmpty(), qPrintable(answer.error()));
        QCOMPARE(answer.answered(), 1);
        if (opens) {
            QCOMPARE(answer.names().value(0), QString("F_Alcadas_Compra"));
            QCOMPARE(answer.text(), QString("Alçadas de Compras Suprimentos"));
        } else {
            QCOMPARE(answer.text(),
                     QString("Data/hora do servidor é muito diferente do computador local."));
            QCOMPARE(answer.type(), QString("Warning"));
        }
        // Either way the window is gone afterwards.
        QCOMPARE(F_Alcadas_Compra, nullptr);
        // Once the modal call returns, the global is null and no visible top-level window carries
        // that name.
        QVERIFY(!anyWindowNamed("F_Alcadas_Compra"));
    }

    void modelessOpensAtOnceWithoutTheClock() {
        AlcaplugFixture lib;
        // The local clock is two days off, so the window could not open if the clock check ran.
        plat::setLocalClock([this] { return server.addDays(2); });
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        alcaplug::Ex_F_Alcadas_Compra(false);
        TF_Alcadas_Compra *first = F_Alcadas_Compra;
        alcaplug::Ex_F_Alcadas_Compra(false);
        const QStringList statements = plat::Trace::statements();
        plat::Trace::setEnabled(false);
        // No dorva.sysdate() call appears in the trace, so the modeless path never reads the
        // server clock. No modal window is left up either.
        QVERIFY(!statements.join('\n').contains("dorva.sysdate()"));
        QVERIFY(!QApplication::activeModalWidget());
        // Two windows, the global naming the newest.
        QVERIFY(first && F_Alcadas_Compra && first != F_Alcadas_Compra);
        QVERIFY(first->isVisible() && F_Alcadas_Compra->isVisible());
        // Both windows are closed. The first is reached through its own pointer, since the global
        // now names the second.
        first->close();
        F_Alcadas_Compra->close();
    }

    void libExitEndsTheSession() {
        AlcaplugFixture lib;
        const QString pid = lib.connection().selectValue("select pg_backend_pid()").toString();
        // LibExit clears the global library object. The server backend of the session then goes
        // away; QTRY_COMPARE polls because that exit is not immediate.
        alcaplug::LibExit();
        QCOMPARE(Global_Library, nullptr);
        QTRY_COMPARE(lib.scalar("select count(*) from pg_stat_activity where pid = $1", {pid}),
                     QString("0"));
    }

    void exportsOnlyTheHostsFunctions() {
        QProcess nm;
        // nm -D --defined-only lists the dynamic symbols the library defines, one "address type
        // name" line each.
        nm.start("nm", {"-D", "--defined-only", testpaths::alcaplugLibrary()});
        QVERIFY(nm.waitForFinished());
        QStringList symbols;
        for (const QString &line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n')) {
            // Lines with any other number of fields are skipped.
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            // Beside the linker's own markers of the data segment.
            if (parts.size() == 3 && parts[2] != "__bss_start" && parts[2] != "_edata" &&
                parts[2] != "_end")
                symbols << parts[2];
        }
        symbols.sort();
        // Exactly these four names, sorted, may be exported.
        QCOMPARE(symbols,
                 QStringList({"DBSyncXE", "Ex_F_Alcadas_Compra", "LibExit", "SetEmpresa"}));
    }
};

QTEST_MAIN(tst_LibraryXE)
#include "tst_LibraryXE.moc"
