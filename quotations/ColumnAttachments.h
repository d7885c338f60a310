#pragma once

// The document a participant attaches to its quote (ANEXO and NOME_ANEXO
// of its DORVA_MAT.COTACAO_COMPRA_FORNECEDOR row), as its column of the
// quotation sheet adds, removes and opens it. A document is opened as a
// requisition's attachment is (RequisitionAttachments::openAttachment): from the user's
// own folder, under a cleaned name, and only of the types allowed there.

#include <QByteArray>
#include <QString>
#include <QVariant>

class QWidget;

namespace plat {
class Query;
}

namespace attachments {

// The name a column shows without a document.
inline const QString NoDocument = QStringLiteral("Nenhum");

// What the database holds for a participant; an empty name and no bytes
// without a document.
struct Stored {
    QString name;
    QByteArray bytes;
    bool present() const { return !bytes.isNull(); }
};
// While the bytes travel, the loading overlay lies over the window given
// (LongTransfer: "Abrindo documento. Por favor aguarde..."), which stays
// painted; none without one.
Stored read(const QVariant &participant, QWidget *window = nullptr);

// The name and the bytes change together and only here (attach and
// remove): the header's own save never writes the name. Each operation
// posts first what was typed into the header (an unchanged header is not
// posted) and leaves it in edit, showing the name stored.

// Stores the file's bytes and its name without the folder for the
// participant, both in one statement, at once. A file that does not exist is refused with
// "O arquivo não foi encontrado!"; a failing statement with "Erro ao Anexar
// o Arquivo. Por favor verifique." and the error's text; in both cases what
// was stored stays, and the header shows it. While the file is read and
// stored, the loading overlay lies over the window given ("Anexando
// documento. Por favor aguarde..."), which stays painted.
void attach(plat::Query &header, const QString &path, QWidget *window = nullptr);

// Clears the document of the participant at once; the header shows
// "Nenhum".
void remove(plat::Query &header);

// Writes the stored document, under its stored name, into the user's
// folder and has the desktop open it (RequisitionAttachments::openAttachment,
// which refuses types that could run); nothing without a document. The
// header shows the name as read and is put into edit at the end, also on
// error. Returns the file written. The document is read as read() does,
// over the window given.
QString open(plat::Query &header, QWidget *window = nullptr);

} // namespace attachments
