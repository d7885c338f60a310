/*
 * Builds the five UPDATE statements that copy a participant's phone, fax and e-mail onto its
 * entity and onto the role tables the entity plays, then runs them as one block. Each role table
 * is updated only when the entity holds that role, tested by entityHasRole's EXISTS over the
 * entity's relationships. The supplier table is also matched by its own code and takes the vendor
 * name. The carrier table takes only phone and fax, under its own column name TELEFONE. write
 * binds every named parameter once for the whole block.
 */
#include "ParticipantContacts.h"

#include "dialect/Dialect.h"

namespace participantcontacts {

namespace {

// The entity plays the role of that type code.
QString entityHasRole(int type) {
    // The role code is formatted into the text, while :id_entidade stays a bound parameter shared
    // with the enclosing UPDATE, so every statement of the block binds the same entity.
    return QStringLiteral("EXISTS (SELECT 1 FROM DORVA_VEN.TIPO_ENTIDADE T"
                          " JOIN DORVA_VEN.RELACIONAMENTO_ENTIDADE R"
                          " ON R.ID_TIPO_ENTIDADE = T.ID_TIPO_ENTIDADE"
                          " WHERE R.ID_ENTIDADE = :id_entidade AND T.CODIGO_TIPO_ENTIDADE = %1)")
        .arg(type);
}

// An empty text becomes a null QVariant, so the column is set to null rather than to an empty
// string; any non-empty text, even blanks, is written as typed.
QVariant contactOrNull(const QString &text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QStringList statements() {
    const QString phoneFaxMail =
        QStringLiteral(" SET FONE = :telefone, FAX = :fax, E_MAIL = :e_mail");
    const QString ofEntity = QStringLiteral(" WHERE ID_ENTIDADE = :id_entidade AND ");
    return {
        QStringLiteral("UPDATE /*PRG #7371*/ DORVA_VEN.ENTIDADE") + phoneFaxMail +
            QStringLiteral(" WHERE ID_ENTIDADE = :id_entidade"),
        QStringLiteral("UPDATE /*PRG #7371*/ DORVA_FIN.CLIENTE") + phoneFaxMail + ofEntity +
            entityHasRole(1),
        QStringLiteral("UPDATE /*PRG #7371*/ DORVA_FIN.REPRESENTANTE") + phoneFaxMail + ofEntity +
            entityHasRole(2),
        // The participant's own supplier row even when it names no entity.
        QStringLiteral("UPDATE /*PRG #7371*/ DORVA_MAT.FORNECEDOR") + phoneFaxMail +
            QStringLiteral(", NOME_VENDEDOR = :nome_vendedor"
                           " WHERE CODIGO_FORNECEDOR = :codigo_fornecedor"
                           " OR (ID_ENTIDADE = :id_entidade AND ") +
            entityHasRole(3) + u')',
        QStringLiteral("UPDATE /*PRG #7371*/ DORVA_VEN.TRANSPORTADORA"
                       " SET TELEFONE = :telefone, FAX = :fax") +
            ofEntity + entityHasRole(4),
    };
}

void write(plat::Database &database, const Contacts &contacts) {
    plat::dialect::runBlock(
        database, statements(),
        {{QStringLiteral("id_entidade"), contacts.idEntidade},
         {QStringLiteral("codigo_fornecedor"), contacts.supplierCode},
         {QStringLiteral("telefone"), contactOrNull(contacts.phone)},
         {QStringLiteral("fax"), contactOrNull(contacts.fax)},
         {QStringLiteral("e_mail"), contactOrNull(contacts.eMail)},
         {QStringLiteral("nome_vendedor"), contactOrNull(contacts.sellerName)}});
}

} // namespace participantcontacts
