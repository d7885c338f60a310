// The winners of a quotation on the real test database.
//
// Without the window, on a fresh copy of the demo database whose process 20
// has three closed quotes stored as the product stores them (totals with
// cents over ICMS, IPI, ST, discounts and surcharges): the checks before
// obtaining on stored totals at the bands' edges, obtaining and cancelling
// through the package with the comparison rebuilt inside the transaction,
// and what a second session changing the quotation between the checks and
// the obtaining leaves behind.
//
// On a loaded library, from the process list's detail as the buyer works:
// obtaining and cancelling them with their checks, changing the winner of a
// material with its justification, and, where the company allows several,
// the winners dialog with its justification. Every box is answered here.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "QuotationSheetView.h"
#include "QuoteWinners.h"
#include "StoredQuotationFixture.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheJustificativa.h"
#include "U_CotacaoCompraDetalheVencedores.h"
#include "U_CotacaoCompraDetalheVencedoresJustificativa.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBMemo.h"
#include "grids/GridTableView.h"
#include "lang/LangDispatcher.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

using closingsheet::noteText;
using storedquotation::StoredQuotation;

using Step = ModalAnswerer::Action;

// Presses the button once the step that found its window has returned, so
// that the windows it opens reach the next steps.
void clickLater(QAbstractButton *button) {
    // The press is queued with a zero delay, so it runs only after the step that found this window
    // has returned. Any window the press opens is then met by the next step rather than blocking
    // the current one. Passing the button as the context drops the queued call if the button is
    // destroyed first.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Types the text into the dialog's memo and presses OK.
Step justify(const QString &texto, const QString &memo = QStringLiteral("Memo1")) {
    // The text and memo name are captured by value because the step runs later, when its dialog
    // shows. The memo defaults to "Memo1"; the quantity excess case passes "Memo2" to fill the
    // second justification box of the same dialog.
    return [texto, memo](QWidget *modal) {
        auto *m = modal->findChild<QPlainTextEdit *>(memo);
        // On a missing memo, QVERIFY2 returns from this lambda and reports the dialog's object
        // name, so no text is typed and OK is never pressed.
        QVERIFY2(m, qPrintable(modal->objectName()));
        m->setPlainText(texto);
        // OK goes through clickLater, so the confirmation or refusal box that OK raises is
        // answered by the next step in the list.
        clickLater(modal->findChild<plat::Button *>(QStringLiteral("B_OK")));
    };
}

// %1 takes the names of the participants still open. The "open quotes meanwhile" row fills it with
// two names joined by "; ", with their accents as stored.
const QString Abertas = QStringLiteral("Os participantes (%1) ainda não encerraram a cotação !");

} // namespace

// Each slot builds its own process with createProcess, opens it with onScreen and drives buttons
// through clickAnswering. The stored outcome is then read back with storedWinners, scalar and
// lastLog.
class tst_QuoteWinners : public closingsheet::SheetSuite {
    Q_OBJECT

public:
    // One winner per material is the suite's setting. The tests that need several winners turn
    // permite_varios_vencedores on in the database for company 1 themselves.
    tst_QuoteWinners()
        : SheetSuite({.ownProcessesOnly = true, .traced = true, .oneWinnerPerMaterial = true}) {}

private slots:
    void obtainAndCancel();
    // Each _data slot fills a table whose rows QtTest feeds, one run per row, to the slot of the
    // same name through QFETCH.
    void obtainRefused_data();
    void obtainRefused();
    void declinedChangesNothing();
    void overlappingBandsLowestStart();
    void winnersByAnotherSession();
    void serverRefusesSecondObtain();
    void brcFailureLeavesNothing();
    void changeWinner();
    void changeWinnerRefusedWithoutValue();
    void changeWinnerWithoutPrevious();
    void quantityJustification();
    void winnersDialog();
    void winnersDialogQuantityExcess();
    void winnersDialogCancelWritesNothing();
    void layoutInThreeLanguages();

    // Without the window.
    void checksOnStoredTotals_data();
    void checksOnStoredTotals();
    void obtainAndCancelStored();
    void anotherSessionMeanwhile_data();
    void anotherSessionMeanwhile();
    void changeNeedsATotal_data();
    void changeNeedsATotal();
};

