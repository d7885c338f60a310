/*
 * Takes pending purchase requisitions into a purchase process and its quotation. The SQL builders
 * give the picker its lists of companies, families and groups, and pending requisitions.
 * Requisition::fromRow() turns a listed row into values. addRequisition() then takes one
 * requisition in a single transaction: it locks the quotation's participants, checks the approval
 * rules against the process's first included requisition, links the requisition only while it is
 * still free, generates its quote rows, and adds the material's contract suppliers when they fit
 * the free slots. Refusals come back as texts rather than being thrown. brcRefusal() and
 * homologationEntry() check a row's BRC tracking and homologation on their own.
 */
#include "RequisitionPicking.h"

#include "QuotationParticipants.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "dialect/Dialect.h"

#include <memory>

namespace picking {

namespace {

// A statement of its own on db with the given parameters, opened.
std::unique_ptr<plat::Query> openOn(plat::Database &db, const QString &sql,
                                    const QVariantMap &params = {}) {
    // Each call owns a fresh Query, and each map key is bound by name to a parameter of sql before
    // the query opens.
    auto q = std::make_unique<plat::Query>();
    q->setDatabase(&db);
    q->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    q->open();
    return q;
}

// Only whether a row exists matters; the query is released when the returned pointer goes out of
// scope.
bool anyRow(plat::Database &db, const QString &sql, const QVariantMap &params) {
    return !openOn(db, sql, params)->isEmpty();
}

// A field absent from the result gives a null QVariant, so fromRow() and firstIncluded() read
// queries that lack some columns.
QVariant value(const plat::Query &q, const char *field) {
    const plat::Field *f = q.findField(QLatin1String(field));
    return f ? f->value() : QVariant();
}

// The text of a code as the messages write it.
QString text(const QVariant &v) {
    // Whole numbers lose their decimal part, so 2024.0 gives "2024". 12.5 fails the integer test
    // and goes through toString(), and text that is not a number prints as it stands.
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d == double(qint64(d)))
        return QString::number(qint64(d));
    return v.toString();
}

// Used on columns already passed through NVL, so it only matters when such a field is absent from
// the result.
QVariant zeroWhenNull(const QVariant &v) {
    return v.isNull() ? QVariant(0) : v;
}

// Pending as the picker means it: not in a process, asked for by purchase
// (FORMA 1), approved, not written off.
const char *const PendingConditions = R"SQL(SOL.ANO_PROCESSO IS NULL
   AND SOL.NUMERO_PROCESSO IS NULL
   AND SOL.FORMA = 1
   AND SOL.APROVADO = 'S'
   AND SOL.DATA_BAIXA IS NULL
   AND SOL.USUARIO_BAIXA IS NULL
   AND (SOL.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) OR CAST(:EMPRESA AS NUMERIC) = 0)
   AND SOL.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM DORVA.EMPRESAS_PERMITIDAS))SQL";

