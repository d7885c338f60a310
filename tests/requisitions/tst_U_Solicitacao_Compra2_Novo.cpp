// The requisition list on a loaded library: the status boxes in both
// statement variants, the permitted companies, the row colours and the
// legend, a new requisition's number and defaults, the save rules that
// refuse and the approval state stored, the pending-demand question, the
// removal of attachments with their requisition, the write-off by numbers
// and Ctrl+A, the key that never changes, and the listing.

#include "RecordSaving.h"
#include "RequisitionFixture.h"
#include "TitleClick.h"
#include "U_Solicitacao_Compra2_Novo_Legenda.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "grids/DBGrid.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "reports/ReportPreviewDialog.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using requisitiontest::aborts;
using requisitiontest::answering;

namespace {

// The fixtures' requisitions (year 2025, numbers 9001 on): values by
// column, the rest as below.
const QMap<QString, QString> Padrao = {{"ano_solicitacao", "2025"},
                                       {"tipo", "1"},
                                       {"forma", "1"},
                                       {"codigo_empresa", "1"},
                                       {"data", "2025-06-10"},
                                       {"codigo_material", "101"},
                                       {"quantidade", "5"},
                                       {"codigo_unidade_medida", "PC"},
                                       {"codigo_almoxarifado", "1"},
                                       {"codigo_funcionario", "1"},
                                       {"codigo_empenho", "3101"},
                                       {"codigo_objeto_custo_orcamento", "10"},
                                       {"aprovado", "S"},
                                       {"data_aprovacao", "2025-06-10"},
                                       {"previsao_entrega", "2025-06-20"}};

} // namespace

// Qt Test case for the requisition list over requisitiontest::Base. init sets both config flags
// and opens the list before every test, and cleanup closes it. Tests that need other flags set
// them and open the list again.
class tst_U_Solicitacao_Compra2_Novo : public QObject {
    Q_OBJECT

    requisitiontest::Base *m_base = nullptr;
    // Access to the fixture built in initTestCase; valid until cleanupTestCase deletes it.
    requisitiontest::Base &b() { return *m_base; }

    void requisitiontest(int number, const QMap<QString, QString> &values = {}) {
        // Starts from Padrao and lays the overrides over it, so an override replaces a default
        // instead of adding a column. For example, {"aprovado","N"} keeps 16 columns: 15 defaults
        // plus the number.
        QMap<QString, QString> all = Padrao;
        all.insert("numero_solicitacao", QString::number(number));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            all.insert(it.key(), it.value());
        QStringList colunas, marks, params;
        // QMap walks its keys in sorted order, and each placeholder takes the column count so far.
        // The first key, "ano_solicitacao", gets $1, and the i-th column always pairs with the
        // i-th parameter.
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            colunas << it.key();
            marks << QStringLiteral("$%1").arg(colunas.size());
            params << it.value();
        }
        b().exec("INSERT INTO dorva_mat.solicitacao_compra (" + colunas.join(',') + ") VALUES (" +
                     marks.join(',') + ")",
                 params);
    }
    // The numbers of the fixtures listed now.
    QList<int> listed() {
        QList<int> numbers;
        // Walks the whole result, moving the cursor to the end. Callers that need a row locate it
        // again afterwards.
        for (b().q().first(); !b().q().eof(); b().q().next()) {
            const int n = b().q().fieldByName("NUMERO_SOLICITACAO").asInteger();
            // Rows numbered below 9000 are left out, so only the requisitions inserted by these
            // tests are compared.
            if (n >= 9000)
                numbers << n;
        }
        // Sorted so that the expected lists do not depend on the order the grid uses.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    void tickOnly(QCheckBox *box) {
        // Ticks only the given box and unticks every other one; a null box leaves all boxes
        // unticked. The list is then run with b_executa.
        for (QCheckBox *c : b().shownList()->findChildren<QCheckBox *>())
            c->setChecked(c == box);
        b().shownList()->b_executa->click();
    }
    // A new requisition in the list's query as the detail leaves it, ready
    // to be posted through the save rules.
    void newOnTheList(const QMap<QString, QVariant> &values) {
        plat::Query &q = b().q();
        // The record is appended and filled with base values first; the caller's values come last,
        // so they win, for example a null warehouse.
        q.append();
        const QMap<QString, QVariant> base = {
            {"ANO_SOLICITACAO", 2025},
            {"TIPO", 1},
            {"FORMA", 1},
            {"DATA", QDateTime(QDate(2025, 7, 1), QTime(9, 0))},
            {"CODIGO_MATERIAL", 101},
            {"QUANTIDADE", 3},
            {"CODIGO_ALMOXARIFADO", 1},
            {"PREVISAO_ENTREGA", QDateTime(QDate(2025, 7, 8), QTime())}};
        for (auto it = base.cbegin(); it != base.cend(); ++it)
            q.fieldByName(it.key()).setValue(it.value());
        q.fieldByName("NUMERO_SOLICITACAO")
            .setValue(b().scalar("SELECT nextval('dorva_mat.sq_solicitacao_compra')"));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.fieldByName(it.key()).setValue(it.value());
        // AtualizaPainelEstoque is called on the detail form after the fields are set, as the
        // detail would before a save.
        b().detailForm()->AtualizaPainelEstoque();
    }
    // Saves the list's current record as the editor does; the message of a
    // refusal ("" when it saved).
    QString save(const QString &reply = QStringLiteral("OK")) {
        bool aborted = false;
        // answering presses reply on whatever modal the save raises and returns its text. aborted
        // tells whether the save stopped.
        const QString refusal = answering(
            reply,
            [&] {
                RecordSaving::save(
                    b().q(), [](bool) {}, [this] { b().q().edit(); });
            },
            &aborted);
        // A save that goes through returns "", even when a question was answered on the way, as in
        // approvalState's "&Sim".
        return aborted ? refusal : QString();
    }

