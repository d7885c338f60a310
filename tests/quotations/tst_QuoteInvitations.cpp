// Inviting participants to quote, on a loaded library and the real test
// database, from the process list's sheet as the buyer works: the printed
// request in the preview, the e-mail with the request as a file and the
// web invitation with the personal link, each through the composer, and
// the invitation of every open participant. Every window is answered here.

#include "ClosingSheetFixture.h"
#include "LoopbackHttpServer.h"
#include "QuoteInvitations.h"
#include "QuoteRequestReport.h"
#include "SheetDialogsFixture.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_Notify.h"
#include "U_Preview.h"
#include "data/Trace.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

using closingsheet::noteText;

// The user, group and other bits of a file's permissions, and the owner's.
constexpr QFileDevice::Permissions OwnerOnly(0x0777);
constexpr QFileDevice::Permissions OwnerAll(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                            QFileDevice::ExeUser);

using sheetdialogs::compose;
using sheetdialogs::Composed;

} // namespace

class tst_QuoteInvitations : public closingsheet::SheetSuite {
    Q_OBJECT

    // Process 2026/number of company 1 with participants 1001 on, open,
    // not invited, in the formats given ('I', 'E', 'W').
    void createProcess(int number, const QStringList &formats) {
        closingsheet::createPricedProcess(admin(), number, int(formats.size()), 2);
        const QString n = QString::number(number);
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0, enviou_proposta = 0"
             " WHERE id_cotacao_compra = $1::numeric",
             {n});
        for (int i = 0; i < formats.size(); ++i)
            exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET formato_envio = $2"
                 " WHERE id_cotacao_compra = $1::numeric AND ordem = $3::numeric",
                 {n, formats[i], QString::number(i + 1)});
    }
    QString queued() {
        return scalar(
            "SELECT count(*) FROM dorva.notificacao WHERE tabela = 'DORVA_MAT.PROCESSO_COMPRA'");
    }
    void useWebService(LoopbackHttpServer &server, const QByteArray &reply) {
        server.body = reply;
        exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 1,"
             " url_processo_web = 'https://web.example/p?c=', url_criptografia_cotacao = $1"
             " WHERE codigo_empresa = 1",
             {server.url("/cripto?id=").toString()});
        qputenv("DORVA_PROCESSO_WEB_USUARIO", "cotacao");
        qputenv("DORVA_PROCESSO_WEB_SENHA", "Segredo12345");
        qputenv("DORVA_PROCESSO_WEB_TIMEOUT", "10000");
    }

private slots:
    void mailInvitation_data();
    void mailInvitation();
    void cancelledComposerStillMarks();
    void webInvitation();
    void emptyWebLinkNamesParticipant();
    void printedInvitation();
    void noDeliveryPlace_data();
    void noDeliveryPlace();
    void inviteAll();
    void inviteAllNobody();
};

// The request as PDF or spreadsheet, written into a folder of its own and
// queued under the name the supplier sees; the folder is gone afterwards
// and the participant may now type prices.
void tst_QuoteInvitations::mailInvitation_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("magic");
    QTest::newRow("pdf") << 801 << 0 << "COTACAO.PDF"
                         << "255044462d"; // %PDF-
    QTest::newRow("excel") << 802 << 1 << "COTACAO.XLS"
                           << "d0cf11e0a1";
}