// One half of the pending statement: the requisitions of one type.
QString pendingHalf(int type, const char *switchParam) {
    // %1 takes the shared pending conditions and %2 the requisition type: 1 is stock, which the
    // CASE shows as 'Não' in APLICAO_DIRETA. %3 names the switch parameter, and the half returns
    // rows only when that parameter is 1. A family or group parameter of 0 lifts that filter, as
    // :EMPRESA 0 does in the conditions.
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 7129*/ SOL.ANO_PROCESSO, SOL.NUMERO_PROCESSO, SOL.DATA, SOL.CODIGO_MATERIAL,
       MAT.NOME NOME_MATERIAL, SOL.CODIGO_UNIDADE_MEDIDA, SOL.QUANTIDADE, SOL.MARCA,
       SOL.ANO_SOLICITACAO, SOL.NUMERO_SOLICITACAO,
       SOL.ANO_SOLICITACAO || '/' || SOL.NUMERO_SOLICITACAO SOLICITACAO, SOL.APROVADO,
       SOL.CODIGO_FUNCIONARIO, SOL.PRIORIDADE, FUN.NOME NOME_FUNCIONARIO, SOL.MINIMO_PARTICIPANTE,
       SOL.CODIGO_EMPRESA, CASE SOL.TIPO WHEN 1 THEN 'Não' ELSE 'Sim' END APLICAO_DIRETA, SOL.TIPO,
       FAMILIA.NOME NOME_FAMILIA, GRUPO.NOME NOME_GRUPO, SOL.OBSERVACAO, SOL.PREVISAO_ENTREGA,
       SUBSTR(SOL.USO_INTERNO, 1, 150) USO_INTERNO, SOL.FORMA, SOL.CODIGO_OBJETO_CUSTO_ORCAMENTO,
       SOL.CODIGO_EMPENHO, MAT.CODIGO_FAMILIA, MAT.CODIGO_GRUPO, MAT.ID_TIPO_MATERIAL_BRC,
       TM.DESCRICAO DESC_TIPO_MATERIAL_BRC, OBC.DESCRICAO DESCRICAO_OBJETO_CUSTO
  FROM DORVA_MAT.SOLICITACAO_COMPRA SOL
  JOIN DORVA_MAT.MATERIAL MAT ON MAT.CODIGO_MATERIAL = SOL.CODIGO_MATERIAL
  JOIN DORVA_MAT.FAMILIA ON FAMILIA.CODIGO_FAMILIA = MAT.CODIGO_FAMILIA
  JOIN DORVA_MAT.GRUPO ON GRUPO.CODIGO_FAMILIA = MAT.CODIGO_FAMILIA AND GRUPO.CODIGO_GRUPO = MAT.CODIGO_GRUPO
  LEFT JOIN DORVA_RH.FUNCIONARIO FUN ON FUN.CODIGO_FUNCIONARIO = SOL.CODIGO_FUNCIONARIO
  LEFT JOIN DORVA_MAT.BRC_TIPO_MATERIAL TM ON TM.ID_TIPO_MATERIAL_BRC = MAT.ID_TIPO_MATERIAL_BRC
  LEFT JOIN DORVA_GER.OBJETO_CUSTO OBC ON OBC.CODIGO_OBJETO_CUSTO = SOL.CODIGO_OBJETO_CUSTO_ORCAMENTO
 WHERE %1
   AND (MAT.CODIGO_FAMILIA = CAST(:CODIGO_FAMILIA AS NUMERIC) OR CAST(:CODIGO_FAMILIA AS NUMERIC) = 0)
   AND (MAT.CODIGO_GRUPO = CAST(:CODIGO_GRUPO AS NUMERIC) OR CAST(:CODIGO_GRUPO AS NUMERIC) = 0)
   AND SOL.TIPO = %2
   AND CAST(:%3 AS NUMERIC) = 1)SQL")
        .arg(QLatin1String(PendingConditions), QString::number(type), QLatin1String(switchParam));
}

// Returned before any rule lookup when the row's TIPO differs from that of the requisition already
// in the process.
const char *const TypeMixMessage =
    "Não é permitido misturar solicitações de compras de \"Aplicação Direta\" e \"Estoque\"  no "
    "memso processo de compras";
const char *const RefusalStart =
    "Essa solicitação não pode ser incluída no processo de compras porque ";

// The stock rule's levels (bands: v's columns) of a family and group, for
// suffix "_1" (the row) or "_2" (the first included item).
QString groupLevels(bool bands, const QString &suffix) {
    // Without bands it reads the group's fixed levels (alcada_valor 0); with bands it reads the
    // per-value levels (alcada_valor 1) through alcada_wf_grupo_valor. The suffix keeps the family
    // and group parameters of both sides apart, so one EXCEPT statement binds them all: "_1" gives
    // :codigo_familia_1 for the row and "_2" gives :codigo_familia_2 for the first item.
    if (!bands)
        return QStringLiteral("select a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4\n"
                              "  from dorva_ger.alcada_wf_grupo a, dorva_ger.alcada_wf w\n"
                              " where w.id_alcada_wf = a.id_alcada_wf\n"
                              "   and w.codigo_empresa = :codigo_empresa\n"
                              "   and a.codigo_familia = :codigo_familia%1\n"
                              "   and a.codigo_grupo = :codigo_grupo%1\n"
                              "   and a.alcada_valor = 0")
            .arg(suffix);
    return QStringLiteral("select v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4\n"
                          "  from dorva_ger.alcada_wf_grupo a, dorva_ger.alcada_wf_grupo_valor v,\n"
                          "       dorva_ger.alcada_wf w\n"
                          " where v.id_alcada_wf_grupo = a.id_alcada_wf_grupo\n"
                          "   and a.codigo_familia = :codigo_familia%1\n"
                          "   and a.codigo_grupo = :codigo_grupo%1\n"
                          "   and a.alcada_valor = 1\n"
                          "   and a.id_alcada_wf = w.id_alcada_wf\n"
                          "   and w.codigo_empresa = :codigo_empresa")
        .arg(suffix);
}