// Obtaining gives each material its cheapest participant and freezes the
// quotes; cancelling removes every winner and brings the quotes back.
void tst_QuoteWinners::obtainAndCancel() {
    // The arguments are the process number, then the participants, then the materials. Here that
    // gives columns 1 to 3 and materials 101 to 104. Each quote's id is the process times 100 plus
    // its column, so 60102 is column 2.
    createProcess(601, 3, 4);
    onScreen(601, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.b_vencedor->isEnabled());
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
        QString question;
        // Each step answers the next modal window in the order they appear. This single step
        // records the question before pressing Yes, so the text can be compared once the click
        // returns.
        clickAnswering(d.b_vencedor, {[&](QWidget *m) {
                           question = qobject_cast<QMessageBox *>(m)->text();
                           ModalAnswerer::clickButton("Yes")(m);
                       }});
        QCOMPARE(question, QStringLiteral("Deseja apurar o vencedor deste processo de compra ?"));
        // Pairs are material:supplier in ascending order, separated by spaces. Each material's
        // supplier is the cheapest of the prices createProcess stored. For example, 104 goes back
        // to 1001.
        QCOMPARE(storedWinners(601), QStringLiteral("101:1001 102:1002 103:1003 104:1001"));
        // The same button toggles between obtaining and cancelling, and the caption shows which
        // one the next click does. The & marks the keyboard accelerator letter.
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
        QVERIFY(d.b_FecharCotacao->isEnabled());
        QVERIFY(!d.b_EnviarConvite->isEnabled());
        QVERIFY(!d.btnAdicionaFornecedor->isEnabled());
        // Once winners exist, no column can close its quote again, but every column can set or
        // change a winner.
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(!d.supplierColumn(n)->btnEncerrarCotacao->isEnabled());
            QVERIFY(d.supplierColumn(n)->btnVencedor->isEnabled());
            QVERIFY(d.supplierColumn(n)->btnAlteraVencedor->isEnabled());
        }
        // The rebuilt comparison shows the winners.
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        // VENCEDOR holds the winning participant's column, not its supplier code. Material 102
        // went to supplier 1002, which sits in column 2, so the value is 2.
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR").asInteger(), 2);

        // The second click on the same button now cancels. Its question differs from the obtaining
        // one, and the text is recorded to prove which path ran.
        clickAnswering(d.b_vencedor, {[&](QWidget *m) {
                           question = qobject_cast<QMessageBox *>(m)->text();
                           ModalAnswerer::clickButton("Yes")(m);
                       }});
        QCOMPARE(question, QStringLiteral("Deseja cancelar o processo de apuração do vencedor "
                                          "deste processo de compra ?"));
        QCOMPARE(storedWinners(601), QString());
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
        QVERIFY(!d.b_FecharCotacao->isEnabled());
        QVERIFY(d.b_EnviarConvite->isEnabled());
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(d.supplierColumn(n)->btnEncerrarCotacao->isEnabled());
            QVERIFY(!d.supplierColumn(n)->btnVencedor->isEnabled());
        }
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        // 0 means no column wins, so the rebuilt comparison matches the cleared database.
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR").asInteger(), 0);
    });
}

// Each refusal shows its text and stores no winner. "before" runs on the
// database before the screen opens, "meanwhile" once it shows.
void tst_QuoteWinners::obtainRefused_data() {
    // Columns, in order: process number, SQL run before the screen opens, SQL run once it shows,
    // whether a Yes confirmation comes before the refusal, and the refusal text expected.
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("message");
    // Reopened by another session after the screen showed them closed: the
    // database decides, with accented names as they stand.
    QTest::newRow("open quotes meanwhile")
        << 611 << ""
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
           " WHERE id_cotacao_compra = 611 AND ordem IN (2, 3)"
        << true << Abertas.arg("ROLAMENTOS PARAN\u00e1; LUZ & FOR\u00e7A");
    // Material 102 is set to 0 in every quote of process 612, so no quote prices it and the
    // refusal names that material.
    QTest::newRow("zero priced")
        << 612
        << "UPDATE dorva_mat.cotacao_compra_material cm SET valor_total = 0"
           " FROM dorva_mat.cotacao_compra_fornecedor cf"
           " WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
           " AND cf.id_cotacao_compra = 612 AND cm.codigo_material = 102"
        << "" << true
        << "ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material "
           "ROLAMENTO 6205 ZZ.";
    // Bands 0 to 10 000 need 3; only 2 participants have a total.
    QTest::newRow("band")
        << 613
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = NULL"
           " WHERE id_cotacao_compra = 613 AND ordem = 3;"
           "UPDATE dorva_mat.parametro_cotacao_participante SET quantidade_participante = 3"
           " WHERE id_param_cotacao_participante = 1"
        << "" << true
        << "ATENÇÃO. De acordo com o valor das cotações deste processo será necessário haver 3 "
           "fornecedores participantes. Por favor, adicione mais participantes ao processo para "
           "prosseguir";
}

// A row may carry several statements separated by ';'. Each one is run on its own through exec, as
// the "band" row's two updates need.
void tst_QuoteWinners::obtainRefused() {
    QFETCH(int, numero);
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(bool, asks);
    QFETCH(QString, message);
    createProcess(numero, 3, 3);
    for (const QString &s : before.split(';', Qt::SkipEmptyParts))
        exec(s);
    onScreen(numero, [&](TF_CotacaoCompraDetalhe &d) {
        for (const QString &s : meanwhile.split(';', Qt::SkipEmptyParts))
            exec(s);
        QString texto;
        QList<Step> steps;
        // All three rows confirm first; the refusal then comes from the checks that follow the
        // Yes.
        if (asks)
            steps << ModalAnswerer::clickButton("Yes");
        // The last step records the refusal's text into texto, so it can be compared after the
        // click returns.
        steps << noteText(texto);
        clickAnswering(d.b_vencedor, steps);
        QCOMPARE(texto, message);
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
        QVERIFY(!d.b_FecharCotacao->isEnabled());
    });
    // Checked after the screen has closed, so this reads what the database kept, not what the
    // sheet showed.
    QCOMPARE(storedWinners(numero), QString());
    // The "band" row raises band 1 to three participants. Putting it back to 1 after every row
    // keeps later rows and tests on one participant.
    exec("UPDATE dorva_mat.parametro_cotacao_participante SET quantidade_participante = 1"
         " WHERE id_param_cotacao_participante = 1");
}

// Declining either confirmation changes no data.
void tst_QuoteWinners::declinedChangesNothing() {
    // Two participants and two materials. Declining the first Yes must store nothing, and
    // declining the cancel must leave the winners just obtained in place.
    createProcess(621, 2, 2);
    onScreen(621, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.b_vencedor, {ModalAnswerer::clickButton("No")});
        QCOMPARE(storedWinners(621), QString());
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
        clickAnswering(d.b_vencedor, {ModalAnswerer::clickButton("Yes")});
        const QString obtidos = storedWinners(621);
        QVERIFY(!obtidos.isEmpty());
        clickAnswering(d.b_vencedor, {ModalAnswerer::clickButton("No")});
        QCOMPARE(storedWinners(621), obtidos);
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
    });
}

