// The participant search's statements and rewrites: the operators'
// conditions, the value bound for a typed text, the search section
// replaced between the markers (inside the derived table for "Todos"),
// the order kept by a search and replaced by a sort, and only the fixed
// lists' texts ever spliced.

#include "SupplierSearch.h"
#include "app/Error.h"

#include <QtTest>

using namespace suppliersearch;

class tst_SupplierSearch : public QObject {
    Q_OBJECT

private slots:
    void predicates_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("condition");
        QTest::newRow("Contendo") << "Contendo"
                                  << "LIKE ('%'|| :pParametro ||'%')";
        QTest::newRow("Iniciado") << "Iniciado"
                                  << "LIKE ( :pParametro ||'%')";
        QTest::newRow("Finalizado") << "Finalizado"
                                    << "LIKE ('%'|| :pParametro )";
        QTest::newRow("=") << "="
                           << "= :pParametro";
        QTest::newRow("<>") << "<>"
                            << "<> :pParametro";
        QTest::newRow(">=") << ">="
                            << ">= :pParametro";
    }
    void predicates() {
        QFETCH(QString, op);
        QFETCH(QString, condition);
        QCOMPARE(predicate(op, QStringLiteral(":pParametro")), condition);
    }

    // Upper case; the CNPJ by its digits; an empty text found by the LIKE
    // operators in every row with a value and by no comparison.
    void values_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("upper") << 1 << 0 << "papelaria é" << QVariant("PAPELARIA É");
        QTest::newRow("cnpj digits")
            << 3 << 3 << "12.345.678/0001-95" << QVariant("12345678000195");
        QTest::newRow("empty like") << 1 << 0 << "" << QVariant(QStringLiteral(""));
        QTest::newRow("empty equal") << 1 << 3 << "" << QVariant();
        QTest::newRow("cnpj without digits") << 3 << 8 << "ABC" << QVariant();
    }
    void values() {
        QFETCH(int, field);
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const QVariant bound = searchValue(field, op, text);
        QCOMPARE(bound.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(bound.toString(), value.toString());
        QCOMPARE(digitsOnly(QStringLiteral("a1-2.3/4")), QStringLiteral("1234"));
    }

    // A search after a sort keeps the sort; a second search replaces the
    // first; "Todos" closes its derived table again.
    void searchKeepsOrder() {
        QStringList sql = orderedBy(suggestedSql(), QStringLiteral("Nome Fantasia"));
        sql = withSuggestedSearch(sql, 3, 0);
        sql = withSuggestedSearch(sql, 1, 1);
        const QString text = sql.join(u'\n');
        QVERIFY(text.endsWith(QStringLiteral("/* Clausula WHERE */\n"
                                             "WHERE UPPER(CAST(\"Razão Social\" AS varchar)) LIKE ("
                                             " CAST(:pParametro AS varchar) ||'%')\n"
                                             "/* Clausula ORDER BY */\n"
                                             "ORDER BY \"Nome Fantasia\"")));
        QCOMPARE(text.count(QStringLiteral("/* Clausula WHERE */")), 1);

        const QString others = withOthersSearch(othersSql(), 3, 3).join(u'\n');
        QVERIFY(others.endsWith(QStringLiteral("/* Clausula WHERE */\n"
                                               "AND DORVA.SO_NUMERO(F.CGC) = CAST(:pParametro AS"
                                               " varchar)) TODOS\n/* Clausula ORDER BY */")));
        QCOMPARE(others.count(QStringLiteral(") TODOS")), 1);
        QVERIFY(withOthersSearch(othersSql(), 2, 0)
                    .join(u'\n')
                    .contains(QStringLiteral("AND UPPER(CAST(F.NOME_FANTASIA AS varchar)) LIKE")));
    }

    void sortReplacesSort() {
        QStringList sql = orderedBy(othersSql(), QStringLiteral("Fornecedor"));
        sql = orderedBy(sql, QStringLiteral("Na\"me"));
        const QString text = sql.join(u'\n');
        QVERIFY(text.endsWith(QStringLiteral("/* Clausula ORDER BY */\nORDER BY \"Na\"\"me\"")));
        QVERIFY(!text.contains(QStringLiteral("\"Fornecedor\"\n")));
    }

    // Positions outside the fixed lists never reach a statement.
    void outsideTheListsRefused() {
        QVERIFY_THROWS_EXCEPTION(plat::Error, withSuggestedSearch(suggestedSql(), 4, 0));
        QVERIFY_THROWS_EXCEPTION(plat::Error, withOthersSearch(othersSql(), 0, 9));
        QVERIFY_THROWS_EXCEPTION(plat::Error, searchValue(-1, 0, QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(tst_SupplierSearch)
#include "tst_SupplierSearch.moc"