// The same pair of level reads as groupLevels(), keyed by the cost object instead of family and
// group.
QString costLevels(bool bands, const QString &suffix) {
    if (!bands)
        return QStringLiteral("select a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4\n"
                              "  from dorva_ger.alcada_wf_custo a, dorva_ger.alcada_wf w\n"
                              " where w.id_alcada_wf = a.id_alcada_wf\n"
                              "   and w.codigo_empresa = :codigo_empresa\n"
                              "   and a.codigo_objeto_custo = :codigo_objeto_custo%1\n"
                              "   and a.alcada_valor = 0")
            .arg(suffix);
    return QStringLiteral("select v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4\n"
                          "  from dorva_ger.alcada_wf_custo a, dorva_ger.alcada_wf_custo_valor v,\n"
                          "       dorva_ger.alcada_wf w\n"
                          " where v.id_alcada_wf_custo = a.id_alcada_wf_custo\n"
                          "   and a.codigo_objeto_custo = :codigo_objeto_custo%1\n"
                          "   and a.alcada_valor = 1\n"
                          "   and a.id_alcada_wf = w.id_alcada_wf\n"
                          "   and w.codigo_empresa = :codigo_empresa")
        .arg(suffix);
}

// Rows of the row's rule that the first included item's rule lacks (the
// product's MINUS).
QString oneSided(const QString &row, const QString &first) {
    // The result has rows only when the row's levels hold a combination the first item's lack.
    // Levels the first item has and the row lacks are not detected.
    return row + QStringLiteral("\nexcept\n") + first;
}

} // namespace

// The extra row 0, '(0) <Todas>', matches the pending conditions' use of :EMPRESA 0 as no company
// filter. ORDER BY 2 sorts by the displayed text, not by code.
QStringList companiesSql() {
    return {
        QStringLiteral("SELECT /*PRG# 7129*/ E.CODIGO_EMPRESA,"),
        QStringLiteral("       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL "
                       "RAZAO_SOCIAL"),
        QStringLiteral("  FROM DORVA_FIS.EMPRESA E"),
        QStringLiteral(
            " WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM DORVA.EMPRESAS_PERMITIDAS)"),
        QStringLiteral("UNION"),
        QStringLiteral("SELECT 0, '(0) <Todas>' FROM DUAL"),
        QStringLiteral(" ORDER BY 2"),
    };
}

// Lists only the families and groups that have a pending requisition of a type whose switch is 1:
// :ESTOQUE for type 1 and :APLICACAO_DIRETA for type 2.
QStringList familyGroupSql() {
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 7129*/ FAMILIA.CODIGO_FAMILIA, FAMILIA.NOME NOME_FAMILIA, GRUPO.CODIGO_GRUPO,
       GRUPO.NOME NOME_GRUPO, CAST(:EMPRESA AS NUMERIC) EMPRESA
  FROM DORVA_MAT.FAMILIA, DORVA_MAT.GRUPO
 WHERE GRUPO.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA
   AND EXISTS (SELECT 1
                 FROM DORVA_MAT.SOLICITACAO_COMPRA SOL, DORVA_MAT.MATERIAL MAT
                WHERE MAT.CODIGO_MATERIAL = SOL.CODIGO_MATERIAL
                  AND MAT.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA
                  AND MAT.CODIGO_GRUPO = GRUPO.CODIGO_GRUPO
                  AND %1
                  AND ((SOL.TIPO = 1 AND CAST(:ESTOQUE AS NUMERIC) = 1)
                       OR (SOL.TIPO = 2 AND CAST(:APLICACAO_DIRETA AS NUMERIC) = 1)))
/* Clausula ORDER BY */
 ORDER BY FAMILIA.CODIGO_FAMILIA, GRUPO.CODIGO_GRUPO)SQL")
        .arg(QLatin1String(PendingConditions))
        .split(u'\n');
}