// Winners obtained or cancelled by another session since the screen
// opened: the click says so and changes nothing.
void tst_QuoteWinners::winnersByAnotherSession() {
    createProcess(622, 2, 2);
    onScreen(622, [&](TF_CotacaoCompraDetalhe &d) {
        // A second session obtains through the package while this screen still shows none. The
        // click must find that out and refuse instead of obtaining twice.
        exec("SELECT pkg_cotacao_compra.apurar_vencedor(622, current_date, 'N')");
        QString texto;
        clickAnswering(d.b_vencedor, {noteText(texto)});
        QCOMPARE(texto, QStringLiteral("O Vencedor já foi apurado por outro usuário! Por favor, "
                                       "saia e entre novamente neste Processo de Compra para "
                                       "Atualizar sua tela! "));
        // The screen is not refreshed on refusal, so the caption still offers obtaining, as the
        // message tells the user.
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
    });
    // Reopened, the screen reads the winners obtained above. The package cancel then runs in the
    // background, so the click meets winners already cancelled.
    onScreen(622, [&](TF_CotacaoCompraDetalhe &d) {
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
        exec("SELECT pkg_cotacao_compra.cancelar_apuracao_vencedor(622)");
        QString texto;
        clickAnswering(d.b_vencedor, {noteText(texto)});
        QVERIFY2(texto.startsWith(QStringLiteral("O processo de cancelamento da Apuração do "
                                                 "Vencedor já foi feito por outro usuário!")),
                 qPrintable(texto));
    });
    // Both background calls leave the process with no winner.
    QCOMPARE(storedWinners(622), QString());
}

// The server obtains once: a second call (a session that passed its checks
// at the same moment) is refused with the same message, and none while the
// process has orders.
void tst_QuoteWinners::serverRefusesSecondObtain() {
    createProcess(623, 2, 2);
    // The first package call succeeds. The second runs raw on the admin connection so the server's
    // error can be inspected instead of thrown.
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(623, current_date, 'N')");
    const QString obtidos = storedWinners(623);
    PGresult *r =
        PQexec(admin(), "SELECT pkg_cotacao_compra.apurar_vencedor(623, current_date, 'N')");
    // PG_DIAG_MESSAGE_PRIMARY is the error's main line. Its prefix is the same text the screen
    // shows for a second session, so both paths speak alike.
    QCOMPARE(PQresultStatus(r), PGRES_FATAL_ERROR);
    QVERIFY(QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
                .startsWith(QStringLiteral("O Vencedor já foi apurado por outro usuário!")));
    PQclear(r);
    // The refused call leaves the first obtaining's winners untouched.
    QCOMPARE(storedWinners(623), obtidos);
}

// With the BRC rule on, a tracked material no homologated participant
// quotes gets no winner: the error names it and nothing is stored.
void tst_QuoteWinners::brcFailureLeavesNothing() {
    // Switching on the BRC rule for company 1 and tagging material 102 with a BRC type leaves 102
    // with no homologated supplier.
    createProcess(624, 2, 2);
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_normativa_brc = 1"
         " WHERE codigo_empresa = 1");
    exec("UPDATE dorva_mat.material SET id_tipo_material_brc = 1 WHERE codigo_material = 102");
    onScreen(624, [&](TF_CotacaoCompraDetalhe &d) {
        // The screen counts one tracked material, namely 102.
        QCOMPARE(d.view().trackedItems(), 1);
        QString texto;
        clickAnswering(d.b_vencedor, {ModalAnswerer::clickButton("Yes"), noteText(texto)});
        QCOMPARE(texto, QStringLiteral("ATENÇÃO. Não foi possível obter o Vendedor para o "
                                       "Material (102-ROLAMENTO 6205 ZZ, não há fornecedor(es) "
                                       "informado(s) com homologação BRC Vigente."));
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("&Obter Vencedor"));
        // The sheet shows what the database kept.
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        // Material 101 also has no winner. The refusal over 102 keeps nothing of the whole
        // obtaining, not just 102's part.
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR").asInteger(), 0);
    });
    QCOMPARE(storedWinners(624), QString());
    // Material 102 is untagged again so later processes that use it are not tracked.
    exec("UPDATE dorva_mat.material SET id_tipo_material_brc = NULL WHERE codigo_material = 102");
}

