#pragma once

// What a row's post of the quotation spreadsheet reads per participant
// before it decides: whether each participant's unit converts from the
// material's, each changed offered quantity in the material's unit, whether
// a changed price is its row's own contract item's, and the factor that
// brings each participant's total into the common currency. Free of
// windows: it reads on a database and tells the outcome; the sheet shows
// the refusals, asks for justifications and puts values back.
//
// A post reads all of it in one round trip (open()), then each check takes
// its part; a check asked without that reads its part by itself. The
// decisions without the database are QuoteRowWriter's rowcheck ones and
// ItemPricing's.

#include "QuoteRowWriter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class Database;
class Pipeline;
class Query;
} // namespace plat

namespace sheet {

class RowPostChecks {
public:
    // row stands on the comparison's material row being posted (its
    // "converter" parameter tells whether currencies convert);
    // participants are the row's, in column order, a null quoteId where
    // the column shows none; company and opening are the process's.
    RowPostChecks(plat::Database &db, plat::Query &row, const QList<RowParticipant> &participants,
                  const QVariant &company, const QDate &opening);
    ~RowPostChecks();

    // The factor of a currency (:codigo_moeda) on a date (:data_base), 1
    // when the process's currencies do not convert (:converter 'N').
    static QStringList factorSql();

    // Opens into pipeline the unit conversions and, while the row is being
    // edited, the quantities, contract items and currency factors.
    void open(plat::Pipeline &pipeline);

    // The first refusal in column order of a participant's tax type or of a
    // unit the material does not convert into; none when all pass.
    struct Refusal {
        int number = 0;
        QString message;
        // A unit's refusal: the participant's column takes the focus.
        bool unit = false;
    };
    std::optional<Refusal> typesAndUnits();

    // Each participant whose offered quantity changed (and whose column
    // shows a participant), in column order: whether, converted into the
    // material's unit, it differs from the requested one.
    struct OfferedQuantity {
        int number = 0;
        bool differs = false;
    };
    QList<OfferedQuantity> offeredQuantities();

    // The participants whose changed price belongs to their row's own
    // contract item, of a valid contract of the process's company.
    QList<int> contractPrices();

    // The factor of each participant (index n; index 0 unused, 1.0).
    QList<double> currencyFactors();

private:
    using ByParticipant = std::vector<std::unique_ptr<plat::Query>>;
    using Make = std::unique_ptr<plat::Query> (RowPostChecks::*)(int n);
    ByParticipant take(ByParticipant &read, Make make);
    ByParticipant openEach(plat::Pipeline &pipeline, Make make);
    const RowParticipant *participant(int n) const;
    std::unique_ptr<plat::Query> conversion(int n);
    std::unique_ptr<plat::Query> quantity(int n);
    std::unique_ptr<plat::Query> contract(int n);
    std::unique_ptr<plat::Query> factor(int n);

    plat::Database &m_db;
    plat::Query &m_row;
    QList<RowParticipant> m_participants;
    QVariant m_company;
    QDate m_opening;
    ByParticipant m_conversions, m_quantities, m_contracts, m_factors;
};

} // namespace sheet
