// A supplier's column of the quotation sheet on a loaded library and the
// real test database: what its boxes and price cells take as the buyer
// types, and how they refuse what they cannot take.

#include "ClosingSheetFixture.h"
#include "Library.h"
#include "SupplierColumn.h"
#include "U_Erro.h"
#include "data/DatabaseError.h"
#include "dbcontrols/DBMemo.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Clipboard.h"

#include <QLineEdit>
#include <QScopeGuard>

using closingsheet::Told;

class tst_SupplierColumn : public closingsheet::SheetSuite {
    Q_OBJECT

    // Process 2026/number with two participants whose quotes are open.
    void openProcess(int number) {
        closingsheet::createPricedProcess(admin(), number, 2, 3);
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
             " WHERE id_cotacao_compra = $1::numeric",
             {QString::number(number)});
    }

    // The library on a session of its own, handed over as the host does
    // (the other tests keep the host's), the list shown on it; returns the
    // session's server process.
    QString ownSession(testdb::Connection &session) {
        session.reset(testdb::connect(m_lib->database()));
        freeList();
        cotaplug::DBSync(session.get());
        showList();
        return testdb::scalar(session.get(), "SELECT pg_backend_pid()");
    }
    void hostSession() {
        freeList();
        cotaplug::DBSync(m_lib->hostConnection());
    }

    // Types text into the cell's editor, left open there.
    static void typeInto(plat::GridTableView *grid, const QModelIndex &cell, const char *text) {
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

public:
    tst_SupplierColumn() : SheetSuite({.ownProcessesOnly = true}) {}

private slots:
    void observationHeldToItsColumn();
    void priceCellRefusesLetters_data();
    void priceCellRefusesLetters();
    void lostConnectionToldOncePerAction();
    void lostConnectionClosesTheSheet_data();
    void lostConnectionClosesTheSheet();
};

// 100 000 characters with a NUL pasted into the observation box: it keeps
// the first 2000 others (OBSERVACAO_FORNECEDOR is varchar(2000)) and the
// sheet saves them on closing.
void tst_SupplierColumn::observationHeldToItsColumn() {
    openProcess(801);
    const QString pasted = QStringLiteral("Entrega em ") + QChar(0) +
                           QStringLiteral("duas vezes ") + QString(100000, u'x');
    const QString kept =
        (QStringLiteral("Entrega em duas vezes ") + QString(100000, u'x')).left(2000);
    closingsheet::openOnSheet(m_list, 801, [&](TF_CotacaoCompraDetalhe &sheet) {
        plat::DBMemo *memo = sheet.supplierColumn(1)->edtObservacao;
        QCOMPARE(memo->objectName(), QStringLiteral("edtObservacao_1"));
        memo->setFocus(Qt::MouseFocusReason);
        memo->selectAll();
        plat::Clipboard::setText(pasted);
        memo->paste();
        QCOMPARE(memo->toPlainText(), kept);
        QTest::keyClicks(memo, QStringLiteral("mais"));
        QCOMPARE(memo->toPlainText(), kept);
        sheet.supplierColumn(1)->cxGridFor->setFocus(Qt::TabFocusReason);
        QCOMPARE(
            sheet.supplierColumn(1)->Q_Fornecedor->fieldByName("OBSERVACAO_FORNECEDOR").asString(),
            kept);
    });
    QCOMPARE(scalar("SELECT observacao_fornecedor FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = 80101"),
             kept);
}

void tst_SupplierColumn::priceCellRefusesLetters_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("Portuguese") << 1 << "'1,2,3' não é um número válido para \"%1\".";
    QTest::newRow("Spanish") << 2 << "'1,2,3' no es un número válido para \"%1\".";
    QTest::newRow("English") << 3 << "'1,2,3' is not a valid number for \"%1\".";
}

// Letters never reach a price cell; a text that is still no number is
// refused on Return in the buyer's language, by the column's title, and
// the price stays as it was, in the sheet and in the database.
void tst_SupplierColumn::priceCellRefusesLetters() {
    QFETCH(int, language);
    QFETCH(QString, refusal);
    const int number = 810 + language;
    openProcess(number);
    const QString stored =
        scalar("SELECT valor_unitario FROM dorva_mat.cotacao_compra_material"
               " WHERE id_cotacao_compra_fornecedor = $1 AND codigo_material = 101",
               {QString::number(number * 100 + 1)});
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    closingsheet::openOnSheet(m_list, number, [&](TF_CotacaoCompraDetalhe &sheet) {
        plat::GridTableView *grid = sheet.supplierColumn(1)->cxGridFor;
        plat::GridColumn *price = grid->columnByName("cxGridFor_1VALOR_UNITARIO_1");
        QVERIFY(price);
        QVERIFY(sheet.Q_Material->locate("CODIGO_MATERIAL", 101));
        const int row = sheet.Q_Material->currentIndex();
        const double before = sheet.Q_Material->fieldByName("VALOR_UNITARIO_1").asFloat();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, grid->indexOf(price)));
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        const QString opened = editor->text();
        editor->selectAll();
        QTest::keyClicks(editor, "abc");
        QCOMPARE(editor->text(), opened);
        editor->selectAll();
        QTest::keyClicks(editor, "1,2,3");
        QString told;
        ModalAnswerer answer(closingsheet::noteText(told));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(answer.waitDone());
        QCOMPARE(told, refusal.arg(price->caption()));
        QVERIFY(!told.contains(QStringLiteral("valor_unitario"), Qt::CaseInsensitive));
        QCOMPARE(sheet.Q_Material->fieldByName("VALOR_UNITARIO_1").asFloat(), before);
    });
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    QCOMPARE(scalar("SELECT valor_unitario FROM dorva_mat.cotacao_compra_material"
                    " WHERE id_cotacao_compra_fornecedor = $1 AND codigo_material = 101",
                    {QString::number(number * 100 + 1)}),
             stored);
}