// "Alterar Vencedor": 14 characters are refused with the unaccented text,
// 15 after trimming make the participant the only winner, with the text
// stored as typed and the audit entry naming both winners.
void tst_QuoteWinners::changeWinner() {
    // Three participants, two materials, with winners obtained before the screen opens.
    createProcess(631, 3, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(631, current_date, 'N')");
    onScreen(631, [&](TF_CotacaoCompraDetalhe &d) {
        // The current row of Q_Material chooses the material whose winner the column's button
        // changes, here 101.
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        QString curto, question, prompt;
        bool memoLooksEditable = false;
        // The windows come in this order: the justification with 14 characters after trimming
        // ("quatorze chars" is 8 + 1 + 5), a Yes, the length refusal, the justification again with
        // 15 characters ("quinze    chars" is 6 + 4 + 5), and the final question.
        clickAnswering(d.supplierColumn(3)->btnVencedor,
                       {[&](QWidget *m) {
                            prompt = m->findChild<QLabel *>("Label1")->text();
                            // Drawn as an enabled edit, not
                            // in the window's grey.
                            auto *memo = m->findChild<QWidget *>("Memo1");
                            const QPalette p = memo->palette();
                            // The memo counts as editable only if it is enabled and its base
                            // colour differs from the window colour. A disabled-looking grey field
                            // fails the check.
                            memoLooksEditable = memo->isEnabled() && p.color(QPalette::Base) !=
                                                                         p.color(QPalette::Window);
                            justify(QStringLiteral("  quatorze chars  "))(m);
                        },
                        ModalAnswerer::clickButton("Yes"), noteText(curto),
                        justify(QStringLiteral(" quinze    chars ")),
                        [&](QWidget *m) {
                            question = qobject_cast<QMessageBox *>(m)->text();
                            ModalAnswerer::clickButton("Yes")(m);
                        }});
        QCOMPARE(prompt, QStringLiteral("Digite a justificativa para mudar o vencedor da proposta "
                                        "de compra"));
        QVERIFY(memoLooksEditable);
        // This refusal is unaccented ("minimo"); the quantity justification's refusal later in the
        // file carries the accent.
        QCOMPARE(curto, QStringLiteral("A justificativa deve ter no minimo 15 caracteres"));
        QCOMPARE(question, QStringLiteral("Deseja mudar o vencedor do material PAPEL SULFITE A4 "
                                          "75G ?"));
        // Only material 101 moves, from 1001 to the third column's 1003; material 102 keeps 1002.
        QCOMPARE(storedWinners(631), QStringLiteral("101:1003 102:1002"));
        QVERIFY(d.justificationGiven());
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR").asInteger(), 3);
    });
    // The audit entry is read by the form's name and gives the process as year/number with both
    // winners' supplier codes.
    QCOMPARE(lastLog("F_CotacaoCompraDetalheJustificativa"),
             QStringLiteral("(Alteração) Alterado o Vencedor do Processo de Compra: 2026/631 "
                            "(Material: 101 - Vencedor Anterior: 1001 - Vencedor Atual: 1003)"));
}

// A participant without a value for the material cannot win it: refused
// before any dialog.
void tst_QuoteWinners::changeWinnerRefusedWithoutValue() {
    createProcess(632, 2, 2);
    // Column 2's material 101 is zeroed before obtaining, so 1001 wins it, and column 2 then has
    // no value to win it with.
    exec("UPDATE dorva_mat.cotacao_compra_material SET valor_total = 0, valor_unitario = 0"
         " WHERE id_cotacao_compra_fornecedor = 63202 AND codigo_material = 101");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(632, current_date, 'N')");
    onScreen(632, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 101));
        QString texto;
        // The refusal is the only window: no justification is asked when the value is missing.
        clickAnswering(d.supplierColumn(2)->btnVencedor, {noteText(texto)});
        QCOMPARE(texto, QStringLiteral("Este fornecedor não poderá ser o vencedor, pois não "
                                       "foram digitados os valores para o mesmo !"));
    });
    QCOMPARE(storedWinners(632), QStringLiteral("101:1001 102:1002"));
}

// The quantity justification: 14 characters refused with the accented
// text, then stored as typed; declining stores nothing.
void tst_QuoteWinners::quantityJustification() {
    createProcess(633, 2, 1);
    onScreen(633, [&](TF_CotacaoCompraDetalhe &d) {
        QString curto, question;
        // The dialog is built directly rather than reached through a button. vencedor = false puts
        // it in quantity mode, and QueryFornecedor ties the justification to column 2's
        // participant, 63302.
        auto dialogo = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(&d);
        dialogo->vencedor = false;
        dialogo->QueryFornecedor = d.supplierColumn(2)->Q_Fornecedor;
        // The answerer and its chained steps must exist before showModal blocks. waitDone reports
        // whether every step ran, and error() says why not.
        ModalAnswerer answer(justify(QStringLiteral("quatorze chars")));
        answer.then(ModalAnswerer::clickButton("Yes"))
            .then(noteText(curto))
            .then(justify(QStringLiteral(" comprar doze caixas ")))
            .then([&](QWidget *m) {
                question = qobject_cast<QMessageBox *>(m)->text();
                ModalAnswerer::clickButton("Yes")(m);
            });
        dialogo->showModal();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        QCOMPARE(curto, QStringLiteral("A justificativa deve ter no mínimo 15 caracteres"));
        QCOMPARE(question, QStringLiteral("Deseja realmente informar uma quantidade diferente da "
                                          "solicitada do material PAPEL SULFITE A4 75G ?"));
        QVERIFY(d.justificationGiven());

        // A second dialog for column 1 is answered No at the confirmation. justificationGiven
        // turns false and 63301 stores no justification.
        auto other = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(&d);
        other->vencedor = false;
        other->QueryFornecedor = d.supplierColumn(1)->Q_Fornecedor;
        ModalAnswerer nao(justify(QStringLiteral("uma justificativa qualquer")));
        nao.then(ModalAnswerer::clickButton("No"));
        other->showModal();
        QVERIFY(nao.waitDone());
        QVERIFY(!d.justificationGiven());
    });
    // The text is stored untrimmed, leading and trailing spaces included, together with the user
    // who typed it.
    QCOMPARE(scalar("SELECT justificativa_quantidade || '|' || usuario_justificativa_qtd"
                    " FROM dorva_mat.cotacao_compra_material"
                    " WHERE id_cotacao_compra_fornecedor = 63302"),
             QStringLiteral(" comprar doze caixas |COMPRADOR"));
    QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_material"
                    " WHERE id_cotacao_compra_fornecedor = 63301"
                    " AND justificativa_quantidade IS NOT NULL"),
             QStringLiteral("0"));
}