// Both halves share every parameter name, and each half is empty unless its own switch is 1, so
// with both switches at 0 no row comes. UNION also drops identical rows.
QStringList pendingSql() {
    return (pendingHalf(1, "ESTOQUE") + QStringLiteral("\nUNION\n") +
            pendingHalf(2, "APLICACAO_DIRETA") +
            QStringLiteral("\n/* Clausula ORDER BY */\n ORDER BY 1, 2"))
        .split(u'\n');
}

// Wraps a pending statement as a subquery, with its parameters left to the caller. A family and
// group appear only when that statement returns a row with their codes, so the list follows
// whatever filter went into filteredPending, which must expose codigo_familia and codigo_grupo.
QStringList filteredFamilyGroupSql(const QString &filteredPending) {
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 7129*/ FAMILIA.CODIGO_FAMILIA, FAMILIA.NOME NOME_FAMILIA, GRUPO.CODIGO_GRUPO,
       GRUPO.NOME NOME_GRUPO, CAST(:EMPRESA AS NUMERIC) EMPRESA
  FROM DORVA_MAT.FAMILIA, DORVA_MAT.GRUPO
 WHERE GRUPO.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA
   AND EXISTS (SELECT 1 FROM ( %1
 ) s WHERE s.codigo_familia = familia.codigo_familia AND s.codigo_grupo = grupo.codigo_grupo)
/* Clausula ORDER BY */
 ORDER BY FAMILIA.CODIGO_FAMILIA, GRUPO.CODIGO_GRUPO)SQL")
        .arg(filteredPending)
        .split(u'\n');
}

// Example: year 2024.0 and number 15 give "2024/15", the form takenMessage() prints.
QString Requisition::key() const {
    return text(year) + u'/' + text(number);
}

// directApplication is read from the CASE text 'Sim' rather than from TIPO. A null
// ID_TIPO_MATERIAL_BRC becomes 0 through toInt().
Requisition Requisition::fromRow(const plat::Query &q) {
    Requisition r;
    r.year = value(q, "ANO_SOLICITACAO");
    r.number = value(q, "NUMERO_SOLICITACAO");
    r.company = value(q, "CODIGO_EMPRESA");
    r.material = value(q, "CODIGO_MATERIAL");
    r.materialName = value(q, "NOME_MATERIAL");
    r.type = value(q, "TIPO").toInt();
    r.directApplication = value(q, "APLICAO_DIRETA").toString() == QStringLiteral("Sim");
    r.family = value(q, "CODIGO_FAMILIA");
    r.familyName = value(q, "NOME_FAMILIA");
    r.group = value(q, "CODIGO_GRUPO");
    r.groupName = value(q, "NOME_GRUPO");
    r.costObject = value(q, "CODIGO_OBJETO_CUSTO_ORCAMENTO");
    r.costObjectName = value(q, "DESCRICAO_OBJETO_CUSTO");
    r.brcType = value(q, "ID_TIPO_MATERIAL_BRC").toInt();
    r.brcTypeName = value(q, "DESC_TIPO_MATERIAL_BRC").toString();
    return r;
}

