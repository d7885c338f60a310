/*
 * Moves requisition attachments between the workstation and the database. store reads a whole file
 * and inserts it under a sequence id. exceedsLimit compares a size with the company's configured
 * maximum. openAttachment accepts only allow-listed types, writes the bytes into the per-user
 * folder from temporaryFolder under the cleaned name, and passes the path to the opener held by
 * fileOpener. setFileOpener replaces that opener for the whole program.
 */
#include "RequisitionAttachments.h"

#include "SendFolder.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/Query.h"
#include "format/DisplayFormat.h"
#include "windows/MessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <unistd.h>

namespace RequisitionAttachments {

namespace {

// The default opener. openAttachment ignores its boolean result.
bool openOnDesktop(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// A function-local static, created on first use. setFileOpener assigns into this same object.
FileOpener &fileOpener() {
    static FileOpener opener = openOnDesktop;
    return opener;
}

// Owner read, write and execute; execute lets the owner enter the folder.
const QFileDevice::Permissions OwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

// An empty function puts openOnDesktop back.
void setFileOpener(FileOpener opener) {
    fileOpener() = opener ? std::move(opener) : FileOpener(openOnDesktop);
}

// Throws plat::Error before touching the database when the file cannot be opened. The whole file
// is read into memory, ENVIAR_FORNECEDOR is fixed at 1, and DATA gets only the server's date
// without the time.
void store(const QVariant &year, const QVariant &number, const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw plat::Error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    auto q = newQuery(
        {QStringLiteral("INSERT INTO DORVA_MAT.SOLICITACAO_COMPRA_ANEXOS"),
         QStringLiteral("  (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO, NUMERO_SOLICITACAO,"),
         QStringLiteral("   NOME_ARQUIVO, ANEXO, ENVIAR_FORNECEDOR, USUARIO, DATA)"),
         QStringLiteral(
             "VALUES (:id, :ano_solicitacao, :numero_solicitacao, :nome_arquivo, :anexo,"),
         QStringLiteral("   1, :usuario, :data)")});
    // The id is drawn from the sequence before the insert.
    q->paramByName(QStringLiteral("id"))
        .setValue(
            qint64(ProximoSequencial(QStringLiteral("DORVA_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS"))));
    q->paramByName(QStringLiteral("ano_solicitacao")).setValue(year);
    q->paramByName(QStringLiteral("numero_solicitacao")).setValue(number);
    q->paramByName(QStringLiteral("nome_arquivo")).setAsString(QFileInfo(path).fileName());
    q->paramByName(QStringLiteral("anexo")).setValue(content);
    q->paramByName(QStringLiteral("usuario")).setAsString(UsuarioBanco());
    q->paramByName(QStringLiteral("data")).setAsDate(DataHoraServidor().date());
    q->execSQL();
}

QString cleanName(const QString &name) {
    return SendFolder::cleanName(name);
}

// Takes the suffix after the last dot of the cleaned name, lowercased. "Nota.PDF" gives "pdf" and
// is allowed; "a.tar.gz" gives "gz" and a name without a dot gives an empty suffix, and both are
// refused.
bool permittedType(const QString &name) {
    static const QStringList allowed = {"pdf", // PDF
                                        "png",  "jpg", "jpeg", "gif",
                                        "bmp",  "tif", "tiff", // pictures
                                        "txt",  "csv",         // text
                                        "xlsx", "ods",         // spreadsheets
                                        "docx", "odt", "rtf"}; // documents
    const QString suffix = QFileInfo(cleanName(name)).suffix().toLower();
    return allowed.contains(suffix);
}

// No row, a null, or a limit of zero or less means no limit. Worked case: a limit of 5 is
// 5,242,880 bytes, so a 6,000,000-byte file is refused and shown as about 5.7 MB.
QString exceedsLimit(qint64 size, const QString &name, const QVariant &company) {
    auto q = newQuery({QStringLiteral("SELECT tamanho_maximo_anexo"),
                       QStringLiteral("  FROM dorva_mat.parametro_materiais"),
                       QStringLiteral(" WHERE codigo_empresa = :codigo_empresa")});
    q->paramByName(QStringLiteral("codigo_empresa")).setValue(company);
    q->open();
    const qint64 megabytes = q->isEmpty() || q->field(0).isNull() ? 0 : q->field(0).asLargeInt();
    if (megabytes <= 0 || size <= megabytes * 1048576)
        return {};
    return QStringLiteral("O arquivo %1 (%2 MB) excede o tamanho máximo de anexo de %3 MB.")
        .arg(QFileInfo(name).fileName(),
             plat::DisplayFormat::formatNumber(double(size) / 1048576, QStringLiteral("#,##0.0")))
        .arg(megabytes);
}

// The folder name carries the user id, so users sharing the temp directory get separate folders.
// It is accepted only if it is a real directory owned by this user, not a link, and its
// permissions are reset to OwnerOnly on every call.
QString temporaryFolder() {
    const QString folder =
        QDir::temp().filePath(QStringLiteral("dorva-anexos-%1").arg(qulonglong(::getuid())));
    QFileInfo info(folder);
    if (!info.exists() && !QDir().mkdir(folder))
        throw plat::Error(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    info.refresh();
    // Ours alone: a real folder of this user, closed to everyone else.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        throw plat::Error(QStringLiteral("A pasta %1 não pertence ao usuário").arg(folder));
    if (!QFile::setPermissions(folder, OwnerOnly))
        throw plat::Error(QStringLiteral("Não foi possível proteger a pasta %1").arg(folder));
    return folder;
}

// A refused type shows the error box and returns an empty string; nothing is written and no folder
// is created.
QString openAttachment(const QString &name, const QByteArray &content) {
    if (!permittedType(name)) {
        plat::showError(QStringLiteral("O arquivo %1 não pode ser aberto: o sistema abre somente "
                                       "PDF, imagens, textos, planilhas e documentos sem macros.")
                            .arg(cleanName(name)));
        return {};
    }
    // cleanName removes folder parts, so the path stays inside the user's folder.
    const QString path = QDir(temporaryFolder()).filePath(cleanName(name));
    // A file of that name is replaced, whatever it was.
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        QFile::remove(path);
    QFile file(path);
    // A short write counts as a failure and throws, as does a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw plat::Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(path, file.errorString()));
    file.close();
    // The written file is narrowed to owner read and write before the desktop gets it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fileOpener()(path);
    return path;
}

} // namespace RequisitionAttachments
