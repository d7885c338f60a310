#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

// A requisition's attached files on the workstation's side: storing a
// chosen file and writing one out to be viewed.
namespace RequisitionAttachments {

// Stores the file at path as a new attachment of the requisition (year,
// number): its name without the folder and its whole content, sent to the
// suppliers, by the database user, dated by the server. One INSERT on
// Data_Base; its errors propagate.
void store(const QVariant &year, const QVariant &number, const QString &path);

// The base name an attachment is written under (SendFolder::cleanName): no
// folder, no control or reserved characters, no leading dots or blanks, at
// most 200 characters, a shortened one keeping its type; "anexo" when
// nothing is left.
QString cleanName(const QString &name);

// The types an attachment is opened as: PDF, pictures, text, and
// spreadsheets and documents that carry no macros. Anything else (a
// program, a script, a page or picture that runs scripts, a macro
// document, a disc image, an unknown type) is never opened.
bool permittedType(const QString &name);

// The refusal of a file of size bytes as an attachment of a requisition
// of the company: larger than TAMANHO_MAXIMO_ANEXO megabytes of its
// materials parameters, the limit of the e-mail to the suppliers. Empty
// when it fits or the company sets no limit.
QString exceedsLimit(qint64 size, const QString &name, const QVariant &company);

// The user's own folder for attachments being viewed, readable by the
// user alone; created on first use. Throws when it cannot be had safely.
QString temporaryFolder();

// Writes the attachment into the user's folder under its cleaned name,
// replacing a file of that name, and has the desktop open it. A type not
// permitted is refused with an error box; nothing is written then.
// Returns the file written (empty when refused).
QString openAttachment(const QString &name, const QByteArray &content);

// How a written attachment is handed to the desktop; tests put their own
// (an empty one puts the desktop's back).
using FileOpener = std::function<bool(const QString &path)>;
void setFileOpener(FileOpener fileOpener);

} // namespace RequisitionAttachments