// The server ends the session while the buyer types a price: leaving the
// row (one click on another row of the other supplier) tells the lost
// connection once, not once per handler that fails after it; the next
// click tells it again.
void tst_SupplierColumn::lostConnectionToldOncePerAction() {
    openProcess(820);
    testdb::Connection session;
    const QString pid = ownSession(session);
    const auto handBack = qScopeGuard([this] { hostSession(); });
    QStringList first, second;
    closingsheet::openOnSheet(m_list, 820, [&](TF_CotacaoCompraDetalhe &sheet) {
        plat::GridTableView *grid = sheet.supplierColumn(1)->cxGridFor;
        const int column = grid->indexOf(grid->columnByName("cxGridFor_1VALOR_UNITARIO_1"));
        const QModelIndex cell = grid->model()->index(0, column);
        // The next row, in the other supplier's column: the buyer's click
        // leaves the grid (which posts the row) and moves to another row
        // (which posts it again).
        plat::GridTableView *other = sheet.supplierColumn(2)->cxGridFor;
        const QModelIndex below = other->model()->index(
            1, other->indexOf(other->columnByName("cxGridFor_2VALOR_UNITARIO_2")));
        typeInto(grid, cell, "7,5");
        exec("SELECT pg_terminate_backend($1::int)", {pid});
        Told told;
        first = told.after([&] {
            QTest::mouseClick(other->viewport(), Qt::LeftButton, {},
                              other->visualRect(below).center());
        });
        second = told.after([&] {
            QTest::mouseClick(other->viewport(), Qt::LeftButton, {},
                              other->visualRect(below).center());
        });
        // Without the connection the sheet closes (lostConnectionClosesTheSheet).
        told.after([&] { sheet.close(); });
    });
    QCOMPARE(first, QStringList{plat::connectionLostText(1)});
    QCOMPARE(second, QStringList{plat::connectionLostText(1)});
}

void tst_SupplierColumn::lostConnectionClosesTheSheet_data() {
    QTest::addColumn<bool>("price");
    QTest::newRow("term") << false;
    QTest::newRow("price") << true;
}

// The server ends the session while the buyer types a quote's term or a
// price: the first close closes the sheet, telling once that what was
// typed was not saved (nothing of it is).
void tst_SupplierColumn::lostConnectionClosesTheSheet() {
    QFETCH(bool, price);
    const int number = price ? 822 : 821;
    const QString process = QString::number(number);
    openProcess(number);
    testdb::Connection session;
    const QString pid = ownSession(session);
    const auto handBack = qScopeGuard([this] { hostSession(); });
    const auto stored = [&] {
        return scalar("SELECT string_agg(coalesce(observacao_fornecedor, '-'), '|' ORDER BY 1)"
                      " FROM dorva_mat.cotacao_compra_fornecedor"
                      " WHERE id_cotacao_compra = $1::numeric",
                      {process}) +
               u' ' +
               scalar("SELECT string_agg(m.valor_unitario::text, '|' ORDER BY"
                      " m.id_cotacao_compra_material) FROM dorva_mat.cotacao_compra_material m"
                      " JOIN dorva_mat.cotacao_compra_fornecedor f USING"
                      " (id_cotacao_compra_fornecedor) WHERE f.id_cotacao_compra = $1::numeric",
                      {process});
    };
    const QString before = stored();
    QStringList told;
    bool closed = false;
    closingsheet::openOnSheet(m_list, number, [&](TF_CotacaoCompraDetalhe &sheet) {
        if (price) {
            plat::GridTableView *grid = sheet.supplierColumn(1)->cxGridFor;
            typeInto(grid,
                     grid->model()->index(
                         0, grid->indexOf(grid->columnByName("cxGridFor_1VALOR_UNITARIO_1"))),
                     "7,5");
        } else {
            plat::DBMemo *memo = sheet.supplierColumn(2)->edtObservacao;
            memo->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(memo, QStringLiteral("Entrega parcelada"));
            QVERIFY(sheet.supplierColumn(2)->Q_Fornecedor->isEditing());
        }
        exec("SELECT pg_terminate_backend($1::int)", {pid});
        told = Told().after([&] { sheet.close(); });
        closed = !sheet.isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(told, QStringList{plat::connectionLostText(1)});
    QCOMPARE(stored(), before);
}

QTEST_MAIN(tst_SupplierColumn)
#include "tst_SupplierColumn.moc"
