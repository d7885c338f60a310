/*
 * Reads, stores, clears and opens the document kept in a participant's quote row, while keeping
 * the header query in step with it. Each writing operation first posts the header only when a
 * field other than the name was typed. It then puts the header back into edit and ends by writing
 * the name shown, so the header never posts a name of its own. read runs one parameterised select
 * under a loading overlay, attach and remove each run one update, and open combines read with
 * RequisitionAttachments::openAttachment.
 */
#include "ColumnAttachments.h"

#include "QuoteRowWriter.h"
#include "RequisitionAttachments.h"
#include "U_DORVA.h"
#include "U_Loading.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "windows/MessageBox.h"

#include <QFile>
#include <QFileInfo>

namespace attachments {

namespace {

const char *const ReadSql = "select anexo, nome_anexo from dorva_mat.cotacao_compra_fornecedor "
                            "where id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor";

// Gives null when the header has no such field or the field holds null; the update's WHERE then
// compares against null and matches no row.
QVariant attachmentParticipant(plat::Query &header) {
    plat::Field *f = header.findField(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"));
    return f && !f->isNull() ? f->value() : QVariant();
}

const QString NameField = QStringLiteral("NOME_ANEXO");

// Uses the query's own database when it has one; otherwise it looks one up by the query's database
// name, which the loading overlay needs.
plat::Database &databaseOf(const plat::Query &q) {
    plat::Database *db = q.database();
    return db ? *db : plat::Database::named(q.databaseName());
}

// Shown over the window while a document's bytes travel.
const QString AttachingMessage = QStringLiteral("Anexando documento. Por favor aguarde...");
const QString OpeningMessage = QStringLiteral("Abrindo documento. Por favor aguarde...");

// What was typed into the header, the document's name apart (only attach
// and remove store it).
bool typedInto(const plat::Query &header) {
    // A closed header, or one not in edit, has nothing pending, so nothing is posted.
    if (!header.isActive() || !header.isEditing())
        return false;
    // Compares each field's current value with its old one through valueOrNull and sameValue; the
    // first difference is enough.
    for (const plat::Field *f : header.fields())
        if (f->fieldName().compare(NameField, Qt::CaseInsensitive) != 0 &&
            !sheet::QuoteRowWriter::sameValue(plat::rows::valueOrNull(*f),
                                              plat::rows::valueOrNull(f->oldValue())))
            return true;
    return false;
}

// The header's typed changes reach the database before the document's
// statement; an unchanged header is not posted.
void postHeader(plat::Query &header) {
    if (typedInto(header))
        header.post();
}

void editHeader(plat::Query &header) {
    // Only an open, non-empty, writable header that is not already in edit is put into edit; any
    // other header is left as it is.
    if (header.isActive() && !header.isEmpty() && !header.isEditing() && !header.isReadOnly())
        header.edit();
}

void showName(plat::Query &header, const QString &name) {
    editHeader(header);
    // A header that could not enter edit (closed, empty or read-only) keeps its shown name
    // unchanged.
    if (header.isEditing())
        header.fieldByName(NameField).setValue(name);
}

} // namespace

Stored read(const QVariant &participant, QWidget *window) {
    auto q = newQuery({QString::fromLatin1(ReadSql)});
    q->paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(participant);
    {
        // The scope limits the overlay to opening the query, not reading its fields.
        const LongTransfer transfer(window, databaseOf(*q), OpeningMessage);
        q->open();
    }
    Stored stored;
    // No row for the participant gives an empty name and null bytes, which present() reports as no
    // document.
    if (q->isEmpty())
        return stored;
    const plat::Field &bytes = q->fieldByName(QStringLiteral("anexo"));
    // A null column leaves bytes null, so a row with a name but no bytes still counts as having no
    // document.
    if (!bytes.isNull())
        stored.bytes = bytes.asBytes();
    stored.name = q->fieldByName(QStringLiteral("nome_anexo")).asString();
    return stored;
}

void attach(plat::Query &header, const QString &path, QWidget *window) {
    const QFileInfo file(path);
    // A missing path or a directory is refused before the header is posted.
    if (!file.exists() || !file.isFile()) {
        plat::showError(QStringLiteral("O arquivo não foi encontrado!"));
        plat::abort();
    }
    // Posting first and then re-entering edit commits what was typed before the name is set
    // afterwards.
    postHeader(header);
    editHeader(header);
    const QVariant participant = attachmentParticipant(header);
    // Kept so the shown name can be put back if the statement fails.
    const QString before = header.fieldByName(NameField).asString();
    try {
        auto q = newQuery({QStringLiteral("UPDATE DORVA_MAT.COTACAO_COMPRA_FORNECEDOR"),
                           QStringLiteral("   SET ANEXO = :anexo, NOME_ANEXO = :nome_anexo"),
                           QStringLiteral(" WHERE ID_COTACAO_COMPRA_FORNECEDOR ="
                                          " :id_cotacao_compra_fornecedor")});
        // Lives to the end of the try block, so the overlay covers both reading the file and
        // executing the update.
        const LongTransfer transfer(window, databaseOf(*q), AttachingMessage);
        QFile content(file.absoluteFilePath());
        if (!content.open(QIODevice::ReadOnly))
            throw plat::Error(content.errorString());
        const QByteArray bytes = content.readAll();
        q->paramByName(QStringLiteral("anexo")).setValue(bytes);
        q->paramByName(QStringLiteral("nome_anexo")).setAsString(file.fileName());
        q->paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(participant);
        // The name is written without its folder, and the name and bytes go in this one statement.
        q->execSQL();
    } catch (const std::exception &e) {
        // The statement changed nothing: the header shows what is stored.
        showName(header, before);
        plat::showError(QStringLiteral("Erro ao Anexar o Arquivo. Por favor verifique.") +
                        plat::userMessageOf(e));
        plat::abort();
    }
    // Reached only on success; the header shows the name just stored.
    showName(header, file.fileName());
}

void remove(plat::Query &header) {
    postHeader(header);
    editHeader(header);
    auto q = newQuery({QStringLiteral("UPDATE DORVA_MAT.COTACAO_COMPRA_FORNECEDOR"),
                       QStringLiteral("   SET ANEXO = NULL, NOME_ANEXO = NULL"),
                       QStringLiteral(" WHERE ID_COTACAO_COMPRA_FORNECEDOR ="
                                      " :id_cotacao_compra_fornecedor")});
    q->paramByName(QStringLiteral("id_cotacao_compra_fornecedor"))
        .setValue(attachmentParticipant(header));
    q->execSQL();
    showName(header, NoDocument);
}

QString open(plat::Query &header, QWidget *window) {
    postHeader(header);
    struct EditAgain {
        plat::Query &header;
        // Runs on return and during unwinding from read or openAttachment, so the header ends in
        // edit either way. Exceptions are swallowed because one leaving a destructor during
        // unwinding would terminate the program.
        ~EditAgain() {
            try {
                editHeader(header);
            } catch (...) {
            }
        }
    } again{header};
    const Stored stored = read(attachmentParticipant(header), window);
    // The column shows the document as stored, whoever stored it.
    showName(header, stored.present() ? stored.name : NoDocument);
    // Without bytes nothing is written or opened, and an empty path is returned.
    if (!stored.present())
        return {};
    return RequisitionAttachments::openAttachment(stored.name, stored.bytes);
}

} // namespace attachments
