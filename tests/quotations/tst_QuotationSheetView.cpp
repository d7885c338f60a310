// The decisions of the sheet's units taken through a fake view of the
// sheet, on quotations as the demo database stores them: what each unit
// refuses, what it writes and which of the sheet's steps it asks for.

#include "FakeSheetView.h"
#include "ModalAnswerer.h"
#include "PurchaseClosing.h"
#include "QuotationParticipants.h"
#include "QuoteClosing.h"
#include "QuoteInvitations.h"
#include "QuoteWinners.h"
#include "SheetCaptions.h"
#include "app/Error.h"
#include "data/Field.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QtTest>

namespace {

using Button = QuotationSheetView::Button;

// One winner per material and no BRC rule, whatever the demo company says.
const QString OneWinnerNoBrc =
    QStringLiteral("UPDATE dorva_mat.parametro_materiais"
                   " SET permite_varios_vencedores = 0, utiliza_normativa_brc = 0");

// What the sheet shows again after a change of its participants: the
// comparison with the headers (and the columns of participants added),
// each column's freight, the grids and the winner button.
QStringList shownAgain(int participants) {
    QStringList steps{"rebuildWithHeaders"};
    for (int n = 1; n <= participants; ++n)
        steps << QStringLiteral("applyFreight %1").arg(n);
    return steps << "refreshSupplierGrids"
                 << "refreshWinnerButton";
}

// Process 15's participants as stored: "supplier:order ...", in order.
QString storedParticipants(FakeSheetView &view) {
    return view.stored("SELECT string_agg(codigo_fornecedor || ':' || ordem, ' ' ORDER BY ordem)"
                       " FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = 15");
}

// The winning items stored for the quotation.
QString storedWinners(FakeSheetView &view, int quotation) {
    return view.stored(QStringLiteral("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                                      " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                                      " USING (id_cotacao_compra_fornecedor)"
                                      " WHERE cf.id_cotacao_compra = %1 AND cm.vencedor = 1")
                           .arg(quotation));
}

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
    void winnerButtonRefuses_data();
    void winnerButtonRefuses();
    void obtainThenCancel();
    void changeWinner_data();
    void changeWinner();
    void purchaseClosing_data();
    void purchaseClosing();
    void webInvitation_data();
    void webInvitation();
    void inviteAllWithoutRecipients();
    void removeParticipant_data();
    void removeParticipant();
    void addThroughTheSearch();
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
    QTest::newRow("an open quote closes, summed") << 3 << ""
                                                  << ""
                                                  << "1" << closed;
    QTest::newRow("a closed quote reopens, not summed")
        << 1 << ""
        << ""
        << "0" << QStringList{"postMaterials", "refreshWinnerButton"};
    QTest::newRow("terms missing")
        << 4 << "" << quoteclosing::termsMissingMessage() << "0" << QStringList{"postMaterials"};
    QTest::newRow("closed by another meanwhile")
        << 3
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
           " WHERE id_cotacao_compra_fornecedor = 153"
        << quoteclosing::message(quoteclosing::Refusal::AlreadyClosed) << "1"
        << QStringList{"postMaterials"};
    QTest::newRow("reopened by another meanwhile")
        << 1
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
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

// What the winner button refuses, or the buyer declines, leaves the
// stored state and the sheet's buttons as they were.
void tst_QuotationSheetView::winnerButtonRefuses_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("participants");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("openQuotes"); // the refusal names the open quotes
    QTest::newRow("caption shows winners none has")
        << 15 << 5 << sheet::caption::ClearWinner << "OK" << false;
    QTest::newRow("open quotes refuse obtaining")
        << 15 << 5 << sheet::caption::GetWinner << "OK" << true;
    QTest::newRow("buyer declines") << 20 << 3 << sheet::caption::GetWinner << "&Não" << false;
}

