#pragma once

#include "NotificationList.h"
#include "NotificationTag.h"

#include <QVariant>

// A recipient entity (DORVA_VEN.ENTIDADE) with the tags replaced in the
// mails sent to it, in the order they were added.
class TEntidade {
public:
    TEntidade() = default;
    explicit TEntidade(const QVariant &idEntidade) : idEntidade(idEntidade) {}

    QVariant idEntidade;
    ObjectList<TTag> ListaTags;

    // Duplicates are kept: the first tag of a name is replaced first.
    void adicionarTag(const QVariant &variavel, const QVariant &valor);
    void adicionarTag(std::shared_ptr<TTag> tag);
};
