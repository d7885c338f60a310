// Closing a participant's quote and undoing it, on a loaded library and the
// real test database, from the process list's sheet as the buyer works:
// the checks and their messages, what the database keeps, the column's
// new state and the winner button that follows it.

#include "ClosingSheetFixture.h"
#include "QuoteClosing.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompraDetalhe.h"
#include "data/Database.h"
#include "windows/ToolButton.h"

#include <QtTest>

namespace {

using closingsheet::noteText;

const QString Close = QStringLiteral("Encerrar Cotação");
const QString Reopen = QStringLiteral("Desfazer Encerramento Cotação");

} // namespace

class tst_QuoteClosing : public closingsheet::SheetSuite {
    Q_OBJECT

    // Process 2026/number with participants 1001 on, every quote open
    // and priced (each participant's total stored as 0, not yet summed).
    void createOpenProcess(int number, int participants, int materials) {
        closingsheet::createPricedProcess(admin(), number, participants, materials);
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0, valor_total = 0"
             " WHERE id_cotacao_compra = $1::numeric",
             {QString::number(number)});
    }

public:
    tst_QuoteClosing() : SheetSuite({.ownProcessesOnly = true}) {}

private slots:
    void closeThenReopen();
    void refused_data();
    void refused();
    void checkReadsTheDatabase();
    void reopenRefusedWhileWinner();
    void changedByAnotherShowsStoredQuote();
    void storedTotal_data();
    void storedTotal();
};

// Closing sums the quote first and freezes the column; once every quote
// is closed the winners can be obtained; undoing brings it all back.
void tst_QuoteClosing::closeThenReopen() {
    createOpenProcess(701, 2, 3);
    onScreen(701, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &first = *d.supplierColumn(1);
        QCOMPARE(first.btnEncerrarCotacao->caption(), Close);
        QVERIFY(!d.b_vencedor->isEnabled());
        first.btnEncerrarCotacao->click();
        QCOMPARE(storedQuote(701, 1, "encerrada"), QStringLiteral("1"));
        // Items 101..103 at participant 1: 10 x (price) each, summed.
        QCOMPARE(storedQuote(701, 1, "valor_total"),
                 scalar("SELECT sum(valor_total)::text FROM dorva_mat.cotacao_compra_material"
                        " WHERE id_cotacao_compra_fornecedor = 70101"));
        QVERIFY(storedQuote(701, 1, "valor_total").toDouble() > 0);
        QCOMPARE(first.btnEncerrarCotacao->caption(), Reopen);
        QVERIFY(!first.btnEnviarProposta->isEnabled());
        QVERIFY(!first.Q_Fornecedor->isEditing());
        QVERIFY(!d.b_vencedor->isEnabled());

        d.supplierColumn(2)->btnEncerrarCotacao->click();
        QVERIFY(d.b_vencedor->isEnabled());
        QVERIFY(!d.b_AdicionaSolicitacao->isEnabled());

        first.btnEncerrarCotacao->click();
        QCOMPARE(storedQuote(701, 1, "encerrada"), QStringLiteral("0"));
        QCOMPARE(first.btnEncerrarCotacao->caption(), Close);
        QVERIFY(first.btnEnviarProposta->isEnabled());
        QVERIFY(!d.b_vencedor->isEnabled());
    });
}

// Each refusal shows its error and stores nothing. "before" runs before
// the sheet opens, "meanwhile" once it shows (another session's step);
// "close" presses the button of a quote shown open.
void tst_QuoteClosing::refused_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("editing");
    QTest::newRow("no payment term")
        << 711
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET id_condicao_pagamento_compra = NULL"
           " WHERE id_cotacao_compra = 711 AND ordem = 1"
        << "" << quoteclosing::termsMissingMessage() << "0" << false;
    QTest::newRow("no delivery days")
        << 712
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET prazo_entrega = NULL"
           " WHERE id_cotacao_compra = 712 AND ordem = 1"
        << "" << quoteclosing::termsMissingMessage() << "0" << false;
    // Totals of 0 only: the buyer stays in the header to go on typing.
    QTest::newRow("nothing priced")
        << 713
        << "UPDATE dorva_mat.cotacao_compra_material cm SET valor_total = 0"
           " FROM dorva_mat.cotacao_compra_fornecedor cf"
           " WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
           " AND cf.id_cotacao_compra = 713 AND cf.ordem = 1"
        << "" << quoteclosing::message(quoteclosing::Refusal::NoPricedItem) << "0" << true;
    QTest::newRow("closed meanwhile")
        << 714 << ""
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
           " WHERE id_cotacao_compra = 714 AND ordem = 1"
        << quoteclosing::message(quoteclosing::Refusal::AlreadyClosed) << "1" << false;
    QTest::newRow("reopened meanwhile")
        << 715
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
           " WHERE id_cotacao_compra = 715 AND ordem = 1"
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
           " WHERE id_cotacao_compra = 715 AND ordem = 1"
        << quoteclosing::message(quoteclosing::Refusal::AlreadyReopened) << "0" << false;
}

