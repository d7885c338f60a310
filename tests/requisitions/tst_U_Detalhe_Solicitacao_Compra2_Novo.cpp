// The requisition detail on a loaded library, driven inside its own modal
// loop: the stock panel and its pending-requisitions button, the
// warehouse, company and material checks, the delivery date, lead time,
// the approved and in-process states, the direct-application type, the
// consumption classification (allowed accounts, cost objects, the
// account-change right), the checks every save path runs, and the
// read-only viewing the quotations' picker uses.

#include "C_PesquisaGlobal.h"
#include "RequisitionAttachments.h"
#include "RequisitionFixture.h"
#include "U_DORVA.h"
#include "U_SolicitacoesPendentes.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBRadioGroup.h"
#include "grids/GridTableView.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using requisitiontest::aborts;
using requisitiontest::answering;
using requisitiontest::inDetail;
using Detail = TF_Detalhe_Solicitacao_Compra2_Novo;

namespace {

// A material of the tests: paper's family and group unless given.
struct Material {
    // Stored as codigo_material, and also used to name the material "MATERIAL <code>" in the same
    // insert.
    int code;
    // Stored as codigo_familia; permittedAccounts passes the same numbers as the account query's
    // CODIGO_FAMILIA parameter.
    int family;
    // Stored as codigo_grupo; permittedAccounts passes the same numbers as the account query's
    // CODIGO_GRUPO parameter.
    int group;
    QString warehouse; // standard warehouse; "" for none
    QString leadTime;  // "" for none
};

} // namespace

// Each test opens the requisition detail through the list, either with isNew (B_Novo) or with
// editing (B_Altera), and checks it from inside the detail's modal loop. Rows inserted in
// initTestCase, and by the tests themselves, stay in the database for every later test. The
// configuration and the fixed clock are set again before each test.
class tst_U_Detalhe_Solicitacao_Compra2_Novo : public QObject {
    Q_OBJECT

    requisitiontest::Base *m_base = nullptr;
    requisitiontest::Base &b() { return *m_base; }

