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

bool openOnDesktop(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

FileOpener &fileOpener() {
    static FileOpener opener = openOnDesktop;
    return opener;
}

const QFileDevice::Permissions SoDoUsuario =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

void setFileOpener(FileOpener novo) {
    fileOpener() = novo ? std::move(novo) : FileOpener(openOnDesktop);
}

void store(const QVariant &ano, const QVariant &numero, const QString &path) {
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw plat::Error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                              .arg(path, arquivo.errorString()));
    const QByteArray conteudo = arquivo.readAll();
    auto q = newQuery(
        {QStringLiteral("INSERT INTO DORVA_MAT.SOLICITACAO_COMPRA_ANEXOS"),
         QStringLiteral("  (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO, NUMERO_SOLICITACAO,"),
         QStringLiteral("   NOME_ARQUIVO, ANEXO, ENVIAR_FORNECEDOR, USUARIO, DATA)"),
         QStringLiteral(
             "VALUES (:id, :ano_solicitacao, :numero_solicitacao, :nome_arquivo, :anexo,"),
         QStringLiteral("   1, :usuario, :data)")});
    q->paramByName(QStringLiteral("id"))
        .setValue(
            qint64(ProximoSequencial(QStringLiteral("DORVA_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS"))));
    q->paramByName(QStringLiteral("ano_solicitacao")).setValue(ano);
    q->paramByName(QStringLiteral("numero_solicitacao")).setValue(numero);
    q->paramByName(QStringLiteral("nome_arquivo")).setAsString(QFileInfo(path).fileName());
    q->paramByName(QStringLiteral("anexo")).setValue(conteudo);
    q->paramByName(QStringLiteral("usuario")).setAsString(UsuarioBanco());
    q->paramByName(QStringLiteral("data")).setAsDate(DataHoraServidor().date());
    q->execSQL();
}

QString cleanName(const QString &nome) {
    return SendFolder::cleanName(nome);
}

bool permittedType(const QString &nome) {
    static const QStringList permitidos = {"pdf", // PDF
                                           "png",  "jpg", "jpeg", "gif",
                                           "bmp",  "tif", "tiff", // pictures
                                           "txt",  "csv",         // text
                                           "xlsx", "ods",         // spreadsheets
                                           "docx", "odt", "rtf"}; // documents
    const QString sufixo = QFileInfo(cleanName(nome)).suffix().toLower();
    return permitidos.contains(sufixo);
}

QString exceedsLimit(qint64 tamanho, const QString &nome, const QVariant &empresa) {
    auto q = newQuery({QStringLiteral("SELECT tamanho_maximo_anexo"),
                       QStringLiteral("  FROM dorva_mat.parametro_materiais"),
                       QStringLiteral(" WHERE codigo_empresa = :codigo_empresa")});
    q->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa);
    q->open();
    const qint64 megabytes = q->isEmpty() || q->field(0).isNull() ? 0 : q->field(0).asLargeInt();
    if (megabytes <= 0 || tamanho <= megabytes * 1048576)
        return {};
    return QStringLiteral("O arquivo %1 (%2 MB) excede o tamanho máximo de anexo de %3 MB.")
        .arg(QFileInfo(nome).fileName(), plat::DisplayFormat::formatNumber(
                                             double(tamanho) / 1048576, QStringLiteral("#,##0.0")))
        .arg(megabytes);
}

QString temporaryFolder() {
    const QString pasta =
        QDir::temp().filePath(QStringLiteral("dorva-anexos-%1").arg(qulonglong(::getuid())));
    QFileInfo info(pasta);
    if (!info.exists() && !QDir().mkdir(pasta))
        throw plat::Error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    info.refresh();
    // Ours alone: a real folder of this user, closed to everyone else.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        throw plat::Error(QStringLiteral("A pasta %1 não pertence ao usuário").arg(pasta));
    if (!QFile::setPermissions(pasta, SoDoUsuario))
        throw plat::Error(QStringLiteral("Não foi possível proteger a pasta %1").arg(pasta));
    return pasta;
}

QString openAttachment(const QString &nome, const QByteArray &conteudo) {
    if (!permittedType(nome)) {
        plat::showError(QStringLiteral("O arquivo %1 não pode ser aberto: o sistema abre somente "
                                       "PDF, imagens, textos, planilhas e documentos sem macros.")
                            .arg(cleanName(nome)));
        return {};
    }
    const QString caminho = QDir(temporaryFolder()).filePath(cleanName(nome));
    // A file of that name is replaced, whatever it was.
    if (QFileInfo(caminho).isSymLink() || QFileInfo::exists(caminho))
        QFile::remove(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(conteudo) != conteudo.size())
        throw plat::Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString()));
    arquivo.close();
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fileOpener()(caminho);
    return caminho;
}

} // namespace RequisitionAttachments
