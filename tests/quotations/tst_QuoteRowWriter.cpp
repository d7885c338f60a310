// The writer of a quotation sheet's row, on the comparison statement of a
// demo quotation whose quote rows hold what the product stores (totals
// with cents from prices of four decimals, ICMS, IPI, ST, discount and
// surcharge): which participants a post writes, with what, and which
// writes a second session's change refuses.

#include "ComparisonStatement.h"
#include "DataTestDb.h"
#include "ItemPricing.h"
#include "QuoteRowWriter.h"
#include "RowTyping.h"
#include "data/Field.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Process 14's three participants (quotes 141 to 143) on its first
// material, as the product stores them: totals rounded to the cent, never
// the unrounded formula (10 × 32.8748 is stored 328.75).
const char *const StoredRows[] = {
    "UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = 10, valor_unitario = 32.8748,"
    " tipo_imposto = 'P', percentual_icms = 0, valor_imposto = 0, valor_icms_st = 0,"
    " valor_acrescimo = 0, valor_desconto = 0, valor_total = 328.75, marca = NULL"
    " WHERE id_cotacao_compra_fornecedor = 141 AND codigo_material = %1",
    "UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = 3, valor_unitario = 19.99,"
    " tipo_imposto = 'P', percentual_icms = 18, valor_imposto = 5, valor_icms_st = 4.2,"
    " valor_acrescimo = 0.35, valor_desconto = 1.1, valor_total = 77.21, marca = 'ACME'"
    " WHERE id_cotacao_compra_fornecedor = 142 AND codigo_material = %1",
    "UPDATE dorva_mat.cotacao_compra_material SET quantidade_compra = 7, valor_unitario = 4.3333,"
    " tipo_imposto = 'V', percentual_icms = 3.64, valor_imposto = 1.52, valor_icms_st = 0,"
    " valor_acrescimo = 0, valor_desconto = 0.5, valor_total = 34.99, marca = NULL"
    " WHERE id_cotacao_compra_fornecedor = 143 AND codigo_material = %1",
};

// "2:VALOR_UNITARIO=21.5;3:MARCA=SKF" typed into the row; a participant
// whose typed values change gets its total recomputed unrounded, as the
// sheet's formula gives it, and every other participant too (the writer
// must not take a recomputed total for a typed change).
void typeInto(plat::Query &row, const QString &edits) {
    rowtyping::typeInto(row, edits);
    for (int n = 1; n <= 3; ++n) {
        auto number = [&](const char *stem) {
            return row.fieldByName(comparison::field(QLatin1String(stem), n)).asFloat();
        };
        pricing::Item item;
        item.quantity = number("QUANTIDADE_COMPRA");
        item.unitPrice = number("VALOR_UNITARIO");
        item.icms = number("PERCENTUAL_ICMS");
        item.ipi = number("VALOR_IMPOSTO");
        item.icmsSt = number("VALOR_ICMS_ST");
        item.discount = number("VALOR_DESCONTO");
        item.surcharge = number("VALOR_ACRESCIMO");
        item.taxType =
            row.fieldByName(comparison::field(QStringLiteral("TIPO_IMPOSTO"), n)).asString();
        row.fieldByName(comparison::field(QStringLiteral("VALOR_TOTAL"), n))
            .setValue(pricing::itemTotal(item));
    }
}

QString paramOf(const sheet::QuoteWrite &w, const QString &name) {
    for (const plat::BoundValue &v : w.update)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value.toString();
    return QStringLiteral("<none>");
}

} // namespace

class tst_QuoteRowWriter : public QObject {
    Q_OBJECT

    std::unique_ptr<DataTestDb> m_db;
    QString m_material;
    plat::Database &db() { return *m_db->database; }
    void admin(const QString &sql) { testdb::exec(m_db->admin.get(), sql); }
    QString stored(int quote, const QString &column) {
        return m_db->adminScalar(QStringLiteral("SELECT %1 FROM dorva_mat.cotacao_compra_material"
                                                " WHERE id_cotacao_compra_fornecedor = %2 AND"
                                                " codigo_material = %3")
                                     .arg(column)
                                     .arg(quote)
                                     .arg(m_material));
    }