private slots:
    void initTestCase() {
        m_base = new requisitiontest::Base();
        // 9001 is waiting ("P" without an approval date), 9002 approved, 9003 not approved, and
        // 9004 and 9005 have processes. 9006 is written off, 9007 is waiting and written off, 9008
        // belongs to company 7 and 9009 to company 2.
        requisitiontest(9001, {{"aprovado", "P"}, {"data_aprovacao", QString()}});
        requisitiontest(9002);
        requisitiontest(9003, {{"aprovado", "N"}});
        requisitiontest(9004, {{"ano_processo", "2026"}, {"numero_processo", "1"}});
        requisitiontest(9005, {{"ano_processo", "2026"}, {"numero_processo", "2"}});
        requisitiontest(9006, {{"data_baixa", "2025-06-15"}, {"usuario_baixa", "COMPRADOR"}});
        requisitiontest(
            9007, {{"aprovado", "P"}, {"data_aprovacao", QString()}, {"data_baixa", "2025-06-15"}});
        requisitiontest(9008, {{"codigo_empresa", "7"}, {"codigo_almoxarifado", "7"}});
        requisitiontest(9009, {{"codigo_empresa", "2"}, {"codigo_almoxarifado", "3"}});
    }
    void cleanupTestCase() { delete m_base; }
    void init() {
        // Write-off on and the unified chart of accounts off is the base every test starts from
        // before openList.
        b().config("utiliza_baixa_solicit_compra = 1, plano_contas_unificado = 0");
        b().exec("SELECT 1");
        b().openList();
    }
    void cleanup() { b().closeList(); }

    // Every column title sorts the requisitions, ascending at every click.
    void everyTitleSorts() {
        // Sorting needs at least two rows to tell one order from another.
        QVERIFY(b().q().recordCount() > 1);
        const QString faults = sortsByEveryTitle(b().shownList()->DBGrid1, b().q(), false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    void status_data() {
        QTest::addColumn<int>("writeOff");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QList<int>>("numbers");
        // Without the write-off, written-off requisitions stay under their
        // other states; with it they show only under "Baixadas".
        QTest::newRow("aguardando") << 0 << "CheckBox1" << QList<int>{9001, 9007};
        QTest::newRow("aprovadas") << 0 << "CheckBox2" << QList<int>{9002, 9006, 9009};
        QTest::newRow("não aprovadas") << 0 << "CheckBox3" << QList<int>{9003};
        QTest::newRow("em compra") << 0 << "CheckBox4" << QList<int>{9004};
        QTest::newRow("compradas") << 0 << "CheckBox5" << QList<int>{9005};
        // With the write-off, 9006 and 9007 leave their other states and show only under
        // CheckBox6. 9008 is never listed, because its company is not one of the user's.
        QTest::newRow("baixa: aguardando") << 1 << "CheckBox1" << QList<int>{9001};
        QTest::newRow("baixa: aprovadas") << 1 << "CheckBox2" << QList<int>{9002, 9009};
        QTest::newRow("baixa: não aprovadas") << 1 << "CheckBox3" << QList<int>{9003};
        QTest::newRow("baixa: em compra") << 1 << "CheckBox4" << QList<int>{9004};
        QTest::newRow("baixa: compradas") << 1 << "CheckBox5" << QList<int>{9005};
        QTest::newRow("baixa: baixadas") << 1 << "CheckBox6" << QList<int>{9006, 9007};
        // No box ticked lists none of the fixtures.
        QTest::newRow("none") << 1 << "" << QList<int>{};
    }
    void status() {
        QFETCH(int, writeOff);
        QFETCH(QString, boxName);
        QFETCH(QList<int>, numbers);
        // The flag is changed before openList, because the list reads it when it opens.
        b().config(QStringLiteral("utiliza_baixa_solicit_compra = %1").arg(writeOff));
        TF_Solicitacao_Compra2_Novo *l = b().openList();
        // The write-off's controls only with the write-off.
        for (QWidget *w : QList<QWidget *>{l->b_baixar, l->b_LimparSolicitacoes, l->Combo_Tipo,
                                           l->Edit_Solicitacao, l->CheckBox6})
            QCOMPARE(w->isVisibleTo(l), writeOff == 1);
        l->DBLookupComboBox1->setKeyValue(0);
        tickOnly(boxName.isEmpty() ? nullptr : l->findChild<QCheckBox *>(boxName));
        QCOMPARE(listed(), numbers);
    }

    void permittedCompanies() {
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        // The combo: the user's companies and "<Todos>"; the current one chosen.
        QStringList items;
        for (int i = 0; i < l->DBLookupComboBox1->count(); ++i)
            items << l->DBLookupComboBox1->itemText(i);
        QCOMPARE(items, (QStringList{"( 01) Comércio de Peças Ação Ltda",
                                     "( 02) Indústria Metalúrgica São João S.A.", "<Todos>"}));
        QCOMPARE(l->DBLookupComboBox1->keyValue().toInt(), 1);
        // "<Todos>" lists every permitted company, never company 7.
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QCOMPARE(listed(), (QList<int>{9001, 9002, 9003, 9004, 9005, 9006, 9007, 9009}));
        l->DBLookupComboBox1->setKeyValue(2);
        // OnCloseUp is called as the drop-down's closing would call it, before the list is read
        // for company 2 alone.
        l->DBLookupComboBox1->OnCloseUp(l->DBLookupComboBox1);
        QCOMPARE(listed(), (QList<int>{9009}));
    }

    void colours_data() {
        QTest::addColumn<bool>("writeOff");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QVariant>("writeOffDate");
        QTest::addColumn<QString>("approved");
        QTest::addColumn<QVariant>("approvalDate");
        QTest::addColumn<QVariant>("process");
        QTest::addColumn<int>("orders");
        QTest::addColumn<QColor>("colour");
        const QVariant null;
        const QVariant data = QDate(2025, 6, 1);
        // Selected comes first and gives white, even for a written-off, not-approved row.
        QTest::newRow("selected") << true << true << data << "N" << null << null << 0
                                  << QColor(Qt::white);
        QTest::newRow("written off")
            << true << false << data << "N" << null << null << 0 << QColor(0x80, 0x80, 0x80);
        // Without the write-off in use, the write-off date is ignored and the "N" rule gives red.
        QTest::newRow("written off, no write-off")
            << false << false << data << "N" << null << null << 0 << QColor(0xFF, 0, 0);
        QTest::newRow("not approved")
            << true << false << null << "N" << null << null << 0 << QColor(0xFF, 0, 0);
        // A process of 0 counts as no process, so an approved row stays green.
        QTest::newRow("approved") << true << false << null << "S" << data << QVariant(0) << 0
                                  << QColor(0, 0x80, 0);
        // "P" with an approval date is drawn the same as approved.
        QTest::newRow("approval date only")
            << true << false << null << "P" << data << null << 0 << QColor(0, 0x80, 0);
        QTest::newRow("waiting") << true << false << null << "P" << null << null << 0
                                 << QColor(0x80, 0, 0x80);
        // A state that matches no rule gives the invalid default QColor.
        QTest::newRow("no state, no process")
            << true << false << null << "" << null << null << 0 << QColor();
        // A process with no orders is blue; the next row shows that with orders it turns black.
        QTest::newRow("in a purchase")
            << true << false << null << "S" << data << QVariant(3) << 0 << QColor(0, 0, 0xFF);
        QTest::newRow("bought") << true << false << null << "S" << data << QVariant(3) << 2
                                << QColor(Qt::black);
    }
    void colours() {
        QFETCH(bool, writeOff);
        QFETCH(bool, selected);
        QFETCH(QVariant, writeOffDate);
        QFETCH(QString, approved);
        QFETCH(QVariant, approvalDate);
        QFETCH(QVariant, process);
        QFETCH(int, orders);
        QFETCH(QColor, colour);
        QCOMPARE(TF_Solicitacao_Compra2_Novo::rowColour(writeOff, selected, writeOffDate, approved,
                                                        approvalDate, process, orders),
                 colour);
    }

    void coloursOnScreen() {
        // The grid draws its rows by the same rule: gray once written off
        // with the write-off in use.
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        const QList<QPair<int, QColor>> cases = {
            {9006, QColor(0x80, 0x80, 0x80)}, {9003, QColor(0xFF, 0, 0)},
            {9002, QColor(0, 0x80, 0)},       {9001, QColor(0x80, 0, 0x80)},
            {9004, QColor(0, 0, 0xFF)},       {9005, QColor(Qt::black)}};
        // Focus and selection are cleared, so no row is drawn under the "selected" rule, which
        // would give white.
        l->DBGrid1->clearFocus();
        for (const auto &[number, colour] : cases) {
            QVERIFY(b().locateNumber(number));
            l->DBGrid1->clearSelection();
            // A cell in the current row and the MATERIAL column; OnCellStyle fills style just as
            // it would when drawing that cell.
            const plat::GridCell cell{l->DBGrid1, b().q().currentIndex(),
                                      l->DBGrid1->columnByField("MATERIAL")};
            plat::CellStyle style;
            l->DBGrid1->OnCellStyle(cell, style);
            QCOMPARE(style.textColor, colour);
        }
    }

    void legend() {
        int squares = 0;
        QStringList texts;
        // The answerer reads the legend window when it opens and closes it, so the click on
        // b_legenda returns.
        ModalAnswerer answer([&](QWidget *modal) {
            auto *legend = qobject_cast<TF_Solicitacao_Compra2_Novo_Legenda *>(modal);
            QVERIFY(legend);
            QCOMPARE(legend->windowTitle(), QString("Legenda"));
            squares = legend->Squares.size();
            for (QLabel *l : legend->Captions)
                texts << l->text();
            legend->close();
        });
        b().shownList()->b_legenda->click();
        QCOMPARE(squares, 6);
        QCOMPARE(texts, (QStringList{"Aguardando Aprovação", "Aprovadas", "Não Aprovadas",
                                     "Em Compra", "Compradas", "Baixadas"}));
    }

    void newTakesNumberFromSequence() {
        // Every opening of a new requisition takes a fresh number, so a
        // cancelled one leaves a gap.
        const int before =
            b().scalar("SELECT last_value FROM dorva_mat.sq_solicitacao_compra").toInt();
        QVariantMap seen;
        for (int time = 1; time <= 2; ++time) {
            // inDetail opens the detail and runs the check, and the record is never saved. This is
            // why the count below finds neither number.
            QVERIFY(requisitiontest::inDetail(
                [&] { b().shownList()->B_Novo->click(); },
                [&](TF_Detalhe_Solicitacao_Compra2_Novo &d) {
                    plat::Query &q = *d.MainTable;
                    QCOMPARE(q.state(), plat::Query::State::Insert);
                    seen.insert(QString::number(time), q.fieldByName("NUMERO_SOLICITACAO").value());
                    QCOMPARE(q.fieldByName("ANO_SOLICITACAO").asInteger(),
                             QDate::currentDate().year());
                    QCOMPARE(q.fieldByName("TIPO").asInteger(), 1);
                    QCOMPARE(q.fieldByName("FORMA").asInteger(), 1);
                    QCOMPARE(q.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
                    QCOMPARE(q.fieldByName("CODIGO_FUNCIONARIO").asInteger(), 1);
                    QCOMPARE(q.fieldByName("CODIGO_OBJETO_CUSTO_ORCAMENTO").asInteger(), 10);
                    QCOMPARE(q.fieldByName("PRIORIDADE").asInteger(), 0);
                    // The new record defaults to the current date and year, and to type, form,
                    // company, employee and cost object taken from the session's fixtures.
                    QCOMPARE(q.fieldByName("DATA").asDateTime().date(), QDate::currentDate());
                    // The key is never typed.
                    QVERIFY(!d.DBEdit8->isEnabled());
                    QVERIFY(!d.DBEdit7->isEnabled());
                }));
        }
        QCOMPARE(seen.value("1").toInt(), before + 1);
        QCOMPARE(seen.value("2").toInt(), before + 2);
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao IN ($1, $2)",
                            {QString::number(before + 1), QString::number(before + 2)}),
                 QString("0"));
    }

    void rulesThatRefuse_data() {
        QTest::addColumn<int>("writeOff");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 0")
            << 1 << QVariantMap{{"QUANTIDADE", 0}} << "A quantidade deve ser maior ZERO !";
        // A null warehouse is named as warehouse 0 in the message.
        QTest::newRow("no warehouse")
            << 1 << QVariantMap{{"CODIGO_ALMOXARIFADO", QVariant()}}
            << "ATENÇÃO: O almoxarifado 0 não pertence a empresa 1, ou não pertence ao material "
               "101! Por favor, verifique! ";
        QTest::newRow("warehouse of another company")
            << 1 << QVariantMap{{"CODIGO_ALMOXARIFADO", 3}}
            << "ATENÇÃO: O almoxarifado 3 não pertence a empresa 1, ou não pertence ao material "
               "101! Por favor, verifique! ";
        QTest::newRow("stock row switched off")
            << 1 << QVariantMap{{"CODIGO_MATERIAL", 108}, {"CODIGO_ALMOXARIFADO", 2}}
            << "Operação não permitida! Almoxarifado 2 desativado para o Material 108! Verifique "
               "o cadastro de Materiais!";
        QTest::newRow("blocked")
            << 1 << QVariantMap{{"CODIGO_MATERIAL", 109}, {"CODIGO_ALMOXARIFADO", 2}}
            << "Não é possível realizar esta operação com um material bloqueado !";
        QTest::newRow("no default unit")
            << 1 << QVariantMap{{"CODIGO_MATERIAL", 110}, {"CODIGO_ALMOXARIFADO", 2}}
            << "ATENÇÃO: Este material não possui uma unidade conversão default !";
        QTest::newRow("not released")
            << 1 << QVariantMap{{"CODIGO_MATERIAL", 111}, {"CODIGO_ALMOXARIFADO", 2}}
            << "ATENÇÃO: Este material não está liberado para compra.\nPor favor entre em contato "
               "com o Departamento de Compras.";
        QTest::newRow("may not be bought")
            << 1 << QVariantMap{{"CODIGO_MATERIAL", 114}}
            << "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para "
               "compra ! ";
        // The same group that is switched off on material 113 is refused with a different message
        // depending on the write-off flag.
        QTest::newRow("group switched off, write-off")
            << 1 << QVariantMap{{"CODIGO_MATERIAL", 113}}
            << "Material não pertence ao almoxarifado informado, verifique!";
        QTest::newRow("group switched off")
            << 0 << QVariantMap{{"CODIGO_MATERIAL", 113}}
            << "Não será possível comprar este material, pois o grupo do mesmo está desativado! "
               "\n(FAMILIA = 4 - SEGURANÇA DO TRABALHO; GRUPO = 2 - SINALIZAÇÃO)";
        QTest::newRow("company not permitted")
            << 1 << QVariantMap{{"CODIGO_EMPRESA", 7}, {"CODIGO_ALMOXARIFADO", 7}}
            << "Usuário não tem Permissão para esta Empresa! - Verifique!";
    }
    void rulesThatRefuse() {
        QFETCH(int, writeOff);
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        // The flag is set and the list opened again, because each row may need a different flag.
        b().config(QStringLiteral("utiliza_baixa_solicit_compra = %1").arg(writeOff));
        b().openList();
        const QString before = b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra");
        newOnTheList(values);
        QCOMPARE(save(), message);
        // Nothing stored; the record stays in insert state to be corrected.
        QCOMPARE(b().q().state(), plat::Query::State::Insert);
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"), before);
        QCOMPARE(PQtransactionStatus(b().host()), PQTRANS_IDLE);
        // The unsaved insert is thrown away so the next row starts from a clean list.
        b().discardEdits();
    }

    void approvalState_data() {
        QTest::addColumn<int>("material");
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<QString>("approved");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("costObject");
        // A stock requisition is charged to its warehouse's cost object.
        QTest::newRow("identification without confirmation") << 104 << 1 << "S" << true << "10";
        QTest::newRow("identification that confirms") << 102 << 2 << "P" << false << "30";
    }
    void approvalState() {
        QFETCH(int, material);
        QFETCH(int, warehouse);
        QFETCH(QString, approved);
        QFETCH(bool, dated);
        QFETCH(QString, costObject);
        // The clock is pinned on the host session only for this save and reset right after it. The
        // stored approval date has to be that day at 00:00.
        testdb::exec(b().host(), "SET dorva.fixed_clock = '2025-07-02 15:30:00'");
        newOnTheList({{"CODIGO_MATERIAL", material}, {"CODIGO_ALMOXARIFADO", warehouse}});
        const QString number = b().q().fieldByName("NUMERO_SOLICITACAO").asString();
        // "&Sim" answers the question the save asks, if there is one; an empty return means it
        // went through.
        QCOMPARE(save("&Sim"), QString());
        testdb::exec(b().host(), "RESET dorva.fixed_clock");
        // Stored with the approval state, the server's date, the default
        // purchase unit and both cost-object columns alike.
        QCOMPARE(testdb::rows(b().admin(),
                              "SELECT aprovado, to_char(data_aprovacao, 'YYYY-MM-DD HH24:MI'),"
                              " codigo_unidade_medida, codigo_objeto_custo::text,"
                              " codigo_objeto_custo_orcamento::text"
                              " FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao = $1",
                              {number}),
                 (QList<QStringList>{{approved, dated ? "2025-07-02 00:00" : QString(),
                                      b().scalar("SELECT codigo_unidade_medida FROM"
                                                 " dorva_mat.material WHERE codigo_material = $1",
                                                 {QString::number(material)}),
                                      costObject, costObject}}));
    }

    void changedKeepsTheDatabaseState() {
        // Someone approves while the requisition is open: the save keeps it.
        requisitiontest(9020, {{"aprovado", "P"},
                               {"data_aprovacao", QString()},
                               {"codigo_material", "102"},
                               {"codigo_almoxarifado", "2"},
                               {"codigo_unidade_medida", "UN"}});
        b().shownList()->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9020));
        // The record is put into edit and changed before the other connection approves it, so the
        // save writes over a row that has changed underneath it.
        b().q().edit();
        b().q().fieldByName("QUANTIDADE").setValue(7);
        b().exec("UPDATE dorva_mat.solicitacao_compra SET aprovado = 'S', data_aprovacao ="
                 " '2025-06-30' WHERE numero_solicitacao = 9020");
        // The save must keep the database's "S" and approval date while storing the new quantity
        // 7.
        QCOMPARE(save(), QString());
        QCOMPARE(testdb::rows(b().admin(), "SELECT aprovado, quantidade::int::text,"
                                           " to_char(data_aprovacao, 'YYYY-MM-DD')"
                                           " FROM dorva_mat.solicitacao_compra"
                                           " WHERE numero_solicitacao = 9020"),
                 (QList<QStringList>{{"S", "7", "2025-06-30"}}));
    }

    void pendingDemand() {
        // Paper has other requisitions pending: a new one asks first.
        newOnTheList({});
        QVERIFY(b().detailForm()->pendingRequisitions() > 0);
        const QString before = b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra");
        bool aborted = false;
        // Answering "&Não" to the pending question stops the save with nothing stored.
        const QString question = answering(
            "&Não",
            [&] {
                RecordSaving::save(
                    b().q(), [](bool) {}, [this] { b().q().edit(); });
            },
            &aborted);
        QCOMPARE(question, QString("Já existem Solicitações de Compra/Ordens de Compra pendentes "
                                   "deste material. Realmente deseja continuar? "));
        QVERIFY(aborted);
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"), before);
        // Saving again and answering "&Sim" stores exactly one row.
        QCOMPARE(save("&Sim"), QString());
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"),
                 QString::number(before.toInt() + 1));
        // A change of it does not ask.
        b().q().edit();
        b().q().fieldByName("QUANTIDADE").setValue(4);
        // An answerer that closes any modal catches a question if one came. answered must stay 0
        // when an existing requisition is saved.
        ModalAnswerer none([](QWidget *modal) { modal->close(); });
        RecordSaving::save(
            b().q(), [](bool) {}, [this] { b().q().edit(); });
        QCOMPARE(none.answered(), 0);
        none.takeError();
    }

    void deleteTakesAttachments() {
        requisitiontest(9030);
        requisitiontest(9031);
        for (int n : {9030, 9031})
            b().exec(
                "INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo)"
                " VALUES (nextval('dorva_mat.sq_solicitacao_compra_anexos'), 2025, $1,"
                " 'a.txt', '\\x41')",
                {QString::number(n)});
        b().shownList()->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9030));
        ModalAnswerer sim("&Sim");
        b().shownList()->B_Exclui->click();
        // The delete asks once, and after confirming, both the requisition and its attachment are
        // gone.
        QCOMPARE(sim.text(), QString("Deseja excluir registro?"));
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra_anexos"
                            " WHERE numero_solicitacao = 9030"),
                 QString("0"));
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = 9030"),
                 QString("0"));

        // A requisition the database keeps keeps its attachments too.
        b().exec("CREATE FUNCTION public.recusa() RETURNS trigger LANGUAGE plpgsql"
                 " AS $$ BEGIN RAISE EXCEPTION 'exclusão recusada'; END $$");
        b().exec("CREATE TRIGGER recusa BEFORE DELETE ON dorva_mat.solicitacao_compra"
                 " FOR EACH ROW EXECUTE FUNCTION public.recusa()");
        QVERIFY(b().locateNumber(9031));
        ModalAnswerer failure("&Sim");
        // The first modal is the confirmation; the second, the error window, is closed so the
        // click can return.
        failure.then([](QWidget *modal) { modal->close(); }); // the error window
        b().shownList()->B_Exclui->click();
        QVERIFY(failure.waitDone());
        // The trigger and its function are dropped before the checks, so a failing check cannot
        // leave them behind for later tests.
        b().exec("DROP TRIGGER recusa ON dorva_mat.solicitacao_compra");
        b().exec("DROP FUNCTION public.recusa()");
        QCOMPARE(failure.names().value(1), QString("F_Erro"));
        // The attachment deletion was undone together with the refused delete, so the one
        // attachment remains and the requisition is still listed.
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra_anexos"
                            " WHERE numero_solicitacao = 9031"),
                 QString("1"));
        QVERIFY(b().locateNumber(9031));
    }

    void writeOff_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("writtenOff");
        // Each row: requisition, Combo_Tipo text, box text, the button pressed on the question,
        // the messages in order, and whether the row ends up written off.
        QTest::newRow("write off") << 9040 << "Baixar"
                                   << "9040"
                                   << "&Sim"
                                   << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                                                  "Registro(s) baixado(s)!!\n"
                                                  "1 solicitação(ões): 2025/9040"}
                                   << true;
        QTest::newRow("write off, no")
            << 9040 << "Baixar"
            << "9040"
            << "&Não"
            << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                           "Registro(s) não baixado(s)!"}
            << false;
        // An empty box stops before any question; its single message is answered with OK.
        QTest::newRow("write off, empty box")
            << 9040 << "Baixar"
            << ""
            << "" << QStringList{"Selecione a(s) solicitação(ões) primeiro!"} << false;
        // Cancelling a row that is not written off, or writing off one that is, is refused as the
        // wrong type, and the row keeps its state.
        QTest::newRow("cancel on a row not written off")
            << 9040 << "Cancelar"
            << "9040"
            << "" << QStringList{"Tipo selecionado incorreto!! Selecione outro."} << false;
        QTest::newRow("write off a written-off row")
            << 9041 << "Baixar"
            << "9041"
            << "" << QStringList{"Tipo selecionado incorreto!! Selecione outro."} << true;
        QTest::newRow("cancel")
            << 9041 << "Cancelar"
            << "9041"
            << "&Sim"
            << QStringList{"Deseja cancelar a(s) baixa(s) deste(s) registro(s) ?",
                           "Registro(s) cancelado(s)!!\n1 solicitação(ões): 2025/9041"}
            << false;
        QTest::newRow("cancel, no")
            << 9041 << "Cancelar"
            << "9041"
            << "&Não"
            << QStringList{"Deseja cancelar a(s) baixa(s) deste(s) registro(s) ?",
                           "Baixa(s) cancelada(s)!"}
            << true;
    }
    void writeOff() {
        QFETCH(int, number);
        QFETCH(QString, type);
        QFETCH(QString, boxText);
        QFETCH(QString, reply);
        QFETCH(QStringList, messages);
        QFETCH(bool, writtenOff);
        // Both requisitions are recreated for every data row, so one row's write-off cannot carry
        // into the next.
        b().exec(
            "DELETE FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao IN (9040, 9041)");
        requisitiontest(9040);
        requisitiontest(9041, {{"data_baixa", "2025-06-15"}, {"usuario_baixa", "GERENTE"}});
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(number));
        // The button's caption follows the located row: "&Cancelar baixa" on the written-off 9041
        // and "&Baixar" on 9040.
        QCOMPARE(l->b_baixar->caption(),
                 number == 9041 ? QString("&Cancelar baixa") : QString("&Baixar"));
        l->Combo_Tipo->setCurrentText(type);
        l->Edit_Solicitacao->setText(boxText);
        // Rows without a reply have a single message, answered with OK. Two messages mean a
        // question followed by a result, which is answered with OK.
        ModalAnswerer answer(reply.isEmpty() ? QString("OK") : reply);
        if (messages.size() > 1)
            answer.then("OK");
        l->b_baixar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.texts(), messages);
        QCOMPARE(b().scalar("SELECT data_baixa IS NOT NULL FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = $1",
                            {QString::number(number)}),
                 writtenOff ? QString("t") : QString("f"));
        // Only a confirmed change empties the box and reads the list again. usuario_baixa then
        // holds the session's user after a write-off, and nothing after a cancel.
        if (reply == "&Sim") {
            // The box is emptied and the list read again.
            QCOMPARE(l->Edit_Solicitacao->text(), QString());
            QVERIFY(b().locateNumber(number));
            QCOMPARE(b().q().fieldByName("DATA_BAIXA").isNull(), !writtenOff);
            QCOMPARE(b().scalar("SELECT usuario_baixa FROM dorva_mat.solicitacao_compra"
                                " WHERE numero_solicitacao = $1",
                                {QString::number(number)}),
                     writtenOff ? QString("COMPRADOR") : QString());
        }
    }

    void writeOffOnlyOfTheListed() {
        // The numbers match the rows on the screen by year and number: a
        // requisition of a company not listed is never written off, and a
        // box that is no list of numbers changes nothing.
        b().exec(
            "DELETE FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao IN (9050, 9051)");
        requisitiontest(9050);
        // 9051 belongs to company 7, which the user cannot list, so only 9050 can match a listed
        // row.
        requisitiontest(9051, {{"codigo_empresa", "7"}, {"codigo_almoxarifado", "7"}});
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9050));
        l->Edit_Solicitacao->setText("9050, 9051");
        ModalAnswerer answer("&Sim");
        answer.then("OK");
        l->b_baixar->click();
        QVERIFY(answer.waitDone());
        // The result names the changed 2025/9050 and lists 9051 as not found or not permitted.
        QCOMPARE(answer.texts().value(1), QString("Registro(s) baixado(s)!!\n"
                                                  "1 solicitação(ões): 2025/9050\n"
                                                  "Não encontrada(s) ou sem permissão: 9051"));
        QCOMPARE(testdb::rows(b().admin(), "SELECT numero_solicitacao::text, data_baixa IS NOT NULL"
                                           " FROM dorva_mat.solicitacao_compra"
                                           " WHERE numero_solicitacao IN (9050, 9051)"
                                           " ORDER BY 1"),
                 (QList<QStringList>{{"9050", "t"}, {"9051", "f"}}));

        // 9050 is written off again as not written off, and the list is rerun, so the second case
        // starts from the same state.
        b().exec("UPDATE dorva_mat.solicitacao_compra SET data_baixa = NULL"
                 " WHERE numero_solicitacao = 9050");
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9050));
        // The text is not a list of numbers: an error window opens, with no question first, and
        // 9050 stays as it was.
        l->Edit_Solicitacao->setText("9050; drop");
        ModalAnswerer error([](QWidget *modal) { modal->close(); });
        l->b_baixar->click();
        QVERIFY(error.waitDone());
        QCOMPARE(error.names().value(0), QString("F_Erro"));
        QCOMPARE(b().scalar("SELECT data_baixa IS NULL FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = 9050"),
                 QString("t"));
    }

    // The same number in two years: Ctrl+A collects year and number, the
    // box takes either, a bare number of both years is refused naming them,
    // and exactly the rows named change.
    void writeOffByYearAndNumber_data() {
        // Each row gives the box text, the messages in order and the year/number rows that end up
        // written off.
        QTest::addColumn<QString>("boxText"); // "": what Ctrl+A collects on 2026/9101
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("writtenOffRows");
        QTest::newRow("Ctrl+A") << ""
                                << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                                               "Registro(s) baixado(s)!!\n"
                                               "1 solicitação(ões): 2026/9101"}
                                << QStringList{"2026/9101"};
        QTest::newRow("typed year/number")
            << " 2025 / 9101 "
            << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                           "Registro(s) baixado(s)!!\n1 solicitação(ões): 2025/9101"}
            << QStringList{"2025/9101"};
        // A bare 9101 matches both years, so the whole box is refused with a single message, and
        // 9102 is not written off either.
        QTest::newRow("bare number of two years")
            << "9102,9101"
            << QStringList{"A solicitação 9101 corresponde a mais de uma solicitação listada "
                           "(2025/9101, 2026/9101). Informe ano/número."}
            << QStringList{};
        QTest::newRow("bare number of one year")
            << "9102"
            << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                           "Registro(s) baixado(s)!!\n1 solicitação(ões): 2026/9102"}
            << QStringList{"2026/9102"};
        // The same year/number given twice is written off once, so two requisitions are reported
        // for three entries.
        QTest::newRow("both years, twice")
            << "2025/9101,2026/9101,2026/9101"
            << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                           "Registro(s) baixado(s)!!\n"
                           "2 solicitação(ões): 2025/9101, 2026/9101"}
            << QStringList{"2025/9101", "2026/9101"};
        // Nothing matches a listed row, so the result is shown as an error and names both entries.
        QTest::newRow("nothing listed")
            << "2024/9101, 9999"
            << QStringList{"Deseja baixar o(s) registro(s) selecionado(s) ?",
                           "Nenhum registro foi baixado!\n"
                           "Não encontrada(s) ou sem permissão: 2024/9101, 9999"}
            << QStringList{};
    }
    void writeOffByYearAndNumber() {
        QFETCH(QString, boxText);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, writtenOffRows);
        b().exec(
            "DELETE FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao IN (9101, 9102)");
        // 9101 exists in two years and 9102 in one, which lets a bare number be either ambiguous
        // or unique.
        requisitiontest(9101);
        requisitiontest(9101, {{"ano_solicitacao", "2026"}, {"data", "2026-01-10"}});
        requisitiontest(9102, {{"ano_solicitacao", "2026"}, {"data", "2026-01-10"}});
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        // The row is located by year and number, because the number alone matches two rows.
        QVERIFY(b().q().locate("ANO_SOLICITACAO;NUMERO_SOLICITACAO", QVariantList{2026, 9101}));
        if (boxText.isEmpty()) {
            l->DBGrid1->setFocus();
            // Ctrl+A on the grid fills the box with the current row's year and number.
            QTest::keyClick(l->DBGrid1, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(l->Edit_Solicitacao->text(), QString("2026/9101"));
        } else {
            l->Edit_Solicitacao->setText(boxText);
        }
        // More than one message means a question followed by a result; a single message is a
        // refusal answered with OK.
        ModalAnswerer answer(messages.size() > 1 ? "&Sim" : "OK");
        if (messages.size() > 1)
            answer.then("OK");
        l->b_baixar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.texts(), messages);
        // When nothing was written off after a question, the result window has the "Error" type.
        if (writtenOffRows.isEmpty() && messages.size() > 1)
            QCOMPARE(answer.types().value(1), QString("Error"));
        QStringList changed;
        for (const QStringList &row :
             testdb::rows(b().admin(), "SELECT ano_solicitacao || '/' || numero_solicitacao"
                                       "  FROM dorva_mat.solicitacao_compra"
                                       " WHERE numero_solicitacao IN (9101, 9102)"
                                       "   AND data_baixa IS NOT NULL ORDER BY 1"))
            changed << row.value(0);
        QCOMPARE(changed, writtenOffRows);
        // The box keeps what changed nothing, so it can be mended.
        QCOMPARE(l->Edit_Solicitacao->text().isEmpty(), !writtenOffRows.isEmpty());
    }

    void writeOffFromAnotherSession() {
        // Listed, then another session takes the company away from the
        // user: nothing is changed and no success is told.
        b().exec("DELETE FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao IN (9103)");
        requisitiontest(9103, {{"codigo_empresa", "2"}, {"codigo_almoxarifado", "3"}});
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9103));
        l->Edit_Solicitacao->setText("9103");
        // The other session takes company 2 away after the list was shown, and the right is put
        // back right after the click. This way later tests keep it even if a check fails.
        b().exec(
            "DELETE FROM dorva.empresa_usuario WHERE usuario = 'COMPRADOR' AND codigo_empresa = 2");
        ModalAnswerer answer("&Sim");
        answer.then("OK");
        l->b_baixar->click();
        b().exec("INSERT INTO dorva.empresa_usuario VALUES ('COMPRADOR', 2)");
        QVERIFY(answer.waitDone());
        // The permission is checked again when the rows are written, so the listed 9103 is
        // reported as not found or not permitted.
        QCOMPARE(answer.texts().value(1), QString("Nenhum registro foi baixado!\n"
                                                  "Não encontrada(s) ou sem permissão: 2025/9103"));
        QCOMPARE(b().scalar("SELECT data_baixa IS NULL FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = 9103"),
                 QString("t"));
    }

    // Another session writes off (or cancels) one of the listed
    // requisitions while the question is on the screen: the write-off
    // changes only those still in the state it was asked for, keeps the
    // other user's stamp and names what that user changed.
    void writeOffMeanwhile_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("messageType");
        QTest::addColumn<QList<QStringList>>("stored");
        // The other session's write-off on 9104, with its own time and user.
        const QString writeOffByOther =
            "UPDATE dorva_mat.solicitacao_compra SET data_baixa = '2026-05-10 14:30',"
            " usuario_baixa = 'GERENTE' WHERE numero_solicitacao = 9104";
        const QString cancelByOther = "UPDATE dorva_mat.solicitacao_compra SET data_baixa = NULL,"
                                      " usuario_baixa = NULL WHERE numero_solicitacao = 9104";
        // 9105 is written off by this session, while 9104 keeps the other user's stamp and is
        // named with that user and date.
        QTest::newRow("one written off meanwhile")
            << "Baixar"
            << "9104, 9105" << writeOffByOther
            << "Registro(s) baixado(s)!!\n1 solicitação(ões): 2025/9105\n"
               "Já baixada(s) por outro usuário: 2025/9104 (GERENTE em 10/05/2026)"
            << "Message"
            << QList<QStringList>{{"9104", "2026-05-10 14:30:00", "GERENTE"},
                                  {"9105", "today", "COMPRADOR"}};
        // When every listed row was changed by the other session, the result is an error and 9105,
        // which was not in the box, stays untouched.
        QTest::newRow("all written off meanwhile")
            << "Baixar"
            << "9104" << writeOffByOther
            << "Nenhum registro foi baixado!\n"
               "Já baixada(s) por outro usuário: 2025/9104 (GERENTE em 10/05/2026)"
            << "Error"
            << QList<QStringList>{{"9104", "2026-05-10 14:30:00", "GERENTE"}, {"9105", "", ""}};
        QTest::newRow("one cancelled meanwhile")
            << "Cancelar"
            << "9104, 9105" << cancelByOther
            << "Registro(s) cancelado(s)!!\n1 solicitação(ões): 2025/9105\n"
               "Baixa já cancelada por outro usuário: 2025/9104"
            << "Message" << QList<QStringList>{{"9104", "", ""}, {"9105", "", ""}};
    }
    void writeOffMeanwhile() {
        QFETCH(QString, type);
        QFETCH(QString, boxText);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QFETCH(QString, messageType);
        QFETCH(QList<QStringList>, stored);
        b().exec(
            "DELETE FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao IN (9104, 9105)");
        // For a cancel both rows start written off, so there is a write-off to cancel.
        const QMap<QString, QString> writtenOff = {{"data_baixa", "2025-06-15 08:10"},
                                                   {"usuario_baixa", "CONSULTA"}};
        requisitiontest(9104, type == "Cancelar" ? writtenOff : QMap<QString, QString>{});
        requisitiontest(9105, type == "Cancelar" ? writtenOff : QMap<QString, QString>{});
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9105));
        l->Combo_Tipo->setCurrentText(type);
        l->Edit_Solicitacao->setText(boxText);
        // The first modal is the question: the other session's update runs while it is shown, and
        // then "&Sim" is pressed. The result window gets OK.
        ModalAnswerer answer([&](QWidget *modal) {
            b().exec(meanwhile);
            ModalAnswerer::clickButton("&Sim")(modal);
        });
        answer.then("OK");
        l->b_baixar->click();
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.texts().value(1), message);
        QCOMPARE(answer.types().value(1), messageType);
        const QString today = b().scalar("SELECT current_date::text");
        QList<QStringList> rows = testdb::rows(
            b().admin(), "SELECT numero_solicitacao::text, coalesce(data_baixa::text, ''),"
                         "       coalesce(usuario_baixa, '')"
                         "  FROM dorva_mat.solicitacao_compra"
                         " WHERE numero_solicitacao IN (9104, 9105) ORDER BY 1");
        // A stamp of today by COMPRADOR becomes "today", so the expectation does not depend on the
        // day the test runs.
        for (QStringList &row : rows)
            if (row.value(1).startsWith(today) && row.value(2) == "COMPRADOR")
                row[1] = "today";
        QCOMPARE(rows, stored);
    }

    void userWidthStays() {
        // Running the list makes room for the write-off's controls and
        // keeps a width the user made larger.
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        // A narrow list grows to at least 800 when it runs, but a width of 1200 set by the user is
        // kept on the next run.
        l->resize(600, l->height());
        l->b_executa->click();
        QVERIFY(l->width() >= 800);
        l->resize(1200, l->height());
        l->b_executa->click();
        QCOMPARE(l->width(), 1200);
    }

    void collectsWithCtrlA() {
        TF_Solicitacao_Compra2_Novo *l = b().shownList();
        l->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        l->DBGrid1->setFocus();
        QVERIFY(b().locateNumber(9002));
        // Ctrl+A appends the current row's year/number with a comma. Ctrl+Shift+A on 9003 also
        // appends, so 9003 appears twice after the next Ctrl+A.
        QTest::keyClick(l->DBGrid1, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(b().locateNumber(9003));
        QTest::keyClick(l->DBGrid1, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(l->DBGrid1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(l->Edit_Solicitacao->text(), QString("2025/9002,2025/9003,2025/9003"));
        // aux keeps the last year/number collected.
        QCOMPARE(l->aux, QString("2025/9003"));
        // The clear button empties both the box and soma.
        l->b_LimparSolicitacoes->click();
        QCOMPARE(l->Edit_Solicitacao->text(), QString());
        QCOMPARE(l->soma, QString());
        // Nothing was changed by it.
        QVERIFY(!b().q().updatesPending());
    }

    void withoutRightToChange() {
        // Without the update right Change only shows and nothing is written off.
        b().exec("UPDATE dorva.direito_usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
        TF_Solicitacao_Compra2_Novo *l = b().openList();
        b().exec("UPDATE dorva.direito_usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
        QCOMPARE(l->B_Altera->caption(), QString("&Visualiza"));
        QVERIFY(!l->b_baixar->isEnabled());
    }

    void keyNeverChanges() {
        // The update statement must not assign the year or the number, so the key is never written
        // by a save.
        const QString modify = b().shownList()->UpdateSQL1->modifySQL().join(' ');
        QVERIFY(!modify.contains("ANO_SOLICITACAO = :ANO_SOLICITACAO"));
        QVERIFY(!modify.contains("NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO"));
        requisitiontest(9060, {{"quantidade", "2"}});
        b().exec(
            "INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
            " ano_solicitacao, numero_solicitacao, nome_arquivo)"
            " VALUES (nextval('dorva_mat.sq_solicitacao_compra_anexos'), 2025, 9060, 'b.txt')");
        b().shownList()->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        QVERIFY(b().locateNumber(9060));
        // The key fields and the quantity are all changed in the record, but only the quantity may
        // reach the database.
        b().q().edit();
        b().q().fieldByName("NUMERO_SOLICITACAO").setValue(9061);
        b().q().fieldByName("ANO_SOLICITACAO").setValue(2024);
        b().q().fieldByName("QUANTIDADE").setValue(6);
        QCOMPARE(save(), QString());
        // The row is still 2025/9060, with quantity 6 and its attachment still linked by the
        // unchanged number.
        QCOMPARE(testdb::rows(b().admin(),
                              "SELECT ano_solicitacao::text, quantidade::int::text,"
                              " (SELECT count(*) FROM dorva_mat.solicitacao_compra_anexos a"
                              "   WHERE a.numero_solicitacao = s.numero_solicitacao)::text"
                              " FROM dorva_mat.solicitacao_compra s"
                              " WHERE numero_solicitacao = 9060"),
                 (QList<QStringList>{{"2025", "6", "1"}}));
    }

    void printListing() {
        QString title;
        // The answerer records the title of the window the print opens and closes it, so the click
        // returns.
        ModalAnswerer answer([&](QWidget *modal) {
            title = modal->windowTitle();
            modal->close();
        });
        b().shownList()->B_Print->click();
        QVERIFY(answer.waitDone());
        QVERIFY(!title.isEmpty());
    }
};

QTEST_MAIN(tst_U_Solicitacao_Compra2_Novo)
#include "tst_U_Solicitacao_Compra2_Novo.moc"
