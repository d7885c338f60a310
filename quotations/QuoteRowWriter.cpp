/*
 * Decides which participants' quote rows a posted material row of the comparison dataset writes,
 * and then writes them. The constructor compares each participant's typed values with what the
 * sheet knows its row holds. That is the participant's known vector, or else the fields' old
 * values. It records a changed flag per participant and builds one QuoteWrite per participant that
 * needs one, binding new values and OLD_ values for the update. apply() runs after construction:
 * it queues justification clears, updates and a per-participant item sum in one pipeline, collects
 * conflicts and sums through callbacks, and commits only when no update found its row changed.
 * conflictMessage() then reads the conflicts apply() left.
 */
#include "QuoteRowWriter.h"

#include "ComparisonStatement.h"
#include "ItemPricing.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/ParsedSql.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/Result.h"
#include "data/Transaction.h"
#include "data/ValueText.h"

#include <algorithm>

namespace sheet {

namespace {

// Queued in apply() ahead of the participant's update, and also for a participant whose values did
// not change but whose clearJustification is set.
const char *const ClearJustificationSql =
    R"SQL(UPDATE /*PRG#7131*/ DORVA_MAT.COTACAO_COMPRA_MATERIAL
   SET JUSTIFICATIVA_QUANTIDADE = NULL,
       DATA_JUSTIFICATIVA_QTD = NULL,
       USUARIO_JUSTIFICATIVA_QTD = NULL
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
   AND CODIGO_MATERIAL = :codigo_material)SQL";

// The tax type is compared in its shown form and stored as its code; the total is rounded to the
// amount scale and never counts as a change.
const QString TaxTypeStem = QStringLiteral("TIPO_IMPOSTO");
const QString TotalStem = QStringLiteral("VALOR_TOTAL");

// Only these meta type ids count as numbers; any other type, numeric text included, is compared as
// text by sameValue and travels unchanged.
bool isNumber(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Turns whatever plat::valuetext::isNull treats as null into an invalid QVariant, so every later
// comparison meets a single null form.
QVariant valueOf(const QVariant &value) {
    return plat::valuetext::isNull(value) ? QVariant() : value;
}

// The tax type as the comparison shows it back once stored: "%" for 'P',
// "$" for anything else; null stays null.
QVariant shownTaxType(const QVariant &value) {
    if (plat::valuetext::isNull(value))
        return {};
    return pricing::storedTaxType(value) == u"P" ? pricing::Percent : pricing::Amount;
}

// A value as it travels: numbers as decimal text (item totals rounded to
// the column's scale), the rest as it is.
QVariant travelling(const QVariant &value, int scale = -1) {
    if (!isNumber(value))
        return value;
    // With a scale (the item total at pricing::AmountScale) the number becomes fixed-scale decimal
    // text; without one it goes through numberText.
    if (scale >= 0)
        return pricing::decimalText(value.toDouble(), scale);
    return plat::valuetext::numberText(value.toDouble());
}

// Binds in the statement's own parameter order, matching each name case-insensitively against
// params, so the upper-case keys built by the constructor fit lower-case SQL names. A name params
// lacks is bound as null, and keys the statement does not name are ignored.
plat::BoundValues bind(const plat::ParsedSql &sql, const QVariantMap &params) {
    plat::BoundValues out;
    for (const QString &name : sql.names()) {
        QVariant value;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                value = it.value();
        out.push_back({name, value, plat::FieldType::Unknown, false});
    }
    return out;
}

} // namespace

namespace rowcheck {

QString brcRefusal(int trackedItems, const QVariant &materialType) {
    // A null or non-positive type is untracked. With trackedItems -1 neither branch matches and
    // the empty string comes back. Examples: 3 tracked items and type 0 give the first refusal; 0
    // tracked items and type 2 give the second.
    const bool tracked = !plat::valuetext::isNull(materialType) && materialType.toDouble() > 0;
    if (trackedItems > 0 && !tracked)
        return QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido "
                              "inserir um item não rastreado. Por favor verifique.");
    if (trackedItems == 0 && tracked)
        return QStringLiteral("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido "
                              "inserir um item rastreado. Por favor verifique.");
    return {};
}

// A null participant unit never needs a conversion; otherwise the units compare as exact text.
bool unitNeedsConversion(const QVariant &participantUnit, const QVariant &materialUnit) {
    return !plat::valuetext::isNull(participantUnit) &&
           participantUnit.toString() != materialUnit.toString();
}

QString unitRefusal(const QVariant &material) {
    return QStringLiteral("A unidade de medida informada não está cadastrada para o material ") +
           plat::valuetext::displayText(material) + QStringLiteral("!") + u'\n' +
           QStringLiteral("Por favor informe uma unidade válida ou cadastre-a no Cadastro de "
                          "Materiais, aba Compras , grupo Conversão de Unidades!");
}

} // namespace rowcheck

