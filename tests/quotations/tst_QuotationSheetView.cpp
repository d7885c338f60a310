// The decisions of the sheet's units taken through a fake view of the
// sheet, on quotations as the demo database stores them: what each unit
// refuses, what it writes and which of the sheet's steps it asks for.

#include "FakeSheetView.h"
#include "ModalAnswerer.h"
#include "QuoteClosing.h"
#include "app/Error.h"
#include "data/Field.h"

#include <QtTest>

namespace {

// True when work stopped with the silent abort (after its own box).
bool aborts(const std::function<void()> &work) {
    try {
        work();
    } catch (const plat::SilentAbort &) {
        return true;
    }
    return false;
}

} // namespace

class tst_QuotationSheetView : public QObject {
    Q_OBJECT

private slots:
    void quoteClosing_data();
    void quoteClosing();
};

// Process 15's participants: 1 closed, 3 open and priced with its terms, 4
// open without terms (not invited yet).
void tst_QuotationSheetView::quoteClosing_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("meanwhile"); // a second session's change
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("steps");
    const QStringList closed{"postMaterials", "totalQuote", "refreshWinnerButton"};
    QTest::newRow("an open quote closes, summed")
        << 3 << "" << "" << "1" << closed;
    QTest::newRow("a closed quote reopens, not summed")
        << 1 << "" << "" << "0" << QStringList{"postMaterials", "refreshWinnerButton"};
    QTest::newRow("terms missing")
        << 4 << "" << quoteclosing::termsMissingMessage() << "0"
        << QStringList{"postMaterials"};
    QTest::newRow("closed by another meanwhile")
        << 3 << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
                " WHERE id_cotacao_compra_fornecedor = 153"
        << quoteclosing::message(quoteclosing::Refusal::AlreadyClosed) << "1"
        << QStringList{"postMaterials"};
    QTest::newRow("reopened by another meanwhile")
        << 1 << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
                " WHERE id_cotacao_compra_fornecedor = 151"
        << quoteclosing::message(quoteclosing::Refusal::AlreadyReopened) << "0"
        << QStringList{"postMaterials"};
}

void tst_QuotationSheetView::quoteClosing() {
    QFETCH(int, n);
    QFETCH(QString, meanwhile);
    QFETCH(QString, error);
    QFETCH(QString, stored);
    QFETCH(QStringList, steps);
    FakeSheetView view;
    view.openProcess(15, 4);
    if (!meanwhile.isEmpty())
        view.change(meanwhile);
    sheet::SupplierColumn &column = *view.column(n);
    bool refused = false;
    if (error.isEmpty()) {
        quoteclosing::closeOrReopen(view, column);
    } else {
        ModalAnswerer answer("OK");
        refused = aborts([&] { quoteclosing::closeOrReopen(view, column); });
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), error);
    }
    QCOMPARE(refused, !error.isEmpty() && !meanwhile.isEmpty());
    QCOMPARE(view.steps, steps);
    QCOMPARE(view.stored(QStringLiteral("SELECT encerrada FROM dorva_mat.cotacao_compra_fornecedor"
                                        " WHERE id_cotacao_compra_fornecedor = %1")
                             .arg(150 + n)),
             stored);
    QVERIFY(!column.Q_Fornecedor->isEditing());
}

QTEST_MAIN(tst_QuotationSheetView)
#include "tst_QuotationSheetView.moc"
