#pragma once

// What leaving a row of the quotation spreadsheet writes: given the
// comparison dataset on the material's row being posted and the row's
// participants, which participants' quote rows (DORVA_MAT.
// COTACAO_COMPRA_MATERIAL) are written and with what, and, once written,
// which writes found their row changed by another session. Free of
// windows; the pricing itself is ItemPricing's.
//
// A participant is written only when a value the buyer types (quantities,
// price, taxes and their type, ST, surcharge, discount, delivery days,
// brand) differs from what the sheet knows its row holds: as loaded, or as
// this sheet last wrote it. Its item total is derived from those and goes
// along, rounded to the column's scale. Numbers travel as decimal text
// ("328.75"), never as a double's seventeen digits. Each update holds only
// where the stored row still holds what the sheet knew, so a write can find
// another session's change (a supplier's price typed on the web) on a
// participant the buyer changed: that, and only that, is a conflict. A
// participant the buyer left alone is not written, whatever another session
// did to it.

#include "data/BoundValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace plat {
class Database;
class Query;
} // namespace plat

namespace sheet {

// The checks of a row's post that decide without the database; the sheet
// reads what they need and shows their refusals.
namespace rowcheck {

// The BRC rule, where the company follows it: among tracked items
// (trackedItems > 0) an untracked item (a type null or not positive) is
// refused, among untracked ones (0) a tracked item; -1 (unknown) passes.
// The refusal's text, or empty.
QString brcRefusal(int trackedItems, const QVariant &materialType);
// A participant's unit other than the material's needs the material's
// conversion into it: whether it is to be looked up.
bool unitNeedsConversion(const QVariant &participantUnit, const QVariant &materialUnit);
// The refusal of a unit the material does not convert into.
QString unitRefusal(const QVariant &material);

} // namespace rowcheck

// One participant of the row as the writer sees it.
struct RowParticipant {
    int number = 0;   // its column, n
    QVariant quoteId; // ID_COTACAO_COMPRA_FORNECEDOR; null: the column shows no participant
    QString name;     // as its column shows it, for the refusal
    // What the sheet knows the participant's quote row of this material
    // holds: the values of comparison::writtenFields(), in that order, as
    // the comparison shows them; empty when it holds what was loaded (the
    // row's old values).
    QVector<QVariant> known;
    // Its stored quantity justification goes (the offered quantity equals
    // the requested one again).
    bool clearJustification = false;
};

// One participant's write.
struct QuoteWrite {
    int number = 0;
    QVariant quoteId;
    // The values changed: the update runs (otherwise only the
    // justification is cleared).
    bool values = false;
    bool clearJustification = false;
    // The parameters of comparison::itemUpdate().
    plat::BoundValues update;
    // What the quote row holds once the update went through, as known.
    QVector<QVariant> written;
};

class QuoteRowWriter {
public:
    // row stands on the material's row (being edited or just posted).
    QuoteRowWriter(const plat::Query &row, const QList<RowParticipant> &participants);

    // The stems of comparison::writtenFields() the buyer types (all but the
    // item total).
    static bool typed(const QString &stem);
    // Two values of the sheet as the same: numbers as numbers (within a
    // double's noise), the rest as text, null only as null.
    static bool sameValue(const QVariant &a, const QVariant &b);

    // Whether participant n's typed values differ from what its row holds.
    bool isChanged(int n) const;
    QList<int> changed() const;
    // What the post writes, in column order; empty when nothing.
    const QList<QuoteWrite> &writes() const { return m_writes; }

    // Sends the writes in one transaction on db, with each written
    // participant's sum of stored item totals; commits only when no update
    // found its row changed. Throws what the server refuses.
    void apply(plat::Database &db);
    // After apply: the participants whose row another session changed
    // (nothing was committed then), and each written participant's items.
    const QList<int> &conflicts() const { return m_conflicts; }
    double items(int n) const { return m_items.value(n); }
    // The sum of a participant's stored item totals
    // (:id_cotacao_compra_fornecedor), from which its quote total follows.
    static QStringList itemsTotalStatement();

    // The refusal of a conflict: the first participant and the material;
    // the typed values stay in the row.
    QString conflictMessage() const;

private:
    QString m_material;
    QHash<int, QString> m_names;
    QHash<int, bool> m_changed;
    QList<QuoteWrite> m_writes;
    QVariant m_materialCode;
    QList<int> m_conflicts;
    QHash<int, double> m_items;
};

} // namespace sheet