// Only the item total is excluded; being derived, a difference in it alone never marks a
// participant changed.
bool QuoteRowWriter::typed(const QString &stem) {
    return stem != TotalStem;
}

bool QuoteRowWriter::sameValue(const QVariant &a, const QVariant &b) {
    const bool na = plat::valuetext::isNull(a);
    const bool nb = plat::valuetext::isNull(b);
    if (na || nb)
        return na == nb;
    if (isNumber(a) && isNumber(b)) {
        const double da = a.toDouble();
        const double db = b.toDouble();
        return qAbs(da - db) <= 1e-9 * qMax(1.0, qMax(qAbs(da), qAbs(db)));
    }
    return plat::valuetext::displayText(a) == plat::valuetext::displayText(b);
}

// The material code is null when the row has no CODIGO_MATERIAL field; its display text names the
// material in the conflict message.
QuoteRowWriter::QuoteRowWriter(const plat::Query &row, const QList<RowParticipant> &participants) {
    if (const plat::Field *code = row.findField(QStringLiteral("CODIGO_MATERIAL")))
        m_materialCode = valueOf(code->value());
    m_material = plat::valuetext::displayText(m_materialCode);
    const plat::Field *unitField = row.findField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    const QVariant unit = unitField ? valueOf(unitField->value()) : QVariant();
    const QList<comparison::WrittenField> &fields = comparison::writtenFields();
    for (const RowParticipant &p : participants) {
        // Names are recorded even for an empty column. Such a column is skipped next, so it gets
        // no changed entry and isChanged() returns false for it.
        m_names.insert(p.number, p.name);
        if (plat::valuetext::isNull(p.quoteId))
            continue;
        QVector<QVariant> current, known;
        QVariantMap params{{QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"), p.quoteId},
                           {QStringLiteral("CODIGO_MATERIAL"), m_materialCode},
                           {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), unit}};
        bool changed = false;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const comparison::WrittenField &w = fields[i];
            const plat::Field *f = row.findField(comparison::field(w.stem, p.number));
            QVariant now = f ? valueOf(f->value()) : QVariant();
            // known is used only when its length matches the written fields; any other length,
            // empty included, falls back to the field's old value, that is, the row as loaded.
            QVariant before = p.known.size() == fields.size()
                                  ? p.known[i]
                                  : (f ? valueOf(f->oldValue()) : QVariant());
            const bool taxType = w.stem == TaxTypeStem;
            // Both sides take the shown form, so a stored 'P' and a shown "%" compare as the same.
            if (taxType) {
                now = shownTaxType(now);
                before = shownTaxType(before);
            }
            // Only the new total is rounded, so written holds what the column keeps.
            if (w.stem == TotalStem && isNumber(now))
                now = pricing::rounded(now.toDouble(), pricing::AmountScale);
            // A differing total leaves changed alone because typed() excludes it.
            if (typed(w.stem) && !sameValue(now, before))
                changed = true;
            // Each column gets its new value (the tax type as its stored code, the total as
            // decimal text at the amount scale). OLD_ plus the column gets the known value
            // unscaled, which is what the update matches against the stored row.
            params.insert(w.column,
                          taxType
                              ? QVariant(pricing::storedTaxType(now))
                              : travelling(now, w.stem == TotalStem ? pricing::AmountScale : -1));
            params.insert(QStringLiteral("OLD_") + w.column, travelling(before));
            // current and known follow writtenFields() order; current becomes the write's written
            // values.
            current << now;
            known << before;
        }
        m_changed.insert(p.number, changed);
        // A participant neither changed nor losing its justification gets no write at all.
        if (!changed && !p.clearJustification)
            continue;
        QuoteWrite write;
        write.number = p.number;
        write.quoteId = p.quoteId;
        write.values = changed;
        write.clearJustification = p.clearJustification;
        if (changed) {
            // Parsed once per process, the same statement apply() parses.
            static const plat::ParsedSql update =
                plat::ParsedSql::parse(comparison::itemUpdate().join(u'\n'));
            write.update = bind(update, params);
            write.written = current;
        }
        m_writes << write;
    }
}

