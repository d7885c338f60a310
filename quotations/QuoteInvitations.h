#pragma once

// Inviting the participants of a quotation to quote: one participant by
// its column's button (a printed request, an e-mail with the request as a
// file, or an e-mail with its personal web link), or every open e-mail and
// web participant at once. The mails go through the notification composer,
// which queues them for the outside sender.

#include "NotificationEntity.h"

#include <QString>
#include <QVariant>

class QuotationSheetView;
class QLabel;

namespace sheet {
class SupplierColumn;
}

namespace quoteinvitations {

// What the mails say about the buying company and its buyer.
struct Sender {
    QVariant buyerName;
    QVariant buyerMail;
    QVariant companyName;
    QVariant companyAddress;
    QVariant companyPhone;
    QVariant fixedLink; // the company's own quotation link
};

// What the mails say about the participant and its process.
struct Invitee {
    QVariant entityId;
    QVariant processNumber; // "year/number" as the list shows it
    QVariant orderNumber;
    QVariant supplierName;
    QVariant sellerName;
};

// Puts the invitation's tags on the recipient, in the order they are
// replaced: for a single invitation "<LISTA_ANEXO>" first (when there is an
// attachment) and "<LINK_COTACAO>" next, then the process's, the company's
// and the supplier's; for the invitation of all, "<LINK_COTACAO>" last.
void addTags(TEntidade &recipient, const Invitee &invitee, const Sender &sender,
             const QString &link, const QString &attachmentName, bool single);

// "O Processo WEB não retornou o link de acesso do fornecedor ..."
QString emptyLinkMessage(const QString &supplierName);

// The column's button: invites that participant in the format its list
// shows. The participant is marked invited afterwards, whatever the buyer
// did in the composer, unless the request could not be made or its web
// link came back empty (which is said, naming the participant).
void inviteOne(QuotationSheetView &sheet, sheet::SupplierColumn &column);
// "Enviar Convites": one composer for every open e-mail and web
// participant, without attachments; nobody is marked.
void inviteAll(QuotationSheetView &sheet);

} // namespace quoteinvitations
