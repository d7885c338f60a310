#pragma once

// The demo quotation 20 as the product stores it, on a fresh copy of the
// demo database of its own, for the tests of the sheet's pieces that work
// without the window.

#include "ComparisonStatement.h"
#include "DataTestDb.h"
#include "QuoteWinners.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace storedquotation {

// A fresh copy of the demo database with a product session on it, apart
// from the library's "Data_Base": process 20's participants 201 (supplier
// 1001), 202 (1002) and 203 (1009) quote materials 102, 103 and 108.
struct StoredQuotation {
    StoredQuotation()
        : copy(QStringLiteral("quotation20"),
               {QStringLiteral("UPDATE dorva_mat.parametro_materiais SET"
                               " permite_varios_vencedores = 0, utiliza_normativa_brc = 0"
                               " WHERE codigo_empresa = 1")},
               QStringLiteral("quotation20")),
          database(copy.database) {}
    static constexpr int Quotation = 20;

    // Statements of a second session, separated by ";".
    void change(const QString &sql) {
        for (const QString &statement : sql.split(u';', Qt::SkipEmptyParts))
            testdb::exec(copy.admin.get(), statement);
    }
    QString scalar(const QString &sql) { return copy.adminScalar(sql); }
    // The stored winners as "material:supplier", in material order.
    QString stored() {
        return scalar("SELECT string_agg(cm.codigo_material || ':' || cf.codigo_fornecedor, ' '"
                      " ORDER BY cm.codigo_material, cf.ordem)"
                      " FROM dorva_mat.cotacao_compra_material cm"
                      " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                      " ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
                      " WHERE cf.id_cotacao_compra = 20 AND cm.vencedor = 1");
    }
    // A query on the copy.
    std::unique_ptr<plat::Query> query(const QStringList &sql) {
        auto q = std::make_unique<plat::Query>();
        q->setDatabase(database.get());
        q->setSql(sql);
        return q;
    }
    // The sheet's comparison of process 20, opened.
    std::unique_ptr<plat::Query> comparisonRows() {
        auto q = query(comparison::statement(3));
        q->paramByName(QStringLiteral("ano_processo")).setValue(2026);
        q->paramByName(QStringLiteral("numero_processo")).setValue(Quotation);
        q->paramByName(QStringLiteral("converter")).setValue(QStringLiteral("N"));
        q->paramByName(QStringLiteral("data_base")).setValue(QDate::currentDate());
        q->open();
        return q;
    }
    // The comparison's winning participant of each material, "102:2 ...",
    // in material order (the comparison lists them by name).
    static QString shown(plat::Query &rows) {
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << rows.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString() + u':' +
                       rows.fieldByName(QStringLiteral("VENCEDOR")).asString();
        rows.first();
        out.sort();
        return out.join(u' ');
    }
    static winners::Obtaining obtaining() {
        winners::Obtaining o;
        o.quotation = Quotation;
        o.base = QDate::currentDate();
        o.converter = QStringLiteral("N");
        return o;
    }
    winners::ObtainChecks checks() {
        const auto bands = query(winners::bandsSql());
        return winners::checkBeforeObtaining(
            *database, Quotation,
            scalar("SELECT id_parametro_materiais FROM dorva_mat.parametro_materiais"
                   " WHERE codigo_empresa = 1"),
            *bands);
    }

    DataTestDb copy;
    std::unique_ptr<plat::Database> &database;
};

} // namespace storedquotation
