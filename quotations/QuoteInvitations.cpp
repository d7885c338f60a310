/*
 * Invites quotation participants to quote, one column at a time or all at once. inviteOne follows
 * the column's list: Printed opens and previews the request report and marks the supplier's send
 * format; Mail writes the request into a SendFolder file and attaches it; Web uses the
 * participant's personal link from the sheet. Every path except Printed builds tagged TEntidade
 * recipients from the sheet's company data and the column's header, then opens the modal
 * notification composer. Only inviteOne marks the header invited afterwards. Pending material
 * edits are posted first, and inviteAll also posts the headers and reopens them once the composer
 * closes.
 */
#include "QuoteInvitations.h"

#include "NotificationQueue.h"
#include "QuotationSheetView.h"
#include "QuoteRequestReport.h"
#include "SendFolder.h"
#include "SupplierColumn.h"
#include "U_DORVA.h"
#include "U_Notify.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "windows/Form.h"
#include "windows/MessageBox.h"

#include <QComboBox>
#include <QLabel>

namespace quoteinvitations {
namespace {

// These values are the indexes of the column's ComboProposta list; inviteOne and inviteAll compare
// currentIndex with them.
enum SendItem { Printed = 0, Mail = 1, Web = 2 };

// The purchasing process of the notification queue.
constexpr double PurchasingProcess = 2;
// Passed to the composer together with PurchasingProcess, so the queued notifications belong to
// the purchasing process.
const QString ProcessTable = QStringLiteral("DORVA_MAT.PROCESSO_COMPRA");

// Runs on the supplier's own row, not on the participant's header, so the printed format sticks to
// the supplier.
const char *const PrintedMarkSql[] = {"UPDATE /*PRG#7131*/ dorva_mat.fornecedor",
                                      "   SET forma_envio_cotacao = :tipo ",
                                      " WHERE codigo_fornecedor = :codigo_fornecedor"};

// Every tag and flag is read through this: a query that hasRows rejects gives a null QVariant
// instead of a field value.
QVariant current(const plat::Query *q, const char *field) {
    return plat::rows::hasRows(q) ? plat::rows::valueOrNull(*q, QLatin1String(field)) : QVariant();
}

// Only a stored 1 counts; a null or missing parameter converts to 0, so the sheet then behaves as
// non-web.
bool usesWeb(const QuotationSheetView &sheet) {
    return current(sheet.parameters(), "UTILIZA_PROCESSO_WEB").toInt() == 1;
}

// Read afresh on each call, so every recipient carries the company data the sheet holds at that
// moment.
Sender senderOf(const QuotationSheetView &sheet) {
    const plat::Query *q = sheet.companyData();
    return {current(q, "NOME_COMPRADOR"),       current(q, "E_MAIL_COMPRADOR"),
            current(q, "RAZAO_SOCIAL_EMPRESA"), current(q, "ENDERECO_EMPRESA"),
            current(q, "FONE_EMPRESA"),         current(q, "LINK_COTACAO_WEB")};
}

// The process and order numbers come from the sheet's list, not from the column, so every
// participant of one sheet gets the same ones.
Invitee inviteeOf(const QuotationSheetView &sheet, const sheet::SupplierColumn &column) {
    const plat::Query *q = column.Q_Fornecedor;
    return {current(q, "ID_ENTIDADE"), sheet.listed("PROCESSO_COMPRA"),
            sheet.listed("ORDEM_COMPRA"), current(q, "RAZAO_SOCIAL_FORNECEDOR"),
            current(q, "NOME_VENDEDOR")};
}

// The link the participant's mail carries: its personal one from the web
// service for a web invitation, else the company's. A personal link that
// comes back empty is said, naming the participant, and ends the
// invitation (false).
bool linkFor(QuotationSheetView &sheet, const sheet::SupplierColumn &column, QString &link) {
    // Printed and Mail invitations, and a Web choice on a company not using the web process, all
    // get the company's fixed link; a null one becomes an empty string.
    if (!(usesWeb(sheet) && column.ComboProposta->currentIndex() == Web)) {
        link = senderOf(sheet).fixedLink.toString();
        return true;
    }
    // The link opens the supplier's proposal to whoever holds it: it goes
    // into the mail only, never into a message, the log or a trace.
    link = sheet.webLink(
        NotificationQueue::keyText(current(column.Q_Fornecedor, "ID_COTACAO_COMPRA_FORNECEDOR")));
    // A reply without the personal part leaves the service's address alone,
    // which leads the supplier nowhere.
    const QString base = sheet.webAddress();
    // Both sides are trimmed, so a reply that differs from the service's address only by
    // surrounding spaces is still refused.
    if (link.trimmed().isEmpty() || link.trimmed() == base.trimmed()) {
        // Cleared so that the caller never keeps the partial address.
        link.clear();
        plat::showError(
            emptyLinkMessage(current(column.Q_Fornecedor, "RAZAO_SOCIAL_FORNECEDOR").toString()));
        return false;
    }
    return true;
}

// single is true only for inviteOne; it decides where addTags puts the link and whether the
// attachment tag is added.
std::shared_ptr<TEntidade> recipientOf(const QuotationSheetView &sheet,
                                       const sheet::SupplierColumn &column, const QString &link,
                                       const QString &attachmentName, bool single) {
    const Invitee invitee = inviteeOf(sheet, column);
    auto recipient = std::make_shared<TEntidade>(invitee.entityId);
    addTags(*recipient, invitee, senderOf(sheet), link, attachmentName, single);
    return recipient;
}

// The composer with the recipients and, when filePath is not empty, the
// request attached for every one of them under the name they see.
void openComposer(QuotationSheetView &sheet, const ObjectList<TEntidade> &recipients,
                  const QString &filePath, const QString &attachmentName) {
    // Only inviteAll can get here with no recipient, when every column was skipped; then no
    // composer opens.
    if (recipients.isEmpty()) {
        plat::showWarning(QStringLiteral("ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s)."));
        return;
    }
    auto composer = plat::makeForm<TF_Notify>(sheet.window());
    composer->gerenciarNotificacoes(PurchasingProcess, ProcessTable, recipients,
                                    sheet.listed("CODIGO_EMPRESA").toDouble(), true);
    // The path is empty for inviteAll and for Web invitations, so only a Mail invitation carries
    // an attachment.
    if (!filePath.isEmpty()) {
        TAnexo attachment;
        attachment.caminhoArquivo = filePath;
        attachment.nomeArquivo = attachmentName;
        attachment.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(filePath);
        composer->adicionarAnexo(attachment, 0);
    }
    // A web process's text takes precedence; the quotation auto-text is used only when its id is
    // above 0, otherwise the subject and message stay as the composer sets them.
    if (const plat::Query *company = sheet.companyData(); company && company->isActive()) {
        const bool web = usesWeb(sheet);
        if (web) {
            composer->edtAssunto->setText(current(company, "ASSUNTO_AT_PROCESSO_WEB").toString());
            composer->meMensagens->appendPlainText(
                current(company, "MENSAGEM_AT_PROCESSO_WEB").toString());
        } else if (current(company, "ID_AUTO_TEXTO_COTACAO").toDouble() > 0) {
            composer->edtAssunto->setText(current(company, "ASSUNTO_AT_COTACAO").toString());
            composer->meMensagens->appendPlainText(
                current(company, "MENSAGEM_AT_COTACAO").toString());
        }
    }
    // Blocks until the buyer closes the composer, so the caller's file and folder must outlive
    // this call.
    composer->showModal();
}

// Executed directly on the named database, outside the header's edit, so it is stored even though
// the header is never posted.
void markPrinted(const QVariant &supplier) {
    QStringList sql;
    for (const char *line : PrintedMarkSql)
        sql << QString::fromUtf8(line);
    plat::Database::named(DATA_BASE).execute(sql.join(u'\n'),
                                             {{QStringLiteral("tipo"), QStringLiteral("F")},
                                              {QStringLiteral("codigo_fornecedor"), supplier}});
}

// Releases price typing for the participant: the header stores the mark
// (and the send format) and the column shows it.
void markInvited(QuotationSheetView &sheet, sheet::SupplierColumn &column) {
    plat::Query &q = *column.Q_Fornecedor;
    // A participant already marked is left alone, so inviting it again posts nothing and leaves
    // the picture as it is.
    if (!q.isActive() || q.isEmpty() ||
        q.fieldByName(QStringLiteral("ENVIOU_PROPOSTA")).asInteger() != 0)
        return;
    if (!q.isEditing())
        q.edit();
    q.fieldByName(QStringLiteral("ENVIOU_PROPOSTA")).setValue(1);
    q.post();
    // The picture is chosen by the column's number, and both its pixmap and its tooltip are copied
    // into the column.
    const QLabel &picture = sheet.invitedPicture(column.number());
    column.imgFornecedor->setPixmap(picture.pixmap());
    column.imgFornecedor->setToolTip(picture.toolTip());
}

} // namespace

void addTags(TEntidade &recipient, const Invitee &invitee, const Sender &sender,
             const QString &link, const QString &attachmentName, bool single) {
    // The attachment tag is added only for a single invitation with a file, which means only Mail;
    // inviteAll always passes an empty name.
    if (single && !attachmentName.isEmpty())
        recipient.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), attachmentName);
    if (single)
        recipient.adicionarTag(QStringLiteral("<LINK_COTACAO>"), link);
    // Pairs of tag text and value, added in this order after the single-invitation tags; a null
    // value is passed on as it is.
    const QVariant tags[][2] = {
        {QStringLiteral("<NUMERO_PROCESSO>"), invitee.processNumber},
        {QStringLiteral("<NUMERO_ORDEM_COMPRA>"), invitee.orderNumber},
        {QStringLiteral("<NOME_COMPRADOR>"), sender.buyerName},
        {QStringLiteral("<E_MAIL_COMPRADOR>"), sender.buyerMail},
        {QStringLiteral("<RAZAO_SOCIAL_EMPRESA>"), sender.companyName},
        {QStringLiteral("<ENDERECO_EMPRESA>"), sender.companyAddress},
        {QStringLiteral("<FONE_EMPRESA>"), sender.companyPhone},
        {QStringLiteral("<RAZAO_SOCIAL_FORNECEDOR>"), invitee.supplierName},
        {QStringLiteral("<NOME_VENDEDOR>"), invitee.sellerName},
    };
    for (const auto &tag : tags)
        recipient.adicionarTag(tag[0], tag[1]);
    if (!single)
        recipient.adicionarTag(QStringLiteral("<LINK_COTACAO>"), link);
}

