/*
 * Reads what the quotation sheet needs about its process before it builds anything, and supplies
 * the statements of its count, currency-conversion, parameter and company queries. readState
 * closes each of the sheet's shared queries, binds the process's keys, then opens them in one
 * pipeline together with a query of its own for the user's term-extension right, and sends once.
 * readShape repeats this for just the count and the conversion when the sheet refreshes. Every
 * count goes through takeCount, which closes it again, so each later reader binds and opens it
 * afresh. prepareComparison only closes and binds the comparison query and leaves opening it to
 * the caller.
 */
#include "SheetOpening.h"

#include "ComparisonStatement.h"
#include "U_DORVA.h"
#include "data/Field.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "dialect/Dialect.h"

namespace sheetopening {

namespace {

// The user's permission is read by user name; readState turns a missing row into 0.
const char *const ExtendTermsSql = R"SQL(SELECT /*PRG#7131*/ PERMITE_PRORROGAR_ENTR_VENC
  FROM DORVA_RH.FUNCIONARIO
 WHERE USERNAME = :USERNAME)SQL";

// Counts participant rows across the process's quotations, joining through the quotation header
// because only that header holds the process year and number.
const char *const ParticipantCountSql = R"SQL(SELECT COUNT(1) TOTAL_FORNECEDOR
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
  JOIN DORVA_MAT.COTACAO_COMPRA C ON C.ID_COTACAO_COMPRA = CF.ID_COTACAO_COMPRA
 WHERE C.ANO_PROCESSO = :ano_processo
   AND C.NUMERO_PROCESSO = :numero_processo)SQL";

// A single distinct currency gives 'N' (no conversion), and two or more give 'S'. With no
// participants COUNT(DISTINCT) is 0, which also gives 'S'. Null currency codes are not counted.
const char *const ConversionSql =
    R"SQL(SELECT CASE WHEN COUNT(DISTINCT CF.CODIGO_MOEDA) = 1 THEN 'N' ELSE 'S' END CONVERTER
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
 WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra)SQL";

// Turns the delivery-term counting method into the text shown beside each column's delivery days,
// treating a null method as 'E'. A null payment-validation flag reads as 0.
const char *const ParametersSql =
    R"SQL(SELECT PERMITE_VARIOS_VENCEDORES, ID_PARAMETRO_MATERIAIS, UTILIZA_PROCESSO_WEB, URL_PROCESSO_WEB,
       TIPO_TOLERANCIA_PRAZO_PAGTO, VALOR_TOLERANCIA_PRAZO_PAGTO,
       CASE NVL(METODO_CALC_PRAZO_ENTREGA_OC, 'E')
            WHEN 'E' THEN 'dias a contar da Data Emissão da O.C.'
            WHEN 'A' THEN 'dias a contar da Data Aprovação da O.C.'
            WHEN 'V' THEN 'dias a contar da Data Envio da O.C.'
            ELSE 'dias' END DESCRICAO_PRAZO_ENTREGA,
       UTILIZA_NORMATIVA_BRC,
       NVL(ATIVA_VALIDACAO_PAGAMENTO_OC, 0) ATIVA_VALIDACAO_PAGAMENTO_OC
  FROM DORVA_MAT.PARAMETRO_MATERIAIS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)SQL";

// The company's mail password stays where it is: the invitations queue
// their mails for an outside sender, so the client never needs it.
const char *const CompanyDataSql =
    R"SQL(SELECT E.CODIGO_EMPRESA, E.SMTP HOST_SMTP, E.SMTP HOST_POP3, E.PORTA PORTA_SMTP, E.E_MAIL,
       E.POP3 PORTA_POP3, E.POSSUI_CONEXAO_SEGURA_SSL, E.UTILIZA_AUTENTICACAO_SERVIDOR,
       E.GRAVAR_SENHA_AUTENTICACAO, E.FONE FONE_EMPRESA, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       COALESCE(E.ENDERECO, '') || ' ' || COALESCE(E.NUMERO, '') ENDERECO_EMPRESA,
       E.E_MAIL_COMPRADOR, EN.ID_ENTIDADE, EN.NOME NOME_COMPRADOR,
       P.FORMATO_ASSUNTO_MAIL, P.FORMATO_MENSAGEM_MAIL, P.FORMATO_ASSUNTO_WEB,
       P.FORMATO_MENSAGEM_WEB, P.LINK_COTACAO_WEB, P.ASSUNTO_MAIL_ORDEM_COMPRA,
       P.MENSAGEM_MAIL_ORDEM_COMPRA, P.ID_AUTO_TEXTO_COTACAO, P.ID_AUTO_TEXTO_ORDEM_COMPRA,
       A1.NOME NOME_AT_COTACAO, A1.ASSUNTO ASSUNTO_AT_COTACAO, A1.MENSAGEM MENSAGEM_AT_COTACAO,
       A2.NOME NOME_AT_ORDEM_COMPRA, A2.ASSUNTO ASSUNTO_AT_ORDEM_COMPRA,
       A2.MENSAGEM MENSAGEM_AT_ORDEM_COMPRA,
       A3.NOME NOME_AT_PROCESSO_WEB, A3.ASSUNTO ASSUNTO_AT_PROCESSO_WEB,
       A3.MENSAGEM MENSAGEM_AT_PROCESSO_WEB
  FROM DORVA_FIS.EMPRESA E
  JOIN DORVA_RH.FUNCIONARIO FU ON FU.USERNAME = %1
  JOIN DORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = FU.ID_ENTIDADE
  JOIN DORVA_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA
  LEFT JOIN DORVA.AUTO_TEXTO A1 ON A1.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_COTACAO
  LEFT JOIN DORVA.AUTO_TEXTO A2 ON A2.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_ORDEM_COMPRA
  LEFT JOIN DORVA.AUTO_TEXTO A3 ON A3.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_PROCESSO_WEB
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA)SQL";