void tst_QuoteInvitations::mailInvitation() {
    QFETCH(int, number);
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(QString, magic);
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 0 WHERE codigo_empresa = "
         "1");
    createProcess(number, {"E"});
    const QString before = queued();
    Composed seen;
    onScreen(number, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        QCOMPARE(c.ComboProposta->currentIndex(), 1);
        QCOMPARE(c.btnEnviarProposta->caption(), QStringLiteral("Enviar Proposta"));
        c.cmbFormatoAnexo->setCurrentIndex(format);
        QString sent;
        clickAnswering(c.btnEnviarProposta,
                       {compose(seen, true), ModalAnswerer::clickButton("Yes"), noteText(sent)});
        QCOMPARE(sent, QStringLiteral("Notificações Geradas com Sucesso!"));
        QCOMPARE(c.imgFornecedor->toolTip(), QStringLiteral("Liberado para digitação de preços"));
    });
    QCOMPARE(seen.recipients, QStringList{"1"});
    QCOMPARE(seen.attachmentNames, QStringList{name});
    QVERIFY(seen.fileExisted);
    QVERIFY(QFileInfo(seen.attachmentPaths.value(0)).isAbsolute());
    QCOMPARE(seen.folderPermissions & OwnerOnly, OwnerAll);
    QVERIFY2(!QFileInfo::exists(seen.folder), qPrintable(seen.folder));
    QCOMPARE(seen.tags.value(0), "<LISTA_ANEXO>=" + name);
    QCOMPARE(seen.tags.value(1),
             "<LINK_COTACAO>=" + scalar("SELECT link_cotacao_web FROM dorva_mat.parametro_materiais"
                                        " WHERE codigo_empresa = 1"));
    QCOMPARE(seen.tags.value(2), QStringLiteral("<NUMERO_PROCESSO>=2026/%1").arg(number));
    QCOMPARE(seen.tags.size(), 11);
    QCOMPARE(queued().toInt(), before.toInt() + 1);
    QCOMPARE(
        scalar("SELECT a.nome_arquivo || ':' || encode(substr(a.anexo, 1, 5), 'hex')"
               " FROM dorva.notificacao_anexo a JOIN dorva.notificacao n"
               " ON n.id_notificacao = a.id_notificacao ORDER BY n.id_notificacao DESC LIMIT 1"),
        name + u':' + magic);
    QCOMPARE(storedQuote(number, 1, "enviou_proposta"), QStringLiteral("1"));
    QCOMPARE(storedQuote(number, 1, "formato_envio"), QStringLiteral("E"));
}

// The buyer closes the composer without sending: nothing is queued, the
// file is gone, and the participant is invited all the same (it is what
// lets its prices be typed).
void tst_QuoteInvitations::cancelledComposerStillMarks() {
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 0 WHERE codigo_empresa = "
         "1");
    createProcess(811, {"E"});
    const QString before = queued();
    Composed seen;
    onScreen(811, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.supplierColumn(1)->btnEnviarProposta, {compose(seen, false)});
    });
    QCOMPARE(queued(), before);
    QVERIFY(seen.fileExisted);
    QVERIFY(!QFileInfo::exists(seen.folder));
    QCOMPARE(storedQuote(811, 1, "enviou_proposta"), QStringLiteral("1"));
}

// A web invitation carries the personal link and no file; the link stays
// out of the statement trace and of the list's memory.
void tst_QuoteInvitations::webInvitation() {
    LoopbackHttpServer server;
    useWebService(server, "'k9Xq2Personal'");
    createProcess(821, {"W"});
    Composed seen;
    plat::Trace::clear();
    plat::Trace::setEnabled(true);
    onScreen(821, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        QCOMPARE(c.ComboProposta->currentIndex(), 2);
        QCOMPARE(c.btnEnviarProposta->caption(), QStringLiteral("Enviar Convite"));
        QVERIFY(c.cmbFormatoAnexo->isHidden());
        clickAnswering(c.btnEnviarProposta, {compose(seen, false)});
        QCOMPARE(d.ownerList()->URLcriptografado, QString());
    });
    plat::Trace::setEnabled(false);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests[0].line.contains("/cripto?id=82101"));
    QVERIFY(seen.attachmentNames.isEmpty());
    QCOMPARE(seen.tags.value(0),
             QStringLiteral("<LINK_COTACAO>=https://web.example/p?c=k9Xq2Personal"));
    QCOMPARE(seen.tags.size(), 10);
    for (const plat::TraceEntry &e : plat::Trace::entries())
        QVERIFY2(!e.toString().contains("k9Xq2Personal"), qPrintable(e.toString()));
    QCOMPARE(storedQuote(821, 1, "enviou_proposta"), QStringLiteral("1"));
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 0 WHERE codigo_empresa = "
         "1");
}

// The service answers without a link: the buyer is told whose link is
// missing, no composer opens and the participant stays uninvited.
void tst_QuoteInvitations::emptyWebLinkNamesParticipant() {
    LoopbackHttpServer server;
    useWebService(server, "''");
    createProcess(831, {"W"});
    QString text;
    onScreen(831, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.supplierColumn(1)->btnEnviarProposta, {noteText(text)});
        QCOMPARE(d.supplierColumn(1)->imgFornecedor->toolTip(), QString());
    });
    QCOMPARE(text, quoteinvitations::emptyLinkMessage(
                       scalar("SELECT nome_fantasia FROM dorva_mat.fornecedor"
                              " WHERE codigo_fornecedor = 1001")));
    QCOMPARE(storedQuote(831, 1, "enviou_proposta"), QStringLiteral("0"));
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 0 WHERE codigo_empresa = "
         "1");
}

