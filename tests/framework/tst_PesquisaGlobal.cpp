// The look-up whose statement the caller writes, and the toggled title sort.
#include "C_PesquisaGlobal.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "SearchTestTable.h"
#include "app/Application.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// Every test here runs against a four-row table whose row 4 has a null nome. The tests drive
// either the shared look-up dialog F_PesquisaGlobal or the title sort helper OrdenaGridPorTitulo,
// then compare the SQL text and the codes listed.
class tst_PesquisaGlobal : public LibrarySuite {
    Q_OBJECT

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        // Row 4 has a null name, so `upper(nome) like` never matches it, even with the pattern the
        // empty text gives. That is why the first listing in wordSearch is 1, 2, 3 and not all
        // four rows.
        createSearchTable(*m_lib, "tst_pesquisa", "codigo numeric(5), nome varchar(40)",
                          "(1, 'Alfa'), (2, 'Beta'), (3, 'alfabeto'), (4, null)");
    }

    void wordSearch_data();
    void wordSearch();
    void toggledSortThroughThreeClicks();
    void sortSkipsCommentsAndLiterals_data();
    void sortSkipsCommentsAndLiterals();
    void failingSortRestoresTheStatement();
};

// Each row gives the radio button that picks the match form, the typed text and the codes
// expected. For example, " bet " matches inside both 'Beta' and 'alfabeto' (2, 3), and "FA" at the
// end matches only 'Alfa', because 'alfabeto' ends in "eto".
void tst_PesquisaGlobal::wordSearch_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("content") << "RadioButton1"
                             << " bet " << QList<int>{2, 3};
    QTest::newRow("starts") << "RadioButton2"
                            << "al" << QList<int>{1, 3};
    QTest::newRow("ends") << "RadioButton3"
                          << "FA" << QList<int>{1};
}

void tst_PesquisaGlobal::wordSearch() {
    QFETCH(QString, radio);
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    // The same dialog serves every data row, so the query is closed and its statement cleared
    // before a new one is written.
    auto *d = F_PesquisaGlobal;
    d->Query->close();
    d->Query->sql().clear();
    // The statement names the :WordSearch parameter, and the dialog binds the typed text to it on
    // each search.
    d->Query->sql() << "select codigo, nome from dorva.tst_pesquisa"
                    << "where upper(nome) like :WordSearch order by codigo";
    d->ResultField = 2;
    d->WordSearch = true;
    QList<int> first, found;
    // Open blocks while the dialog is modal. The answerer's callback plays the user's steps in the
    // meantime and must close the dialog for Open to return.
    ModalAnswerer answer([&](QWidget *) {
        // The first listing binds the empty text: every named row.
        first = codes(d->Query);
        d->findChild<QRadioButton *>(radio)->setChecked(true);
        d->Word_Search->setText(text);
        QTest::keyClick(d->Word_Search, Qt::Key_Return);
        found = codes(d->Query);
        // Return on the grid accepts the current row, which closes the dialog and lets Open return
        // its result.
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    });
    const QVariant result = d->Open();
    QVERIFY(answer.waitDone());
    QCOMPARE(first, (QList<int>{1, 2, 3}));
    QCOMPARE(found, rows);
    // Open leaves the query closed once it returns.
    QVERIFY(!d->Query->isActive());
    QVERIFY(!result.isNull());
    // Puts the match form back to "content" so that the next data row starts from the same radio
    // state.
    d->findChild<QRadioButton *>("RadioButton1")->setChecked(true);
}