// Statements are kept as single literals and split into lines, which is the form the queries'
// setSql takes.
QStringList openingLines(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

// Closed before binding so that the next open reads this process's count rather than a result left
// from an earlier one.
void setCount(plat::Query &count, const Process &process) {
    count.close();
    count.paramByName(QStringLiteral("ano_processo")).setValue(process.year);
    count.paramByName(QStringLiteral("numero_processo")).setValue(process.number);
}

// The count read, then closed: a later count reads anew.
int takeCount(plat::Query &count) {
    // A count query with no row gives 0 participants.
    const int total = plat::rows::hasRows(&count)
                          ? count.fieldByName(QStringLiteral("TOTAL_FORNECEDOR")).asInteger()
                          : 0;
    count.close();
    return total;
}

} // namespace

QStringList participantCountSql() {
    return openingLines(ParticipantCountSql);
}

QStringList conversionSql() {
    return openingLines(ConversionSql);
}

QStringList parametersSql() {
    return openingLines(ParametersSql);
}

// Unlike the other statements, this one has a %1 placeholder, which is filled with
// plat::dialect::user before splitting, so the buyer joined is the connected user.
QStringList companyDataSql() {
    return QString::fromUtf8(CompanyDataSql).arg(plat::dialect::user).split(u'\n');
}

// The term-extension query is local and is dropped on return, so only its value survives, in
// State. The six shared queries stay open on their rows for the sheet, except the count, which
// takeCount closes.
State readState(plat::Database &db, const Queries &queries, const Process &process,
                const QString &user) {
    auto extend = newQuery(openingLines(ExtendTermsSql), &db);
    extend->paramByName(QStringLiteral("USERNAME")).setValue(user);
    // Each shared query is closed before its parameters are set, so none keeps a result from a
    // previous process when the pipeline opens it.
    queries.conversion.close();
    queries.conversion.paramByName(QStringLiteral("id_cotacao_compra")).setValue(process.quotation);
    queries.parameters.close();
    queries.parameters.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(process.company);
    setCount(queries.count, process);
    queries.orders.close();
    queries.orders.paramByName(QStringLiteral("ano_processo")).setValue(process.year);
    queries.orders.paramByName(QStringLiteral("numero_processo")).setValue(process.number);
    queries.winners.close();
    queries.winners.paramByName(QStringLiteral("id_cotacao_compra")).setValue(process.quotation);
    queries.company.close();
    queries.company.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(process.company);
    {
        // All seven opens are queued on this pipeline and go out together with send(), in one
        // round trip, before any field is read below.
        plat::Pipeline pipeline(db);
        extend->open(pipeline);
        for (plat::Query *q : {&queries.conversion, &queries.parameters, &queries.count,
                               &queries.orders, &queries.winners, &queries.company})
            q->open(pipeline);
        pipeline.send();
    }
    State state;
    // With no matching user row, extendTerms stays 0.
    state.extendTerms =
        plat::rows::hasRows(extend.get())
            ? extend->fieldByName(QStringLiteral("PERMITE_PRORROGAR_ENTR_VENC")).asInteger()
            : 0;
    state.participants = takeCount(queries.count);
    return state;
}

// Only the count and the conversion are rebound and reopened here, sharing one pipeline. converter
// is returned as valueOrNull reads it, and prepareComparison binds a null as 'N'.
Shape readShape(plat::Database &db, plat::Query &count, plat::Query &conversion,
                const Process &process) {
    setCount(count, process);
    conversion.close();
    conversion.paramByName(QStringLiteral("id_cotacao_compra")).setValue(process.quotation);
    {
        plat::Pipeline pipeline(db);
        count.open(pipeline);
        conversion.open(pipeline);
        pipeline.send();
    }
    Shape shape;
    shape.participants = takeCount(count);
    shape.converter = plat::rows::valueOrNull(conversion, QStringLiteral("CONVERTER"));
    return shape;
}

// Opens the count by itself, with no pipeline, which costs a round trip of its own.
int participantCount(plat::Query &count, const Process &process) {
    setCount(count, process);
    count.open();
    return takeCount(count);
}

// The statement depends on the participant count. The process keys are always bound, but data_base
// and converter are bound only when participants > 0.
void prepareComparison(plat::Query &rows, int participants, const Process &process,
                       const QVariant &converter) {
    rows.close();
    rows.setSql(comparison::statement(participants));
    // Planning the statement costs as much as running it, every time, and
    // its plan does not depend on the process: planned once per session.
    rows.setPlanReuse(plat::PlanReuse::Generic);
    rows.paramByName(QStringLiteral("ano_processo")).setValue(process.year);
    rows.paramByName(QStringLiteral("numero_processo")).setValue(process.number);
    if (participants > 0) {
        rows.paramByName(QStringLiteral("data_base")).setValue(process.opening);
        // A null converter is bound as 'N', so totals do not convert.
        rows.paramByName(QStringLiteral("converter"))
            .setValue(converter.isNull() ? QStringLiteral("N") : converter.toString());
    }
}

} // namespace sheetopening
