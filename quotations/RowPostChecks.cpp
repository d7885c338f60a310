/*
 * Runs the database checks that follow posting one sheet row, one query per participant for each
 * kind of check. open() puts the queries on a shared pipeline: unit conversions always, and
 * quantities, contracts and currency factors only while the row is being edited. Each result
 * method then reads its queries through take(), or opens and sends them on its own pipeline if
 * open() did not fill them. Queries live in vectors indexed by participant number, with a null
 * slot where that participant needs no check.
 */
#include "RowPostChecks.h"

#include "ComparisonStatement.h"
#include "ItemPricing.h"
#include "U_DORVA.h"
#include "data/Field.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "dialect/Dialect.h"

namespace sheet {

namespace {

// Counts the conversion entries for the material and unit; a count of zero means the unit cannot
// be converted.
const char *const UnitConversionSql = R"SQL(SELECT COUNT(1) QUANTIDADE
  FROM DORVA_MAT.V_CONVERSAO_UNIDADE
 WHERE CODIGO_MATERIAL = :codigo_material
   AND UNIDADE_MEDIDA_CONVERSAO = :unidade_medida)SQL";

// Converts the offered quantity into the purchase unit, rounded to two places; a factor of 1 skips
// the multiplication. For example, quantity 3 with factor 12 gives 36.00.
const char *const ConvertedQuantitySql =
    R"SQL(SELECT /*PRG#7131*/ ROUND(CASE WHEN DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(:codigo_material, :unidade_medida) = 1
                                   THEN CAST(:quantidade AS NUMERIC)
                                   ELSE CAST(:quantidade AS NUMERIC) * DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(:codigo_material, :unidade_medida)
                              END, 2) QUANTIDADE
  FROM DUAL)SQL";

// The row's own contract item, of a contract of the process's company
// still valid, locks its price.
const char *const ContractItemSql = R"SQL(SELECT /*PRG#7131*/ COUNT(1) QUANTIDADE
  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL M
  JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR F
    ON F.ID_COTACAO_COMPRA_FORNECEDOR = M.ID_COTACAO_COMPRA_FORNECEDOR
  JOIN DORVA_MAT.CONTRATO_FORNECEDOR_ITEM C
    ON M.ID_CONTRATO_FORNECEDOR_ITEM = C.ID_CONTRATO_FORNECEDOR_ITEM
  JOIN DORVA_MAT.CONTRATO_FORNECEDOR CF ON CF.ID_CONTRATO_FORNECEDOR = C.ID_CONTRATO_FORNECEDOR
 WHERE CF.DATA_VALIDADE >= TRUNC(SYSDATE)
   AND CF.CODIGO_EMPRESA = :codigo_empresa
   AND CF.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR
   AND M.CODIGO_MATERIAL = :codigo_material
   AND M.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor)SQL";

// Binds each map entry to the parameter of the same name, so every key must match a parameter of
// the statement. The query is returned unopened.
std::unique_ptr<plat::Query> rowCheckQuery(plat::Database &db, const QStringList &sql,
                                           const QVariantMap &params) {
    auto q = newQuery(sql, &db);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    return q;
}

// Splits the statement into lines because newQuery takes a list of lines.
QStringList rowCheckLines(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

} // namespace

// A converter of 'N' gives a factor of 1; any other value reads the currency's index on the base
// date.
QStringList RowPostChecks::factorSql() {
    return rowCheckLines(R"SQL(SELECT /*PRG# 7131*/ CASE WHEN :converter = 'N' THEN 1
            ELSE DORVA_FIN.VALOR_INDICE(:codigo_moeda, :data_base) END FATOR
  FROM DUAL)SQL");
}

RowPostChecks::RowPostChecks(plat::Database &db, plat::Query &row,
                             const QList<RowParticipant> &participants, const QVariant &company,
                             const QDate &opening)
    : m_db(db), m_row(row), m_participants(participants), m_company(company), m_opening(opening) {}

RowPostChecks::~RowPostChecks() = default;

