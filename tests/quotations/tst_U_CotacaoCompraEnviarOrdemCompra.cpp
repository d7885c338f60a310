// Sending the approved orders of the demo process 2026/40 on a loaded
// library and the real test database: Ferragens Progresso's order (reais,
// two electronic approvals, a requisition attachment for the supplier)
// and Global Bearings' (dollars, special conditions for cable). The
// printed order laid out page by page, the mails queued with their files
// read back, the orders marked sent only once they left, and the
// attachments' own connection.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "NotificationRoutines.h"
#include "PurchaseOrderReport.h"
#include "SendFolder.h"
#include "U_CotacaoCompraEnviarOrdemCompra.h"
#include "U_DORVA.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Trace.h"
#include "grids/GridTableView.h"
#include "reports/Report.h"
#include "windows/ToolButton.h"

#include <QDir>
#include <QTemporaryDir>
#include <thread>

namespace {

using Sending = TF_CotacaoCompraEnviarOrdemCompra;

// The texts of each laid-out page.
QList<QStringList> pageTexts(const plat::ReportDocument &document) {
    QList<QStringList> pages;
    for (const plat::ReportPage &page : document.pages) {
        QStringList texts;
        for (const plat::ReportPrimitive &item : page.items)
            if (item.kind == plat::ReportPrimitive::Kind::Text)
                texts << item.text;
        pages << texts;
    }
    return pages;
}

// The pages of one order: from the page that names it to the next order's.
QStringList orderPages(const QList<QStringList> &pages, const QString &order) {
    QStringList texts;
    bool inside = false;
    for (const QStringList &page : pages) {
        if (page.contains(order))
            inside = true;
        else if (inside && page.filter(QRegularExpression(QStringLiteral("^2026/1\\d{3}$"))).size())
            break;
        if (inside)
            texts << page;
    }
    return texts;
}

// The first item drawn for the element of that name on the page; null
// when it is not there.
const plat::ReportPrimitive *drawn(const plat::ReportPage &page, const QString &element) {
    for (const plat::ReportPrimitive &item : page.items)
        if (item.source && item.source->name() == element)
            return &item;
    return nullptr;
}

// An order of 2026 ($1) sent yesterday.
const char *const SentYesterday =
    "UPDATE dorva_mat.ordem_compra SET enviada = 1, data_envio = trunc(dorva.sysdate()) - 1"
    " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = $1::numeric";

// Answers every box a send opens as the buyer would: Yes to its question,
// OK to the others, and keeps what those said, each after its type
// ("Error: ..."; the error window as "F_Erro: ...").
class SendBoxes {
public:
    SendBoxes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (modal == F_Erro) {
                m_texts << QStringLiteral("F_Erro: ") + F_Erro->Memo1->toPlainText();
                F_Erro->SpeedButton1->click();
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            if (auto *yes = box->findChild<QAbstractButton *>(QStringLiteral("Yes"))) {
                yes->click();
                return;
            }
            m_texts << box->property("messageType").toString() + QStringLiteral(": ") + box->text();
            box->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
        });
        m_timer.start(20);
    }
    const QStringList &texts() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
};

} // namespace

class tst_U_CotacaoCompraEnviarOrdemCompra : public closingsheet::SheetSuite {
    Q_OBJECT

    QTemporaryDir m_tmp;
    Sending *m_envio = nullptr;

