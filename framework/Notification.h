#pragma once

#include "NotificationAttachment.h"
#include "NotificationEntity.h"
#include "NotificationList.h"

#include <QVariant>
#include <memory>

// One e-mail to queue: who sends it to whom, about which record, with its
// attachments and the recipient entity whose tags fill it in. It starts
// with an entity of its own; a caller may put its own entity in its place.
class TNotificacoes {
public:
    TNotificacoes() : Entidade(std::make_shared<TEntidade>()) {}

    QVariant chave;  // key of the record the mail is about
    QVariant tabela; // table of that record
    QVariant remetente;
    QVariant destinatario; // addresses separated by ";"
    QVariant assunto;
    QVariant mensagem;
    QVariant nome; // the recipient's name, for the check messages
    QVariant codigoEmpresa;
    QVariant idProcesso; // DORVA.PROCESSO_NOTIFICACAO
    ObjectList<TAnexo> ListaAnexos;
    std::shared_ptr<TEntidade> Entidade;
};