    // Each material gets three rows: the material itself, a unit conversion with UN as the default
    // unit, and an active stock row. The stock row is always in warehouse 1, with minimum 6 and
    // maximum 60, whatever standard warehouse the material names. Those are the 6,00 and 60,00 the
    // stock panel shows for 9401, not the material's own 5 and 50.
    void material(const Material &m) {
        const QString c = QString::number(m.code);
        b().exec("INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia,"
                 " codigo_grupo, codigo_unidade_medida, codigo_identificacao, codigo_almoxarifado,"
                 " estoque_minimo, estoque_maximo, lead_time, data_visto)"
                 " VALUES ($1, $2, $3, $4, 'UN', 1, $5, 5, 50, $6, '2024-01-01')",
                 {c, "MATERIAL " + c, QString::number(m.family), QString::number(m.group),
                  m.warehouse, m.leadTime});
        // Only the one conversion, UN to UN, is inserted, and it is flagged as the default unit.
        b().exec("INSERT INTO dorva_mat.conversao_unidade (codigo_material,"
                 " unidade_medida_conversao, unidade_default) VALUES ($1, 'UN', 1)",
                 {c});
        b().exec("INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado, ativo,"
                 " estoque_minimo, estoque_maximo) VALUES ($1, 1, 1, 6, 60)",
                 {c});
    }
    // A stored requisition of company 1's central warehouse.
    void requisitiontest(int numero, const QMap<QString, QString> &values = {}) {
        // These defaults describe a pending (P) stock requisition of company 1, warehouse 1 and
        // requester 1. Any key given in values replaces its default, because QMap::insert
        // overwrites an existing key.
        QMap<QString, QString> all = {{"ano_solicitacao", "2025"},
                                      {"numero_solicitacao", QString::number(numero)},
                                      {"tipo", "1"},
                                      {"forma", "1"},
                                      {"codigo_empresa", "1"},
                                      {"data", "2025-06-18"},
                                      {"codigo_material", "9410"},
                                      {"quantidade", "5"},
                                      {"codigo_unidade_medida", "UN"},
                                      {"codigo_almoxarifado", "1"},
                                      {"codigo_funcionario", "1"},
                                      {"codigo_empenho", "3102"},
                                      {"aprovado", "P"},
                                      {"previsao_entrega", "2025-06-25"},
                                      {"codigo_objeto_custo_orcamento", "10"}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            all.insert(it.key(), it.value());
        // The placeholders are numbered $1 to $n, one for each column, whatever the number of
        // keys.
        QStringList colunas, marks;
        for (int i = 1; i <= all.size(); ++i)
            marks << QStringLiteral("$%1").arg(i);
        // QMap's keys() and values() both follow the sorted key order, so each column name lines
        // up with its placeholder and its value.
        b().exec("INSERT INTO dorva_mat.solicitacao_compra (" + all.keys().join(',') +
                     ") VALUES (" + marks.join(',') + ")",
                 all.values());
    }
    // Opens the stored requisition for change and runs work on it.
    bool editing(int numero, const std::function<void(Detail &)> &work) {
        // Both filters are set before the search, so that locateNumber runs over the list as they
        // leave it. When the number is not found, no detail opens and false comes back.
        b().shownList()->DBLookupComboBox1->setKeyValue(0);
        b().tickAllStatuses();
        if (!b().locateNumber(numero))
            return false;
        // inDetail clicks B_Altera on the list and runs work inside the modal detail that opens.
        // Its result is what editing returns.
        return inDetail([this] { b().shownList()->B_Altera->click(); }, work);
    }
    bool isNew(const std::function<void(Detail &)> &work) {
        // The same as editing, but the detail opens through the list's B_Novo, so MainTable starts
        // in insert state.
        return inDetail([this] { b().shownList()->B_Novo->click(); }, work);
    }
    // The field belongs to the open detail's MainTable. The reference is only used while that
    // detail is shown.
    static plat::Field &field(Detail &d, const char *name) {
        return d.MainTable->fieldByName(QLatin1String(name));
    }
    // A new requisition filled as a user would, up to its save.
    static void fillIn(Detail &d, int material, int type = 1) {
        // For type 2 the second radio button is clicked as a user would, instead of setting TIPO,
        // so the group's own click handling runs. opening shows that this handling enables the
        // service-order box.
        if (type == 2)
            QTest::mouseClick(d.AdrockDBRadioGroup1->button(1), Qt::LeftButton);
        field(d, "CODIGO_ALMOXARIFADO").setValue(1);
        field(d, "CODIGO_MATERIAL").setValue(material);
        field(d, "QUANTIDADE").setValue(3);
        // The request is today at 09:00 and the delivery three days later at midnight. This keeps
        // the delivery date ahead of the request date, which the save check in deliveryDate
        // requires.
        field(d, "DATA").setValue(QDateTime(QDate::currentDate(), QTime(9, 0)));
        field(d, "PREVISAO_ENTREGA").setValue(QDateTime(QDate::currentDate().addDays(3), QTime()));
    }
    // The file dialog answered as a user does: the file's name typed in.
    static ModalAnswerer::Action chooseFile(const QString &filePath) {
        // The returned action is meant for a ModalAnswerer. It throws, instead of accepting
        // anything, when the modal shown is not a file dialog or has no file-name box.
        return [filePath](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                throw std::runtime_error("no file dialog");
            // fileNameEdit is the object name of the line edit in the widget-based QFileDialog.
            // Typing the path there stands in for browsing to the file.
            auto *nameBox = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (!nameBox)
                throw std::runtime_error("no file name box");
            nameBox->setText(filePath);
            // accept() is virtual, so QFileDialog's own accept runs and takes the typed name as
            // the chosen file.
            static_cast<QDialog *>(dialog)->accept();
        };
    }
    // The nine labels are read in the panel's order: initial stock, minimum, maximum, current
    // consumption, previous consumption, quarterly consumption, pending requisitions, pending
    // orders and last purchase price. stockPanelFigures compares against lists in this same order.
    static QStringList panelTexts(Detail &d) {
        QStringList t;
        for (QLabel *l : {d.stEstoqueInicial, d.stEstoqueMinimo, d.stEstoqueMaximo,
                          d.stConsumoAtual, d.stConsumoAnterior, d.stConsumoTrimestral,
                          d.stSolicitacoesPendentes, d.stOrdensPendentes, d.stPrecoUltimaCompra})
            t << l->text();
        return t;
    }

private slots:
    // Everything inserted here is shared by all tests and is never deleted. Any test that changes
    // one of these rows must put it back.
    void initTestCase() {
        m_base = new requisitiontest::Base();
        // Paper's family (office material: one configured account), the
        // cleaning group (one configured account, no cost object), tools (none).
        material({9401, 1, 1, "1", {}});
        material({9410, 3, 1, "1", {}});
        // No standard warehouse: the "no standard warehouse" case of checkMaterial.
        material({9430, 1, 1, {}, {}});
        // Family 2 and group 3: the "none configured" case of permittedAccounts, and the material
        // of defaultStockAccount.
        material({9431, 2, 3, "1", {}});
        // Family 2 and group 2 with a lead time of 4. leadTime expects its delivery date 4 days
        // after the request date, and permittedAccounts lists every account for it.
        material({9432, 2, 2, "1", "4"});
        // Paper again, kept free of pending requisitions for the saves that must not ask.
        material({9433, 3, 1, "1", {}});
        // The stock panel's figures for 9401, the server's clock at 2025-06-20.
        b().exec("INSERT INTO dorva_mat.saldo_estoque (codigo_material, codigo_almoxarifado,"
                 " data_saldo, quantidade_entrada, quantidade_saida) VALUES"
                 " (9401, 1, '2025-01-01', 100, 0), (9401, 1, '2025-03-10', 0, 10),"
                 " (9401, 1, '2025-04-10', 0, 10), (9401, 1, '2025-05-10', 0, 10),"
                 " (9401, 1, '2025-06-05', 0, 4)");
        // An approved requisition of 7 units of 9401: the 7,00 of pending requisitions, and the
        // single line that the pending-requisitions dialog lists.
        requisitiontest(9402,
                        {{"codigo_material", "9401"}, {"quantidade", "7"}, {"aprovado", "S"}});
        // This approved order supplies the pending-order figure through its item below.
        b().exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                 " ano_processo, numero_processo, codigo_empresa, aprovado)"
                 " VALUES (2026, 9401, 2026, 3, 1, 'S')");
        // 5 units ordered and 2 received leave 3 pending: the panel's 3,00.
        b().exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
                 " sequencial_item_compra, codigo_material, quantidade, quantidade_recebida)"
                 " VALUES (2026, 9401, 1, 9401, 5, 2)");
        b().exec("INSERT INTO dorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa,"
                 " codigo_fornecedor, nota_entrada, data_emissao, data_entrada)"
                 " VALUES (9401, 1, 1001, 1, '2025-06-01', '2025-06-01')");
        // The unit value 12.5 of this entry is the panel's last purchase price, 12,50.
        b().exec("INSERT INTO dorva_mat.item_entrada (sequencial_nota_entrada,"
                 " sequencial_item_entrada, codigo_material, quantidade, quantidade_conversao,"
                 " valor_unitario, valor_total) VALUES (9401, 1, 9401, 1, 1, 12.5, 12.5)");
    }
    void cleanupTestCase() { delete m_base; }
    void init() {
        // Tests change these settings, so every one of them is set back here before each test
        // runs.
        b().config("utiliza_baixa_solicit_compra = 1, plano_contas_unificado = 0,"
                   " utiliza_lead_time = 1, data_solicitacao_compra = 1,"
                   " utiliza_replicacao_dados = 0");
        // Pins the server's notion of now for the stock panel's periods. cleanup resets it.
        testdb::exec(b().host(), "SET dorva.fixed_clock = '2025-06-20 10:00:00'");
        // 9433 is saved without the pending-requisitions question.
        b().exec("DELETE FROM dorva_mat.solicitacao_compra_anexos WHERE (ano_solicitacao,"
                 " numero_solicitacao) IN (SELECT ano_solicitacao, numero_solicitacao"
                 " FROM dorva_mat.solicitacao_compra WHERE codigo_material = 9433)");
        b().exec("DELETE FROM dorva_mat.solicitacao_compra WHERE codigo_material = 9433");
        // Each test starts with the list open. cleanup closes it again.
        b().openList();
    }
    void cleanup() {
        testdb::exec(b().host(), "RESET dorva.fixed_clock");
        b().closeList();
    }

    void opening() {
        QVERIFY(isNew([](Detail &d) {
            QCOMPARE(d.windowTitle(), QString("Detalhe Solicitação de Compra"));
            QCOMPARE(d.height(), 660);
            QCOMPARE(d.PageControl1->currentWidget(), d.TabSheet1);
            QCOMPARE(d.PageControl1->tabText(1), QString("Anexos"));
            QVERIFY(d.AdrockDBRadioGroup1->isEnabled());
            // A new requisition starts as stock, type 1, with the type group enabled.
            QCOMPARE(d.AdrockDBRadioGroup1->value(), QString("1"));
            QCOMPARE(d.Label15->text(), QString("Empenho"));
            QVERIFY(!d.GroupBox1->isHidden());
            // Stock: no service order; the requester's name shows.
            QVERIFY(!d.edtOrdemServico->isEnabled());
            QVERIFY(!d.btnOrdemServico->isEnabled());
            QCOMPARE(d.Label8->text(), QString("Comércio de Peças Ação Ltda"));
            QCOMPARE(d.Label21->text(), QString("Carla Compradora"));
            QCOMPARE(d.Label17->text(), QString("ADMINISTRAÇÃO"));
            // Direct application opens the service order.
            QTest::mouseClick(d.AdrockDBRadioGroup1->button(1), Qt::LeftButton);
            QCOMPARE(field(d, "TIPO").asInteger(), 2);
            QVERIFY(d.edtOrdemServico->isEnabled());
            QVERIFY(d.btnOrdemServico->isEnabled());
            field(d, "SEQUENCIAL_ORDEM_SERVICO").setValue(501);
            // Going back to stock clears the service order that was typed, 501 here, and disables
            // its box again.
            QTest::mouseClick(d.AdrockDBRadioGroup1->button(0), Qt::LeftButton);
            QVERIFY(field(d, "SEQUENCIAL_ORDEM_SERVICO").isNull());
            QVERIFY(!d.edtOrdemServico->isEnabled());
        }));
    }

    void stockPanelFigures() {
        QVERIFY(isNew([](Detail &d) {
            // Without a material the nine texts read 0 in the panel's one
            // format, and the button hides.
            QCOMPARE(panelTexts(d), QStringList(9, "0,00"));
            QVERIFY(d.B_SolicitacoesPendentes->isHidden());
            field(d, "CODIGO_MATERIAL").setValue(9401);
            field(d, "CODIGO_ALMOXARIFADO").setValue(1);
            field(d, "DATA").setValue(QDateTime(QDate(2025, 6, 18), QTime(9, 0)));
            // The panel is refreshed by calling AtualizaPainelEstoque directly, once material,
            // warehouse and date are all set.
            d.AtualizaPainelEstoque();
            QCOMPARE(panelTexts(d), (QStringList{"66,00", "6,00", "60,00", "4,00", "10,00", "10,00",
                                                 "7,00", "3,00", "12,50"}));
            QVERIFY(!d.B_SolicitacoesPendentes->isHidden());
            QCOMPARE(d.pendingRequisitions(), 7.0);
            QCOMPARE(d.pendingOrders(), 3.0);

            // The button lists them for the requisition's material.
            int lines = -1;
            // The action is registered before the click that opens the dialog. When the modal
            // shown is not the pending-requisitions dialog, lines stays −1 and the comparison
            // below fails.
            ModalAnswerer pending([&](QWidget *modal) {
                auto *dialogo = qobject_cast<TF_SolicitacoesPendentes *>(modal);
                if (dialogo)
                    lines = dialogo->Q_SolicitacoesPendentes->recordCount();
                modal->close();
            });
            d.B_SolicitacoesPendentes->click();
            QVERIFY(pending.waitDone());
            // The single line is requisition 9402, the only requisition of 9401 stored in
            // initTestCase.
            QCOMPARE(lines, 1);
        }));
    }

    void pendencyThatFormatsZero() {
        // A pending quantity that prints as 0,00 still counts: the panel
        // compares numbers.
        b().exec("UPDATE dorva_mat.solicitacao_compra SET quantidade = 0.004"
                 " WHERE numero_solicitacao = 9402");
        QVERIFY(isNew([](Detail &d) {
            field(d, "CODIGO_MATERIAL").setValue(9401);
            field(d, "CODIGO_ALMOXARIFADO").setValue(1);
            field(d, "DATA").setValue(QDateTime(QDate(2025, 6, 18), QTime(9, 0)));
            d.AtualizaPainelEstoque();
            QCOMPARE(d.stSolicitacoesPendentes->text(), QString("0,00"));
            QVERIFY(!d.B_SolicitacoesPendentes->isHidden());
            // The button's visibility follows the number, not the printed text. So the button
            // still shows while the label reads 0,00.
            QVERIFY(d.pendingRequisitions() > 0);
        }));
        // 9402 goes back to 7 units, since stockPanelFigures and later tests read it.
        b().exec("UPDATE dorva_mat.solicitacao_compra SET quantidade = 7"
                 " WHERE numero_solicitacao = 9402");
    }

    void warehouseAndCompany_data() {
        // Each row names the field to set, its value, the material set beforehand, the box text
        // and type expected, and whether the field ends up null.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("material");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("clear");
        QTest::newRow("warehouse of another company")
            << "CODIGO_ALMOXARIFADO" << QVariant(3) << 9401
            << "ATENÇÃO: O almoxarifado 3 não pertence a empresa 1, ou não pertence ao material "
               "9401! Por favor, verifique! "
            << "Error" << false;
        QTest::newRow("stock row switched off")
            << "CODIGO_ALMOXARIFADO" << QVariant(2) << 108
            << "Operação não permitida! Almoxarifado 2 desativado para o Material 108! Verifique o "
               "cadastro de Materiais!"
            << "Error" << false;
        // Only the two warehouse rows that report a missing or inactive warehouse clear what was
        // typed. All other rows keep their value.
        QTest::newRow("unknown warehouse") << "CODIGO_ALMOXARIFADO" << QVariant(99) << 9401
                                           << "Almoxarifado não cadastrado ou inativo no Sistema!"
                                           << "Warning" << true;
        QTest::newRow("warehouse switched off")
            << "CODIGO_ALMOXARIFADO" << QVariant(4) << 9401
            << "Almoxarifado não cadastrado ou inativo no Sistema!"
            << "Warning" << true;
        QTest::newRow("company not permitted")
            << "CODIGO_EMPRESA" << QVariant(7) << 9401
            << "Usuário não tem Permissão para esta Empresa! - Verifique!"
            << "Warning" << false;
        QTest::newRow("requester")
            << "CODIGO_FUNCIONARIO" << QVariant(999) << 9401 << "Funcionário Inexistente !"
            << "Error" << false;
        // The service order is checked on the service-order box's exit handler, whatever the
        // requisition's type.
        QTest::newRow("service order closed") << "SEQUENCIAL_ORDEM_SERVICO" << QVariant(505) << 9401
                                              << "Ordem de Serviço Inexistente ou Encerrada!"
                                              << "Error" << false;
    }
    // The data column named field hides the static helper of the same name inside this method.
    // That is why the helper is called with the class name in front.
    void warehouseAndCompany() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, material);
        QFETCH(QString, mensagem);
        QFETCH(QString, type);
        QFETCH(bool, clear);
        QVERIFY(isNew([&](Detail &d) {
            tst_U_Detalhe_Solicitacao_Compra2_Novo::field(d, "CODIGO_MATERIAL").setValue(material);
            tst_U_Detalhe_Solicitacao_Compra2_Novo::field(d, qPrintable(field)).setValue(value);
            ModalAnswerer answer("OK");
            // Each field's exit handler is called directly, instead of moving focus out of its
            // box. aborts reports whether that handler stopped with an abort.
            const bool aborted = aborts([&] {
                if (field == "CODIGO_ALMOXARIFADO")
                    d.DBEdit13Exit(d.DBEdit13);
                else if (field == "CODIGO_EMPRESA")
                    d.DBEdit1Exit(d.DBEdit1);
                else if (field == "CODIGO_FUNCIONARIO")
                    d.DBEdit11Exit(d.DBEdit11);
                else
                    d.edtOrdemServicoExit(d.edtOrdemServico);
            });
            QVERIFY(answer.waitDone());
            QVERIFY(aborted);
            QCOMPARE(answer.text(), mensagem);
            QCOMPARE(answer.type(), type);
            // Only the warehouse check clears what was typed.
            QCOMPARE(tst_U_Detalhe_Solicitacao_Compra2_Novo::field(d, qPrintable(field)).isNull(),
                     clear);
        }));
    }

    void checkMaterial_data() {
        // writeOff becomes utiliza_baixa_solicit_compra. The same unknown material 99999 gives a
        // different text depending on this setting.
        QTest::addColumn<int>("writeOff");
        QTest::addColumn<int>("material");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("blocked")
            << 1 << 109 << "Não é possível realizar esta operação com um material bloqueado !";
        QTest::newRow("unknown") << 0 << 99999 << "Material não Existente !";
        QTest::newRow("unknown, write-off")
            << 1 << 99999
            << "Material não cadastrado para o almoxarifado informado ou não Existente !";
        QTest::newRow("for direct application, as stock") << 0 << 112 << "Material não Existente !";
        QTest::newRow("group switched off") << 0 << 113 << "Material não Existente !";
        QTest::newRow("no standard warehouse")
            << 1 << 9430
            << "ATENÇÃO: O Material informado não possui um estoque padrão cadastrado !";
        QTest::newRow("may not be bought")
            << 1 << 114
            << "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para "
               "compra ! ";
    }
    void checkMaterial() {
        QFETCH(int, writeOff);
        QFETCH(int, material);
        QFETCH(QString, mensagem);
        b().config(QStringLiteral("utiliza_baixa_solicit_compra = %1").arg(writeOff));
        // The list reads the setting when it opens.
        b().closeList();
        b().openList();
        QVERIFY(isNew([&](Detail &d) {
            // The warehouse box is emptied first, so the material check runs without a typed
            // warehouse.
            d.DBEdit13->clear();
            field(d, "CODIGO_MATERIAL").setValue(material);
            bool aborted = false;
            // The checks may run the account's on the way; every box is OK'd.
            ModalAnswerer answer("OK");
            aborted = aborts([&] { d.DBEdit2Exit(d.DBEdit2); });
            QVERIFY(answer.waitDone());
            QVERIFY(aborted);
            // Only the last box is compared, because the account check may show boxes of its own
            // before the material's refusal.
            QCOMPARE(answer.texts().last(), mensagem);
            // Material 114 is refused, yet its name has already been filled into MATERIAL.
            if (material == 114)
                QCOMPARE(field(d, "MATERIAL").asString(), QString("AMOSTRA DE TINTA"));
        }));
    }

    void aplicacaoDireta() {
        QVERIFY(isNew([](Detail &d) {
            field(d, "CODIGO_MATERIAL").setValue(112);
            field(d, "TIPO").setValue(2);
            // The answerer is set up before the change that raises the box.
            ModalAnswerer warningText("OK");
            // Material 112 only accepts direct application: switching to stock warns and puts TIPO
            // back to 2.
            field(d, "TIPO").setValue(1);
            QVERIFY(warningText.waitDone());
            QCOMPARE(warningText.text(),
                     QString("Para o material informado, o tipo de Aplicação deve "
                             "ser Direta."));
            QCOMPARE(warningText.type(), QString("Warning"));
            QCOMPARE(field(d, "TIPO").asInteger(), 2);
        }));
    }

    void leadTime_data() {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("material");
        // −1 means PREVISAO_ENTREGA is expected to be null.
        QTest::addColumn<int>("days"); // -1: cleared
        QTest::newRow("lead time") << 1 << 9432 << 4;
        QTest::newRow("no lead time") << 1 << 9410 << 0;
        QTest::newRow("not in use") << 0 << 9432 << -1;
    }
    void leadTime() {
        QFETCH(int, inUse);
        QFETCH(int, material);
        QFETCH(int, days);
        b().config(QStringLiteral("utiliza_lead_time = %1").arg(inUse));
        QVERIFY(isNew([&](Detail &d) {
            // 9432 is filled as a direct-application requisition, the other materials as stock.
            fillIn(d, material, material == 9432 ? 2 : 1);
            ModalAnswerer answer("OK");
            aborts([&] { d.DBEdit2Exit(d.DBEdit2); });
            // No box may appear while the material box is exited, whatever the lead-time setting.
            QCOMPARE(answer.answered(), 0);
            answer.takeError();
            // With lead time off, the delivery date fillIn typed is cleared and its box stays open
            // for typing.
            if (days < 0) {
                QVERIFY(field(d, "PREVISAO_ENTREGA").isNull());
                QVERIFY(d.AdrockDBDateTimeEdit2->isEnabled());
            } else {
                // With lead time on, the delivery date is the request date plus the material's
                // days, and the box is locked. For 9432: today 09:00 + 4 days. For 9410, with no
                // lead time, it is the request date itself.
                QCOMPARE(field(d, "PREVISAO_ENTREGA").asDateTime(),
                         field(d, "DATA").asDateTime().addDays(days));
                QVERIFY(!d.AdrockDBDateTimeEdit2->isEnabled());
            }
        }));
    }

    void deliveryDate_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("mensagem");
        // −1 puts the delivery a day before the request. %1 and %2 are filled below from the texts
        // of the two date boxes.
        QTest::newRow("one day before") << -1
                                        << "A data de solicitação (%1)\nnão pode ser maior do que "
                                           "a\ndata prevista para entrega (%2).";
        // Same day: delivery today at midnight against a request today at 09:00. This one saves,
        // so the check does not refuse a delivery earlier in the same day.
        QTest::newRow("same day") << 0 << "";
        // 99 stands for no delivery date at all.
        QTest::newRow("none") << 99
                              << "Atenção! A Previsão de Entrega deve ser preenchida. Por "
                                 "favor, verifique!";
    }
    void deliveryDate() {
        QFETCH(int, days);
        QFETCH(QString, mensagem);
        b().config("utiliza_lead_time = 0");
        QString numero;
        QVERIFY(isNew([&](Detail &d) {
            // 9433 is used so the save asks no pending-requisitions question.
            fillIn(d, 9433);
            numero = field(d, "NUMERO_SOLICITACAO").asString();
            const QDate today = QDate::currentDate();
            field(d, "PREVISAO_ENTREGA")
                .setValue(days == 99 ? QVariant()
                                     : QVariant(QDateTime(today.addDays(days), QTime())));
            ModalAnswerer answer("OK");
            d.B_Grava->click();
            if (mensagem.isEmpty()) {
                QCOMPARE(answer.answered(), 0);
                answer.takeError();
                // A save that passes closes the detail.
                QVERIFY(!d.isVisible());
                return;
            }
            QVERIFY(answer.waitDone());
            QCOMPARE(answer.text(), days < 0 ? mensagem.arg(d.AdrockDBDateTimeEdit1->text(),
                                                            d.AdrockDBDateTimeEdit2->text())
                                             : mensagem);
            QCOMPARE(answer.type(), QString(days < 0 ? "Warning" : "Error"));
            QVERIFY(d.isVisible());
        }));
        // The row exists only when the save went through.
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = $1",
                            {numero}),
                 mensagem.isEmpty() ? QString("1") : QString("0"));
    }

    void everyPathValidates() {
        // The close question's Yes and New run the same checks as Grava.
        b().config("utiliza_lead_time = 0");
        QString numero;
        QVERIFY(isNew([&](Detail &d) {
            fillIn(d, 9410);
            numero = field(d, "NUMERO_SOLICITACAO").asString();
            // The requester is removed, so every save path has to stop at the same check.
            field(d, "CODIGO_FUNCIONARIO").clear();
            // "&Sim" answers the close question. The follow-up "OK" answers the refusal that comes
            // after it.
            ModalAnswerer sim("&Sim");
            sim.then("OK");
            d.close();
            QVERIFY(sim.waitDone());
            QCOMPARE(sim.texts(), (QStringList{"Dados alterados. Deseja gravar o registro?",
                                               "Precisa digitar Solicitante !"}));
            QVERIFY(d.isVisible());
            ModalAnswerer newToo("OK");
            d.B_Novo->click();
            QVERIFY(newToo.waitDone());
            QCOMPARE(newToo.text(), QString("Precisa digitar Solicitante !"));
            // B_Novo neither saved nor started another record, so the number is still the first
            // one.
            QCOMPARE(field(d, "NUMERO_SOLICITACAO").asString(), numero);
        }));
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = $1",
                            {numero}),
                 QString("0"));
    }

    void newSavesAndStartsAnother() {
        b().config("utiliza_lead_time = 0");
        QString first, second;
        QVERIFY(isNew([&](Detail &d) {
            fillIn(d, 9433);
            first = field(d, "NUMERO_SOLICITACAO").asString();
            // With valid data, B_Novo saves the current record and opens a new one in insert
            // state.
            d.B_Novo->click();
            QCOMPARE(d.MainTable->state(), plat::Query::State::Insert);
            second = field(d, "NUMERO_SOLICITACAO").asString();
            // The new record starts again as stock, with requester 1.
            QCOMPARE(field(d, "TIPO").asInteger(), 1);
            QCOMPARE(field(d, "CODIGO_FUNCIONARIO").asInteger(), 1);
        }));
        QVERIFY(second.toInt() > first.toInt());
        // The saved row is approved and carries account 1101 and cost object 10, not the 3102 and
        // 10 of the stored defaults. replacedByTheRules shows the same replacement for a stock
        // requisition.
        QCOMPARE(testdb::rows(b().admin(),
                              "SELECT aprovado, codigo_empenho::text,"
                              " codigo_objeto_custo_orcamento::text, tipo::text, forma::text"
                              " FROM dorva_mat.solicitacao_compra"
                              " WHERE numero_solicitacao = $1",
                              {first}),
                 (QList<QStringList>{{"S", "1101", "10", "1", "1"}}));
    }

    void approvedReadOnly_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("type");
        QTest::newRow("stock") << 9420 << "1";
        QTest::newRow("direct application") << 9422 << "2";
    }
    void approvedReadOnly() {
        QFETCH(int, numero);
        QFETCH(QString, type);
        requisitiontest(numero,
                        {{"aprovado", "S"}, {"data_aprovacao", "2025-06-19"}, {"tipo", type}});
        QVERIFY(editing(numero, [](Detail &d) {
            // Every data-aware box and search button must be disabled, except B_Novo, B_Sair and
            // the attachment viewer.
            for (QWidget *w : d.findChildren<QWidget *>()) {
                const bool fieldOrSearch =
                    qobject_cast<plat::DBEdit *>(w) || qobject_cast<plat::DBMemo *>(w) ||
                    qobject_cast<plat::DBCheckBox *>(w) || qobject_cast<plat::DBRadioGroup *>(w) ||
                    qobject_cast<plat::ToolButton *>(w);
                if (!fieldOrSearch || w == d.B_Novo || w == d.B_Sair || w == d.B_VisualizaAnexo)
                    continue;
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            }
            QVERIFY(d.B_Novo->isEnabled());
            QVERIFY(d.B_Sair->isEnabled());
            QVERIFY(!d.B_Grava->isEnabled());
        }));
        // Closing gives the next requisition its controls back.
        QVERIFY(isNew([](Detail &d) {
            QVERIFY(d.DBEdit2->isEnabled());
            QVERIFY(d.B_Grava->isEnabled());
            QVERIFY(d.SpeedButton6->isEnabled());
            QVERIFY(!d.DBEdit8->isEnabled());
            QVERIFY(!d.DBEdit7->isEnabled());
        }));
    }

    void boxesThatOnlyShow() {
        // Year, number and the material's texts only show: Tab passes them
        // by and they look read-only, also once a closing enabled them.
        requisitiontest(9423);
        const auto check = [](Detail &d) {
            // Year, number and the material's texts: read-only, on a background that is not white.
            const QList<plat::DBEdit *> boxes = {d.DBEdit8, d.DBEdit7, d.DBEdit4,
                                                 d.DBEdit6, d.DBEdit9, d.DBEdit10};
            for (plat::DBEdit *e : boxes) {
                QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
                QVERIFY2(e->palette().color(QPalette::Active, QPalette::Base) != QColor(Qt::white),
                         qPrintable(e->objectName()));
            }
            d.DBEdit13->setFocus();
            QSet<QWidget *> visitados;
            // Forty Tab presses from the warehouse box collect every widget that focus reaches.
            // The material box must be among them, and none of the six boxes may be.
            for (int i = 0; i < 40; ++i) {
                QWidget *atual = QApplication::focusWidget();
                QVERIFY(atual);
                visitados.insert(atual);
                QTest::keyClick(atual, Qt::Key_Tab);
            }
            QVERIFY(visitados.contains(d.DBEdit2));
            for (plat::DBEdit *e : boxes)
                QVERIFY2(!visitados.contains(e), qPrintable(e->objectName()));
        };
        // The second editing runs after the first detail closed, which checks that a closing does
        // not leave these boxes enabled.
        QVERIFY(editing(9423, check));
        QVERIFY(editing(9423, check));
        QVERIFY(isNew(check));
    }

    void inProcess() {
        // The row is stored approved and then set back to P. It ends up pending, yet tied to
        // process 2026/1.
        requisitiontest(9421, {{"ano_processo", "2026"},
                               {"numero_processo", "1"},
                               {"aprovado", "S"},
                               {"data_aprovacao", "2025-06-19"}});
        b().exec("UPDATE dorva_mat.solicitacao_compra SET aprovado = 'P'"
                 " WHERE numero_solicitacao = 9421");
        QVERIFY(editing(9421, [](Detail &d) {
            // A requisition in a process keeps its material, DBEdit3 and the material search
            // locked, but DBEdit5 and the notes can still change.
            QVERIFY(!d.DBEdit2->isEnabled());
            QVERIFY(!d.DBEdit3->isEnabled());
            QVERIFY(!d.SpeedButton6->isEnabled());
            QVERIFY(d.DBEdit5->isEnabled());
            QVERIFY(d.DBMemo1->isEnabled());
        }));
    }

    void unifiedClassification_data() {
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<bool>("searchFor");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("description");
        // One allowed cost object: fixed and locked; several or none
        // allowed with a cost centre: free; no cost centre: none.
        QTest::newRow("one allowed") << 3101 << "10" << false << true << "ADMINISTRAÇÃO";
        QTest::newRow("several allowed") << 3102 << "30" << true << false << "";
        QTest::newRow("cost centre, none listed") << 3103 << "30" << true << false << "";
        // 3104 has no cost centre: the 30 is cleared and the box locked.
        QTest::newRow("no cost centre") << 3104 << "" << false << true << "";
    }
    void unifiedClassification() {
        QFETCH(int, account);
        QFETCH(QString, objeto);
        QFETCH(bool, searchFor);
        QFETCH(bool, readOnly);
        QFETCH(QString, description);
        b().config("plano_contas_unificado = 1");
        QVERIFY(isNew([&](Detail &d) {
            QCOMPARE(d.Label15->text(), QString("Conta Contábil"));
            // The cost object is preset to 30 and the label emptied, so any value seen afterwards
            // was written by verifica_conta_contabil.
            field(d, "CODIGO_OBJETO_CUSTO_ORCAMENTO").setValue(30);
            d.Label17->clear();
            d.verifica_conta_contabil(account);
            QCOMPARE(field(d, "CODIGO_OBJETO_CUSTO_ORCAMENTO").asString(), objeto);
            QCOMPARE(d.SpeedButton4->isEnabled(), searchFor);
            QCOMPARE(d.DBEdit12->isReadOnly(), readOnly);
            QCOMPARE(d.Label17->text(), description);
        }));
    }

    void boxPerType() {
        // Under the unified chart a stock requisition has no classification
        // box and a shorter window.
        b().config("plano_contas_unificado = 1");
        QVERIFY(isNew([](Detail &d) {
            // Under the unified chart a stock requisition hides the group box and the window is
            // shorter than 660.
            QVERIFY(d.GroupBox1->isHidden());
            QVERIFY(d.height() < 660);
            QTest::mouseClick(d.AdrockDBRadioGroup1->button(1), Qt::LeftButton);
            // Direct application shows the box again at height 660.
            QVERIFY(!d.GroupBox1->isHidden());
            QCOMPARE(d.height(), 660);
        }));
    }

    void permittedAccounts_data() {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("material");
        QTest::addColumn<QStringList>("accounts");
        // Each expected entry is "account:mensagem", as read from the query's second column and
        // its mensagem column.
        const QStringList financial = {"3101:0", "3102:0", "3103:0", "3104:0", "3105:0", "3106:0"};
        // Configured accounts allow only those.
        QTest::newRow("configured") << 1 << 1 << 1 << 9401 << QStringList{"3101:1"};
        // None configured: every active financial last-level account of the
        // company or its parent.
        QTest::newRow("none configured") << 1 << 2 << 3 << 9431 << financial;
        QTest::newRow("branch") << 2 << 2 << 3 << 9431 << financial;
        // Every account allowed: every active last-level one.
        QTest::newRow("every account")
            << 1 << 2 << 2 << 9432
            << financial + QStringList{"1101:1", "3101:1", "3102:1", "3103:1",
                                       "3104:1", "3105:1", "3106:1", "3200:1"};
    }
    void permittedAccounts() {
        QFETCH(int, company);
        QFETCH(int, family);
        QFETCH(int, group);
        QFETCH(int, material);
        QFETCH(QStringList, accounts);
        // The account query is run on its own, outside the detail, with the company, family, group
        // and material as parameters.
        auto q = newQuery(Detail::accountCheckText(false));
        q->paramByName("CODIGO_EMPRESA").setValue(company);
        q->paramByName("CODIGO_FAMILIA").setValue(family);
        q->paramByName("CODIGO_GRUPO").setValue(group);
        q->paramByName("codigo_material").setValue(material);
        q->open();
        QStringList readRows;
        for (q->first(); !q->eof(); q->next())
            readRows << q->field(1).asString() + u':' + q->fieldByName("mensagem").asString();
        // The rows are sorted by the text after the colon, then by the whole row. So all ":0" rows
        // come first. For example, "3101:0" sorts as "03101:0" and comes before "1101:1", which
        // sorts as "11101:1".
        std::sort(readRows.begin(), readRows.end(), [](const QString &a, const QString &b) {
            return a.section(':', 1) + a < b.section(':', 1) + b;
        });
        QCOMPARE(readRows, accounts);
        // With its last line, one account.
        auto oneAccount = newQuery(Detail::accountCheckText(true));
        oneAccount->params().assignValues(q->params());
        oneAccount->paramByName("CODIGO_EMPENHO")
            .setValue(accounts.first().section(':', 0, 0).toInt());
        oneAccount->open();
        // The first account allowed by the full list must also pass the one-account form of the
        // query.
        QVERIFY(!oneAccount->isEmpty());
    }

    void defaultStockAccount() {
        // A stock requisition takes the first allowed account; with none the
        // code 0, which the account check refuses.
        QVERIFY(isNew([](Detail &d) {
            // 9431 has no configured account, so the first of the allowed ones, 3101, is taken for
            // the stock requisition, along with its description.
            field(d, "CODIGO_MATERIAL").setValue(9431);
            ModalAnswerer none("OK");
            // The material exit must not abort. Boxes shown on the way are answered with OK.
            QVERIFY(!aborts([&] { d.DBEdit2Exit(d.DBEdit2); }));
            none.takeError();
            QCOMPARE(field(d, "CODIGO_EMPENHO").asInteger(), 3101);
            QCOMPARE(d.Label18->text(), QString("MATERIAL DE ESCRITÓRIO"));
        }));
        // A company of its own, without any account.
        b().exec("INSERT INTO dorva_fis.empresa (codigo_empresa, razao_social) VALUES (8, 'SEM "
                 "CONTAS')");
        b().exec("INSERT INTO dorva.empresa_usuario (usuario, codigo_empresa) VALUES"
                 " ('COMPRADOR', 8)");
        b().exec("INSERT INTO dorva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa)"
                 " VALUES (8, 'ALMOXARIFADO SEM CONTAS', 8)");
        b().exec("INSERT INTO dorva_mat.estoque (codigo_material, codigo_almoxarifado)"
                 " VALUES (9431, 8)");
        QVERIFY(isNew([](Detail &d) {
            field(d, "CODIGO_EMPRESA").setValue(8);
            field(d, "CODIGO_ALMOXARIFADO").setValue(8);
            field(d, "CODIGO_MATERIAL").setValue(9431);
            ModalAnswerer refusal("OK");
            QVERIFY(aborts([&] { d.DBEdit2Exit(d.DBEdit2); }));
            QVERIFY(refusal.waitDone());
            // With no allowed account the code becomes 0, and the account check refuses it as
            // unknown.
            QCOMPARE(field(d, "CODIGO_EMPENHO").asInteger(), 0);
            QCOMPARE(refusal.text(), QString("Empenho Inexistente !"));
        }));
    }

    void accountInvalidForTheMaterial() {
        // Direct application under the unified chart: an account outside
        // the group's says which configuration applies.
        b().config("plano_contas_unificado = 1");
        QVERIFY(isNew([](Detail &d) {
            fillIn(d, 9401, 2);
            // The message's material and group names come from the MATERIAL and GRUPO fields set
            // here.
            field(d, "MATERIAL").setValue("MATERIAL 9401");
            field(d, "GRUPO").setValue("PAPELARIA");
            // 3102 is outside 9401's configured accounts, which allow only 3101.
            field(d, "CODIGO_EMPENHO").setValue(3102);
            ModalAnswerer warningText("OK");
            QVERIFY(aborts([&] { d.DBEdit14Exit(d.DBEdit14); }));
            QVERIFY(warningText.waitDone());
            QCOMPARE(warningText.text(),
                     QString("Conta contábil inválida para o material informado (Material: "
                             "MATERIAL 9401).\nSó serão permitidas o uso das contas contábeis "
                             "configuradas na aba \"Consumo\" do cadastro do grupo deste "
                             "material(Grupo: PAPELARIA)."));
            // The refused account leaves no description behind.
            QVERIFY(d.Label18->text().isEmpty());
        }));
    }

    void costObjectOnSave_data() {
        QTest::addColumn<int>("account");
        QTest::addColumn<QVariant>("objeto");
        QTest::addColumn<bool>("noEmployee");
        QTest::addColumn<QString>("mensagem");
        // The cost object is required here, but the user has no employee row to take one from.
        QTest::newRow("required, no employee row")
            << 3103 << QVariant() << true
            << "ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!";
        QTest::newRow("not allowed for the account")
            << 3102 << QVariant(30) << false
            << "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
               "Rateio! ";
        QTest::newRow("not the user's")
            << 3103 << QVariant(40) << false
            << "ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo "
               "informado !";
        QTest::newRow("not financial")
            << 3200 << QVariant(10) << false
            << "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
               "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ";
        // 3102 with cost object 20 passes, and the requisition is stored.
        QTest::newRow("allowed") << 3102 << QVariant(20) << false << "";
    }
    void costObjectOnSave() {
        QFETCH(int, account);
        QFETCH(QVariant, objeto);
        QFETCH(bool, noEmployee);
        QFETCH(QString, mensagem);
        b().config("plano_contas_unificado = 1, utiliza_lead_time = 0");
        QString numero;
        QVERIFY(isNew([&](Detail &d) {
            fillIn(d, 9432, 2);
            numero = field(d, "NUMERO_SOLICITACAO").asString();
            field(d, "CODIGO_EMPENHO").setValue(account);
            field(d, "CODIGO_OBJETO_CUSTO_ORCAMENTO").setValue(objeto);
            // The user's employee link is removed only around the save, and put back on employee 1
            // right after the click.
            if (noEmployee)
                b().exec(
                    "UPDATE dorva_rh.funcionario SET username = NULL WHERE username = 'COMPRADOR'");
            ModalAnswerer answer("OK");
            d.B_Grava->click();
            if (noEmployee)
                b().exec("UPDATE dorva_rh.funcionario SET username = 'COMPRADOR' WHERE "
                         "id_funcionario = 1");
            if (mensagem.isEmpty()) {
                QCOMPARE(answer.answered(), 0);
                answer.takeError();
                return;
            }
            QVERIFY(answer.waitDone());
            // The last box is compared, since other boxes may come before it.
            QCOMPARE(answer.texts().last(), mensagem);
        }));
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = $1",
                            {numero}),
                 mensagem.isEmpty() ? QString("1") : QString("0"));
    }

    void replacedByTheRules() {
        // A stock requisition is charged to the group's account and the
        // warehouse's cost object whatever the clerk typed: the clerk is
        // told what was stored, and the new row carries its user.
        b().config("utiliza_lead_time = 0");
        QString numero;
        QStringList texts;
        QVERIFY(isNew([&](Detail &d) {
            fillIn(d, 9433);
            numero = field(d, "NUMERO_SOLICITACAO").asString();
            // The typed 3103 and 20 are expected to be replaced on save by 1101 and 10.
            field(d, "CODIGO_EMPENHO").setValue(3103);
            field(d, "CODIGO_OBJETO_CUSTO_ORCAMENTO").setValue(20);
            ModalAnswerer answer("OK");
            d.B_Grava->click();
            QVERIFY(answer.waitDone());
            texts = answer.texts();
            // The Information box reports both replacements. It closes the detail without blocking
            // the save.
            QCOMPARE(answer.type(), QString("Information"));
            QVERIFY(!d.isVisible());
        }));
        // The message names the requisition as year/number. The year comes from today's date
        // because the requisition is dated today.
        QCOMPARE(texts, QStringList{QString("ATENÇÃO: A solicitação %1/%2 foi gravada com a "
                                            "classificação que as regras de consumo exigem:\n"
                                            "Empenho: informado 3103, gravado 1101\n"
                                            "Objeto Custo: informado 20, gravado 10")
                                        .arg(QDate::currentDate().year())
                                        .arg(numero)});
        // The stored row holds the replaced values and the logged-in user, COMPRADOR.
        QCOMPARE(testdb::rows(b().admin(),
                              "SELECT codigo_empenho::text, codigo_objeto_custo_orcamento::text,"
                              " codigo_usuario FROM dorva_mat.solicitacao_compra"
                              " WHERE numero_solicitacao = $1",
                              {numero}),
                 (QList<QStringList>{{"1101", "10", "COMPRADOR"}}));
    }

    void costObjectSearch_data() {
        QTest::addColumn<int>("account");
        QTest::addColumn<QStringList>("objects");
        // The user's own (10) and linked ones (20, 30); an account with
        // several allowed narrows them.
        QTest::newRow("several allowed") << 3102 << QStringList{"10", "20"};
        // 3103 lists no cost objects, so all of the user's, 10, 20 and 30, are offered.
        QTest::newRow("none listed") << 3103 << QStringList{"10", "20", "30"};
    }
    void costObjectSearch() {
        QFETCH(int, account);
        QFETCH(QStringList, objects);
        b().config("plano_contas_unificado = 1");
        QVERIFY(isNew([&](Detail &d) {
            QTest::mouseClick(d.AdrockDBRadioGroup1->button(1), Qt::LeftButton);
            field(d, "CODIGO_EMPENHO").setValue(account);
            QStringList readCount;
            // The global search's own query is read while it is shown, and the search is then
            // cancelled, so nothing is chosen.
            ModalAnswerer searchFor([&](QWidget *) {
                plat::Query &q = *F_PesquisaGlobal->Query;
                for (q.first(); !q.eof(); q.next())
                    readCount << q.field(1).asString();
                F_PesquisaGlobal->B_Cancela->click();
            });
            // The codes are sorted before the comparison, so the order the search lists them in
            // does not matter.
            d.SpeedButton4->click();
            QVERIFY(searchFor.waitDone());
            std::sort(readCount.begin(), readCount.end());
            QCOMPARE(readCount, objects);
        }));
    }

    void rightToChangeAccount() {
        // Without the right the account field is locked, and a change made
        // anyway is refused on save.
        requisitiontest(9450, {{"codigo_empenho", "3101"}});
        // The employee's right to change the account is switched off for this test and back on
        // afterwards.
        b().exec("UPDATE dorva_rh.funcionario SET alterar_empenho_solicit_compra = 0"
                 " WHERE username = 'COMPRADOR'");
        QVERIFY(editing(9450, [](Detail &d) {
            QVERIFY(!d.DBEdit14->isEnabled());
            QVERIFY(!d.SpeedButton5->isEnabled());
            // The value is set straight in the field, passing by the locked box, to reach the save
            // check.
            field(d, "CODIGO_EMPENHO").setValue(3102);
            ModalAnswerer answer("OK");
            d.B_Grava->click();
            QVERIFY(answer.waitDone());
            QCOMPARE(
                answer.texts().last(),
                QString("Usuário não tem permissão para alterar o Empenho desta solicitação!"));
        }));
        b().exec("UPDATE dorva_rh.funcionario SET alterar_empenho_solicit_compra = 1"
                 " WHERE username = 'COMPRADOR'");
        // The refused save left the stored account at 3101.
        QCOMPARE(b().scalar("SELECT codigo_empenho FROM dorva_mat.solicitacao_compra"
                            " WHERE numero_solicitacao = 9450"),
                 QString("3101"));
        // With the right back, the account box opens again.
        QVERIFY(editing(9450, [](Detail &d) { QVERIFY(d.DBEdit14->isEnabled()); }));
    }

    void readOnly() {
        // The quotations' picker shows a requisition with every control
        // locked: no search, no F3, no field exit changes or shows anything.
        requisitiontest(9460, {{"observacao", "VER SOMENTE"}});
        b().exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                 " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo)"
                 " VALUES (nextval('dorva_mat.sq_solicitacao_compra_anexos'), 2025, 9460,"
                 " 'ver.txt', convert_to('conteúdo', 'UTF8'))");
        QString open;
        // The opener is replaced so viewing an attachment only records the path. It is put back to
        // empty at the end.
        RequisitionAttachments::setFileOpener([&open](const QString &path) {
            open = path;
            return true;
        });
        bool seen = false;
        // viewRequisition shows the detail as a modal, and all checks run inside this action while
        // the detail is open.
        ModalAnswerer answer([&](QWidget *modal) {
            auto *d = qobject_cast<Detail *>(modal);
            if (!d)
                throw std::runtime_error("no detail");
            seen = true;
            plat::Query &q = *d->MainTable;
            // The viewer opens the record in browse state, not edit.
            QCOMPARE(q.state(), plat::Query::State::Browse);
            QCOMPARE(q.fieldByName("NUMERO_SOLICITACAO").asInteger(), 9460);
            QCOMPARE(d->DBMemo1->toPlainText(), QString("VER SOMENTE"));
            QVERIFY(d->B_Novo->isHidden());
            QVERIFY(d->B_Grava->isHidden());
            QVERIFY(d->DBMemo1->isReadOnly());
            QVERIFY(d->AdrockDBRadioGroup1->isReadOnly());
            // Each box is either read-only or disabled.
            for (plat::DBEdit *e : d->findChildren<plat::DBEdit *>())
                QVERIFY2(e->isReadOnly() || !e->isEnabled(), qPrintable(e->objectName()));
            for (plat::ToolButton *t : QList<plat::ToolButton *>{
                     d->b_Empresa, d->B_Almoxarifado, d->SpeedButton6, d->b_usuario,
                     d->btnOrdemServico, d->SpeedButton5, d->SpeedButton4, d->B_AdicionaAnexo,
                     d->B_ExcluiAnexo, d->B_NovoMaterial})
                QVERIFY2(!t->isEnabled(), qPrintable(t->objectName()));
            // No handler does anything: nothing changes, no box shows.
            ModalAnswerer nothing([](QWidget *m) { m->close(); });
            q.fieldByName("CODIGO_MATERIAL").value();
            // Each exit, search and new-material handler is called directly. None of them may show
            // a box or put the table into edit.
            d->DBEdit2Exit(d->DBEdit2);
            d->DBEdit13Exit(d->DBEdit13);
            d->DBEdit14Exit(d->DBEdit14);
            d->DBEdit12Exit(d->DBEdit12);
            d->DBEdit1Exit(d->DBEdit1);
            d->SpeedButton6Click(d->SpeedButton6);
            d->SpeedButton4Click(d->SpeedButton4);
            d->newMaterialClick(d->B_NovoMaterial);
            QTest::keyClick(d->DBEdit2, Qt::Key_F3);
            QTest::keyClick(d->DBEdit14, Qt::Key_F3);
            QCOMPARE(nothing.answered(), 0);
            nothing.takeError();
            QCOMPARE(q.state(), plat::Query::State::Browse);
            QVERIFY(!q.updatesPending());
            // Tabs and the attachment viewer work.
            d->PageControl1->setCurrentIndex(1);
            QCOMPARE(d->Q_Anexos->recordCount(), 1);
            QVERIFY(d->B_VisualizaAnexo->isEnabled());
            // This records the path through the replaced opener, which is checked after the viewer
            // closes.
            d->B_VisualizaAnexo->click();
            d->B_Sair->click();
        });
        TF_Solicitacao_Compra2_Novo::viewRequisition(&plat::Application::instance(), 1, 2025, 9460);
        QVERIFY(answer.waitDone());
        QVERIFY(seen);
        QVERIFY(open.endsWith("/ver.txt"));
        RequisitionAttachments::setFileOpener({});
    }

    // Looked at only (the quotations' viewer, and a user without the
    // update right through "&Visualiza"): an attachment opens, none is
    // added, removed or changed, by button, key or menu.
    void attachmentsReadOnly_data() {
        QTest::addColumn<bool>("noUpdateRight");
        QTest::newRow("viewer") << false;
        QTest::newRow("no update right") << true;
    }
    void attachmentsReadOnly() {
        QFETCH(bool, noUpdateRight);
        // Each row uses its own number, since the rows inserted by the first run stay.
        const int numero = noUpdateRight ? 9462 : 9461;
        requisitiontest(numero);
        b().exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                 " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo)"
                 " VALUES (nextval('dorva_mat.sq_solicitacao_compra_anexos'), 2025, $1,"
                 " 'planta.pdf', convert_to('%PDF', 'UTF8'))",
                 {QString::number(numero)});
        QString open;
        RequisitionAttachments::setFileOpener([&open](const QString &path) {
            open = path;
            return true;
        });
        const auto check = [&](Detail &d) {
            d.PageControl1->setCurrentIndex(1);
            QCOMPARE(d.Q_Anexos->recordCount(), 1);
            QVERIFY(!d.B_AdicionaAnexo->isEnabled());
            QVERIFY(!d.B_ExcluiAnexo->isEnabled());
            QVERIFY(d.B_VisualizaAnexo->isEnabled());
            // Any box that does show is closed, and then counted as answered.
            ModalAnswerer nothing([](QWidget *m) { m->close(); });
            d.cxGrid5DBTableView1->setFocus();
            // Neither the grid's Insert and Ctrl+Delete keys nor the add and remove buttons may
            // act.
            QTest::keyClick(d.cxGrid5DBTableView1, Qt::Key_Insert);
            QTest::keyClick(d.cxGrid5DBTableView1, Qt::Key_Delete, Qt::ControlModifier);
            d.B_AdicionaAnexo->click();
            d.B_ExcluiAnexo->click();
            QCOMPARE(nothing.answered(), 0);
            nothing.takeError();
            QVERIFY(d.cxGrid5DBTableView1->isReadOnly());
            d.B_VisualizaAnexo->click();
        };
        if (noUpdateRight) {
            // The update right is taken from COMPRADOR, and the list is opened again after the
            // change.
            b().exec("UPDATE dorva.direito_usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
            b().openList();
            const bool seen = editing(numero, check);
            // The right is restored before the result is checked, so a failing check does not
            // leave it off for later tests.
            b().exec("UPDATE dorva.direito_usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
            QVERIFY(seen);
        } else {
            ModalAnswerer answer([&](QWidget *modal) {
                auto *d = qobject_cast<Detail *>(modal);
                if (!d)
                    throw std::runtime_error("no detail");
                check(*d);
                d->B_Sair->click();
            });
            TF_Solicitacao_Compra2_Novo::viewRequisition(&plat::Application::instance(), 1, 2025,
                                                         numero);
            QVERIFY(answer.waitDone());
        }
        // The opener is reset before the checks, so a failing check does not leave it replaced.
        RequisitionAttachments::setFileOpener({});
        QVERIFY(open.endsWith("/planta.pdf"));
        // The one attachment inserted above is still there.
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra_anexos"
                            " WHERE numero_solicitacao = $1",
                            {QString::number(numero)}),
                 QString("1"));
    }

    // A file larger than the limit the suppliers' e-mail takes
    // (TAMANHO_MAXIMO_ANEXO) is refused when added.
    void attachmentOverTheLimit() {
        b().config("utiliza_lead_time = 0");
        // The limit for company 1 is set to 1, which the message below reads as 1 MB.
        b().exec("UPDATE dorva_mat.parametro_materiais SET tamanho_maximo_anexo = 1"
                 " WHERE codigo_empresa = 1");
        QTemporaryDir folder;
        const QString filePath = folder.filePath("grande.pdf");
        QFile arquivo(filePath);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        // 1048576 + 1 bytes is one byte over 1 MB, yet it prints as 1,0 MB.
        arquivo.write(QByteArray(1048576 + 1, 'x'));
        arquivo.close();
        QString numero;
        QVERIFY(isNew([&](Detail &d) {
            fillIn(d, 9433);
            numero = field(d, "NUMERO_SOLICITACAO").asString();
            // The file dialog is answered first. The then-answer "OK" answers the refusal that
            // follows it.
            ModalAnswerer chooseFrom(chooseFile(filePath));
            chooseFrom.then("OK");
            d.B_AdicionaAnexo->click();
            QVERIFY(chooseFrom.waitDone());
            QCOMPARE(chooseFrom.text(1), QString("O arquivo grande.pdf (1,0 MB) excede o tamanho "
                                                 "máximo de anexo de 1 MB."));
            QCOMPARE(chooseFrom.type(1), QString("Error"));
            // No stored attachment may be current: either the list is empty or its row has no id.
            QCOMPARE(d.Q_Anexos->recordCount() > 0 &&
                         !d.Q_Anexos->fieldByName("ID_SOLICITACAO_COMPRA_ANEXOS").isNull(),
                     false);
        }));
        // The limit is set back to 5 for later tests.
        b().exec("UPDATE dorva_mat.parametro_materiais SET tamanho_maximo_anexo = 5");
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.solicitacao_compra_anexos"
                            " WHERE numero_solicitacao = $1",
                            {numero}),
                 QString("0"));
    }

    void attachmentOnNewRequisition() {
        // The new requisition is saved first (with its rules) and stays
        // open for changes; the file is stored whole.
        b().config("utiliza_lead_time = 0");
        QTemporaryDir folder;
        // The name holds a non-ASCII letter, and it must come back unchanged in NOME_ARQUIVO.
        const QString filePath = folder.filePath("cotação.bin");
        // The explicit size 10 keeps the bytes after the leading zero byte, which would otherwise
        // end a C string.
        const QByteArray contentsOf = QByteArray("\x00\x01\xfe\xff anexo", 10);
        QFile arquivo(filePath);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(contentsOf);
        arquivo.close();
        QString numero;
        QVERIFY(isNew([&](Detail &d) {
            fillIn(d, 9433);
            numero = field(d, "NUMERO_SOLICITACAO").asString();
            ModalAnswerer chooseFrom(chooseFile(filePath));
            d.B_AdicionaAnexo->click();
            QVERIFY(chooseFrom.waitDone());
            // Adding an attachment to a new requisition saved it first. The detail is left in edit
            // state on the stored record.
            QCOMPARE(d.MainTable->state(), plat::Query::State::Edit);
            QCOMPARE(d.Q_Anexos->recordCount(), 1);
            QCOMPARE(d.Q_Anexos->fieldByName("NOME_ARQUIVO").asString(), QString("cotação.bin"));
        }));
        // The hex of the stored bytes equals the hex of the file's, so the file was stored whole.
        // The attachment is flagged to go to suppliers, and the requisition is approved.
        QCOMPARE(testdb::rows(b().admin(),
                              "SELECT s.aprovado, encode(a.anexo, 'hex'), a.enviar_fornecedor::text"
                              " FROM dorva_mat.solicitacao_compra s"
                              " JOIN dorva_mat.solicitacao_compra_anexos a USING (ano_solicitacao,"
                              " numero_solicitacao) WHERE s.numero_solicitacao = $1",
                              {numero}),
                 (QList<QStringList>{{"S", QString::fromLatin1(contentsOf.toHex()), "1"}}));
    }

    void attachmentRefusedWithTheRequisition() {
        // A save the rules refuse stops the adding before the file dialog.
        QVERIFY(isNew([](Detail &d) {
            fillIn(d, 9433);
            field(d, "CODIGO_FUNCIONARIO").clear();
            ModalAnswerer answer("OK");
            d.B_AdicionaAnexo->click();
            QVERIFY(answer.waitDone());
            // Only the refusal shows: the file dialog never opens, and the record stays in insert.
            QCOMPARE(answer.texts(), QStringList{"Precisa digitar Solicitante !"});
            QCOMPARE(d.MainTable->state(), plat::Query::State::Insert);
        }));
    }

    void changedAttachmentsAreSaved() {
        requisitiontest(9470);
        // Two attachments, both flagged to go to suppliers, with fixed ids so each can be located
        // and read back.
        b().exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                 " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor)"
                 " VALUES (94701, 2025, 9470, 'a.txt', '\\x41', 1),"
                 " (94702, 2025, 9470, 'b.txt', '\\x42', 1)");
        auto line = [this](int id) {
            return testdb::rows(b().admin(),
                                "SELECT observacao, enviar_fornecedor::text"
                                " FROM dorva_mat.solicitacao_compra_anexos"
                                " WHERE id_solicitacao_compra_anexos = $1",
                                {QString::number(id)});
        };
        QVERIFY(editing(9470, [&](Detail &d) {
            plat::Query &a = *d.Q_Anexos;
            QCOMPARE(a.recordCount(), 2);
            // A description typed and the supplier flag cleared reach the table.
            QVERIFY(a.locate("ID_SOLICITACAO_COMPRA_ANEXOS", 94701));
            a.edit();
            a.fieldByName("OBSERVACAO").setValue("PLANTA BAIXA");
            a.post();
            // Each post reaches the table at once, so the row is read back right after it.
            QCOMPARE(line(94701), (QList<QStringList>{{"PLANTA BAIXA", "1"}}));
            a.edit();
            a.fieldByName("ENVIAR_FORNECEDOR").setValue(0);
            a.post();
            QCOMPARE(line(94701), (QList<QStringList>{{"PLANTA BAIXA", "0"}}));
            // A removal too, after the question.
            QVERIFY(a.locate("ID_SOLICITACAO_COMPRA_ANEXOS", 94702));
            ModalAnswerer sim("&Sim");
            // The removal asks first. "&Sim" confirms it, and the row is then gone from the table.
            d.B_ExcluiAnexo->click();
            QVERIFY(sim.waitDone());
            QCOMPARE(sim.text(), QString("Deseja excluir o arquivo?"));
            QCOMPARE(line(94702), QList<QStringList>{});
            // A change the database refuses is reported and undone.
            b().exec("CREATE FUNCTION public.recusa_anexo() RETURNS trigger LANGUAGE plpgsql"
                     " AS $$ BEGIN RAISE EXCEPTION 'anexo bloqueado'; END $$");
            b().exec("CREATE TRIGGER recusa_anexo BEFORE UPDATE ON"
                     " dorva_mat.solicitacao_compra_anexos FOR EACH ROW"
                     " EXECUTE FUNCTION public.recusa_anexo()");
            QVERIFY(a.locate("ID_SOLICITACAO_COMPRA_ANEXOS", 94701));
            ModalAnswerer error([](QWidget *modal) { modal->close(); });
            // guarded runs the edit under the detail, and the database error comes up as the
            // F_Erro box. The error answerer closes that box.
            plat::guarded(&d, [&] {
                a.edit();
                a.fieldByName("OBSERVACAO").setValue("OUTRA");
                a.post();
            });
            QVERIFY(error.waitDone());
            QCOMPARE(error.names().value(0), QString("F_Erro"));
            // The trigger is dropped before the checks, so a failing check does not leave it for
            // later tests.
            b().exec("DROP TRIGGER recusa_anexo ON dorva_mat.solicitacao_compra_anexos");
            b().exec("DROP FUNCTION public.recusa_anexo()");
            // The refused change is undone: the field shows the stored text again and nothing is
            // left pending.
            QCOMPARE(a.fieldByName("OBSERVACAO").asString(), QString("PLANTA BAIXA"));
            QVERIFY(!a.updatesPending());
            // libpq reports the host connection as idle, with no transaction left open by the
            // failure.
            QCOMPARE(PQtransactionStatus(b().host()), PQTRANS_IDLE);
        }));
        // After the detail closes, the row still holds the last accepted changes.
        QCOMPARE(line(94701), (QList<QStringList>{{"PLANTA BAIXA", "0"}}));
    }
};

// QTEST_MAIN provides main(). The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(tst_U_Detalhe_Solicitacao_Compra2_Novo)
#include "tst_U_Detalhe_Solicitacao_Compra2_Novo.moc"