    // The dialog on process 2026/40, shown; every row unticked.
    Sending &openDialog() {
        m_envio = plat::createForm<Sending>(&plat::Application::instance());
        m_envio->Q_Fornecedor->paramByName("ano_processo").setValue(2026);
        m_envio->Q_Fornecedor->paramByName("numero_processo").setValue(40);
        m_envio->Q_Fornecedor->open();
        m_envio->show();
        return *m_envio;
    }
    // Ticks the row of the order with its send format, unticks the others.
    void choose(Sending &sending, const QMap<QString, QString> &formats) {
        plat::Query &q = *sending.Q_Fornecedor;
        for (q.first(); !q.eof(); q.next()) {
            const QString order = q.fieldByName("ORDEM_COMPRA_FORNECEDOR").asString();
            q.edit();
            q.fieldByName("ENVIAR_ORDEM").setAsInteger(formats.contains(order) ? 1 : 0);
            if (formats.contains(order))
                q.fieldByName("FORMA_ENVIO").setAsString(formats[order]);
            q.post();
        }
    }
    // Opens the dialog, ticks the orders with their formats and sends,
    // answering as the buyer would; meanwhile runs between the window's
    // read and the click. What the boxes said.
    QStringList send(const QMap<QString, QString> &formats,
                     const std::function<void(Sending &)> &meanwhile = {}) {
        Sending &sending = openDialog();
        choose(sending, formats);
        if (meanwhile)
            meanwhile(sending);
        SendBoxes boxes;
        sending.b_Enviar->click();
        return boxes.texts();
    }
    QString sent(const QString &number) {
        return scalar(
            "SELECT enviada || ':' || coalesce((data_envio = trunc(dorva.sysdate()))::text,"
            " '')"
            " FROM dorva_mat.ordem_compra WHERE ano_ordem_compra = 2026"
            " AND numero_ordem_compra = $1::numeric",
            {number});
    }
    QList<QStringList> queued() {
        return testdb::rows(admin(), "SELECT chave, tabela, destinatario, assunto, id_notificacao"
                                     " FROM dorva.notificacao ORDER BY id_notificacao");
    }
    QList<QStringList> attachments(const QString &idNotificacao) {
        return testdb::rows(admin(),
                            "SELECT nome_arquivo, encode(substr(anexo, 1, 4), 'escape')"
                            " FROM dorva.notificacao_anexo WHERE id_notificacao = $1::numeric"
                            " ORDER BY id_notificacao_anexo",
                            {idNotificacao});
    }

public:
    tst_U_CotacaoCompraEnviarOrdemCompra() : SheetSuite({.handOverLogin = true}) {}

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // The send folders are made in a temporary folder of this test's own.
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        SheetSuite::initTestCase();
        // Every test starts from the demo's state.
        exec("CREATE TABLE public.demo_ordem AS SELECT ano_ordem_compra, numero_ordem_compra,"
             " enviada, data_envio FROM dorva_mat.ordem_compra");
        exec("CREATE TABLE public.demo_email AS SELECT * FROM dorva_ven.entidade_email");
    }
    void init() {
        SheetSuite::init();
        exec("UPDATE dorva_mat.ordem_compra o SET enviada = d.enviada, data_envio = d.data_envio"
             " FROM public.demo_ordem d WHERE d.ano_ordem_compra = o.ano_ordem_compra"
             " AND d.numero_ordem_compra = o.numero_ordem_compra");
        exec("DELETE FROM dorva.notificacao_anexo");
        exec("DELETE FROM dorva.notificacao");
        exec("UPDATE dorva_ven.entidade_email e SET email = d.email, tipo_mail = d.tipo_mail"
             " FROM public.demo_email d WHERE d.id_entidade_email = e.id_entidade_email");
        exec("UPDATE dorva.direito_usuario SET no_insert = 0, no_update = 0, no_delete = 0"
             " WHERE usuario = 'COMPRADOR'");
        // What a test added, also when it failed halfway.
        exec("DELETE FROM dorva_mat.solicitacao_compra_anexos WHERE id_solicitacao_compra_anexos"
             " IN (9001, 9002)");
        exec("DELETE FROM dorva_mat.solicitacao_compra WHERE numero_solicitacao = 9002");
        exec("DELETE FROM dorva_mat.processo_compra WHERE ano_processo = 2025 AND numero_processo "
             "= 40");
        exec("DELETE FROM dorva_mat.item_compra WHERE ano_ordem_compra = 2026"
             " AND numero_ordem_compra IN (1801, 1802)");
        exec("DELETE FROM dorva_mat.ordem_compra WHERE ano_ordem_compra = 2026"
             " AND numero_ordem_compra IN (1801, 1802)");
    }
    void cleanup() {
        if (m_envio)
            m_envio->free();
        m_envio = nullptr;
        SheetSuite::cleanup();
    }

    // The process's approved orders, each with its supplier's format.
    void rowsAreTheApprovedOrders() {
        exec("UPDATE dorva_mat.ordem_compra SET enviada = 1, data_envio = current_date"
             " WHERE numero_ordem_compra = 1003");
        Sending &sending = openDialog();
        QCOMPARE(sending.Q_Fornecedor->recordCount(), 2);
        QStringList rows;
        for (sending.Q_Fornecedor->first(); !sending.Q_Fornecedor->eof();
             sending.Q_Fornecedor->next())
            rows << sending.Q_Fornecedor->fieldByName("ORDEM_COMPRA_FORNECEDOR").asString() + u' ' +
                        sending.Q_Fornecedor->fieldByName("FORMA_ENVIO").asString() + u' ' +
                        sending.Q_Fornecedor->fieldByName("ENVIAR_ORDEM").asString();
        QCOMPARE(rows, (QStringList{"2026/1002 E-mail 1", "2026/1003 Impresso 0"}));
        LAYOUT_CHECK(&sending);
    }

    // One mail per order: its own key, the supplier's purchasing
    // addresses, the order as a real PDF and the attachments of the
    // requisitions that order buys (two of one name both kept, another
    // process's never); the order marked sent; the send folder gone.
    void mailQueuesEachOrderWithItsFiles() {
        // A second file of the same name, on the toner's requisition.
        exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
             " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor)"
             " SELECT 9001, s.ano_solicitacao, s.numero_solicitacao, 'desenho_rolamento_6205.txt',"
             " convert_to('outro', 'UTF8'), 1 FROM dorva_mat.solicitacao_compra s"
             " WHERE s.ano_processo = 2026 AND s.numero_processo = 40 AND s.codigo_material = 108");
        // A requisition of process 40 of another year, with a file marked
        // for the supplier.
        exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo, data_abertura,"
             " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega) VALUES"
             " (2025, 40, current_date - 400, 'D', 'COMPRADOR', 1, 1)");
        exec("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo,"
             " codigo_empresa, data, codigo_material, quantidade, ano_processo, numero_processo)"
             " VALUES (2026, 9002, 1, 1, current_date, 102, 1, 2025, 40)");
        exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
             " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor)"
             " VALUES (9002, 2026, 9002, 'outro_processo.txt', 'x', 1)");
        Sending &sending = openDialog();
        choose(sending, {{"2026/1002", "E-mail"}});
        ModalAnswerer answer("&Sim");
        sending.b_Enviar->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error() + QStringLiteral(" | ") +
                                               answer.texts().join(QStringLiteral(" | "))));
        const auto rows = queued();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 4),
                 (QStringList{"20261002", "DORVA_MAT.ORDEM_COMPRA",
                              "compras@progresso.example;cotacao@progresso.example",
                              "Ordem de Compra 2026/1002"}));
        QCOMPARE(attachments(rows[0][4]),
                 (QList<QStringList>{{"ORDEM_COMPRA.PDF", "%PDF"},
                                     {"desenho_rolamento_6205.txt", "Rola"},
                                     {"desenho_rolamento_6205.txt", "outr"}}));
        QCOMPARE(sent("1002"), QStringLiteral("1:true"));
        QCOMPARE(sent("1003"), QStringLiteral("0:"));
        QCOMPARE(QDir(m_tmp.path()).entryList({"dorva-envio-*"}, QDir::AllEntries), QStringList());
    }

    // Without purchasing addresses a supplier is refused by name and left
    // unsent; the next supplier's mail still goes.
    void supplierWithoutAddressIsRefused() {
        exec("UPDATE dorva_ven.entidade_email SET tipo_mail = 'CO' WHERE id_entidade = 1");
        Sending &sending = openDialog();
        choose(sending, {{"2026/1002", "E-Mail"}, {"2026/1003", "Web"}});
        ModalAnswerer answer("&Sim");
        answer.then("OK");
        sending.b_Enviar->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error() + QStringLiteral(" | ") +
                                               answer.texts().join(QStringLiteral(" | "))));
        exec("UPDATE dorva_ven.entidade_email SET tipo_mail = 'CP' WHERE id_entidade_email IN (1, "
             "3)");
        QVERIFY2(answer.texts()[1].contains("Ferragens Progresso") &&
                     answer.texts()[1].contains("2026/1002"),
                 qPrintable(answer.texts()[1]));
        const auto rows = queued();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0], QStringLiteral("20261003"));
        QCOMPARE(sent("1002"), QStringLiteral("0:"));
        QCOMPARE(sent("1003"), QStringLiteral("1:true"));
    }

    // The size limit is the requisitions' files': with none allowed the
    // order still goes, and the left-out file is named.
    void limitLeavesTheOrderWhole() {
        exec("UPDATE dorva_mat.parametro_materiais SET tamanho_maximo_anexo = 0 WHERE "
             "codigo_empresa = 1");
        Sending &sending = openDialog();
        choose(sending, {{"2026/1002", "E-mail"}});
        ModalAnswerer answer("&Sim");
        answer.then("OK");
        sending.b_Enviar->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error() + QStringLiteral(" | ") +
                                               answer.texts().join(QStringLiteral(" | "))));
        exec("UPDATE dorva_mat.parametro_materiais SET tamanho_maximo_anexo = 5 WHERE "
             "codigo_empresa = 1");
        QVERIFY2(
            answer.texts()[1].endsWith("Arquivo: desenho_rolamento_6205.txt Solicitação: 2026/44"),
            qPrintable(answer.texts()[1]));
        const auto rows = queued();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(attachments(rows[0][4]), (QList<QStringList>{{"ORDEM_COMPRA.PDF", "%PDF"}}));
    }

    // The print part marks the orders it showed only once they were printed.
    void printMarksWhenPrinted_data() {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("mark");
        QTest::newRow("closed") << false << "0:";
        QTest::newRow("printed") << true << "1:true";
    }
    void printMarksWhenPrinted() {
        QFETCH(bool, printed);
        QFETCH(QString, mark);
        Sending &sending = openDialog();
        choose(sending, {{"2026/1003", "Impresso"}});
        QStringList shown;
        sending.previewReport = [&](plat::Report &report) {
            for (const QStringList &page : pageTexts(report.layout()))
                shown << page;
            return printed;
        };
        sending.b_Enviar->click();
        QVERIFY(shown.contains("2026/1003"));
        QVERIFY(!shown.contains("2026/1002"));
        QCOMPARE(sent("1003"), mark);
        QCOMPARE(queued().size(), 0);
    }

    // One group per order on pages of its own, each with its own currency
    // label, conditions and approval; registrations through the mask; the
    // instalments' due dates; a missing fax leaving the phone whole.
    void reportPerOrder() {
        exec("UPDATE dorva_fis.empresa SET fax = NULL WHERE codigo_empresa = 1");
        // The dollar as the orders name it.
        exec("INSERT INTO dorva_fin.indice (codigo_indice, descricao, cifra) VALUES (94, 'DOLAR',"
             " 'USD')");
        exec("UPDATE dorva_mat.ordem_compra SET codigo_indice = 94 WHERE numero_ordem_compra = "
             "1003");
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 1002);
        InsereClausulaIn(1, 1003);
        QVERIFY(sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40));
        const auto pages = pageTexts(sending.Relatorio->ppReport1->layout());
        exec("UPDATE dorva_fis.empresa SET fax = '4133224456' WHERE codigo_empresa = 1");
        exec(
            "UPDATE dorva_mat.ordem_compra SET codigo_indice = 2 WHERE numero_ordem_compra = 1003");
        exec("DELETE FROM dorva_fin.indice WHERE codigo_indice = 94");
        const QStringList real = orderPages(pages, "2026/1002");
        const QStringList dollar = orderPages(pages, "2026/1003");
        QVERIFY(!real.isEmpty() && !dollar.isEmpty());
        QVERIFY(!real.contains("2026/1003"));
        QVERIFY(real.contains("Total:") && !real.contains("Total USD:"));
        QVERIFY(dollar.contains("Total USD:"));
        QVERIFY(real.filter("Cabos elétricos").isEmpty());
        QVERIFY(!real.filter("01 - A nota fiscal").isEmpty());
        QVERIFY(!dollar.filter("10 - Cabos elétricos").isEmpty());
        QVERIFY(dollar.filter("01 - A nota fiscal").isEmpty());
        QVERIFY(!real.filter("GERSON GERENTE (GERENTE) - ").isEmpty());
        QVERIFY(!real.filter("(MDIRETORA) - ").isEmpty());
        QVERIFY(!real.contains("Gerente"));
        QVERIFY(!dollar.filter("GERSON GERENTE (GERENTE) - ").isEmpty());
        QVERIFY(dollar.filter("MARIA DIRETORA").isEmpty() && !dollar.contains("Gerente"));
        QVERIFY(real.contains("11.222.333/0001-81"));
        QVERIFY(real.contains("Data Vencimento"));
        QVERIFY(real.contains("4133224455  /  "));
        QVERIFY(!real.filter("Solicitação:").isEmpty());
    }

    // Brazil's state registrations and the supplier's postal code print on
    // the Portuguese pages only; the registration numbers of every
    // language stay.
    void reportRegistrationsByLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("shown");
        QTest::newRow("pt") << 1 << true;
        QTest::newRow("es") << 2 << false;
        QTest::newRow("en") << 3 << false;
    }
    void reportRegistrationsByLanguage() {
        QFETCH(int, language);
        QFETCH(bool, shown);
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 1002);
        QVERIFY(sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40));
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        const auto pages = pageTexts(sending.Relatorio->ppReport1->layout());
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
        const QStringList texts = orderPages(pages, "2026/1002");
        QVERIFY(!texts.isEmpty());
        // The supplier's registration and postal code, the company's
        // registration and the bar before it.
        for (const char *text : {"I.E.:", "90234567810", "Cep:", "80010-180", "/", "10123456789"})
            QVERIFY2(texts.contains(QLatin1String(text)) == shown, text);
        QVERIFY(texts.contains("CNPJ / I.E.") && texts.contains("CNPJ:"));
        QVERIFY(texts.contains("Cep Entrega:") && texts.contains("81450-000"));
    }

    // The right-hand border of the conditions runs from 0.1667 in below
    // the footer's top to the last line of the conditions shown: three
    // general ones on the order in reais, one special on the other.
    void reportConditionsBorder() {
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 1002);
        InsereClausulaIn(1, 1003);
        QVERIFY(sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40));
        const plat::ReportDocument document = sending.Relatorio->ppReport1->layout();
        QList<double> heights;
        for (const plat::ReportPage &page : document.pages) {
            const plat::ReportPrimitive *border = drawn(page, "ppLineCondicoes");
            if (!border)
                continue;
            const plat::ReportPrimitive *top = drawn(page, "ppLine3");
            const plat::ReportPrimitive *memo = drawn(page, "ppMemoCondicoes");
            const plat::ReportPrimitive *subTotal = drawn(page, "L_SubTotal");
            QVERIFY(top && memo && subTotal);
            QCOMPARE(border->kind, plat::ReportPrimitive::Kind::Line);
            QCOMPARE(border->rect.left(), border->rect.right());
            QVERIFY(border->rect.left() > memo->rect.right());
            QVERIFY(border->rect.left() < subTotal->rect.left());
            QVERIFY(qAbs(border->rect.top() - (top->rect.top() - 0.5 + 0.1667 * 25.4)) < 0.01);
            QVERIFY(qAbs(border->rect.bottom() - memo->rect.bottom()) < 0.01);
            QCOMPARE(memo->text.count(u'\n') + 1, heights.isEmpty() ? 3 : 1);
            heights << border->rect.height();
        }
        QCOMPARE(heights.size(), 2);
        QVERIFY(heights[0] > heights[1]);
    }

    // The delivery term counts its days from the approval (from the issue
    // while there is none), from today, or from the issue, by the
    // company's method.
    void reportDeliveryTermByMethod_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("from");
        QTest::newRow("approval") << "A" << true << "data_aprovado";
        QTest::newRow("approval, none yet") << "A" << false << "data_emissao";
        QTest::newRow("today") << "V" << true << "dorva.sysdate()";
        QTest::newRow("issue") << "E" << true << "data_emissao";
        QTest::newRow("none set") << QString() << true << "data_emissao";
    }
    void reportDeliveryTermByMethod() {
        QFETCH(QString, method);
        QFETCH(bool, approved);
        QFETCH(QString, from);
        const QStringList saved = testdb::rows(admin(), "SELECT data_emissao::text,"
                                                        " data_aprovado::text FROM"
                                                        " dorva_mat.ordem_compra WHERE"
                                                        " numero_ordem_compra = 1002")
                                      .first();
        exec("UPDATE dorva_mat.parametro_materiais SET metodo_calc_prazo_entrega_oc = $1"
             " WHERE codigo_empresa = 1",
             {method});
        // Issued three days ago, approved yesterday afternoon.
        exec("UPDATE dorva_mat.ordem_compra SET data_emissao = trunc(dorva.sysdate()) - 3,"
             " data_aprovado = CASE WHEN $1::boolean THEN trunc(dorva.sysdate()) - 1"
             " + interval '15 hours' END WHERE numero_ordem_compra = 1002",
             {approved ? "true" : "false"});
        const QString expected = scalar(
            "SELECT (previsao_entrega::pg_catalog.date - (" + from +
            ")::pg_catalog.date) || ' Dia(s) (' || to_char(previsao_entrega, 'DD/MM/YYYY') || ')'"
            " FROM dorva_mat.ordem_compra WHERE numero_ordem_compra = 1002");
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 1002);
        const bool opened = sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40);
        const QString forecast = sending.Relatorio->Q_Relatorio->fieldByName("PREVISAO").asString();
        exec("UPDATE dorva_mat.parametro_materiais SET metodo_calc_prazo_entrega_oc = 'E'"
             " WHERE codigo_empresa = 1");
        exec("UPDATE dorva_mat.ordem_compra SET data_emissao = $1::timestamp, data_aprovado ="
             " $2::timestamp WHERE numero_ordem_compra = 1002",
             saved);
        QVERIFY(opened);
        QCOMPARE(forecast, expected);
    }

    // The print's data travels in two round trips, however many orders
    // and items it has, and without the configuration once it was read.
    void reportReadsInTwoRoundTrips() {
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 1002);
        QVERIFY(sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40));
        sending.Relatorio->ppReport1->layout(); // the logo, once per report
        InsereClausulaIn(1, 1003);
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        QVERIFY(sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40));
        const auto pages = pageTexts(sending.Relatorio->ppReport1->layout());
        const int trips = plat::Trace::roundTrips();
        const QStringList statements = plat::Trace::statements();
        plat::Trace::setEnabled(false);
        QCOMPARE(trips, 2);
        QVERIFY(statements.filter("CONFIG_DORVA").filter("MASCARA_CNPJ").isEmpty());
        // Both orders with their requisitions, each item its own.
        const QStringList real = orderPages(pages, "2026/1002");
        const QStringList dollar = orderPages(pages, "2026/1003");
        QCOMPARE(real.filter("Solicitação:").size(), 2);
        QCOMPARE(dollar.filter("Solicitação:").size(), 1);
        QVERIFY(real.contains("2026 / 44") && real.contains("2026 / 46"));
        QVERIFY(dollar.contains("2026 / 45") && !dollar.contains("2026 / 44"));
    }

    // Told which order it will find, the print reads that order's bands
    // with its rows, in one round trip; told another's, it reads them
    // again after the rows. The pages are those it prints untold.
    void reportToldItsOrder_data() {
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("trips");
        QTest::newRow("its own") << "2026/1002" << 1;
        QTest::newRow("another's") << "2026/1003" << 2;
    }
    void reportToldItsOrder() {
        QFETCH(QString, told);
        QFETCH(int, trips);
        Sending &sending = openDialog();
        LimpaClausulaIn(2);
        InsereClausulaIn(2, 1002);
        QVERIFY(sending.Relatorio->openOrders(2, 1002, 2026, 2026, 40));
        const auto untold = pageTexts(sending.Relatorio->ppReport1->layout());
        plat::Query &q = *sending.Q_Fornecedor;
        QVERIFY(q.locate("ORDEM_COMPRA_FORNECEDOR", told));
        const PurchaseOrderReport::OrderBands bands{told,
                                                    q.fieldByName("ANO_ORDEM_COMPRA").value(),
                                                    q.fieldByName("NUMERO_ORDEM_COMPRA").value(),
                                                    2026,
                                                    40,
                                                    q.fieldByName("CODIGO_FORNECEDOR").value(),
                                                    q.fieldByName("CODIGO_EMPRESA").value()};
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        QVERIFY(sending.Relatorio->openOrders(2, 1002, 2026, 2026, 40, &bands));
        QCOMPARE(plat::Trace::roundTrips(), trips);
        plat::Trace::setEnabled(false);
        QCOMPARE(pageTexts(sending.Relatorio->ppReport1->layout()), untold);
    }

    // One send reads the configuration once, and queues each mail with its
    // sent mark in a transaction of its own.
    void sendReadsSettingsOnce() {
        Sending &sending = openDialog();
        choose(sending, {{"2026/1002", "E-mail"}, {"2026/1003", "E-mail"}});
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        ModalAnswerer answer("&Sim");
        sending.b_Enviar->click();
        const bool done = answer.waitDone();
        const QStringList statements = plat::Trace::statements();
        plat::Trace::setEnabled(false);
        QVERIFY2(done, qPrintable(answer.error()));
        QCOMPARE(queued().size(), 2);
        QCOMPARE(statements.filter("FROM DORVA.CONFIG_DORVA").size(), 1);
        QCOMPARE(statements.filter(QRegularExpression("^BEGIN")).size(), 2);
        QCOMPARE(statements.filter(QRegularExpression("^COMMIT")).size(), 2);
    }

    // However many orders a send mails, each takes at most four round
    // trips (its report data, its row locked with its mark read again,
    // the commit carrying its mail and its mark); what they share is read
    // once. Four orders: the process's two and two more of the first
    // one's supplier, items and prices.
    void sendRoundTripsPerOrder() {
        exec("CREATE TEMP TABLE copied_order AS SELECT * FROM dorva_mat.ordem_compra"
             " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1002");
        exec("CREATE TEMP TABLE copied_item AS SELECT * FROM dorva_mat.item_compra"
             " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 1002");
        for (const char *number : {"1801", "1802"}) {
            exec("UPDATE copied_order SET numero_ordem_compra = $1::numeric,"
                 " sequencial_ordem_compra = nextval('dorva_mat.sq_sequencial_ordem_compra')",
                 {number});
            exec("UPDATE copied_item SET numero_ordem_compra = $1::numeric,"
                 " id_item_compra = nextval('dorva_mat.sq_id_item_compra')",
                 {number});
            exec("INSERT INTO dorva_mat.ordem_compra SELECT * FROM copied_order");
            exec("INSERT INTO dorva_mat.item_compra SELECT * FROM copied_item");
        }
        exec("DROP TABLE copied_order, copied_item");
        const QStringList orders{"2026/1002", "2026/1003", "2026/1801", "2026/1802"};
        Sending &sending = openDialog();
        QMap<QString, QString> formats;
        for (const QString &order : orders)
            formats.insert(order, "E-mail");
        choose(sending, formats);
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        ModalAnswerer answer("&Sim");
        sending.b_Enviar->click();
        const bool done = answer.waitDone();
        const int trips = plat::Trace::roundTrips();
        plat::Trace::setEnabled(false);
        QVERIFY2(done, qPrintable(answer.error() + u' ' + answer.texts().join(u'|')));
        QCOMPARE(queued().size(), orders.size());
        for (const QString &order : orders)
            QCOMPARE(sent(order.mid(5)), QStringLiteral("1:true"));
        QVERIFY2(trips <= 4 * orders.size(), qPrintable(QString::number(trips)));
    }

    // The approver recorded before the workflow, and no requisitions where
    // the company's country prints none.
    void reportApproverAndCountry() {
        exec("UPDATE dorva.config_dorva SET codigo_pais_empresa = 5860");
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 3);
        QVERIFY(sending.Relatorio->openOrders(1, 0, 2026, 2026, 3));
        const auto pages = pageTexts(sending.Relatorio->ppReport1->layout());
        exec("UPDATE dorva.config_dorva SET codigo_pais_empresa = 1058");
        QStringList all;
        for (const QStringList &page : pages)
            all << page;
        QVERIFY(all.contains("GERSON GERENTE"));
        QVERIFY(all.filter("Solicitação:").isEmpty());
    }

    // An order approved without any approval on record prints the blank
    // signature fields instead.
    void reportSignaturesWithoutApprovers() {
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 5);
        QVERIFY(sending.Relatorio->openOrders(1, 0, 2026, 2026, 5));
        QStringList all;
        for (const QStringList &page : pageTexts(sending.Relatorio->ppReport1->layout()))
            all << page;
        QVERIFY(all.contains("Gerente") && all.contains("Aprovação") && all.contains("Data"));
        QVERIFY(all.filter("Aprovada Eletronicamente").isEmpty());
    }

    // Another process's order of a chosen number is never printed.
    void reportOnlyThisProcesssOrders() {
        exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo, data_abertura,"
             " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega) VALUES"
             " (2025, 41, current_date - 400, 'E', 'COMPRADOR', 1, 1)");
        exec("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, "
             "numero_processo)"
             " VALUES (9041, 2025, 41)");
        exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
             " id_cotacao_compra, codigo_fornecedor, ordem) VALUES (9041, 9041, 1001, 1)");
        exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
             " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
             " previsao_entrega, aprovado) VALUES (2025, 1003, 2025, 41, 1, 1001, current_date,"
             " current_date, 'S')");
        exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_item_compra, codigo_material, quantidade, valor_unitario, valor_total)"
             " VALUES (2025, 1003, 1, 101, 1, 10, 10)");
        Sending &sending = openDialog();
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 1003);
        QVERIFY(sending.Relatorio->openOrders(1, 0, QVariant(), 2026, 40));
        QStringList orders;
        for (plat::Query &q = *sending.Relatorio->Q_Relatorio; !q.eof(); q.next())
            if (!orders.contains(q.fieldByName("ORDEM_COMPRA").asString()))
                orders << q.fieldByName("ORDEM_COMPRA").asString();
        QCOMPARE(orders, QStringList{"2026/1003"});
    }

    // The attachments' connection: the host's credentials, the product's
    // role and company; the password neither kept nor traced; closed with
    // the window.
    void attachmentConnection() {
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        const QString password = testdb::setting("DORVA_DEMO_PASSWORD");
        const QString connections = "SELECT count(*) FROM pg_stat_activity WHERE datname = $1"
                                    " AND usename = 'COMPRADOR'";
        const QString before = scalar(connections, {m_lib->database()});
        Sending &sending = openDialog();
        QVERIFY(sending.DBSolicitacao->isConnected());
        QCOMPARE(sending.DBSolicitacao
                     ->selectValue("SELECT current_user || ':' || pkg_dorva.get_empresa()")
                     .toString(),
                 QStringLiteral("dorva_user:1"));
        QVERIFY(sending.qryAnexos->recordCount() >= 1);
        QVERIFY(sending.DBSolicitacao->paramValue("PASSWORD").isEmpty());
        for (const QString &statement : plat::Trace::statements())
            QVERIFY2(!statement.contains(password), qPrintable(statement));
        plat::Trace::setEnabled(false);
        sending.free();
        m_envio = nullptr;
        QTRY_COMPARE(scalar(connections, {m_lib->database()}), before);
    }

    // Another buyer sends an order between this window's read and the
    // click: it does not leave again, and the buyer is told which; its
    // mark stays the other buyer's.
    void orderSentMeanwhileStays_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("format");
        QTest::newRow("by e-mail") << "2026/1002"
                                   << "E-mail";
        QTest::newRow("printed") << "2026/1003"
                                 << "Impresso";
    }
    void orderSentMeanwhileStays() {
        QFETCH(QString, order);
        QFETCH(QString, format);
        bool previewed = false;
        const QStringList told = send({{order, format}}, [&](Sending &sending) {
            sending.previewReport = [&](plat::Report &) { return previewed = true; };
            testdb::Connection other(testdb::connect(m_lib->database(), "GERENTE"));
            testdb::exec(other.get(), SentYesterday, {order.mid(5)});
        });
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("Error: ") && told[0].contains(order) &&
                     told[0].contains("outro usuário"),
                 qPrintable(told[0]));
        QVERIFY(!previewed);
        QCOMPARE(queued().size(), 0);
        QCOMPARE(sent(order.mid(5)), QStringLiteral("1:false"));
    }

    // An order the window showed as sent goes again when the buyer ticks it.
    void sentOrderTickedGoesAgain() {
        exec(SentYesterday, {"1002"});
        QCOMPARE(send({{"2026/1002", "E-mail"}}), QStringList());
        QCOMPARE(queued().size(), 1);
        QCOMPARE(sent("1002"), QStringLiteral("1:true"));
    }

    // Two buyers send the same order at once: the other one's send holds
    // the order's row when this one queues; this one waits for it, finds
    // the order sent and leaves it, so the supplier gets one mail.
    void orderSentAtOnceGoesOnce() {
        testdb::Connection other(testdb::connect(m_lib->database(), "GERENTE"));
        std::thread commit;
        const QStringList told = send({{"2026/1002", "E-mail"}}, [&](Sending &) {
            testdb::exec(other.get(), "BEGIN");
            testdb::exec(other.get(), SentYesterday, {"1002"});
            commit = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                testdb::exec(other.get(), "COMMIT");
            });
        });
        commit.join();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("2026/1002"), qPrintable(told[0]));
        QCOMPARE(queued().size(), 0);
        QCOMPARE(sent("1002"), QStringLiteral("1:false"));
    }

    // The purchasing addresses as the supplier's mail takes them: trimmed,
    // the blank ones dropped; a supplier left with none is refused by name.
    void recipientsTrimmedAndBlanksDropped_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("recipients"); // empty: refused
        QTest::newRow("one blank") << "   "
                                   << "cotacao@progresso.example"
                                   << "cotacao@progresso.example";
        QTest::newRow("padded") << " compras@progresso.example "
                                << "\tcotacao@progresso.example"
                                << "compras@progresso.example;cotacao@progresso.example";
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "";
    }
    void recipientsTrimmedAndBlanksDropped() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, recipients);
        exec("UPDATE dorva_ven.entidade_email SET email = $1 WHERE id_entidade_email = 1", {first});
        exec("UPDATE dorva_ven.entidade_email SET email = $1 WHERE id_entidade_email = 3",
             {second});
        const QStringList told = send({{"2026/1002", "E-mail"}});
        const auto rows = queued();
        if (recipients.isEmpty()) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].contains("Ferragens Progresso"), qPrintable(told[0]));
            QCOMPARE(rows.size(), 0);
            QCOMPARE(sent("1002"), QStringLiteral("0:"));
        } else {
            QCOMPARE(told, QStringList());
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][2], recipients);
            QCOMPARE(sent("1002"), QStringLiteral("1:true"));
        }
    }

    // A requisition file whose stored name holds a line break is queued
    // under the name it is written with, in the attachment row and in the
    // message's file list alike.
    void attachmentNameCleaned() {
        exec("INSERT INTO dorva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
             " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor)"
             " SELECT 9001, s.ano_solicitacao, s.numero_solicitacao,"
             " 'planta' || chr(13) || chr(10) || 'Bcc: x@y.example.txt',"
             " convert_to('planta', 'UTF8'), 1 FROM dorva_mat.solicitacao_compra s"
             " WHERE s.ano_processo = 2026 AND s.numero_processo = 40 AND s.codigo_material = 108");
        QCOMPARE(send({{"2026/1002", "E-mail"}}), QStringList());
        const auto rows = queued();
        QCOMPARE(rows.size(), 1);
        const QString name = SendFolder::cleanName("planta\r\nBcc: x@y.example.txt");
        QVERIFY(!hasControlCharacters(name));
        QCOMPARE(attachments(rows[0][4]).last(), (QStringList{name, "plan"}));
        const QString message =
            scalar("SELECT mensagem FROM dorva.notificacao WHERE id_notificacao = $1::numeric",
                   {rows[0][4]});
        QVERIFY2(message.contains("; " + name + ".") && !hasControlCharacters(message),
                 qPrintable(message));
    }

    // A refusal of the queue is one box with its reason, in the user's
    // words: neither the server's internals nor a call to try again what
    // cannot succeed. The order stays unsent.
    void queueRefusalIsOneBox_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("insert right taken meanwhile")
            << "UPDATE dorva.direito_usuario SET no_insert = 1 WHERE usuario = 'COMPRADOR'"
            << "não tem permissão para incluir";
        QTest::newRow("recipient with a line break")
            << "UPDATE dorva_ven.entidade_email SET email = 'compras@progresso.example' ||"
               " chr(10) || 'Bcc: x@y.example' WHERE id_entidade_email = 1"
            << "O destinatário contém";
    }
    void queueRefusalIsOneBox() {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        const QStringList told = send({{"2026/1002", "E-mail"}}, [&](Sending &) { exec(change); });
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(reason), qPrintable(told[0]));
        QVERIFY2(!told[0].contains("CONTEXT") && !told[0].contains("tente novamente"),
                 qPrintable(told[0]));
        QCOMPARE(queued().size(), 0);
        QCOMPARE(sent("1002"), QStringLiteral("0:"));
    }

    // The server ends the session while the buyer sends from the process
    // list: the send and the list's refresh afterwards meet the same lost
    // connection, which the buyer is told once.
    void lostConnectionToldOnce() {
        onOwnSession([&](const QString &pid) {
            m_list->ckbAprovado->setChecked(true);
            m_list->B_Localiza->click();
            QVERIFY(m_list->Q_Maintable->locate("NUMERO_PROCESSO", 40));
            closingsheet::Told told;
            ModalAnswerer answer([&](QWidget *modal) {
                auto *sending = qobject_cast<Sending *>(modal);
                QVERIFY(sending);
                choose(*sending, {{"2026/1002", "E-mail"}});
                exec("SELECT pg_terminate_backend($1::int)", {pid});
                sending->b_Enviar->click();
                QTest::qWait(100);
                sending->close();
            });
            const QStringList shown = told.after([&] { m_list->b_EnviarOrdemCompra->click(); });
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
            QCOMPARE(shown, QStringList{plat::connectionLostText(1)});
        });
        QCOMPARE(queued().size(), 0);
        QCOMPARE(sent("1002"), QStringLiteral("0:"));
    }
};

QTEST_MAIN(tst_U_CotacaoCompraEnviarOrdemCompra)
#include "tst_U_CotacaoCompraEnviarOrdemCompra.moc"