// The statement carries the WHERE and ORDER BY marker comments. Each call to the sort helper
// rewrites the text after the ORDER BY marker and reopens the query, switching between ASC and
// DESC from one click to the next.
void tst_PesquisaGlobal::toggledSortThroughThreeClicks() {
    plat::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql(QStringList{"select codigo, nome from dorva.tst_pesquisa",
                             "/* Clausula WHERE */ where codigo < :LIMITE",
                             "/* Clausula ORDER BY */"});
    query.paramByName("LIMITE").setValue(4);
    query.open();
    plat::GridTableView grid(nullptr, "grid");
    grid.setDataSet(&query);
    plat::GridColumn *code = grid.createColumn("colCodigo", "codigo");
    // setSql joins the list with newlines, so the expected text is the head, the where line and
    // then the clause added by the sort.
    const QString head = "select codigo, nome from dorva.tst_pesquisa\n/* Clausula WHERE */";
    const QString where = " where codigo < :LIMITE\n/* Clausula ORDER BY */";
    OrdenaGridPorTitulo(grid, code);
    QCOMPARE(query.sqlText(), head + where + " order by \"codigo\" ASC /* ORDER ASC */");
    // :LIMITE is 4 and the filter is `codigo < 4`, which leaves codes 1, 2, 3 before ordering.
    QCOMPARE(codes(&query), (QList<int>{1, 2, 3}));
    OrdenaGridPorTitulo(grid, code);
    QCOMPARE(query.sqlText(), head + where + " order by \"codigo\" DESC /* ORDER DESC */");
    QCOMPARE(codes(&query), (QList<int>{3, 2, 1}));
    // The third click brings back ASC: the clause is replaced each time and never stacked.
    OrdenaGridPorTitulo(grid, code);
    QCOMPARE(query.sqlText(), head + where + " order by \"codigo\" ASC /* ORDER ASC */");
    // The bound parameter keeps its value through the rewrites and reopens.
    QCOMPARE(query.paramByName("LIMITE").value().toInt(), 4);
    grid.setDataSet(nullptr);
}

// Each row gives a statement and its text after one sort by codigo. The words "where" and "order
// by" inside a comment or a string literal do not count as clauses. A statement already ordered
// exactly by the clicked field loses its ORDER BY, and in a subquery the clause goes after the
// outer where.
void tst_PesquisaGlobal::sortSkipsCommentsAndLiterals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sorted");
    QTest::newRow("words in comments and literals")
        << "select codigo, nome /* order by nome where */ from dorva.tst_pesquisa "
           "where nome <> 'where x order by y'"
        << "select codigo, nome /* order by nome where */ from dorva.tst_pesquisa where "
           "nome <> 'where x order by y' order by \"codigo\" ASC /* ORDER ASC */";
    QTest::newRow("order by exactly the field drops it")
        << "select codigo, nome from dorva.tst_pesquisa order by \"codigo\""
        << "select codigo, nome from dorva.tst_pesquisa";
    QTest::newRow("first where in a subquery")
        << "select * from (select codigo, nome from dorva.tst_pesquisa where codigo > 0) x "
           "where codigo < 9"
        << "select * from (select codigo, nome from dorva.tst_pesquisa where codigo > 0) x "
           "where codigo < 9 order by \"codigo\" ASC /* ORDER ASC */";
}

// Besides the text, the query must be open again after the rewrite.
void tst_PesquisaGlobal::sortSkipsCommentsAndLiterals() {
    QFETCH(QString, sql);
    QFETCH(QString, sorted);
    plat::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql(sql);
    query.open();
    plat::GridTableView grid(nullptr, "grid");
    grid.setDataSet(&query);
    OrdenaGridPorTitulo(grid, grid.createColumn("colCodigo", "codigo"));
    QCOMPARE(query.sqlText(), sorted);
    QVERIFY(query.isActive());
    grid.setDataSet(nullptr);
}

// The statement already has an ORDER BY inside its subquery. The sort by nome makes a statement
// that fails, and the helper must show the error and restore the old one.
void tst_PesquisaGlobal::failingSortRestoresTheStatement() {
    plat::Query query;
    query.setDatabaseName("Data_Base");
    const QString sql = "select * from (select codigo, nome from dorva.tst_pesquisa order by "
                        "codigo) x where codigo > 1";
    query.setSql(sql);
    query.open();
    plat::GridTableView grid(nullptr, "grid");
    grid.setDataSet(&query);
    // Answers the error box with OK. Its text and type are then checked.
    ModalAnswerer answer("OK");
    OrdenaGridPorTitulo(grid, grid.createColumn("colNome", "nome"));
    QVERIFY(answer.waitDone());
    QCOMPARE(answer.text(), "Erro no filtro!");
    QCOMPARE(answer.type(), "Error");
    QCOMPARE(query.sqlText(), sql);
    QVERIFY(query.isActive());
    // The restored statement `codigo > 1` lists rows 2, 3 and 4 again.
    QCOMPARE(query.recordCount(), 3);
    grid.setDataSet(nullptr);
}

QTEST_MAIN(tst_PesquisaGlobal)
#include "tst_PesquisaGlobal.moc"