void tst_QuoteClosing::refused() {
    QFETCH(int, number);
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QFETCH(bool, editing);
    createOpenProcess(number, 2, 2);
    if (!before.isEmpty())
        exec(before);
    onScreen(number, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &first = *d.supplierColumn(1);
        const QString caption = first.btnEncerrarCotacao->caption();
        if (!meanwhile.isEmpty())
            exec(meanwhile);
        QString text;
        clickAnswering(first.btnEncerrarCotacao, {noteText(text)});
        QCOMPARE(text, message);
        QCOMPARE(first.Q_Fornecedor->isEditing(), editing);
        QCOMPARE(first.btnEncerrarCotacao->caption(), caption);
        first.Q_Fornecedor->cancel();
    });
    QCOMPARE(storedQuote(number, 1, "encerrada"), expected);
    QCOMPARE(storedQuote(number, 1, "valor_total"), QStringLiteral("0"));
}

// The check alone, on the library's connection: the stored flag and the
// priced items decide, whatever a screen shows.
void tst_QuoteClosing::checkReadsTheDatabase() {
    createOpenProcess(721, 1, 2);
    plat::Database &db = TF_CotacaoCompraDetalhe::sheetDatabase();
    using quoteclosing::Refusal;
    QCOMPARE(quoteclosing::check(db, 72101, true), Refusal::None);
    QCOMPARE(quoteclosing::check(db, 72101, false), Refusal::AlreadyReopened);
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
         " WHERE id_cotacao_compra_fornecedor = 72101");
    QCOMPARE(quoteclosing::check(db, 72101, true), Refusal::AlreadyClosed);
    QCOMPARE(quoteclosing::check(db, 72101, false), Refusal::None);
    // One item priced at 0.01 is enough; none is not.
    exec("UPDATE dorva_mat.cotacao_compra_material SET valor_total = 0"
         " WHERE id_cotacao_compra_fornecedor = 72101");
    QCOMPARE(quoteclosing::check(db, 72101, true), Refusal::NoPricedItem);
    exec("UPDATE dorva_mat.cotacao_compra_material SET valor_total = 0.01"
         " WHERE id_cotacao_compra_fornecedor = 72101 AND codigo_material = 102");
    QCOMPARE(quoteclosing::check(db, 72101, true), Refusal::AlreadyClosed);
}