// Several winners: the grid lists the participants quoting the material
// (a zero quantity is not), ticks two, edits a quantity; OK writes the
// quantities, the winners and the audit entry together.
void tst_QuoteWinners::winnersDialog() {
    // Three participants and two materials with several winners allowed. After obtaining, column
    // 3's quantity of 102 is set to 0 so the dialog's grid leaves it out.
    createProcess(641, 3, 2);
    exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 1"
         " WHERE codigo_empresa = 1");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(641, current_date, 'N')");
    exec("UPDATE dorva_mat.cotacao_compra_material SET quantidade = 0"
         " WHERE id_cotacao_compra_fornecedor = 64103 AND codigo_material = 102");
    onScreen(641, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        // The change-winner button shows for column 1 because several winners are allowed.
        QVERIFY(d.supplierColumn(1)->btnAlteraVencedor->isVisible());
        QStringList codes;
        QString empty;
        // group2 starts true and cancel false, the opposite of what is expected. The checks then
        // fail if the justification step never ran to set them.
        bool group1 = false, group2 = true, cancel = false;
        clickAnswering(d.supplierColumn(1)->btnAlteraVencedor,
                       {[&](QWidget *m) {
                            auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(m);
                            QVERIFY(v);
                            QVERIFY(v->vencedor);
                            plat::Query &q = *v->Q_Vencedores;
                            // Each grid row is recorded as supplier:winner. Only 1001 and 1002
                            // appear, since 1003's zero quantity keeps it out.
                            for (q.first(); !q.eof(); q.next())
                                codes << q.fieldByName("CODIGO_FORNECEDOR").asString() + ":" +
                                             q.fieldByName("VENCEDOR").asString();
                            q.first();
                            // The first row (1001) is ticked with 4, and the second (1002) keeps
                            // its tick with 6. 4 + 6 is the 10 requested, so no excess
                            // justification is asked.
                            q.edit();
                            q.fieldByName("VENCEDOR").setValue(1);
                            q.fieldByName("QUANTIDADE").setValue(4);
                            q.post();
                            q.next();
                            q.edit();
                            q.fieldByName("QUANTIDADE").setValue(6);
                            q.post();
                            // Nothing is written before the justification.
                            QCOMPARE(storedWinners(641), QStringLiteral("101:1001 102:1002"));
                            // OK opens the justification dialog, so it is pressed late enough for
                            // the next step to meet that dialog.
                            clickLater(v->B_OK);
                        },
                        [&](QWidget *m) {
                            // The winners group shows, the excess group does not, and cancel is
                            // offered. OK is pressed with the memo empty to draw the refusal
                            // recorded next.
                            group1 = m->findChild<QGroupBox *>("GroupBox1")->isVisible();
                            group2 = m->findChild<QGroupBox *>("GroupBox2")->isVisible();
                            cancel = m->findChild<plat::Button *>("B_Cancela")->isVisible();
                            clickLater(m->findChild<plat::Button *>("B_OK"));
                        },
                        noteText(empty), justify(QStringLiteral("dois fornecedores"))});
        QCOMPARE(codes, (QStringList{"1001:0", "1002:1"}));
        QCOMPARE(empty, QStringLiteral("É necessário informar a justificativa por "
                                       "adicionar/remover vencedores no Processo de Compra!"));
        QVERIFY(group1);
        QVERIFY(!group2); // 4 + 6 is the requested 10
        QVERIFY(cancel);
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        // With several winners, the comparison row carries one flag per column. Columns 1 and 2
        // both win 102.
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR_1").asInteger(), 1);
        QCOMPARE(d.Q_Material->fieldByName("VENCEDOR_2").asInteger(), 1);
    });
    QCOMPARE(storedWinners(641), QStringLiteral("101:1001 102:1001 102:1002"));
    // The quantities edited in the grid, 4 and 6, were written with the winners. Column 3 keeps
    // its 0.
    QCOMPARE(scalar("SELECT string_agg(quantidade::text, ',' ORDER BY id_cotacao_compra_fornecedor)"
                    " FROM dorva_mat.cotacao_compra_material WHERE codigo_material = 102"
                    " AND id_cotacao_compra_fornecedor BETWEEN 64101 AND 64103"),
             QStringLiteral("4,6,0"));
    // The previous list shows only 1002; the current one lists 1001 and 1002. The commas and
    // spaces are as the product writes them.
    QCOMPARE(lastLog("F_CotacaoCompraDetalheVencedoresJustificativa"),
             QStringLiteral("(Alteração) Adicionado/Removido Vencedor no Processo de Compra: "
                            "2026/641 (Material: 102 - Vencedor(es) Anterior(es): , 1002,  - "
                            "Vencedores Atuais: 1001, 1002, )"));
    // The connection's IN-list holds what the server read.
    QCOMPARE(testdb::scalar(m_lib->hostConnection(),
                            "SELECT string_agg(chave || ':' || numero, ' ' ORDER BY chave, numero)"
                            " FROM dorva.clausula_in WHERE chave IN (0, 1, 2)"),
             QStringLiteral("0:64101 0:64102 1:102 1:102"));
}

