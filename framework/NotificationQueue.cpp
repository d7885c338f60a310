/*
 * Turns notifications into queue rows and writes them to the notification tables in one batch.
 * build picks the attachments for the notification's entity, fills the <LISTA_ANEXO> tag and
 * replaces the tags in subject and message; keyText normalises the record key. write first checks
 * every row's header fields and reads every attachment file, so a refusal or an unreadable file
 * stops it before any statement is queued. It then queues, for each row, a sequence read, the
 * notification insert and one insert per attachment, all under a savepoint. If something fails, it
 * maps the failing statement's error to a Failure.
 */
#include "NotificationQueue.h"

#include "NotificationRoutines.h"
#include "U_DORVA.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Pipeline.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "dialect/Dialect.h"

#include <QFile>
#include <QStringList>
#include <cmath>

namespace NotificationQueue {

namespace {

const QString ListaAnexo = QStringLiteral("<LISTA_ANEXO>");

// Both the open and the read are checked, so a read error after a successful open is not taken as
// a complete file.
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
    // Header refusals are never retryable, because the same text would be refused again.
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

// A failure told in the user's words at a stage of the writing. Only the
// server refuses for good: a file that could not be read, or a statement
// that failed for the moment, may go when tried again.
Failure failureAt(Failure::Stage stage, const std::exception &e) {
    // A lost connection leaves as it is and is never wrapped in a Failure.
    plat::rethrowIfConnectionLost(e);
    const auto *server = dynamic_cast<const plat::DatabaseError *>(&e);
    // A non-database exception, such as a file error, counts as retryable; a database error counts
    // only when the server marks it transient.
    return Failure(stage, plat::userMessageOf(e), !server || server->isTransient());
}

const QString NotificationSequence = QStringLiteral("DORVA.SQ_NOTIFICACAO");

// The notification's id is the value its sequence read gave just before
// (currval), and so is its attachments'.
const QString sqlNotificacao = QStringLiteral(
    "INSERT INTO DORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
    "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, "
    "CODIGO_EMPRESA) VALUES (%1, :ID_PROCESSO_NOTIFICACAO, %2, :USUARIO_CRIACAO, "
    "'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA)");

const QString sqlAnexo = QStringLiteral(
    "INSERT INTO DORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, "
    "NOME_ARQUIVO) VALUES (%1, %2, :ANEXO, :NOME_ARQUIVO)");

} // namespace

// A null value gives an empty string. Example: a double 12345.0 gives "12345" rather than a
// decimal form, while 12.5 keeps toString's text. Values at or beyond 1e15 are also left to
// toString, which keeps the qint64 cast within the range where doubles hold exact integers.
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
    // A missing entity counts as 0, so then only the attachments meant for every recipient are
    // taken.
    const double entidade = n.Entidade ? plat::rows::numberOrZero(n.Entidade->idEntidade) : 0;
    QStringList nomes;
    for (const ListItem<TAnexo> &a : std::as_const(n.ListaAnexos)) {
        const double destino = plat::rows::numberOrZero(a.objeto->idEntidade);
        // Example: for entity 7, attachments marked 0 and 7 are taken and one marked 9 is dropped.
        if (destino == 0 || destino == entidade) {
            row.anexos << a.objeto;
            nomes << a.objeto->nomeArquivo.toString();
        }
    }
    ObjectList<TTag> tags;
    if (n.Entidade) {
        const int i = n.Entidade->ListaTags.indexOf(ListaAnexo, Qt::CaseInsensitive);
        // This writes into the shared tag object, so the caller's entity keeps the list value
        // after build returns.
        if (i >= 0)
            n.Entidade->ListaTags.at(i).objeto->valor = nomes.join(QStringLiteral("; "));
        // The copied list shares its tag objects, so the value just set is the one replaced in
        // subject and message.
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

void write(plat::Database &db, const QList<Row> &rows, const QString &usuario,
           const std::function<void()> &finish) {
    // All rows are checked first, so one bad header fails the whole batch before any file is read.
    for (const Row &row : rows)
        confereCabecalhos(row);
    // Every file is read before anything is written.
    QList<QList<QByteArray>> contents;
    for (const Row &row : rows) {
        QList<QByteArray> rowContents;
        for (const std::shared_ptr<TAnexo> &anexo : row.anexos) {
            try {
                rowContents << fileContents(anexo->caminhoArquivo.toString());
            } catch (const std::exception &e) {
                // Unreadable files are reported at the Notification stage, since no attachment row
                // has been queued yet.
                throw failureAt(Failure::Stage::Notification, e);
            }
        }
        contents << rowContents;
    }
    // The statement texts are kept in these variables so the error handler can tell which one
    // failed by comparing texts.
    const QString readSequence = nextSequenceSql();
    // Both inserts take the notification id from currval. This works only because each row's
    // sequence read is queued right before its inserts.
    const QString insereNotificacao = sqlNotificacao.arg(
        plat::dialect::currval(QStringLiteral("SEQUENCIA")), plat::dialect::sysdate);
    const QString insereAnexo =
        sqlAnexo.arg(plat::dialect::nextval(QStringLiteral("SEQUENCIA_ANEXO")),
                     plat::dialect::currval(QStringLiteral("SEQUENCIA")));
    // Every row travels in one round trip. The outside sender must never
    // see a mail without its attachments, and a failed send must leave
    // nothing behind.
    plat::Pipeline pipeline(db);
    // ownsTransaction, checked below, tells whether this opened its own transaction or only a
    // savepoint in the caller's.
    plat::TransactionScope transaction(db, plat::TransactionPolicy::Savepoint);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // One read per row moves currval to a fresh id for each notification before its own
        // inserts.
        db.queue(readSequence, {{QStringLiteral("sequencia"), NotificationSequence}});
        db.queue(insereNotificacao, {{QStringLiteral("SEQUENCIA"), NotificationSequence},
                                     {QStringLiteral("ID_PROCESSO_NOTIFICACAO"), row.idProcesso},
                                     {QStringLiteral("USUARIO_CRIACAO"), usuario},
                                     {QStringLiteral("REMETENTE"), row.remetente},
                                     {QStringLiteral("DESTINATARIO"), row.destinatario},
                                     {QStringLiteral("ASSUNTO"), row.assunto},
                                     {QStringLiteral("MENSAGEM"), row.mensagem},
                                     {QStringLiteral("TABELA"), row.tabela},
                                     {QStringLiteral("CHAVE"), row.chave},
                                     {QStringLiteral("CODIGO_EMPRESA"), row.codigoEmpresa}});
        // contents[i][a] lines up with row.anexos[a] because the files were read in this same row
        // and attachment order.
        for (qsizetype a = 0; a < row.anexos.size(); ++a)
            db.queue(
                insereAnexo,
                {{QStringLiteral("SEQUENCIA_ANEXO"), QStringLiteral("DORVA.SQ_NOTIFICACAO_ANEXO")},
                 {QStringLiteral("SEQUENCIA"), NotificationSequence},
                 {QStringLiteral("ANEXO"), contents[i][a]},
                 {QStringLiteral("NOME_ARQUIVO"), row.anexos[a]->nomeArquivo.toString()}});
    }
    try {
        // With finish, the savepoint's commit comes first and the caller's own commit then sends
        // everything together.
        if (finish) {
            // The caller's commit carries the rows with its own statements.
            transaction.commit();
            finish();
        } else if (transaction.ownsTransaction()) {
            // With a transaction of its own, its commit sends the queued statements.
            transaction.commit();
        } else {
            // Released only once written: a failure undoes them alone.
            pipeline.send();
            // The first send runs the queued rows before the savepoint is released, and the second
            // send carries that release.
            transaction.commit();
            pipeline.send();
        }
    } catch (const std::exception &e) {
        // Each row's statements answer for its failure; another statement
        // is the commit's, or the caller's own when the caller commits.
        plat::rethrowIfConnectionLost(e);
        const auto *server = dynamic_cast<const plat::DatabaseError *>(&e);
        const QString failed = server ? server->statement() : QString();
        // Statements are identified by text, so a failure of the sequence read becomes the
        // sequence error rather than a Failure.
        if (failed == readSequence)
            throwSequenceMissing(NotificationSequence);
        if (failed == insereAnexo)
            throw failureAt(Failure::Stage::Attachment, e);
        // Without finish, every remaining failure, including the commit's, is reported at the
        // Notification stage. With finish, any other statement belongs to the caller and its error
        // is rethrown unchanged.
        if (failed == insereNotificacao || !finish)
            throw failureAt(Failure::Stage::Notification, e);
        throw;
    }
}

} // namespace NotificationQueue