    // The comparison of process 14 on its first material, with its three
    // participants' rows as stored.
    std::unique_ptr<plat::Query> openRow() {
        for (const char *sql : StoredRows)
            admin(QString::fromLatin1(sql).arg(m_material));
        auto q = std::make_unique<plat::Query>();
        q->setDatabase(&db());
        q->setSql(comparison::statement(3));
        q->paramByName(QStringLiteral("ano_processo")).setValue(2026);
        q->paramByName(QStringLiteral("numero_processo")).setValue(14);
        q->paramByName(QStringLiteral("converter")).setValue(QStringLiteral("N"));
        q->paramByName(QStringLiteral("data_base")).setValue(QDate::currentDate());
        q->open();
        if (!q->locate(QStringLiteral("CODIGO_MATERIAL"), m_material.toInt()))
            return {};
        return q;
    }
    static QList<sheet::RowParticipant> participants(const QList<int> &clearing = {}) {
        QList<sheet::RowParticipant> out;
        for (int n = 1; n <= 3; ++n) {
            sheet::RowParticipant p;
            p.number = n;
            p.quoteId = 140 + n;
            p.name = QStringLiteral("FORNECEDOR %1").arg(n);
            p.clearJustification = clearing.contains(n);
            out << p;
        }
        return out;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DataTestDb>(QStringLiteral("linha"));
        m_material =
            m_db->adminScalar("SELECT min(codigo_material) FROM dorva_mat.cotacao_compra_material"
                              " WHERE id_cotacao_compra_fornecedor = 141");
        QVERIFY(!m_material.isEmpty());
    }
    void cleanupTestCase() { m_db.reset(); }