// Winners above the requested quantity need the second justification and
// cannot be cancelled; no tick at all still reaches the server.
void tst_QuoteWinners::winnersDialogQuantityExcess() {
    // Two participants and one material, 10 requested from each. Obtaining gives the material to
    // one of them.
    createProcess(642, 2, 1);
    exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 1"
         " WHERE codigo_empresa = 1");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(642, current_date, 'N')");
    onScreen(642, [&](TF_CotacaoCompraDetalhe &d) {
        bool group2 = false, cancel = true;
        QString falta;
        clickAnswering(d.supplierColumn(1)->btnAlteraVencedor,
                       {[&](QWidget *m) {
                            auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(m);
                            plat::Query &q = *v->Q_Vencedores;
                            q.last();
                            q.edit();
                            q.fieldByName("VENCEDOR").setValue(1);
                            q.post(); // both win: 10 + 10 for 10 requested
                            clickLater(v->B_OK);
                        },
                        [&](QWidget *m) {
                            group2 = m->findChild<QGroupBox *>("GroupBox2")->isVisible();
                            cancel = m->findChild<plat::Button *>("B_Cancela")->isVisible();
                            // Memo1 gets the winners justification ("mais de um") and OK is
                            // pressed while Memo2 is still empty. The excess refusal follows, and
                            // then Memo2 is filled on the same dialog.
                            justify(QStringLiteral("mais de um"))(m);
                        },
                        noteText(falta), justify(QStringLiteral("estoque de segurança"), "Memo2")});
        QVERIFY(group2);
        // With quantities above the request, cancel is hidden, so the excess cannot be left
        // unjustified.
        QVERIFY(!cancel);
        QCOMPARE(falta, QStringLiteral("É necessário informar a justificativa por informar "
                                       "quantidade maior que a solicitada!"));
        // A second change unticks every row. Only one justification is asked and, once given, the
        // material is left with no winner.
        clickAnswering(d.supplierColumn(1)->btnAlteraVencedor,
                       {[&](QWidget *m) {
                            auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(m);
                            plat::Query &q = *v->Q_Vencedores;
                            for (q.first(); !q.eof(); q.next()) {
                                q.edit();
                                q.fieldByName("VENCEDOR").setValue(0);
                                q.post();
                            }
                            clickLater(v->B_OK);
                        },
                        justify(QStringLiteral("nenhum"))});
    });
    // The excess justification from Memo2 is stored on both participants' items.
    QCOMPARE(scalar("SELECT string_agg(justificativa_quantidade, ',' ORDER BY"
                    " id_cotacao_compra_fornecedor) FROM dorva_mat.cotacao_compra_material"
                    " WHERE id_cotacao_compra_fornecedor IN (64201, 64202)"),
             QStringLiteral("estoque de segurança,estoque de segurança"));
    QCOMPARE(storedWinners(642), QString());
}

// Cancelling the justification writes nothing: neither the quantities
// edited in the grid nor the winners.
void tst_QuoteWinners::winnersDialogCancelWritesNothing() {
    createProcess(643, 2, 1);
    exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 1"
         " WHERE codigo_empresa = 1");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(643, current_date, 'N')");
    onScreen(643, [&](TF_CotacaoCompraDetalhe &d) {
        QString negativa;
        clickAnswering(d.supplierColumn(1)->btnAlteraVencedor,
                       {[&](QWidget *m) {
                            // A negative quantity makes post raise, and its error box shows during
                            // post. That box is answered by an answerer made inside this step, and
                            // the exception is swallowed so the step can go on.
                            auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(m);
                            plat::Query &q = *v->Q_Vencedores;
                            q.first();
                            q.edit();
                            q.fieldByName("QUANTIDADE").setValue(-1);
                            ModalAnswerer erro(noteText(negativa));
                            try {
                                q.post();
                            } catch (const std::exception &) {
                            }
                            QVERIFY(erro.waitDone());
                            // With a valid 3 and the tick removed, the row posts. The
                            // justification that OK then opens is cancelled.
                            q.fieldByName("QUANTIDADE").setValue(3);
                            q.fieldByName("VENCEDOR").setValue(0);
                            q.post();
                            clickLater(v->B_OK);
                        },
                        ModalAnswerer::clickButton("B_Cancela")});
        QCOMPARE(negativa, QStringLiteral("A quantidade não pode ser negativa!"));
    });
    // Cancelling keeps the obtained winner 1001 and the stored quantity 10, so the 3 edited in the
    // grid was never written.
    QCOMPARE(storedWinners(643), QStringLiteral("101:1001"));
    QCOMPARE(scalar("SELECT quantidade FROM dorva_mat.cotacao_compra_material"
                    " WHERE id_cotacao_compra_fornecedor = 64301"),
             QStringLiteral("10"));
}

// The three dialogs fit their texts in the three languages.
void tst_QuoteWinners::layoutInThreeLanguages() {
    createProcess(651, 2, 1);
    exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 1"
         " WHERE codigo_empresa = 1");
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(651, current_date, 'N')");
    // Languages 1 to 3 are switched on the dispatcher before each opening, so every dialog below
    // is laid out in each of them.
    for (int language : {1, 2, 3}) {
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        onScreen(651, [&](TF_CotacaoCompraDetalhe &d) {
            auto justificativa = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(&d);
            justificativa->QueryFornecedor = d.supplierColumn(1)->Q_Fornecedor;
            // The quantity justification dialog is shown, settled, checked for fit and closed, so
            // showModal returns.
            ModalAnswerer a([&](QWidget *m) {
                layoutcheck::showAndSettle(m);
                LAYOUT_CHECK(m);
                m->close();
            });
            justificativa->showModal();
            QVERIFY(a.waitDone());
            clickAnswering(
                d.supplierColumn(1)->btnAlteraVencedor, {[&](QWidget *m) {
                    layoutcheck::showAndSettle(m);
                    LAYOUT_CHECK(m);
                    auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(m);
                    // Both flags are set on the winners dialog before the justification form is
                    // made with it as parent.
                    v->quantidade = true;
                    v->vencedor = true;
                    auto j = plat::makeForm<TF_CotacaoCompraDetalheVencedoresJustificativa>(v);
                    ModalAnswerer b([&](QWidget *jm) {
                        layoutcheck::showAndSettle(jm);
                        LAYOUT_CHECK(jm);
                        jm->close();
                    });
                    j->showModal();
                    QVERIFY(b.waitDone());
                    m->close();
                }});
        });
    }
}