// On paper: the request shows in the preview, the supplier is marked as
// one that gets printed requests, and the participant is invited.
void tst_QuoteInvitations::printedInvitation() {
    createProcess(841, {"I"});
    exec("UPDATE dorva_mat.fornecedor SET forma_envio_cotacao = NULL WHERE codigo_fornecedor = "
         "1001");
    int pages = 0;
    onScreen(841, [&](TF_CotacaoCompraDetalhe &d) {
        sheet::SupplierColumn &c = *d.supplierColumn(1);
        QCOMPARE(c.btnEnviarProposta->caption(), QStringLiteral("Imprimir Proposta"));
        clickAnswering(c.btnEnviarProposta, {[&](QWidget *modal) {
                           auto *preview = qobject_cast<TF_Preview *>(modal);
                           QVERIFY2(preview, qPrintable(modal->objectName()));
                           QTRY_VERIFY(preview->generatedPages());
                           pages = QuoteRequestReport::of(&d).ppReport1.layout().pageCount();
                           QTimer::singleShot(0, preview, [preview] { preview->close(); });
                       }});
    });
    QCOMPARE(pages, 1);
    QCOMPARE(
        scalar(
            "SELECT forma_envio_cotacao FROM dorva_mat.fornecedor WHERE codigo_fornecedor = 1001"),
        QStringLiteral("F"));
    QCOMPARE(storedQuote(841, 1, "enviou_proposta"), QStringLiteral("1"));
}

// A process without a delivery place prints nothing: each format is
// refused with the reason before any window or file, and nobody is marked.
void tst_QuoteInvitations::noDeliveryPlace_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("format");
    QTest::newRow("printed") << 851 << "I";
    QTest::newRow("e-mail") << 852 << "E";
}

void tst_QuoteInvitations::noDeliveryPlace() {
    QFETCH(int, number);
    QFETCH(QString, format);
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 0 WHERE codigo_empresa = "
         "1");
    createProcess(number, {format});
    exec("UPDATE dorva_mat.fornecedor SET forma_envio_cotacao = NULL WHERE codigo_fornecedor = "
         "1001");
    QString text;
    onScreen(number, [&](TF_CotacaoCompraDetalhe &d) {
        // The list shows processes with a place only: another session
        // takes it away while the sheet is open.
        exec("UPDATE dorva_mat.processo_compra SET sequencial_local_entrega = NULL"
             " WHERE ano_processo = 2026 AND numero_processo = $1::numeric",
             {QString::number(number)});
        clickAnswering(d.supplierColumn(1)->btnEnviarProposta, {noteText(text)});
    });
    QCOMPARE(text, QuoteRequestReport::noDeliveryPlaceMessage());
    QCOMPARE(storedQuote(number, 1, "enviou_proposta"), QStringLiteral("0"));
    QCOMPARE(
        scalar(
            "SELECT forma_envio_cotacao FROM dorva_mat.fornecedor WHERE codigo_fornecedor = 1001"),
        QString());
}

// "Enviar Convites" lists the open e-mail and web participants only, each
// with its link last, attaches nothing and marks nobody.
void tst_QuoteInvitations::inviteAll() {
    exec("UPDATE dorva_mat.parametro_materiais SET utiliza_processo_web = 0 WHERE codigo_empresa = "
         "1");
    createProcess(861, {"I", "E", "E"});
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
         " WHERE id_cotacao_compra = 861 AND ordem = 3");
    Composed seen;
    onScreen(861, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.b_EnviarConvite, {compose(seen, false)});
        QCOMPARE(d.supplierColumn(2)->ComboProposta->currentIndex(), 1);
    });
    QCOMPARE(seen.recipients, QStringList{"2"});
    QVERIFY(seen.attachmentNames.isEmpty());
    QVERIFY(seen.tags.last().startsWith("<LINK_COTACAO>="));
    QCOMPARE(seen.tags.first(), QStringLiteral("<NUMERO_PROCESSO>=2026/861"));
    QCOMPARE(storedQuote(861, 2, "enviou_proposta"), QStringLiteral("0"));
}

void tst_QuoteInvitations::inviteAllNobody() {
    createProcess(871, {"I"});
    QString text;
    onScreen(871, [&](TF_CotacaoCompraDetalhe &d) {
        clickAnswering(d.b_EnviarConvite, {noteText(text)});
    });
    QCOMPARE(text, QStringLiteral("ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s)."));
}

QTEST_MAIN(tst_QuoteInvitations)
#include "tst_QuoteInvitations.moc"
