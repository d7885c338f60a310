#include "NotificationQueue.h"

#include "NotificationRoutines.h"
#include "U_DORVA.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "dialect/Dialect.h"

#include <QFile>
#include <QStringList>
#include <cmath>

namespace NotificationQueue {

namespace {

const QString ListaAnexo = QStringLiteral("<LISTA_ANEXO>");

QByteArray fileContents(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw plat::Error(QStringLiteral("Não foi possível ler o arquivo ") + caminho +
                          QStringLiteral(": ") + arquivo.errorString());
    QByteArray conteudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw plat::Error(QStringLiteral("Não foi possível ler o arquivo ") + caminho +
                          QStringLiteral(": ") + arquivo.errorString());
    return conteudo;
}

// Recipient, subject and attachment names become mail headers for the
// outside sender.
void confereCabecalhos(const Row &row) {
    auto refusal = [](const QString &cause) {
        return Failure(Failure::Stage::Notification, cause, false);
    };
    if (hasControlCharacters(row.destinatario))
        throw refusal(QStringLiteral("O destinatário contém caractere de controle ou quebra de "
                                     "linha."));
    if (hasControlCharacters(row.assunto))
        throw refusal(QStringLiteral("O assunto contém caractere de controle ou quebra de linha."));
    for (const std::shared_ptr<TAnexo> &anexo : row.anexos)
        if (hasControlCharacters(anexo->nomeArquivo.toString()))
            throw refusal(QStringLiteral("O nome do anexo contém caractere de controle ou quebra "
                                         "de linha."));
}

// Runs one step of the writing; its failure becomes Failure at that stage,
// told in the user's words. Only the server refuses for good: a file that
// could not be read, or a statement that failed for the moment, may go
// when tried again.
template <class Step> void passo(Failure::Stage stage, Step step) {
    try {
        step();
    } catch (const std::exception &e) {
        plat::rethrowIfConnectionLost(e);
        const auto *server = dynamic_cast<const plat::DatabaseError *>(&e);
        throw Failure(stage, plat::userMessageOf(e), !server || server->isTransient());
    }
}

const QString sqlNotificacao = QStringLiteral(
    "INSERT INTO DORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
    "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, "
    "CODIGO_EMPRESA) VALUES (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, %1, :USUARIO_CRIACAO, "
    "'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA)");

const QString sqlAnexo = QStringLiteral(
    "INSERT INTO DORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, "
    "NOME_ARQUIVO) VALUES (%1, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)");

} // namespace

QString keyText(const QVariant &value) {
    if (value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return value.toString();
}

Failure::Failure(Stage stage, const QString &cause, bool retryable)
    : std::runtime_error(cause.toStdString()), m_stage(stage), m_cause(cause),
      m_retryable(retryable) {}

QString replaceTags(const ObjectList<TTag> &tags, const QString &text) {
    QString out = text;
    for (const ListItem<TTag> &item : tags) {
        const QString variavel = item.objeto->variavel.toString();
        if (!variavel.isEmpty())
            out.replace(variavel, item.objeto->valor.toString(), Qt::CaseInsensitive);
    }
    return out;
}

Row build(TNotificacoes &n) {
    Row row;
    const double entidade = n.Entidade ? plat::rows::numberOrZero(n.Entidade->idEntidade) : 0;
    QStringList nomes;
    for (const ListItem<TAnexo> &a : std::as_const(n.ListaAnexos)) {
        const double destino = plat::rows::numberOrZero(a.objeto->idEntidade);
        if (destino == 0 || destino == entidade) {
            row.anexos << a.objeto;
            nomes << a.objeto->nomeArquivo.toString();
        }
    }
    ObjectList<TTag> tags;
    if (n.Entidade) {
        const int i = n.Entidade->ListaTags.indexOf(ListaAnexo, Qt::CaseInsensitive);
        if (i >= 0)
            n.Entidade->ListaTags.at(i).objeto->valor = nomes.join(QStringLiteral("; "));
        tags = n.Entidade->ListaTags;
    }
    row.idProcesso = n.idProcesso;
    row.remetente = n.remetente.toString();
    row.destinatario = n.destinatario.toString();
    row.assunto = replaceTags(tags, n.assunto.toString());
    row.mensagem = replaceTags(tags, n.mensagem.toString());
    row.tabela = n.tabela.toString();
    row.chave = keyText(n.chave);
    row.codigoEmpresa = n.codigoEmpresa;
    return row;
}

void write(plat::Database &db, const QList<Row> &rows, const QString &usuario) {
    for (const Row &row : rows)
        confereCabecalhos(row);
    const QString insereNotificacao = sqlNotificacao.arg(plat::dialect::sysdate);
    const QString insereAnexo = sqlAnexo.arg(plat::dialect::nextval(QStringLiteral("SEQUENCIA")));
    // The outside sender must never see a mail without its attachments, and
    // a failed send must leave nothing behind.
    plat::TransactionScope transaction(db, plat::TransactionPolicy::Savepoint);
    for (const Row &row : rows) {
        const double id = ProximoSequencial(QStringLiteral("DORVA.SQ_NOTIFICACAO"));
        passo(Failure::Stage::Notification, [&] {
            db.execute(insereNotificacao,
                       {{QStringLiteral("ID_NOTIFICACAO"), id},
                        {QStringLiteral("ID_PROCESSO_NOTIFICACAO"), row.idProcesso},
                        {QStringLiteral("USUARIO_CRIACAO"), usuario},
                        {QStringLiteral("REMETENTE"), row.remetente},
                        {QStringLiteral("DESTINATARIO"), row.destinatario},
                        {QStringLiteral("ASSUNTO"), row.assunto},
                        {QStringLiteral("MENSAGEM"), row.mensagem},
                        {QStringLiteral("TABELA"), row.tabela},
                        {QStringLiteral("CHAVE"), row.chave},
                        {QStringLiteral("CODIGO_EMPRESA"), row.codigoEmpresa}});
        });
        for (const std::shared_ptr<TAnexo> &anexo : row.anexos) {
            QByteArray conteudo;
            passo(Failure::Stage::Notification,
                  [&] { conteudo = fileContents(anexo->caminhoArquivo.toString()); });
            passo(Failure::Stage::Attachment, [&] {
                db.execute(
                    insereAnexo,
                    {{QStringLiteral("SEQUENCIA"), QStringLiteral("DORVA.SQ_NOTIFICACAO_ANEXO")},
                     {QStringLiteral("ID_NOTIFICACAO"), id},
                     {QStringLiteral("ANEXO"), conteudo},
                     {QStringLiteral("NOME_ARQUIVO"), anexo->nomeArquivo.toString()}});
            });
        }
    }
    passo(Failure::Stage::Notification, [&] { transaction.commit(); });
}

} // namespace NotificationQueue