void tst_QuotationSheetView::winnerButtonRefuses() {
    QFETCH(int, number);
    QFETCH(int, participants);
    QFETCH(QString, caption);
    QFETCH(QString, answer);
    QFETCH(bool, openQuotes);
    FakeSheetView view({OneWinnerNoBrc});
    view.openProcess(number, participants);
    view.setCaption(Button::Winner, caption);
    {
        ModalAnswerer box(answer);
        winners::obtainOrCancel(view);
        QVERIFY(box.waitDone());
        if (answer == "OK")
            QCOMPARE(box.text(),
                     openQuotes
                         ? winners::openQuotesRefusal(
                               view.stored("SELECT string_agg(nvl(f.nome_fantasia, f.razao_social),"
                                           " ';' ORDER BY cf.ordem)"
                                           " FROM dorva_mat.cotacao_compra_fornecedor cf"
                                           " JOIN dorva_mat.fornecedor f USING (codigo_fornecedor)"
                                           " WHERE cf.id_cotacao_compra = 15 AND cf.encerrada = 0")
                                   .split(u';'))
                         : winners::staleCaptionRefusal(false, caption));
    }
    QCOMPARE(view.caption(Button::Winner), caption);
    QVERIFY(view.enabled.isEmpty());
    QCOMPARE(view.steps, QStringList());
    QCOMPARE(storedWinners(view, number), QStringLiteral("0"));
}

// Obtaining stores the winners and shows them (comparison rebuilt, buttons
// of the obtained state); the button then cancels them again.
void tst_QuotationSheetView::obtainThenCancel() {
    FakeSheetView view({OneWinnerNoBrc});
    view.openProcess(20, 3);
    view.setCaption(Button::Winner, sheet::caption::GetWinner);
    const QStringList shown{"rebuildComparison", "refreshSupplierGrids"};
    {
        ModalAnswerer yes("&Sim");
        winners::obtainOrCancel(view);
        QVERIFY(yes.waitDone());
    }
    QCOMPARE(view.steps, shown);
    QCOMPARE(view.caption(Button::Winner), sheet::caption::ClearWinner);
    QCOMPARE(view.enabled,
             (QMap<Button, bool>{
                 {Button::Invite, false}, {Button::Closing, true}, {Button::AddSupplier, false}}));
    QCOMPARE(storedWinners(view, 20), QStringLiteral("3"));
    for (int n = 1; n <= 3; ++n)
        QVERIFY(!view.column(n)->btnEncerrarCotacao->isEnabled());
    view.steps.clear();
    {
        ModalAnswerer yes("&Sim");
        winners::obtainOrCancel(view);
        QVERIFY(yes.waitDone());
    }
    QCOMPARE(view.steps, shown);
    QCOMPARE(view.caption(Button::Winner), sheet::caption::GetWinner);
    QCOMPARE(view.enabled.value(Button::Closing, true), false);
    QCOMPARE(storedWinners(view, 20), QStringLiteral("0"));
    QVERIFY(view.column(1)->btnEncerrarCotacao->isEnabled());
}

// Another winner for the current material needs a total of the
// participant; then the justification opens in winner mode.
void tst_QuotationSheetView::changeWinner_data() {
    QTest::addColumn<QString>("priced");
    QTest::addColumn<bool>("opens");
    QTest::newRow("with a total") << "" << true;
    QTest::newRow("without a total") << "0" << false;
}

void tst_QuotationSheetView::changeWinner() {
    QFETCH(QString, priced);
    QFETCH(bool, opens);
    FakeSheetView view;
    if (!priced.isEmpty())
        view.change("UPDATE dorva_mat.cotacao_compra_material SET valor_total = " + priced +
                    " WHERE id_cotacao_compra_fornecedor = 202");
    view.openProcess(20, 3);
    if (opens) {
        winners::changeWinner(view, 2);
    } else {
        ModalAnswerer box("OK");
        winners::changeWinner(view, 2);
        QVERIFY(box.waitDone());
        QCOMPARE(box.text(), winners::changeRefusal(view.comparison(), 2));
    }
    const QStringList steps =
        opens ? QStringList{"postMaterials", "justify 1"} : QStringList{"postMaterials"};
    QCOMPARE(view.steps, steps);
}

