// The dialect's rewrites that screens build statements with, run on the
// server as the screens bind them: untyped parameters.

#include "DataTestDb.h"
#include "dialect/Dialect.h"

#include <QtTest>

class tst_Dialect : public QObject {
    Q_OBJECT

    std::unique_ptr<DataTestDb> m_db;

private slots:
    void initTestCase() {
        // The table is created once for the whole case; every decodeZero row reads it.
        m_db = std::make_unique<DataTestDb>(
            QStringLiteral("dialect"),
            testTable(QStringLiteral("codigos"), QStringLiteral("codigo numeric(10), nome text"),
                      {QStringLiteral("1, 'um'"), QStringLiteral("2, 'dois'"),
                       QStringLiteral("3, 'três'")}));
    }
    void cleanupTestCase() { m_db.reset(); }

    void withNlsMonths_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("rewritten");
        // Only TO_CHAR and TO_DATE calls whose format holds a month-name token are sent to the
        // dorva functions, with their arguments kept as written.
        QTest::newRow("a month") << "SELECT TO_CHAR(d,'MON/YYYY') FROM t"
                                 << "SELECT dorva.to_char_nls(d,'MON/YYYY') FROM t";
        // Function names match in any case, and a call inside another call's argument is rewritten
        // too.
        QTest::newRow("read back, nested")
            << "ORDER BY to_date(To_Char(d, 'MON/YYYY'), 'MON/YYYY')"
            << "ORDER BY dorva.to_date_nls(dorva.to_char_nls(d, 'MON/YYYY'), 'MON/YYYY')";
        // Formats without a month name, such as 09 and DD/MM/YYYY, are left as they are.
        QTest::newRow("no month") << "SELECT TO_CHAR(c,'09'), TO_CHAR(d, 'DD/MM/YYYY') FROM t"
                                  << "SELECT TO_CHAR(c,'09'), TO_CHAR(d, 'DD/MM/YYYY') FROM t";
        QTest::newRow("a month beside") << "SELECT TO_CHAR(c,'09') || TO_CHAR(d,'Month')"
                                        << "SELECT TO_CHAR(c,'09') || dorva.to_char_nls(d,'Month')";
        // Text in a block comment and a function qualified by another schema are not touched.
        QTest::newRow("in a comment") << "SELECT 1 /* TO_CHAR(d,'MON') */"
                                      << "SELECT 1 /* TO_CHAR(d,'MON') */";
        QTest::newRow("another schema's") << "SELECT x.to_char(d,'MON')"
                                          << "SELECT x.to_char(d,'MON')";
    }
    void withNlsMonths() {
        QFETCH(QString, sql);
        QFETCH(QString, rewritten);
        QCOMPARE(plat::dialect::withNlsMonths(sql), rewritten);
    }

    // The session's NLS set-up names the months in Portuguese, as the
    // product's database does; a session without it in English.
    void monthsOfTheSession_data() {
        // Each row runs the rewritten statement on the test database's session and, where plain is
        // not empty, also on the admin connection.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("plain");
        QTest::newRow("MON") << "SELECT TO_CHAR(TIMESTAMP '2026-12-05 10:00', 'MON/YYYY')"
                             << "DEZ/2026"
                             << "DEC/2026";
        QTest::newRow("Mon and mon") << "SELECT TO_CHAR(TIMESTAMP '2026-02-05', 'Mon mon')"
                                     << "Fev fev"
                                     << "Feb feb";
        // MONTH pads the name with blanks to a fixed width, hence the spaces before the slash.
        QTest::newRow("MONTH") << "SELECT TO_CHAR(TIMESTAMP '2026-03-05', 'MONTH/YYYY')"
                               << "MARÇO    /2026"
                               << "MARCH    /2026";
        // The read-back rows leave plain empty, so only the database session's result is checked.
        QTest::newRow("read back")
            << "SELECT TO_CHAR(TO_DATE('DEZ/2026', 'MON/YYYY'), 'YYYY-MM-DD')"
            << "2026-12-01"
            << "";
        QTest::newRow("read back, in full")
            << "SELECT TO_CHAR(TO_DATE('MARÇO/2026', 'MONTH/YYYY'), 'YYYY-MM-DD')"
            << "2026-03-01"
            << "";
        // A null timestamp gives null, which reads back as empty text.
        QTest::newRow("no date") << "SELECT TO_CHAR(CAST(NULL AS TIMESTAMP), 'MON')"
                                 << ""
                                 << "";
    }
    void monthsOfTheSession() {
        QFETCH(QString, sql);
        QFETCH(QString, product);
        QFETCH(QString, plain);
        const QString text = plat::dialect::withNlsMonths(sql);
        QCOMPARE(m_db->database->selectValue(text).toString(), product);
        if (!plain.isEmpty())
            QCOMPARE(m_db->adminScalar(text), plain);
    }

    void decodeZero_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("nomes");
        // A value of 0 matches every code, so all three names come back in code order.
        QTest::newRow("0 stands for any") << QVariant(0) << "um,dois,três";
        QTest::newRow("a code") << QVariant(2) << "dois";
        // A double 3.0 and the text 1 are expected to match the numeric codes like integers.
        QTest::newRow("a code as a double") << QVariant(3.0) << "três";
        QTest::newRow("a code as text") << QVariant(QStringLiteral("1")) << "um";
        // An unknown code yields no rows and an empty join.
        QTest::newRow("no such code") << QVariant(9) << "";
    }
    void decodeZero() {
        QFETCH(QVariant, valor);
        QFETCH(QString, nomes);
        // The parameter stands twice, as in DECODE(:p, 0, c.codigo, :p).
        plat::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.sql() << QStringLiteral("SELECT nome FROM public.codigos c WHERE c.codigo = %1"
                                  " ORDER BY codigo")
                       .arg(plat::dialect::decodeZero(QStringLiteral("p"),
                                                      QStringLiteral("c.codigo")));
        // The parameter is set once by name even though the rewritten condition uses it twice.
        q.paramByName(QStringLiteral("p")).setValue(valor);
        q.open();
        QStringList readCount;
        // The names are collected in order and joined with commas to compare against one string.
        for (q.first(); !q.eof(); q.next())
            readCount << q.field(0).asString();
        QCOMPARE(readCount.join(u','), nomes);
    }
};

QTEST_GUILESS_MAIN(tst_Dialect)
#include "tst_Dialect.moc"