// The three checks after the first depend on what was changed in the edit, so they are queued only
// while the row is editing; otherwise take() reads them later.
void RowPostChecks::open(plat::Pipeline &pipeline) {
    m_conversions = openEach(pipeline, &RowPostChecks::conversion);
    if (!m_row.isEditing())
        return;
    m_quantities = openEach(pipeline, &RowPostChecks::quantity);
    m_contracts = openEach(pipeline, &RowPostChecks::contract);
    m_factors = openEach(pipeline, &RowPostChecks::factor);
}

// Slot 0 stays empty so that index n is participant n. A null query from make means that
// participant needs no check. The results arrive only once the caller sends the pipeline.
RowPostChecks::ByParticipant RowPostChecks::openEach(plat::Pipeline &pipeline, Make make) {
    const int participants = int(m_participants.size());
    ByParticipant queries(size_t(participants + 1));
    for (int n = 1; n <= participants; ++n) {
        queries[size_t(n)] = (this->*make)(n);
        if (queries[size_t(n)])
            queries[size_t(n)]->open(pipeline);
    }
    return queries;
}

// The part read with the post's others, or read now.
RowPostChecks::ByParticipant RowPostChecks::take(ByParticipant &read, Make make) {
    // A size of participants + 1 shows that open() filled this part; moving it out hands ownership
    // of the queries to the caller.
    if (read.size() == size_t(m_participants.size() + 1))
        return std::move(read);
    plat::Pipeline pipeline(m_db);
    ByParticipant queries = openEach(pipeline, make);
    pipeline.send();
    return queries;
}

// Linear search by participant number; a null result makes quantity() and contract() skip that
// participant.
const RowParticipant *RowPostChecks::participant(int n) const {
    for (const RowParticipant &p : m_participants)
        if (p.number == n)
            return &p;
    return nullptr;
}

std::unique_ptr<plat::Query> RowPostChecks::conversion(int n) {
    const plat::Field &unit =
        m_row.fieldByName(comparison::field(QStringLiteral("UNIDADE_COMPRA"), n));
    // Only a purchase unit that needs conversion against the row's own unit gets a query.
    if (!rowcheck::unitNeedsConversion(
            plat::rows::valueOrNull(unit),
            plat::rows::valueOrNull(m_row, QStringLiteral("CODIGO_UNIDADE_MEDIDA"))))
        return {};
    return rowCheckQuery(m_db, rowCheckLines(UnitConversionSql),
                         {{QStringLiteral("codigo_material"),
                           plat::rows::valueOrNull(m_row, QStringLiteral("CODIGO_MATERIAL"))},
                          {QStringLiteral("unidade_medida"), unit.value()}});
}

std::unique_ptr<plat::Query> RowPostChecks::quantity(int n) {
    const plat::Field &offered =
        m_row.fieldByName(comparison::field(QStringLiteral("QUANTIDADE_COMPRA"), n));
    const RowParticipant *p = participant(n);
    // Only a changed offered quantity, for a participant that has a quote, is converted.
    if (!offered.isChanged() || !p || p->quoteId.isNull())
        return {};
    return rowCheckQuery(
        m_db, rowCheckLines(ConvertedQuantitySql),
        {{QStringLiteral("codigo_material"),
          plat::rows::valueOrNull(m_row, QStringLiteral("CODIGO_MATERIAL"))},
         {QStringLiteral("unidade_medida"),
          plat::rows::valueOrNull(m_row, comparison::field(QStringLiteral("UNIDADE_COMPRA"), n))},
         {QStringLiteral("quantidade"), offered.isNull() ? QVariant(0) : offered.value()}});
}

std::unique_ptr<plat::Query> RowPostChecks::contract(int n) {
    const plat::Field &price =
        m_row.fieldByName(comparison::field(QStringLiteral("VALOR_UNITARIO"), n));
    const RowParticipant *p = participant(n);
    if (!price.isChanged() || !p || p->quoteId.isNull())
        return {};
    return rowCheckQuery(
        m_db, plat::dialect::withSysdate(QString::fromUtf8(ContractItemSql)).split(u'\n'),
        {{QStringLiteral("codigo_empresa"), m_company},
         {QStringLiteral("codigo_material"),
          plat::rows::valueOrNull(m_row, QStringLiteral("CODIGO_MATERIAL"))},
         {QStringLiteral("id_cotacao_compra_fornecedor"), p->quoteId}});
}

