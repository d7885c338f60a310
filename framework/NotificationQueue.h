#pragma once

#include "Notification.h"
#include "NotificationAttachment.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace plat {
class Database;
}

// The notification queue's protocol without any window: how one
// notification becomes its rows in DORVA.NOTIFICACAO and
// DORVA.NOTIFICACAO_ANEXO, and the writer that stores them for the outside
// sender. The composer (TF_Notify::notificar) shows what fails.
namespace NotificationQueue {

// One notification as it is queued: texts after the tags were replaced,
// and the attachments it carries.
struct Row {
    QVariant idProcesso;
    QString remetente;
    QString destinatario;
    QString assunto;
    QString mensagem;
    QString tabela;
    QString chave;
    QVariant codigoEmpresa;
    QList<std::shared_ptr<TAnexo>> anexos;
};

// The row of a notification. It carries the attachments meant for every
// recipient (entity 0) and those meant for its own entity; their names,
// joined by "; ", become the value of the entity's first "<LISTA_ANEXO>"
// tag (in any letter case), and then every tag of the entity is replaced
// in subject and message, in the order the tags were added.
Row build(TNotificacoes &notificacao);

// A key as text: whole numbers without decimals or exponent.
QString keyText(const QVariant &value);

// Every tag's name replaced by its value, without regard to case, in the
// order the tags were added; later tags also act on what earlier values
// brought in.
QString replaceTags(const ObjectList<TTag> &tags, const QString &text);

// Why the writer stopped: at a notification's own row (refused, or one of
// its files unreadable) or at one of its attachment rows. The cause is in
// the user's words; retryable tells whether writing the same again may
// succeed (a file read again, a conflict with another transaction over),
// or whether it was refused for what it holds.
class Failure : public std::runtime_error {
public:
    enum class Stage { Notification, Attachment };
    Failure(Stage stage, const QString &cause, bool retryable);
    Stage stage() const { return m_stage; }
    const QString &cause() const { return m_cause; }
    bool retryable() const { return m_retryable; }

private:
    Stage m_stage;
    QString m_cause;
    bool m_retryable;
};

// Writes the rows, each notification with the next id of
// DORVA.SQ_NOTIFICACAO, the database's clock and the given user, then one
// row per attachment with the file's content, every file read before
// anything is written. Recipient, subject and attachment names are mail
// headers for the outside sender: when one of them holds a control or
// line-separator character (hasControlCharacters) nothing is written and
// the notification's row fails. Everything lands together, in one round
// trip, in a transaction of its own or as a savepoint in the caller's:
// after any failure nothing of it stays. A failing row throws Failure; a
// failing sequence the error ProximoSequencial raises.
//
// finish, when given, ends the caller's transaction: it runs once the rows
// wait to be sent, and its commit carries them with the caller's own
// statements in the same round trip. A failure of the rows still throws
// Failure; one of the caller's statements reaches the caller as it is.
void write(plat::Database &database, const QList<Row> &rows, const QString &usuario,
           const std::function<void()> &finish = {});

} // namespace NotificationQueue