    void decimals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("noise of a product") << 10 * 32.8748 << 2 << "328.75";
        QTest::newRow("just under a half") << 10.049999999999999 << 2 << "10.05";
        QTest::newRow("a quote total") << 11132.1932 << 2 << "11132.19";
        QTest::newRow("negative half") << -1.005 << 2 << "-1.01";
        QTest::newRow("whole") << 75.0 << 2 << "75";
        QTest::newRow("zero") << 0.0 << 2 << "0";
        QTest::newRow("carry") << 9.999 << 2 << "10";
        QTest::newRow("large") << 1234567.891 << 2 << "1234567.89";
    }
    void decimals() {
        QFETCH(double, value);
        QFETCH(int, scale);
        QFETCH(QString, text);
        QCOMPARE(pricing::decimalText(value, scale), text);
    }

    // The BRC rule by the process's tracked items and the row's type.
    void brcRule_data() {
        QTest::addColumn<int>("tracked");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("refusal"); // how the refusal begins, or empty
        const QString untracked = QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s)");
        const QString trackedOne = QStringLiteral("ATENÇÃO! Já existe(m) item(s) não rastreado(s)");
        QTest::newRow("tracked among tracked") << 2 << QVariant(7) << QString();
        QTest::newRow("untracked among tracked") << 2 << QVariant() << untracked;
        QTest::newRow("type 0 among tracked") << 1 << QVariant(0) << untracked;
        QTest::newRow("tracked among untracked") << 0 << QVariant(7) << trackedOne;
        QTest::newRow("untracked among untracked") << 0 << QVariant() << QString();
        QTest::newRow("unknown") << -1 << QVariant(7) << QString();
    }
    void brcRule() {
        QFETCH(int, tracked);
        QFETCH(QVariant, type);
        QFETCH(QString, refusal);
        const QString text = sheet::rowcheck::brcRefusal(tracked, type);
        QCOMPARE(text.isEmpty(), refusal.isEmpty());
        QVERIFY2(text.startsWith(refusal), qPrintable(text));
    }

    void unitCheck() {
        QVERIFY(!sheet::rowcheck::unitNeedsConversion(QVariant(), QStringLiteral("UN")));
        QVERIFY(!sheet::rowcheck::unitNeedsConversion(QStringLiteral("UN"), QStringLiteral("UN")));
        QVERIFY(sheet::rowcheck::unitNeedsConversion(QStringLiteral("CX"), QStringLiteral("UN")));
        QVERIFY(sheet::rowcheck::unitRefusal(102).startsWith(
            QStringLiteral("A unidade de medida informada não está cadastrada para o material "
                           "102!\nPor favor")));
    }

    // What a post writes, by what was typed.
    void writes_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QList<int>>("clearing");
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QString>("total"); // the first written participant's VALOR_TOTAL
        QTest::newRow("nothing typed") << "" << QList<int>{} << QList<int>{} << "";
        QTest::newRow("one price, with taxes, ST, discount and surcharge")
            << "2:VALOR_UNITARIO=21.5" << QList<int>{} << QList<int>{2} << "82.79";
        QTest::newRow("the same price typed again")
            << "1:VALOR_UNITARIO=32.8748" << QList<int>{} << QList<int>{} << "";
        QTest::newRow("a brand only") << "3:MARCA=SKF" << QList<int>{} << QList<int>{3} << "34.99";
        QTest::newRow("the tax type") << "1:TIPO_IMPOSTO=$;1:PERCENTUAL_ICMS=2.5" << QList<int>{}
                                      << QList<int>{1} << "331.25";
        QTest::newRow("two participants") << "1:VALOR_DESCONTO=3.33;3:QUANTIDADE_COMPRA=8"
                                          << QList<int>{} << QList<int>{1, 3} << "325.42";
        QTest::newRow("a justification cleared")
            << "" << QList<int>{2} << QList<int>{2} << "<none>";
    }
    void writes() {
        QFETCH(QString, edits);
        QFETCH(QList<int>, clearing);
        QFETCH(QList<int>, written);
        QFETCH(QString, total);
        auto row = openRow();
        QVERIFY(row);
        typeInto(*row, edits);
        const sheet::QuoteRowWriter writer(*row, participants(clearing));
        QList<int> numbers;
        for (const sheet::QuoteWrite &w : writer.writes())
            numbers << w.number;
        QCOMPARE(numbers, written);
        if (!written.isEmpty())
            QCOMPARE(paramOf(writer.writes().first(), QStringLiteral("VALOR_TOTAL")), total);
        // Every number travels as the decimal it is.
        static const QRegularExpression long17(QStringLiteral("\\d{16,}|\\.\\d{9,}"));
        for (const sheet::QuoteWrite &w : writer.writes())
            for (const plat::BoundValue &v : w.update)
                QVERIFY2(!v.value.toString().contains(long17),
                         qPrintable(v.name + u'=' + v.value.toString()));
        row->cancel();
    }

    // What the sheet wrote is what it then knows: the same values again
    // write nothing.
    void knownAfterWrite() {
        auto row = openRow();
        QVERIFY(row);
        typeInto(*row, QStringLiteral("2:VALOR_UNITARIO=21.5"));
        sheet::QuoteRowWriter first(*row, participants());
        first.apply(db());
        QVERIFY(first.conflicts().isEmpty());
        QList<sheet::RowParticipant> known = participants();
        known[1].known = first.writes().first().written;
        const sheet::QuoteRowWriter again(*row, known);
        QVERIFY(again.writes().isEmpty());
        QCOMPARE(stored(142, "valor_total"), QStringLiteral("82.79"));
        // The participant's items, for its quote total.
        QVERIFY(first.items(2) >= 82.79);
        row->cancel();
    }

    // A quote row the product stored without delivery days reads 0 beside
    // the other participants: writing it is no conflict.
    void storedNullReadsZero() {
        auto row = openRow();
        QVERIFY(row);
        row->close();
        admin(QStringLiteral("UPDATE dorva_mat.cotacao_compra_material SET prazo_entrega = NULL"
                             " WHERE id_cotacao_compra_fornecedor = 143 AND codigo_material = %1")
                  .arg(m_material));
        row->open();
        QVERIFY(row->locate(QStringLiteral("CODIGO_MATERIAL"), m_material.toInt()));
        QCOMPARE(row->fieldByName(QStringLiteral("PRAZO_ENTREGA_3")).asFloat(), 0.0);
        typeInto(*row, QStringLiteral("3:VALOR_UNITARIO=4.5"));
        sheet::QuoteRowWriter writer(*row, participants());
        writer.apply(db());
        QVERIFY(writer.conflicts().isEmpty());
        QCOMPARE(stored(143, "valor_unitario"), QStringLiteral("4.5"));
        row->cancel();
    }

    // Another buyer closed the typed participant's quote meanwhile: the
    // price is refused as another session's change, and the closed quote
    // keeps the prices its total was summed from.
    void closedMeanwhile() {
        auto row = openRow();
        QVERIFY(row);
        typeInto(*row, QStringLiteral("2:VALOR_UNITARIO=21.5"));
        admin(QStringLiteral("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
                             " WHERE id_cotacao_compra_fornecedor = 142"));
        sheet::QuoteRowWriter writer(*row, participants({2}));
        writer.apply(db());
        admin(QStringLiteral("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
                             " WHERE id_cotacao_compra_fornecedor = 142"));
        QCOMPARE(writer.conflicts(), QList<int>{2});
        QCOMPARE(stored(142, "valor_unitario"), QStringLiteral("19.99"));
        row->cancel();
    }

    // A second session changed a participant meanwhile (the supplier on the
    // web): only a write to that participant is refused, and then nothing
    // of the post is stored.
    void otherSession_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<int>("changedByOther");
        QTest::addColumn<QList<int>>("conflicts");
        QTest::newRow("another participant") << "2:VALOR_UNITARIO=21.5" << 1 << QList<int>{};
        QTest::newRow("the typed participant") << "2:VALOR_UNITARIO=21.5" << 2 << QList<int>{2};
        QTest::newRow("one of two typed")
            << "1:VALOR_UNITARIO=30;2:VALOR_UNITARIO=21.5" << 1 << QList<int>{1};
    }
    void otherSession() {
        QFETCH(QString, edits);
        QFETCH(int, changedByOther);
        QFETCH(QList<int>, conflicts);
        auto row = openRow();
        QVERIFY(row);
        typeInto(*row, edits);
        admin(QStringLiteral("UPDATE dorva_mat.cotacao_compra_material SET valor_unitario = 9.99,"
                             " valor_total = 99.9 WHERE id_cotacao_compra_fornecedor = %1 AND"
                             " codigo_material = %2")
                  .arg(140 + changedByOther)
                  .arg(m_material));
        sheet::QuoteRowWriter writer(*row, participants({2}));
        writer.apply(db());
        QCOMPARE(writer.conflicts(), conflicts);
        // The other session's values stand.
        QCOMPARE(stored(140 + changedByOther, "valor_unitario"), QStringLiteral("9.99"));
        if (conflicts.isEmpty()) {
            QCOMPARE(stored(142, "valor_unitario"), QStringLiteral("21.5"));
        } else {
            QVERIFY(writer.conflictMessage().contains(
                QStringLiteral("FORNECEDOR %1").arg(conflicts.first())));
            // Nothing of the post: neither a typed value nor the justification.
            if (changedByOther != 2)
                QCOMPARE(stored(142, "valor_unitario"), QStringLiteral("19.99"));
        }
        row->cancel();
    }
};

QTEST_GUILESS_MAIN(tst_QuoteRowWriter)
#include "tst_QuoteRowWriter.moc"