// Reads the requisitions already linked to the process. With several linked, whichever row the
// database returns first is used, since the statement has no ORDER BY. NVL turns a missing cost
// object, family or group into 0.
FirstIncluded firstIncluded(plat::Database &db, const QVariant &processYear,
                            const QVariant &processNumber) {
    auto q = openOn(db,
                    QStringLiteral("select nvl(s.codigo_objeto_custo_orcamento, 0) objeto_custo,\n"
                                   "       nvl(m.codigo_familia, 0) familia,\n"
                                   "       nvl(m.codigo_grupo, 0) grupo, s.*\n"
                                   "  from dorva_mat.solicitacao_compra s, dorva_mat.material m\n"
                                   " where m.codigo_material = s.codigo_material\n"
                                   "   and s.ano_processo = :ano_processo\n"
                                   "   and s.numero_processo = :numero_processo"),
                    {{QStringLiteral("ano_processo"), processYear},
                     {QStringLiteral("numero_processo"), processNumber}});
    FirstIncluded first;
    if (q->isEmpty())
        return first;
    first.exists = true;
    first.type = value(*q, "TIPO").toInt();
    first.costObject = zeroWhenNull(value(*q, "OBJETO_CUSTO"));
    first.family = zeroWhenNull(value(*q, "FAMILIA"));
    first.group = zeroWhenNull(value(*q, "GRUPO"));
    return first;
}

// Only a value of 1 counts as active; NVL makes a null column read 0.
bool approvalLevelsActive(plat::Database &db, const QVariant &company) {
    return db.selectValue(QStringLiteral("select nvl(ativar_alcadas_compras,0) "
                                         "ativar_alcadas_compra\n"
                                         "  from dorva_mat.parametro_materiais\n"
                                         " where codigo_empresa = :codigo_empresa"),
                          {{QStringLiteral("codigo_empresa"), company}})
               .toInt() == 1;
}

// Checks run in a fixed order. A type mix refuses first. Stock rows are then checked by family and
// group, and direct-application rows by cost object. The row needs some rule of its own; with
// nothing included yet that is enough. Otherwise its fixed levels, then its per-value levels, may
// hold no combination that the first item's rule lacks.
QString approvalRefusal(plat::Database &db, const QVariant &company, const Requisition &row,
                        const FirstIncluded &first) {
    if (first.exists && first.type != row.type)
        return QString::fromUtf8(TypeMixMessage);
    const QString start = QString::fromUtf8(RefusalStart);
    // The branch follows the listed row's 'Sim' text, independently of the TIPO compared above.
    if (!row.directApplication) {
        const QVariantMap rule{{QStringLiteral("codigo_empresa"), company},
                               {QStringLiteral("codigo_familia"), row.family},
                               {QStringLiteral("codigo_grupo"), row.group}};
        if (!anyRow(db,
                    QStringLiteral("select a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, "
                                   "a.nivel_4\n"
                                   "  from dorva_ger.alcada_wf_grupo a, dorva_ger.alcada_wf w\n"
                                   " where w.id_alcada_wf = a.id_alcada_wf\n"
                                   "   and w.codigo_empresa = :codigo_empresa\n"
                                   "   and a.codigo_familia = :codigo_familia\n"
                                   "   and a.codigo_grupo = :codigo_grupo"),
                    rule))
            return start +
                   QStringLiteral("não possui Regras de Alçada de compras tipo \"Estoque\" para a "
                                  "Família: ") +
                   text(row.family) + QStringLiteral(" - ") + row.familyName.toString() +
                   QStringLiteral(" e o ") + QStringLiteral("Grupo: ") + text(row.group) +
                   QStringLiteral(" - ") + row.groupName.toString();
        // The first requisition of a process is compared with nothing, so having a rule is enough.
        if (!first.exists)
            return {};
        const QVariantMap both{{QStringLiteral("codigo_empresa"), company},
                               {QStringLiteral("codigo_familia_1"), row.family},
                               {QStringLiteral("codigo_grupo_1"), row.group},
                               {QStringLiteral("codigo_familia_2"), first.family},
                               {QStringLiteral("codigo_grupo_2"), first.group}};
        const QString names = text(row.family) + QStringLiteral(" - ") + row.familyName.toString() +
                              QStringLiteral(" e Grupo ") + text(row.group) +
                              QStringLiteral(" - ") + row.groupName.toString() +
                              QStringLiteral(" diverge da regra dos ítens já incluídos!");
        // Example: if the row's group has levels (1, 2, 0, 0) and the first item's group has (1,
        // 3, 0, 0), the EXCEPT returns the row's tuple and the refusal names the row's family and
        // group.
        if (anyRow(db, oneSided(groupLevels(false, "_1"), groupLevels(false, "_2")), both))
            return start + QStringLiteral("a Regra de Alçada para a Família ") + names;
        if (anyRow(db, oneSided(groupLevels(true, "_1"), groupLevels(true, "_2")), both))
            return start + QStringLiteral("a Regra de Alçada (POR VALOR) para a Família ") + names;
        return {};
    }
    const QVariantMap rule{{QStringLiteral("codigo_empresa"), company},
                           {QStringLiteral("codigo_objeto_custo"), row.costObject}};
    // In the missing-rule message for a cost object, a carriage return breaks the line before
    // "Objeto de Custo".
    if (!anyRow(db,
                QStringLiteral("select a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4\n"
                               "  from dorva_ger.alcada_wf_custo a, dorva_ger.alcada_wf w\n"
                               " where w.id_alcada_wf = a.id_alcada_wf\n"
                               "   and w.codigo_empresa = :codigo_empresa\n"
                               "   and a.codigo_objeto_custo = :codigo_objeto_custo"),
                rule))
        return start +
               QStringLiteral("não possui Regras de Alçada de compras tipo \"Aplicação Direta\" "
                              "para o ") +
               u'\r' + QStringLiteral("Objeto de Custo: ") + text(row.costObject) +
               QStringLiteral(" - ") + row.costObjectName.toString();
    if (!first.exists)
        return {};
    const QVariantMap both{{QStringLiteral("codigo_empresa"), company},
                           {QStringLiteral("codigo_objeto_custo_1"), row.costObject},
                           {QStringLiteral("codigo_objeto_custo_2"), first.costObject}};
    const QString names = text(row.costObject) + QStringLiteral(" - ") +
                          row.costObjectName.toString() +
                          QStringLiteral(" diverge da regra dos ítens já incluídos!");
    if (anyRow(db, oneSided(costLevels(false, "_1"), costLevels(false, "_2")), both))
        return start + QStringLiteral("a Regra de Alçada para o Objeto de Custo ") + names;
    if (anyRow(db, oneSided(costLevels(true, "_1"), costLevels(true, "_2")), both))
        return start + QStringLiteral("a Regra de Alçada (POR VALOR) para o Objeto de Custo ") +
               names;
    return {};
}

