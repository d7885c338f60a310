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
        m_db = std::make_unique<DataTestDb>(
            QStringLiteral("dialect"),
            testTable(QStringLiteral("codigos"), QStringLiteral("codigo numeric(10), nome text"),
                      {QStringLiteral("1, 'um'"), QStringLiteral("2, 'dois'"),
                       QStringLiteral("3, 'três'")}));
    }
    void cleanupTestCase() { m_db.reset(); }

    void decodeZero_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("nomes");
        QTest::newRow("0 stands for any") << QVariant(0) << "um,dois,três";
        QTest::newRow("a code") << QVariant(2) << "dois";
        QTest::newRow("a code as a double") << QVariant(3.0) << "três";
        QTest::newRow("a code as text") << QVariant(QStringLiteral("1")) << "um";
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
        q.paramByName(QStringLiteral("p")).setValue(valor);
        q.open();
        QStringList lidos;
        for (q.first(); !q.eof(); q.next())
            lidos << q.field(0).asString();
        QCOMPARE(lidos.join(u','), nomes);
    }
};

QTEST_GUILESS_MAIN(tst_Dialect)
#include "tst_Dialect.moc"
