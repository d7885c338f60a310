// The library's routines, each on the library's own connection.
#include "AlcaplugSuite.h"
#include "U_DORVA7.h"
#include "app/Error.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

#include <QtTest>

namespace {
void createSequences(AlcaplugFixture &lib) {
    // The sequence starts at 41, so the first ProximoSequencial on it returns 41 and the next
    // returns 42.
    lib.exec("CREATE SEQUENCE dorva_ger.sq_teste START 41");
    lib.exec("GRANT USAGE ON SEQUENCE dorva_ger.sq_teste TO dorva_user");
    // A sequence the users may not use.
    lib.exec("CREATE SEQUENCE dorva_ger.sq_reservada");
    // With every privilege revoked, the sequence exists but fails on use, so
    // otherFailuresKeepTheirOwnText gets a permission error rather than a missing-sequence one.
    lib.exec("REVOKE ALL ON SEQUENCE dorva_ger.sq_reservada FROM dorva_user");
}
} // namespace

class tst_U_DORVA7 : public AlcaplugSuite {
    Q_OBJECT

public:
    // The suite runs as GERENTE, which is the user name userCompanyAndClock expects UsuarioBanco
    // to return; createSequences adds its sequences during setup.
    tst_U_DORVA7() : AlcaplugSuite(QStringLiteral("GERENTE"), createSequences) {}

private slots:

    void userCompanyAndClock() {
        QCOMPARE(U_DORVA7::UsuarioBanco(), QString("GERENTE"));
        // Before any switch the session's company is 1; after pkg_dorva.set_empresa(7),
        // EmpresaAtual reads 7.
        QCOMPARE(U_DORVA7::EmpresaAtual(), QVariant(1));
        lib->connection().execute("SELECT pkg_dorva.set_empresa(7)");
        QCOMPARE(U_DORVA7::EmpresaAtual(), QVariant(7));
        lib->fixServerClock("2026-03-04 05:06:07");
        QCOMPARE(U_DORVA7::DataHoraServidor(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        // Clears the fixed clock so later slots on this connection do not see the frozen time.
        lib->connection().execute("RESET dorva.fixed_clock");
    }

    void nextValueOfASequence() {
        // Surrounding spaces and upper case are accepted: this name reaches the same sequence as
        // the lower-case one below.
        QCOMPARE(U_DORVA7::ProximoSequencial("  DORVA_GER.SQ_TESTE  "), 41.0);
        QCOMPARE(U_DORVA7::ProximoSequencial("dorva_ger.sq_teste"), 42.0);
    }

    void missingSequence_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The message names the sequence trimmed but in the case given. An unknown schema and an
        // existing table are both reported as a missing sequence.
        QTest::newRow("unknown") << " DORVA_GER.SQ_NENHUMA "
                                 << "Sequence DORVA_GER.SQ_NENHUMA não existe!";
        QTest::newRow("unknown schema") << "NINGUEM.SQ_X"
                                        << "Sequence NINGUEM.SQ_X não existe!";
        QTest::newRow("a table") << "DORVA_FIS.EMPRESA"
                                 << "Sequence DORVA_FIS.EMPRESA não existe!";
    }
    void missingSequence() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        try {
            U_DORVA7::ProximoSequencial(name);
            QFAIL("no error");
        } catch (const plat::DatabaseError &e) {
            QFAIL(qPrintable("the database's error instead: " + e.message()));
        } catch (const plat::Error &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void otherFailuresKeepTheirOwnText() {
        try {
            U_DORVA7::ProximoSequencial("DORVA_GER.SQ_RESERVADA");
            QFAIL("no error");
        } catch (const plat::DatabaseError &e) {
            // 42501 is PostgreSQL's insufficient_privilege state, which passes through with the
            // server's own text.
            QCOMPARE(e.sqlState(), QString("42501"));
            QVERIFY2(e.message().contains("permission denied"), qPrintable(e.message()));
        }
    }

    void registroAlterado_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("changed");
        QTest::newRow("closed") << "closed" << false;
        QTest::newRow("browsing") << "browse" << false;
        QTest::newRow("empty") << "empty" << false;
        // An inserted row whose fields stay null is not counted as changed.
        QTest::newRow("inserted, all null") << "insert" << false;
        QTest::newRow("inserted, a value") << "insert value" << true;
        QTest::newRow("edited") << "edit" << true;
        // Setting b to "y" and back to "x" leaves the original value, so the row reads unchanged.
        QTest::newRow("edited and changed back") << "edit back" << false;
    }
    void registroAlterado() {
        QFETCH(QString, action);
        QFETCH(bool, changed);
        plat::Query q;
        q.setDatabase(&lib->connection());
        q.setCachedUpdates(true);
        // The "empty" case opens on a result with no rows; the "closed" case never opens.
        q.sql() << (action == "empty" ? "SELECT 1 AS a, 'x'::varchar AS b FROM dual WHERE 1 = 0"
                                      : "SELECT 1 AS a, 'x'::varchar AS b FROM dual");
        if (action != "closed")
            q.open();
        if (action.startsWith("insert")) {
            q.insert();
            if (action == "insert value")
                q.fieldByName("b").setValue("y");
        } else if (action.startsWith("edit")) {
            q.edit();
            q.fieldByName("b").setValue("y");
            if (action == "edit back")
                q.fieldByName("b").setValue("x");
        }
        QCOMPARE(U_DORVA7::RegistroAlterado(&q), changed);
        // A null query is always reported as unchanged, whatever the row's action.
        QCOMPARE(U_DORVA7::RegistroAlterado(nullptr), false);
    }
};

QTEST_MAIN(tst_U_DORVA7)
#include "tst_U_DORVA7.moc"