// Unlike the other makers, this always returns a query, so currencyFactors can read every slot. A
// missing or null converter parameter falls back to 'N', which gives a factor of 1.
std::unique_ptr<plat::Query> RowPostChecks::factor(int n) {
    const plat::Param *converter = m_row.findParam(QStringLiteral("converter"));
    return rowCheckQuery(
        m_db, factorSql(),
        {{QStringLiteral("converter"),
          converter && !converter->isNull() ? converter->value() : QVariant(QStringLiteral("N"))},
         {QStringLiteral("codigo_moeda"),
          plat::rows::valueOrNull(m_row, comparison::field(QStringLiteral("CODIGO_MOEDA"), n))},
         {QStringLiteral("data_base"), m_opening}});
}

// Participants are checked in order and the first failure is returned, with the tax type checked
// before the unit of the same participant. If participant 2 has a bad unit and participant 3 a bad
// tax type, the refusal names participant 2.
std::optional<RowPostChecks::Refusal> RowPostChecks::typesAndUnits() {
    const QVariant material = plat::rows::valueOrNull(m_row, QStringLiteral("CODIGO_MATERIAL"));
    const ByParticipant conversions = take(m_conversions, &RowPostChecks::conversion);
    for (int n = 1; n <= int(m_participants.size()); ++n) {
        if (!pricing::isValidTaxType(plat::rows::valueOrNull(
                m_row, comparison::field(QStringLiteral("TIPO_IMPOSTO"), n))))
            return Refusal{n, pricing::taxTypeError(), false};
        const std::unique_ptr<plat::Query> &conversion = conversions[size_t(n)];
        // A count of zero means the material has no conversion for that unit.
        if (conversion && conversion->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() == 0)
            return Refusal{n, rowcheck::unitRefusal(material), true};
    }
    return std::nullopt;
}

QList<RowPostChecks::OfferedQuantity> RowPostChecks::offeredQuantities() {
    const ByParticipant converted = take(m_quantities, &RowPostChecks::quantity);
    const double requested = m_row.fieldByName(QStringLiteral("QUANTIDADE_SOLICITACAO")).asFloat();
    QList<OfferedQuantity> out;
    for (int n = 1; n <= int(m_participants.size()); ++n) {
        const std::unique_ptr<plat::Query> &q = converted[size_t(n)];
        if (!q)
            continue;
        const double offered = q->fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        // The tolerance absorbs floating-point noise. With 10 requested, a converted 10.00 gives
        // false and 10.50 gives true. Only participants that have a query appear in the list.
        out << OfferedQuantity{n, qAbs(offered - requested) > 1e-9};
    }
    return out;
}

QList<int> RowPostChecks::contractPrices() {
    const ByParticipant contracts = take(m_contracts, &RowPostChecks::contract);
    QList<int> out;
    for (int n = 1; n <= int(m_participants.size()); ++n) {
        const std::unique_ptr<plat::Query> &q = contracts[size_t(n)];
        // A non-zero count means the changed price is on a valid contract item of the company, so
        // that participant is listed.
        if (q && q->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() != 0)
            out << n;
    }
    return out;
}

QList<double> RowPostChecks::currencyFactors() {
    const int participants = int(m_participants.size());
    // The index is the participant number, and slot 0 stays 1.0.
    QList<double> factors(participants + 1, 1.0);
    // With no participants, this returns before take() could open a pipeline.
    if (participants == 0)
        return factors;
    const ByParticipant queries = take(m_factors, &RowPostChecks::factor);
    for (int n = 1; n <= participants; ++n)
        factors[n] = queries[size_t(n)]->fieldByName(QStringLiteral("FATOR")).asFloat();
    return factors;
}

} // namespace sheet