// A participant with no entry (an empty column or an unknown n) reads as unchanged.
bool QuoteRowWriter::isChanged(int n) const {
    return m_changed.value(n);
}

QList<int> QuoteRowWriter::changed() const {
    QList<int> out;
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it)
        if (it.value())
            out << it.key();
    // Sorted because QHash iteration order is unspecified.
    std::sort(out.begin(), out.end());
    return out;
}

QStringList QuoteRowWriter::itemsTotalStatement() {
    return QStringLiteral("SELECT /*PRG#7131*/ SUM(VALOR_TOTAL) VALOR_TOTAL\n"
                          "  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL\n"
                          " WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor")
        .split(u'\n');
}

// Results are cleared first, so after an empty write list, conflicts() and items() are empty and
// no transaction is opened.
void QuoteRowWriter::apply(plat::Database &db) {
    m_conflicts.clear();
    m_items.clear();
    if (m_writes.isEmpty())
        return;
    static const plat::ParsedSql update =
        plat::ParsedSql::parse(comparison::itemUpdate().join(u'\n'));
    static const plat::ParsedSql clear =
        plat::ParsedSql::parse(QString::fromUtf8(ClearJustificationSql));
    static const plat::ParsedSql sum = plat::ParsedSql::parse(itemsTotalStatement().join(u'\n'));
    plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
    {
        // The braces end the pipeline after send(), before m_conflicts is inspected.
        plat::Pipeline pipeline(db);
        for (const QuoteWrite &w : std::as_const(m_writes)) {
            if (w.clearJustification)
                db.queue(clear,
                         bind(clear, {{QStringLiteral("id_cotacao_compra_fornecedor"), w.quoteId},
                                      {QStringLiteral("codigo_material"), m_materialCode}}));
            if (!w.values)
                continue;
            const int n = w.number;
            // An update that returns no result or affects no row, because the stored row no longer
            // held what the sheet knew, marks n as a conflict.
            db.queue(update, w.update, [this, n](std::shared_ptr<const plat::Result> r) {
                if (!r || r->rowsAffected() == 0)
                    m_conflicts << n;
            });
            // Queued after the update inside the same transaction, so the sum includes the
            // participant's new total. With no result or no row the sum is 0.0.
            db.queue(sum, bind(sum, {{QStringLiteral("id_cotacao_compra_fornecedor"), w.quoteId}}),
                     [this, n](std::shared_ptr<const plat::Result> r) {
                         m_items.insert(n,
                                        r && r->rowCount() > 0 ? r->value(0, 0).toDouble() : 0.0);
                     });
        }
        pipeline.send();
    }
    // Without commit() a conflicting apply leaves nothing committed, although items() still holds
    // sums taken inside that transaction.
    if (m_conflicts.isEmpty())
        scope.commit();
}

QString QuoteRowWriter::conflictMessage() const {
    if (m_conflicts.isEmpty())
        return {};
    // Only the first conflict is named; an empty name falls back to its column number.
    const int n = m_conflicts.first();
    const QString who = m_names.value(n).isEmpty() ? QString::number(n) : m_names.value(n);
    return QStringLiteral("Os dados de %1 no material %2 foram alterados por outro usuário! "
                          "O que foi digitado continua na linha: Esc desfaz a digitação e "
                          "\"Localiza\" mostra os dados gravados.")
        .arg(who, m_material);
}

} // namespace sheet
