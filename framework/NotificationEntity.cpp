/*
 * Adds tags to an entity's ListaTags, each keyed by its name as text.
 */
#include "NotificationEntity.h"

void TEntidade::adicionarTag(const QVariant &variavel, const QVariant &valor) {
    adicionarTag(std::make_shared<TTag>(variavel, valor));
}

void TEntidade::adicionarTag(std::shared_ptr<TTag> tag) {
    // The key text is read before the move, since tag no longer holds the object afterwards.
    const QString texto = tag->variavel.toString();
    ListaTags.adicionar(texto, std::move(tag));
}