// While the quotation has a winner no quote reopens: the header's save
// refuses it and the quote stays closed.
void tst_QuoteClosing::reopenRefusedWhileWinner() {
    closingsheet::createPricedProcess(admin(), 731, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(731, current_date, 'N')");
    exec("SELECT pkg_cotacao_compra.cancelar_apuracao_vencedor(731)");
    onScreen(731, [&](TF_CotacaoCompraDetalhe &d) {
        exec("SELECT pkg_cotacao_compra.apurar_vencedor(731, current_date, 'N')");
        QString text;
        clickAnswering(d.supplierColumn(1)->btnEncerrarCotacao, {noteText(text)});
        QVERIFY2(!text.isEmpty(), "the refusal is shown");
        if (d.supplierColumn(1)->Q_Fornecedor->isEditing())
            d.supplierColumn(1)->Q_Fornecedor->cancel();
    });
    QCOMPARE(storedQuote(731, 1, "encerrada"), QStringLiteral("1"));
}

// Another buyer saved the quote's terms meanwhile (a freight, so its total
// changed): "Encerrar Cotação" is refused once, as changed by another
// user, and the column then shows the quote as stored, still open with
// the other buyer's freight; the next click closes it from there, and
// leaving the sheet asks and tells nothing more.
void tst_QuoteClosing::changedByAnotherShowsStoredQuote() {
    createOpenProcess(741, 2, 2);
    QString askedOnClosing = QStringLiteral("not closed");
    closingsheet::openOnSheet(
        m_list, 741,
        [&](TF_CotacaoCompraDetalhe &d) {
            sheet::SupplierColumn &first = *d.supplierColumn(1);
            exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET tipo_frete = 'F',"
                 " valor_frete = 12.30, valor_total = 12.30"
                 " WHERE id_cotacao_compra_fornecedor = 74101");
            QStringList said;
            const ModalAnswerer::Action keep = [&said](QWidget *modal) {
                QString text;
                noteText(text)(modal);
                said << text;
            };
            ModalAnswerer answer(keep, 3000);
            answer.then(keep);
            first.btnEncerrarCotacao->click();
            QVERIFY(!answer.waitDone());
            answer.takeError();
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().contains(QStringLiteral("alterados por outro usuário")),
                     qPrintable(said.first()));
            QCOMPARE(first.btnEncerrarCotacao->caption(), Close);
            QVERIFY(!first.Q_Fornecedor->isEditing());
            QCOMPARE(first.Q_Fornecedor->fieldByName(QStringLiteral("ENCERRADA")).asInteger(), 0);
            QCOMPARE(first.Q_Fornecedor->fieldByName(QStringLiteral("VALOR_FRETE")).asFloat(),
                     12.30);

            first.btnEncerrarCotacao->click();
            QCOMPARE(first.btnEncerrarCotacao->caption(), Reopen);
        },
        &askedOnClosing);
    QCOMPARE(askedOnClosing, QString());
    QCOMPARE(storedQuote(741, 1, "encerrada"), QStringLiteral("1"));
    QCOMPARE(storedQuote(741, 1, "valor_frete").toDouble(), 12.30);
}

// Closing sums the quote from what is stored: demo quotation 20's quote
// 202 (supplier 1002), whose items carry ICMS, IPI, ST and discounts in
// cents, reopened with a freight, an amount discount and a percentage
// surcharge. "meanwhile" is another session's change once the sheet
// shows; the closing reads the items' totals again when it sums, so a
// price changed meanwhile counts.
void tst_QuoteClosing::storedTotal_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("total");
    // Items 1066.95 + 3393.28 + 1146.70 = 5606.93; surcharge 1.25% of
    // them 70.086625; 15.90 + 5606.93 + 70.086625 - 37.45 = 5655.466625.
    QTest::newRow("as stored") << ""
                               << "5655.47";
    // Item 102 at 1071.40: items 5611.38, surcharge 70.14225;
    // 15.90 + 5611.38 + 70.14225 - 37.45 = 5659.97225.
    QTest::newRow("item changed meanwhile")
        << "UPDATE dorva_mat.cotacao_compra_material SET valor_total = 1071.40"
           " WHERE id_cotacao_compra_fornecedor = 202 AND codigo_material = 102"
        << "5659.97";
}

void tst_QuoteClosing::storedTotal() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, total);
    exec("UPDATE dorva_mat.processo_compra SET data_abertura = current_date - 2"
         " WHERE ano_processo = 2026 AND numero_processo = 20");
    exec("UPDATE dorva_mat.cotacao_compra_material SET valor_total = 1066.95"
         " WHERE id_cotacao_compra_fornecedor = 202 AND codigo_material = 102");
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0, tipo_frete = 'F',"
         " valor_frete = 15.90, desconto = 37.45, tipo_desconto = 'V', acrescimo = 1.25,"
         " tipo_acrescimo = 'P' WHERE id_cotacao_compra_fornecedor = 202");
    onScreen(20, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &second = *d.supplierColumn(2);
        QCOMPARE(second.Q_Fornecedor->fieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))
                     .asInteger(),
                 202);
        QCOMPARE(second.btnEncerrarCotacao->caption(), Close);
        if (!meanwhile.isEmpty())
            exec(meanwhile);
        second.btnEncerrarCotacao->click();
        QCOMPARE(second.btnEncerrarCotacao->caption(), Reopen);
        QCOMPARE(second.Q_Fornecedor->fieldByName(QStringLiteral("VALOR_TOTAL")).asString(), total);
    });
    QCOMPARE(storedQuote(20, 2, "encerrada"), QStringLiteral("1"));
    QCOMPARE(storedQuote(20, 2, "valor_total"), total);
    exec("UPDATE dorva_mat.processo_compra SET data_abertura = DATE '2020-01-01'"
         " WHERE ano_processo = 2026 AND numero_processo = 20");
}

QTEST_MAIN(tst_QuoteClosing)
#include "tst_QuoteClosing.moc"