// Reopens the caller's query with both ids and reads only its first row. An empty result leaves
// found false, and the query stays open on the caller's side.
HomologationEntry homologationEntry(plat::Query &homologatedType, const QVariant &brcType,
                                    const QVariant &homologationId) {
    plat::Query &q = homologatedType;
    q.close();
    q.paramByName(QStringLiteral("id_tipo_material_brc")).setValue(brcType);
    q.paramByName(QStringLiteral("id_homolog_fornecedor")).setValue(homologationId);
    q.open();
    HomologationEntry e;
    if (q.isEmpty())
        return e;
    e.found = true;
    e.supplier = value(q, "CODIGO_FORNECEDOR");
    e.supplierName = value(q, "RAZAO_SOCIAL");
    e.entry = value(q, "ID_HOMOLOG_FORNEC_MATERIAL");
    return e;
}

QString notHomologatedMessage(const QVariant &brcType, const QString &brcTypeName,
                              const HomologationEntry &entry) {
    return QStringLiteral("ATENÇÃO! O Tipo de Material ") + text(brcType) + QStringLiteral(" - ") +
           brcTypeName + QStringLiteral(" não está homologado para o fornecedor ") +
           text(entry.supplier) + QStringLiteral(" - ") + entry.supplierName.toString() +
           QStringLiteral(". Por favor verifique.");
}