// Bands that overlap: the one starting lowest that covers the highest
// total decides (here the one asking a single participant).
void tst_QuoteWinners::overlappingBandsLowestStart() {
    createProcess(625, 2, 2);
    // Band 90, from 5 up, asks 5 participants and overlaps the company's band starting at 0, which
    // asks 1 since the count was put back. The band starting at 0 decides, so 2 participants are
    // enough.
    exec("INSERT INTO dorva_mat.parametro_cotacao_participante (id_param_cotacao_participante,"
         " id_parametro_materiais, valor_inicial, valor_final, quantidade_participante)"
         " VALUES (90, 1, 5, 99999999, 5)");
    onScreen(625, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.b_vencedor, {ModalAnswerer::clickButton("Yes")});
        QCOMPARE(d.b_vencedor->caption(), QStringLiteral("Limpar Venced&or"));
    });
    QCOMPARE(storedWinners(625), QStringLiteral("101:1001 102:1002"));
    // Removing band 90 leaves later tests with only the company's own bands.
    exec("DELETE FROM dorva_mat.parametro_cotacao_participante"
         " WHERE id_param_cotacao_participante = 90");
}

// A material without a winner names none as the previous one.
void tst_QuoteWinners::changeWinnerWithoutPrevious() {
    createProcess(634, 2, 2);
    exec("SELECT pkg_cotacao_compra.apurar_vencedor(634, current_date, 'N')");
    // After obtaining, 102's winner is cleared in both quotes, so the change has no previous
    // winner to log.
    exec("UPDATE dorva_mat.cotacao_compra_material SET vencedor = 0"
         " WHERE id_cotacao_compra_fornecedor IN (63401, 63402) AND codigo_material = 102");
    onScreen(634, [&](TF_CotacaoCompraDetalhe &d) {
        QVERIFY(d.Q_Material->locate("CODIGO_MATERIAL", 102));
        clickAnswering(
            d.supplierColumn(1)->btnVencedor,
            {justify(QStringLiteral("sem vencedor antes")), ModalAnswerer::clickButton("Yes")});
    });
    QCOMPARE(storedWinners(634), QStringLiteral("101:1001 102:1001"));
    QCOMPARE(lastLog("F_CotacaoCompraDetalheJustificativa"),
             QStringLiteral("(Alteração) Alterado o Vencedor do Processo de Compra: 2026/634 "
                            "(Material: 102 - Vencedor Anterior:  - Vencedor Atual: 1001)"));
}

// What obtaining refuses, by the stored item and quote totals. The
// company's bands: 0 to 10000.00 asks one participant with a total,
// 10000.01 on asks three.
void tst_QuoteWinners::checksOnStoredTotals_data() {
    // Columns: SQL run on the stored quotation, the material expected in the unpriced refusal, and
    // the participant count expected in the band refusal.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("unpriced");     // the material named, or empty
    QTest::addColumn<QString>("participants"); // the number asked, or empty
    // Nulling quotes 201 and 203 leaves 202 as the only participant with a total. The trailing ';'
    // lets a second statement be appended.
    const QString onlyTwo = "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = NULL"
                            " WHERE id_cotacao_compra_fornecedor IN (201, 203);";
    QTest::newRow("as stored") << ""
                               << ""
                               << "";
    // A single quote's 0.01 is enough for material 108 to count as priced.
    QTest::newRow("a material priced by one cent only")
        << "UPDATE dorva_mat.cotacao_compra_material SET valor_total = 0"
           " WHERE codigo_material = 108 AND id_cotacao_compra_fornecedor IN (201, 202);"
           "UPDATE dorva_mat.cotacao_compra_material SET valor_total = 0.01"
           " WHERE codigo_material = 108 AND id_cotacao_compra_fornecedor = 203"
        << ""
        << "";
    QTest::newRow("a material priced by nobody")
        << "UPDATE dorva_mat.cotacao_compra_material SET valor_total = 0"
           " WHERE codigo_material = 103 AND id_cotacao_compra_fornecedor BETWEEN 201 AND 203"
        << "103"
        << "";
    // 10000.00 is inside the first band, which asks one participant, and quote 202 is that one.
    QTest::newRow("highest total at the first band's end")
        << onlyTwo + "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 10000.00"
                     " WHERE id_cotacao_compra_fornecedor = 202"
        << ""
        << "";
    // One cent more falls in the second band, which asks three while only one quote has a total.
    // The refusal names 3.
    QTest::newRow("highest total a cent into the second band")
        << onlyTwo + "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 10000.01"
                     " WHERE id_cotacao_compra_fornecedor = 202"
        << ""
        << "3";
    // Quote totals are stored unrounded: one between the bands asks nobody.
    QTest::newRow("unrounded highest total between the bands")
        << onlyTwo + "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 10000.004"
                     " WHERE id_cotacao_compra_fornecedor = 202"
        << ""
        << "";
    // Totals of 0 are not NULL: 201 and 203 count beside 202's 10000.01, which gives the three the
    // second band asks for.
    QTest::newRow("totals of 0 count as participants")
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 0"
           " WHERE id_cotacao_compra_fornecedor IN (201, 203);"
           "UPDATE dorva_mat.cotacao_compra_fornecedor SET valor_total = 10000.01"
           " WHERE id_cotacao_compra_fornecedor = 202"
        << ""
        << "";
}

void tst_QuoteWinners::checksOnStoredTotals() {
    QFETCH(QString, change);
    QFETCH(QString, unpriced);
    QFETCH(QString, participants);
    // Each row builds its own StoredQuotation and applies its change to it.
    StoredQuotation q;
    q.change(change);
    // Each text in ObtainChecks is empty when its check passes, otherwise it holds the refusal the
    // sheet would show.
    const winners::ObtainChecks found = q.checks();
    if (unpriced.isEmpty())
        QCOMPARE(found.unpriced, QString());
    else
        QCOMPARE(found.unpriced,
                 QStringLiteral("ATENÇÃO: Não foi digitado valor em nenhuma cotação para o "
                                "material ") +
                     q.scalar("SELECT nome FROM dorva_mat.material WHERE codigo_material = " +
                              unpriced) +
                     u'.');
    if (participants.isEmpty())
        QCOMPARE(found.tooFewParticipants, QString());
    else
        QVERIFY2(found.tooFewParticipants.startsWith(
                     QStringLiteral("ATENÇÃO. De acordo com o valor das cotações deste processo "
                                    "será necessário haver %1 fornecedores participantes.")
                         .arg(participants)),
                 qPrintable(found.tooFewParticipants));
}