// The purchase of process 20 closes into its orders once the winners are
// stored; the closing form opens on them and the list finds the process
// again. A stale caption or a declined question closes nothing, and the
// redispatch box follows the caption whatever happened.
void tst_QuotationSheetView::purchaseClosing_data() {
    QTest::addColumn<bool>("obtained");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("no winner to close")
        << false << "OK"
        << purchaseclosing::staleCaptionRefusal(false, false, sheet::caption::ClosePurchase);
    QTest::newRow("buyer declines") << true << "&Não" << purchaseclosing::question(false);
    QTest::newRow("closes into orders") << true << "&Sim" << purchaseclosing::question(false);
}

void tst_QuotationSheetView::purchaseClosing() {
    QFETCH(bool, obtained);
    QFETCH(QString, answer);
    QFETCH(QString, text);
    FakeSheetView view({OneWinnerNoBrc});
    view.openProcess(20, 3);
    if (obtained) {
        winners::Obtaining obtaining;
        obtaining.quotation = 20;
        obtaining.base = QDate::currentDate();
        obtaining.converter = QStringLiteral("N");
        winners::obtain(view.database(), obtaining, view.comparison(), [] {});
    }
    view.setCaption(Button::Closing, sheet::caption::ClosePurchase);
    QStringList opened;
    {
        ModalAnswerer box(answer);
        purchaseclosing::closeOrReopen(view, [&](const QStringList &orders) { opened = orders; });
        QVERIFY(box.waitDone());
        QCOMPARE(box.text(), text);
    }
    const QString stored = view.stored("SELECT string_agg(ano_ordem_compra || '/' ||"
                                       " numero_ordem_compra, ' ' ORDER BY numero_ordem_compra)"
                                       " FROM dorva_mat.ordem_compra"
                                       " WHERE ano_processo = 2026 AND numero_processo = 20");
    const bool closed = answer == "&Sim";
    QCOMPARE(opened.join(u' '), stored);
    QCOMPARE(stored.isEmpty(), !closed);
    QCOMPARE(view.caption(Button::Closing),
             closed ? sheet::caption::ReopenPurchase : sheet::caption::ClosePurchase);
    QCOMPARE(view.redispatch, !closed);
    const QStringList steps =
        closed ? QStringList{"rebuildComparison", "showOrders", "relocateProcess"} : QStringList{};
    QCOMPARE(view.steps, steps);
    if (closed) {
        QCOMPARE(view.enabled.value(Button::Winner, true), false);
        QCOMPARE(view.processRecord()->fieldByName("ORDEM_COMPRA").asString(),
                 opened.join(QStringLiteral("; ")));
    }
}

// A web invitation carries the participant's personal link: one the
// service gives marks the participant invited whatever the buyer does in
// the composer; an empty one, or the service's address alone, is said and
// invites nobody.
void tst_QuotationSheetView::webInvitation_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("invited");
    QTest::newRow("personal link") << "https://cotacao.example/p/a81f" << true;
    QTest::newRow("no link") << "" << false;
    QTest::newRow("the service's address alone") << "https://cotacao.example/p/ " << false;
}

void tst_QuotationSheetView::webInvitation() {
    QFETCH(QString, link);
    QFETCH(bool, invited);
    FakeSheetView view({QStringLiteral("UPDATE dorva_mat.parametro_materiais"
                                       " SET utiliza_processo_web = 1")});
    view.openProcess(15, 4);
    view.link = link;
    sheet::SupplierColumn &column = *view.column(4); // not invited yet
    column.ComboProposta->addItems({"Impresso", "E-Mail", "Web"});
    column.ComboProposta->setCurrentIndex(2);
    {
        ModalAnswerer box(invited ? ModalAnswerer::pressEscape()
                                  : ModalAnswerer::clickButton("OK"));
        quoteinvitations::inviteOne(view, column);
        QVERIFY(box.waitDone());
        if (!invited)
            QCOMPARE(box.text(),
                     quoteinvitations::emptyLinkMessage(
                         column.Q_Fornecedor->fieldByName("RAZAO_SOCIAL_FORNECEDOR").asString()));
    }
    QCOMPARE(view.steps, (QStringList{"postMaterials", "webLink"}));
    QCOMPARE(view.stored("SELECT enviou_proposta FROM dorva_mat.cotacao_compra_fornecedor"
                         " WHERE id_cotacao_compra_fornecedor = 154"),
             invited ? QStringLiteral("1") : QStringLiteral("0"));
}