QString emptyLinkMessage(const QString &supplierName) {
    return QStringLiteral("O Processo WEB não retornou o link de acesso do fornecedor ") +
           supplierName + QStringLiteral("! O convite não foi enviado.");
}

// The header must be active and non-empty. Each path ends in markInvited unless the web link comes
// back empty.
void inviteOne(QuotationSheetView &sheet, sheet::SupplierColumn &column) {
    sheet.postMaterials();
    plat::Query &q = *column.Q_Fornecedor;
    if (!q.isActive() || q.isEmpty())
        return;
    const QVariant participant = current(&q, "ID_COTACAO_COMPRA_FORNECEDOR");
    const int item = column.ComboProposta->currentIndex();
    QuoteRequestReport &report = QuoteRequestReport::of(sheet.window());
    if (item == Printed) {
        report.open(participant);
        report.preview(sheet.window());
        markPrinted(current(&q, "CODIGO_FORNECEDOR"));
    } else {
        // Lives until the composer is gone: the queue reads the file when
        // the buyer sends.
        std::unique_ptr<SendFolder> folder;
        QString filePath, attachmentName;
        if (item == Mail) {
            folder = std::make_unique<SendFolder>();
            // Index 1 of the format list picks a spreadsheet; any other index, including -1 for no
            // selection, gives a PDF.
            const auto format = column.cmbFormatoAnexo->currentIndex() == 1
                                    ? QuoteRequestReport::FileFormat::Spreadsheet
                                    : QuoteRequestReport::FileFormat::Pdf;
            attachmentName = QuoteRequestReport::attachmentName(format);
            report.open(participant);
            // The file name is reserved in the folder before the report is written to it; the
            // folder is destroyed when this block ends, after openComposer has returned.
            filePath = folder->reserve(attachmentName);
            report.writeFile(filePath, format);
        }
        QString link;
        // On an empty link the function returns before the composer and before markInvited, so the
        // participant stays unmarked even when its file was already written.
        if (!linkFor(sheet, column, link))
            return;
        ObjectList<TEntidade> recipients;
        auto recipient = recipientOf(sheet, column, link, attachmentName, true);
        recipients.adicionar(NotificationQueue::keyText(recipient->idEntidade), recipient);
        openComposer(sheet, recipients, filePath, attachmentName);
    }
    markInvited(sheet, column);
}

void inviteAll(QuotationSheetView &sheet) {
    sheet.postMaterials();
    // The headers are posted before their ENCERRADA flags are read below, so the closed state seen
    // is the saved one.
    sheet.postHeaders(0);
    ObjectList<TEntidade> recipients;
    for (int n = 1; n <= sheet.participants(); ++n) {
        sheet::SupplierColumn *column = sheet.column(n);
        if (!column || !column->Q_Fornecedor->isActive() || column->Q_Fornecedor->isEmpty())
            continue;
        const int item = column->ComboProposta->currentIndex();
        // Printed participants and closed quotes (any ENCERRADA other than 0) get no invitation.
        if ((item != Mail && item != Web) ||
            current(column->Q_Fornecedor, "ENCERRADA").toInt() != 0)
            continue;
        QString link;
        // One participant's empty link ends the whole loop: no composer opens for anybody.
        if (!linkFor(sheet, *column, link))
            return;
        auto recipient = recipientOf(sheet, *column, link, QString(), false);
        recipients.adicionar(NotificationQueue::keyText(recipient->idEntidade), recipient);
    }
    openComposer(sheet, recipients, QString(), QString());
    // Runs after the modal composer has closed.
    sheet.reopenHeaders();
}

} // namespace quoteinvitations