// Each material goes to its lowest total with cents; the comparison
// rebuilt inside the transaction already shows it; cancelling removes it.
void tst_QuoteWinners::obtainAndCancelStored() {
    StoredQuotation q;
    plat::Database &db = *q.database;
    auto rows = q.comparisonRows();
    // Before obtaining, every material shows column 0, meaning no winner.
    QCOMPARE(StoredQuotation::shown(*rows), QStringLiteral("102:0 103:0 108:0"));
    int rebuilt = 0;
    // The rebuild has to run inside the transaction. Reopening the rows there makes the comparison
    // read the uncommitted winners the obtaining just wrote.
    const auto rebuild = [&] {
        ++rebuilt;
        QVERIFY(db.inTransaction());
        rows->close();
        rows->open();
    };
    // Obtaining commits and calls the rebuild exactly once, so the transaction is closed
    // afterwards.
    winners::obtain(db, StoredQuotation::obtaining(), *rows, rebuild);
    QCOMPARE(rebuilt, 1);
    QVERIFY(!db.inTransaction());
    QCOMPARE(q.stored(), QStringLiteral("102:1002 103:1009 108:1001"));
    // Suppliers map to columns: 1002 is column 2, 1009 is column 3 and 1001 is column 1. That
    // gives 102:2, 103:3 and 108:1.
    QCOMPARE(StoredQuotation::shown(*rows), QStringLiteral("102:2 103:3 108:1"));

    // Cancelling takes the quotation key and the same rebuild, raising the count to 2.
    winners::cancel(db, StoredQuotation::Quotation, rebuild);
    QCOMPARE(rebuilt, 2);
    QCOMPARE(q.stored(), QString());
    QCOMPARE(StoredQuotation::shown(*rows), QStringLiteral("102:0 103:0 108:0"));
}

// A second session changes the quotation after the checks passed: the
// obtaining refuses with the sheet's text, keeps nothing of its own, and
// the comparison shows again what the database holds.
void tst_QuoteWinners::anotherSessionMeanwhile_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("kept");  // the winners stored afterwards
    QTest::addColumn<QString>("shown"); // by the rebuilt comparison
    // Reopening quote 202 makes the obtaining refuse by naming its supplier, 1002, and keeps no
    // winner.
    QTest::newRow("a quote reopened")
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
           " WHERE id_cotacao_compra_fornecedor = 202"
        << "reopened"
        << ""
        << "102:0 103:0 108:0";
    // When the other session has already obtained, the refusal is the obtained-by-another text.
    // The winners left are that session's own.
    QTest::newRow("the winners obtained")
        << "SELECT pkg_cotacao_compra.apurar_vencedor(20, current_date, 'N')"
        << "obtained"
        << "102:1002 103:1009 108:1001"
        << "102:2 103:3 108:1";
}

void tst_QuoteWinners::anotherSessionMeanwhile() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    StoredQuotation q;
    plat::Database &db = *q.database;
    // The checks pass on the stored data before the other session acts.
    QCOMPARE(q.checks().unpriced, QString());
    q.change(meanwhile);
    auto rows = q.comparisonRows();
    int rebuilt = 0;
    QString error;
    try {
        // The refusal arrives as a plat::Error. The rebuild still runs once, so the comparison
        // shows what the database holds after the rollback.
        winners::obtain(db, StoredQuotation::obtaining(), *rows, [&] {
            ++rebuilt;
            rows->close();
            rows->open();
        });
    } catch (const plat::Error &e) {
        error = e.message();
    }
    const QString expected =
        refusal == QLatin1String("obtained")
            ? winners::obtainedByAnother()
            : winners::openQuotesRefusal({q.scalar("SELECT nvl(nome_fantasia, razao_social)"
                                                   " FROM dorva_mat.fornecedor"
                                                   " WHERE codigo_fornecedor = 1002")});
    QCOMPARE(error, expected);
    // A refused obtaining leaves no transaction open.
    QVERIFY(!db.inTransaction());
    QCOMPARE(rebuilt, 1);
    QCOMPARE(q.stored(), kept);
    QCOMPARE(StoredQuotation::shown(*rows), shown);
}

// A participant becomes the winner of a material only with a total above
// 0: a cent will do.
void tst_QuoteWinners::changeNeedsATotal_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("as stored") << "3145.34" << true;
    QTest::newRow("one cent") << "0.01" << true;
    QTest::newRow("zero") << "0" << false;
}

void tst_QuoteWinners::changeNeedsATotal() {
    QFETCH(QString, total);
    QFETCH(bool, allowed);
    StoredQuotation q;
    // The total is pasted into the update as text, so "0.01" and "0" reach the database exactly as
    // written.
    q.change("UPDATE dorva_mat.cotacao_compra_material SET valor_total = " + total +
             " WHERE id_cotacao_compra_fornecedor = 203 AND codigo_material = 103");
    auto rows = q.comparisonRows();
    // changeRefusal reads the current row, which must be material 103.
    QVERIFY(rows->locate(QStringLiteral("CODIGO_MATERIAL"), 103));
    // An empty refusal means column 3 may win. Any total above 0, even one cent, allows it.
    QCOMPARE(winners::changeRefusal(*rows, 3).isEmpty(), allowed);
}

// QTEST_MAIN gives the suite a full application, which the dialogs opened by the screen tests
// need.
QTEST_MAIN(tst_QuoteWinners)
#include "tst_QuoteWinners.moc"