// Inviting all without an open e-mail or web participant says so; the
// headers are posted first and read again afterwards.
void tst_QuotationSheetView::inviteAllWithoutRecipients() {
    FakeSheetView view;
    view.openProcess(15, 4);
    {
        ModalAnswerer box("OK");
        quoteinvitations::inviteAll(view);
        QVERIFY(box.waitDone());
        QCOMPARE(box.text(),
                 QStringLiteral("ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s)."));
    }
    QCOMPARE(view.steps, (QStringList{"postMaterials", "postHeaders 0", "reopenHeaders"}));
}

// Removing a participant asks first; removed, the others are numbered
// again under the overlay; a quote another buyer closed meanwhile is
// refused and the sheet shows what is stored.
void tst_QuotationSheetView::removeParticipant_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");
    const QString all = "1006:1 1007:2 1011:3 1001:4 1004:5";
    QTest::newRow("declined") << 3 << ""
                              << "&Não"
                              << "" << all;
    QTest::newRow("removed, the others numbered again") << 3 << ""
                                                        << "&Sim"
                                                        << ""
                                                        << "1006:1 1007:2 1001:3 1004:4";
    QTest::newRow("closed by another meanwhile")
        << 4
        << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
           " WHERE id_cotacao_compra_fornecedor = 154"
        << "&Sim" << participants::closedByAnotherUser() << all;
}

void tst_QuotationSheetView::removeParticipant() {
    QFETCH(int, n);
    QFETCH(QString, meanwhile);
    QFETCH(QString, answer);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    FakeSheetView view;
    view.openProcess(15, 5);
    if (!meanwhile.isEmpty())
        view.change(meanwhile);
    const QString name =
        view.column(n)->Q_Fornecedor->fieldByName("RAZAO_SOCIAL_FORNECEDOR").asString();
    bool refused = false;
    {
        ModalAnswerer boxes(answer);
        if (!refusal.isEmpty())
            boxes.then("OK");
        refused = aborts([&] { participants::removeParticipant(view, n); });
        QVERIFY(boxes.waitDone());
        QCOMPARE(boxes.text(), "Deseja excluir o participante " + name + " ?");
        QCOMPARE(boxes.text(1), refusal.isEmpty() ? QString() : refusal);
    }
    QCOMPARE(refused, !refusal.isEmpty());
    QStringList steps{"postMaterials"};
    if (answer == "&Sim")
        steps << "overlay Excluindo participante. Por favor aguarde..." << shownAgain(5)
              << "releaseOverlay";
    QCOMPARE(view.steps, steps);
    QCOMPARE(storedParticipants(view), stored);
}

// The search adds through the sheet while it is marked as inserting, under
// the overlay the search shows; the sheet then shows what is stored, the
// new participant's column built with it.
void tst_QuotationSheetView::addThroughTheSearch() {
    FakeSheetView view;
    view.openProcess(15, 5);
    const double material =
        view.comparison().fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat();
    view.onSearch = [&] { participants::insertSupplier(view, material, 1002); };
    participants::addParticipants(view);
    const QStringList steps =
        QStringList{"postMaterials", "inserting 1", "overlay ", "searchParticipants", "inserting 0"}
        << shownAgain(5) << "inserting 0"
        << "releaseOverlay";
    QCOMPARE(view.steps, steps);
    QCOMPARE(storedParticipants(view), QStringLiteral("1006:1 1007:2 1011:3 1001:4 1004:5 1002:6"));
}

QTEST_MAIN(tst_QuotationSheetView)
#include "tst_QuotationSheetView.moc"