QString brcRefusal(int trackedItems, const Requisition &row, const QList<int> &homologations,
                   const HomologationLookup &lookup) {
    // Checks run in order. A negative trackedItems skips both mix checks. 0 means the process
    // holds only untracked items and above 0 only tracked ones, so a row of the other kind is
    // refused. An untracked row then passes.
    if (trackedItems > 0 && !row.tracked())
        return QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido "
                              "inserir um item não rastreado. Por favor verifique.");
    if (trackedItems == 0 && row.tracked())
        return QStringLiteral("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido "
                              "inserir um item rastreado. Por favor verifique.");
    if (!row.tracked())
        return {};
    // A homologation id of 0 anywhere in the list refuses a tracked row before any lookup runs.
    for (int id : homologations)
        if (id == 0)
            return QStringLiteral("ATENÇÃO! Não é permitido inserir um item rastreado pois "
                                  "existe(m) fornecedor(es) com homologação BRC não vigente . Por "
                                  "favor verifique.");
    // Negative ids are skipped. An id the lookup does not find passes, and a found entry without a
    // positive ID_HOMOLOG_FORNEC_MATERIAL refuses with that supplier named.
    for (int id : homologations) {
        if (id < 1)
            continue;
        const HomologationEntry e = lookup(row.brcType, id);
        if (e.found && (e.entry.isNull() || e.entry.toDouble() <= 0))
            return notHomologatedMessage(row.brcType, row.brcTypeName, e);
    }
    return {};
}

// True only when exactly one row changed; 0 rows means the requisition already belongs to a
// process.
bool link(plat::Database &db, const Requisition &row, const QVariant &processYear,
          const QVariant &processNumber) {
    // Only a free requisition is taken: a second buyer's link of the same
    // one changes no row (the first one's lock makes it wait and then see
    // the process set).
    return db.execute(QStringLiteral("update /*PRG# 7129*/ dorva_mat.solicitacao_compra\n"
                                     "   set ano_processo = :ano_processo,\n"
                                     "       numero_processo = :numero_processo\n"
                                     " where ano_solicitacao = :ano_solicitacao\n"
                                     "   and numero_solicitacao = :numero_solicitacao\n"
                                     "   and ano_processo is null\n"
                                     "   and numero_processo is null"),
                      {{QStringLiteral("ano_processo"), processYear},
                       {QStringLiteral("numero_processo"), processNumber},
                       {QStringLiteral("ano_solicitacao"), row.year},
                       {QStringLiteral("numero_solicitacao"), row.number}}) == 1;
}

// key is Requisition::key(), the year/number pair.
QString takenMessage(const QString &key) {
    return QStringLiteral("A solicitação %1 já foi incluída em outro processo de compras por outro "
                          "usuário e não foi adicionada.")
        .arg(key);
}

// Runs the package with type 'M' and the material as key; the SELECT's result is not read.
void generateQuoteRows(plat::Database &db, const QVariant &quotationId, const QVariant &material) {
    db.execute(QStringLiteral("SELECT pkg_cotacao_compra_material.gera_cotacao_material("
                              "CAST(:id_cotacao_compra AS NUMERIC), CAST(:tipo AS VARCHAR), "
                              "CAST(:chave AS NUMERIC))"),
               {{QStringLiteral("id_cotacao_compra"), quotationId},
                {QStringLiteral("tipo"), QStringLiteral("M")},
                {QStringLiteral("chave"), material}});
}

