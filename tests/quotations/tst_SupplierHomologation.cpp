// A supplier's BRC homologation as the sheet tags its column, without the
// window: on a fresh copy of the demo database, whose supplier 1007 holds a
// homologation in force, with a second session revoking it, letting it
// expire and giving a supplier a newer one.

#include "StoredQuotationFixture.h"
#include "SupplierHomologation.h"

#include <QtTest>

using storedquotation::StoredQuotation;

class tst_SupplierHomologation : public QObject {
    Q_OBJECT

    std::unique_ptr<StoredQuotation> m_stored;

private slots:
    void initTestCase() { m_stored = std::make_unique<StoredQuotation>(); }
    void cleanupTestCase() { m_stored.reset(); }

    void tags_data() {
        QTest::addColumn<QString>("change"); // by another session first
        QTest::addColumn<double>("supplier");
        QTest::addColumn<int>("tag");
        QTest::newRow("in force") << "" << 1007.0 << 1;
        QTest::newRow("none") << "" << 1001.0 << 0;
        QTest::newRow("no supplier") << "" << 0.0 << -1;
        QTest::newRow("revoked") << "UPDATE dorva_mat.brc_homolog_fornecedor SET revogada = 1"
                                    " WHERE id_homolog_fornecedor = 1"
                                 << 1007.0 << 0;
        QTest::newRow("expired yesterday")
            << "UPDATE dorva_mat.brc_homolog_fornecedor SET revogada = 0,"
               " data_final = current_date - 1 WHERE id_homolog_fornecedor = 1"
            << 1007.0 << 0;
        QTest::newRow("ends today") << "UPDATE dorva_mat.brc_homolog_fornecedor SET"
                                       " data_final = current_date WHERE id_homolog_fornecedor = 1"
                                    << 1007.0 << 1;
        // The latest decides: an older expired one does not count.
        QTest::newRow("latest of two")
            << "INSERT INTO dorva_mat.brc_homolog_fornecedor (id_homolog_fornecedor,"
               " codigo_fornecedor, data_inicial, data_final) VALUES"
               " (7, 1001, current_date - 900, current_date - 500),"
               " (8, 1001, current_date - 10, current_date + 300)"
            << 1001.0 << 8;
    }
    void tags() {
        QFETCH(QString, change);
        QFETCH(double, supplier);
        QFETCH(int, tag);
        if (!change.isEmpty())
            m_stored->change(change);
        auto query = m_stored->query(homologation::supplierSql());
        QCOMPARE(homologation::read(*query, supplier), tag);
        QCOMPARE(homologation::tag(supplier, *query), tag);
    }
};

QTEST_GUILESS_MAIN(tst_SupplierHomologation)
#include "tst_SupplierHomologation.moc"