// Takes only contracts valid from today on and only suppliers not yet participants of the
// quotation. The IS NOT NULL in the subquery matters because one null in a NOT IN list makes the
// condition match no row.
QVariantList contractSuppliers(plat::Database &db, const QVariant &material,
                               const QVariant &quotationId, const QVariant &company) {
    // Each supplier once, however many valid contracts of the company it
    // holds for the material, in the order of its first contract.
    auto q = openOn(db,
                    plat::dialect::withSysdate(QStringLiteral(
                        "SELECT F.CODIGO_FORNECEDOR\n"
                        "  FROM DORVA_MAT.CONTRATO_FORNECEDOR F\n"
                        "  JOIN DORVA_MAT.CONTRATO_FORNECEDOR_ITEM I\n"
                        "    ON I.ID_CONTRATO_FORNECEDOR = F.ID_CONTRATO_FORNECEDOR\n"
                        " WHERE F.DATA_VALIDADE >= TRUNC(SYSDATE)\n"
                        "   AND I.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
                        "   AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                        "   AND F.CODIGO_FORNECEDOR NOT IN\n"
                        "       (SELECT CF.CODIGO_FORNECEDOR\n"
                        "          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF\n"
                        "         WHERE CF.ID_COTACAO_COMPRA = :ID_COTACAO_COMPRA\n"
                        "           AND CF.CODIGO_FORNECEDOR IS NOT NULL)\n"
                        " GROUP BY F.CODIGO_FORNECEDOR\n"
                        " ORDER BY MIN(F.ID_CONTRATO_FORNECEDOR)")),
                    {{QStringLiteral("CODIGO_MATERIAL"), material},
                     {QStringLiteral("CODIGO_EMPRESA"), company},
                     {QStringLiteral("ID_COTACAO_COMPRA"), quotationId}});
    QVariantList suppliers;
    for (q->first(); !q->eof(); q->next())
        suppliers << value(*q, "CODIGO_FORNECEDOR");
    return suppliers;
}

// Five minus the highest ORDEM in use. With participants at orders 1, 2 and 4 it gives 5 - 4 = 1
// slot, although order 3 is free. An empty quotation gives 5.
int freeSlots(plat::Database &db, const QVariant &quotationId) {
    return db
        .selectValue(QStringLiteral("select (5 - nvl(max(ordem),0)) qtd_disponivel\n"
                                    "  from dorva_mat.cotacao_compra_fornecedor\n"
                                    " where id_cotacao_compra = :id_cotacao_compra"),
                     {{QStringLiteral("id_cotacao_compra"), quotationId}})
        .toInt();
}

// Approval rules are checked only when approvalCompany is non-null. A lock or approval refusal
// fills refusal and rolls back, and approvalRefusal marks the approval case. A lost link also
// rolls back, but leaves refusal empty and linked false. insertParticipant runs inside this
// transaction.
AddOutcome addRequisition(plat::Database &db, const Requisition &row, const QVariant &processYear,
                          const QVariant &processNumber, const QVariant &quotationId,
                          const QVariant &company, const QVariant &approvalCompany,
                          const std::function<void(const QVariant &material,
                                                   const QVariant &supplier)> &insertParticipant) {
    AddOutcome outcome;
    // TransactionPolicy::Own joins an active transaction or opens one. Every return before
    // commit() rolls back, and an exception leaves the scope uncommitted.
    plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
    // The participants, their quotes and the process's requisitions stay
    // as read here until the requisition is in.
    outcome.refusal = participants::lockForRequisitions(db, quotationId);
    if (outcome.refusal.isEmpty() && !approvalCompany.isNull()) {
        outcome.refusal = approvalRefusal(db, approvalCompany, row,
                                          firstIncluded(db, processYear, processNumber));
        outcome.approvalRefusal = !outcome.refusal.isEmpty();
    }
    if (!outcome.refusal.isEmpty()) {
        scope.rollback();
        return outcome;
    }
    // The link is the last step that can end the call without writing, so a requisition another
    // session took leaves no quote rows behind.
    if (!link(db, row, processYear, processNumber)) {
        scope.rollback();
        return outcome;
    }
    outcome.linked = true;
    generateQuoteRows(db, quotationId, row.material);
    const QVariantList suppliers = contractSuppliers(db, row.material, quotationId, company);
    if (!suppliers.isEmpty()) {
        // All or nothing: when the suppliers outnumber the free slots, none is inserted and
        // contractLimit is set, while the requisition stays linked and is committed. Example: 3
        // contract suppliers and 2 free slots add none.
        if (suppliers.size() > freeSlots(db, quotationId)) {
            outcome.contractLimit = true;
        } else {
            for (const QVariant &supplier : suppliers) {
                insertParticipant(row.material, supplier);
                outcome.suppliersAdded << supplier;
            }
        }
    }
    // The commit covers the link, the generated quote rows and every participant inserted through
    // the callback.
    scope.commit();
    return outcome;
}

} // namespace picking
