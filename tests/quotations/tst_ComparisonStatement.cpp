// The comparison statement of the quotation spreadsheet, run on the real
// server over the demo quotations: its fields for 0, 1, 3 and 12
// participants, the requested quantities in the quotation unit, the
// converted totals, the lowest total and the percentages above it, the
// winner, the tracked items, and the write of one participant's quote
// that changes nothing once the row was changed meanwhile.

#include "ComparisonStatement.h"
#include "DataTestDb.h"
#include "ItemPricing.h"

#include <QtTest>

namespace {

// The statement for a demo process, opened ('S' converts the currencies).
std::unique_ptr<plat::Query> open(plat::Database &db, int numero, int participantes,
                                  const QString &converter = QStringLiteral("S")) {
    // Builds the statement for the requested participant count and opens it at once, so each
    // caller gets a query already positioned on its first row.
    auto q = std::make_unique<plat::Query>();
    q->setDatabase(&db);
    q->setSql(comparison::statement(participantes));
    q->paramByName(QStringLiteral("ano_processo")).setValue(2026);
    q->paramByName(QStringLiteral("numero_processo")).setValue(numero);
    // The zero-participant statement declares only the two process parameters (withoutParticipants
    // checks this), so converter and data_base are set only when participants exist.
    if (participantes > 0) {
        q->paramByName(QStringLiteral("converter")).setValue(converter);
        // data_base is the process's own opening date, so the dollar total in
        // threeParticipantsTwoCurrencies can be checked against dorva_fin.valor_indice read at
        // that same date.
        q->paramByName(QStringLiteral("data_base"))
            .setValue(db.selectValue(QStringLiteral("SELECT data_abertura FROM "
                                                    "dorva_mat.processo_compra WHERE "
                                                    "ano_processo = 2026 AND numero_processo = :n"),
                                     {{QStringLiteral("n"), numero}}));
    }
    q->open();
    return q;
}

// Moves the current record to the material's row and reports whether it was found. Callers wrap it
// in QVERIFY so that a missing material fails the test instead of letting later reads come from
// whatever row was current.
bool goesTo(plat::Query &q, int material) {
    return q.locate(QStringLiteral("CODIGO_MATERIAL"), material);
}

// Reads from the current record, so it depends on the last goesTo or setRecNo.
double fieldValue(plat::Query &q, const QString &field) {
    return q.fieldByName(field).asFloat();
}

} // namespace

// One database copy serves every slot. Changes made through admin() persist into the slots that
// run after them, so each test changes only rows that later tests do not read.
class tst_ComparisonStatement : public QObject {
    Q_OBJECT

    std::unique_ptr<DataTestDb> m_db;
    // Valid only between initTestCase and cleanupTestCase, since it dereferences the copy that
    // those slots create and drop.
    plat::Database &db() { return *m_db->database; }
    // Runs on the copy's admin session, not on db(). Tests use it to stage rows before opening the
    // statement and to read back what a write stored.
    void admin(const QString &sql) { testdb::exec(m_db->admin.get(), sql); }

private slots:
    void initTestCase() { m_db = std::make_unique<DataTestDb>(QStringLiteral("comparacao")); }
    void cleanupTestCase() { m_db.reset(); }

    // Suffixes are unpadded. participantOf reads the trailing number whatever its case, and
    // returns 0 both for fields with no participant suffix and for a zero-padded one such as _03.
    void fieldNames() {
        QCOMPARE(comparison::field(QStringLiteral("VALOR_TOTAL"), 12),
                 QStringLiteral("VALOR_TOTAL_12"));
        QCOMPARE(comparison::participantOf(QStringLiteral("VALOR_UNITARIO_3")), 3);
        QCOMPARE(comparison::participantOf(QStringLiteral("percentual_menor_valor_12")), 12);
        QCOMPARE(comparison::participantOf(QStringLiteral("MENOR_VALOR")), 0);
        QCOMPARE(comparison::participantOf(QStringLiteral("CODIGO_MATERIAL")), 0);
        QCOMPARE(comparison::participantOf(QStringLiteral("VALOR_TOTAL_03")), 0);
        QCOMPARE(comparison::closedReadOnlyStems().size(), 12);
    }

    // Without participants: the material's own fields only, no winner, no
    // lowest value, and neither currency parameter.
    void withoutParticipants() {
        // No database is needed just to inspect the declared parameters of the parsed statement.
        plat::Query q;
        q.setSql(comparison::statement(0));
        QCOMPARE(q.params().count(), 2);
        QVERIFY(!q.findParam(QStringLiteral("converter")));
        QVERIFY(!q.findParam(QStringLiteral("data_base")));
        // Process 1 with no participants gives the 11 material-level columns in this exact order.
        // The participant columns of the other tests start right after them.
        auto sheet = open(db(), 1, 0);
        QCOMPARE(
            sheet->fieldNames(),
            QStringList({"codigo_material", "nome_material", "codigo_unidade_medida",
                         "id_tipo_material_brc", "desc_tipo_material_brc", "quantidade_solicitacao",
                         "qtde_convertida_solicitacao", "marca_solicitacao", "vencedor",
                         "menor_valor", "itens_brc_rastreado"}));
        QCOMPARE(sheet->recordCount(), 1);
        QCOMPARE(sheet->fieldByName(QStringLiteral("VENCEDOR")).asInteger(), 0);
        QCOMPARE(fieldValue(*sheet, QStringLiteral("MENOR_VALOR")), 0.0);
    }

    // One participant's fields, in order, carry its quote rows.
    void oneParticipant() {
        // Process 13 has one participant, whose quote rows are participant row 131.
        auto sheet = open(db(), 13, 1);
        QStringList expectedRows;
        for (const QString &stem : comparison::participantStems())
            expectedRows << comparison::field(stem, 1).toLower();
        // Field names come back in lower case, hence toLower on the expected names built from
        // participantStems.
        QCOMPARE(sheet->fieldNames().mid(11), expectedRows);
        QCOMPARE(sheet->recordCount(), 2);
        QVERIFY(goesTo(*sheet, 104));
        // Reads the stored quote row directly, so the sheet's values are compared with the table
        // and not with another read of the statement.
        const QStringList cm =
            testdb::rows(m_db->admin.get(), "SELECT valor_unitario, valor_total, quantidade_compra"
                                            " FROM dorva_mat.cotacao_compra_material"
                                            " WHERE id_cotacao_compra_fornecedor = 131"
                                            " AND codigo_material = 104")
                .value(0);
        QCOMPARE(fieldValue(*sheet, "VALOR_UNITARIO_1"), cm[0].toDouble());
        QCOMPARE(fieldValue(*sheet, "VALOR_TOTAL_1"), cm[1].toDouble());
        QCOMPARE(fieldValue(*sheet, "QUANTIDADE_COMPRA_1"), cm[2].toDouble());
        // The sheet shows the tax type in its typed form "%" (storedTaxType maps that to "P" on
        // write).
        QCOMPARE(sheet->fieldByName("TIPO_IMPOSTO_1").asString(), QStringLiteral("%"));
        QCOMPARE(sheet->fieldByName("ENCERRADA_1").asInteger(), 0);
        QCOMPARE(sheet->fieldByName("MARCA_SOLICITACAO").asString(), QStringLiteral("BIC"));
    }

    // Three participants, one in dollars: paper requested in packs is
    // quoted in boxes; the dollar total is compared converted at the
    // opening date's value, rounded to cents; the lowest and the
    // percentages follow the converted totals.
    void threeParticipantsTwoCurrencies() {
        // Process 14 has three participants, and the third quotes in dollars. "S" asks the
        // statement to convert its totals.
        auto sheet = open(db(), 14, 3);
        QCOMPARE(sheet->recordCount(), 3);
        QVERIFY(goesTo(*sheet, 101));
        QCOMPARE(sheet->fieldByName("CODIGO_UNIDADE_MEDIDA").asString(), QStringLiteral("CX"));
        // 30 requested in packs become 3 in the quotation unit CX, so 10 packs make one box.
        QCOMPARE(fieldValue(*sheet, "QUANTIDADE_SOLICITACAO"), 30.0);
        QCOMPARE(fieldValue(*sheet, "QTDE_CONVERTIDA_SOLICITACAO"), 3.0);
        QCOMPARE(sheet->fieldByName("UNIDADE_COMPRA_3").asString(), QStringLiteral("CX"));
        // Index 2 is read at the same opening date that open() passes as data_base.
        const double dollar =
            db()
                .selectValue(QStringLiteral(
                    "SELECT dorva_fin.valor_indice(2, data_abertura) FROM "
                    "dorva_mat.processo_compra WHERE ano_processo = 2026 AND numero_processo = 14"))
                .toDouble();
        for (int material : {101, 102, 103}) {
            QVERIFY(goesTo(*sheet, material));
            QList<double> convertedRows;
            for (int n = 1; n <= 3; ++n) {
                const double total = fieldValue(*sheet, comparison::field("VALOR_TOTAL", n));
                // Only participant 3 is converted, rounded to cents. For example a total of 100 at
                // an index of 5.1234 gives round(51234)/100 = 512.34.
                const double expected = n == 3 ? std::round(total * dollar * 100) / 100 : total;
                const double converted =
                    fieldValue(*sheet, comparison::field("VALOR_TOTAL_CONVERTIDO", n));
                QCOMPARE(converted, expected);
                convertedRows << converted;
            }
            // Zero totals are skipped when finding the lowest; if every total is zero, MENOR_VALOR
            // reads 0.
            const double smaller = pricing::leastNonZero(convertedRows).value_or(0);
            QCOMPARE(fieldValue(*sheet, "MENOR_VALOR"), smaller);
            // A percentage is null exactly where the client rule gives null (a zero total).
            // Otherwise it must match within 1e-9, because the server computes it separately.
            for (int n = 1; n <= 3; ++n) {
                const QVariant expected = pricing::percentAboveLeast(convertedRows[n - 1], smaller);
                const plat::Field &pct =
                    sheet->fieldByName(comparison::field("PERCENTUAL_MENOR_VALOR", n));
                QCOMPARE(pct.isNull(), expected.isNull());
                if (!expected.isNull())
                    QVERIFY(qAbs(pct.asFloat() - expected.toDouble()) < 1e-9);
            }
        }
        // One currency: the totals as they stand.
        auto direct = open(db(), 14, 3, QStringLiteral("N"));
        QVERIFY(goesTo(*direct, 103));
        QCOMPARE(fieldValue(*direct, "VALOR_TOTAL_CONVERTIDO_3"),
                 fieldValue(*direct, "VALOR_TOTAL_3"));
    }

    // Totals 0, 120 and 100: the lowest is 100; the unpriced participant
    // has no percentage. The highest winning number is the winner; a
    // tracked material counts on every row.
    void lowestWinnerAndTracked() {
        // On process 14, material 103, participants by order get totals 0, 120 and 100, and orders
        // 1 and 3 are both marked as winners.
        admin("UPDATE dorva_mat.cotacao_compra_material cm SET valor_total = CASE cf.ordem"
              " WHEN 1 THEN 0 WHEN 2 THEN 120 ELSE 100 END, vencedor = CASE WHEN cf.ordem IN"
              " (1, 3) THEN 1 ELSE 0 END FROM dorva_mat.cotacao_compra_fornecedor cf WHERE"
              " cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor AND"
              " cf.id_cotacao_compra = 14 AND cm.codigo_material = 103");
        // Opened with "N" so that these totals are compared unconverted.
        auto sheet = open(db(), 14, 3, QStringLiteral("N"));
        QVERIFY(goesTo(*sheet, 103));
        QCOMPARE(fieldValue(*sheet, "MENOR_VALOR"), 100.0);
        QVERIFY(sheet->fieldByName("PERCENTUAL_MENOR_VALOR_1").isNull());
        // (120 - 100) / 100 * 100 = 20. The unpriced participant's percentage is null and the
        // lowest one's is 0.
        QCOMPARE(fieldValue(*sheet, "PERCENTUAL_MENOR_VALOR_2"), 20.0);
        QCOMPARE(fieldValue(*sheet, "PERCENTUAL_MENOR_VALOR_3"), 0.0);
        // With orders 1 and 3 both winning, VENCEDOR reports the higher order, 3.
        QCOMPARE(sheet->fieldByName("VENCEDOR").asInteger(), 3);
        QVERIFY(goesTo(*sheet, 102));
        QCOMPARE(sheet->fieldByName("VENCEDOR").asInteger(), 0);

        // Process 15 with five participants. Every one of its four rows carries
        // ITENS_BRC_RASTREADO = 1, not only the tracked material's row.
        auto epi = open(db(), 15, 5);
        QCOMPARE(epi->recordCount(), 4);
        for (int row = 0; row < epi->recordCount(); ++row) {
            // setRecNo is 1-based, hence row + 1.
            epi->setRecNo(row + 1);
            QCOMPARE(epi->fieldByName("ITENS_BRC_RASTREADO").asInteger(), 1);
        }
        QVERIFY(goesTo(*epi, 107));
        QCOMPARE(epi->fieldByName("DESC_TIPO_MATERIAL_BRC").asString(),
                 QStringLiteral("PRODUTO QUÍMICO DE LIMPEZA"));
        // ENCERRADA is per participant, so participant 1 is closed while participant 3 is still
        // open on the same row.
        QCOMPARE(epi->fieldByName("ENCERRADA_1").asInteger(), 1);
        QCOMPARE(epi->fieldByName("ENCERRADA_3").asInteger(), 0);
    }

    // Twelve participants: suffixes without leading zeros, and a material
    // requested twice is one row with both quantities.
    void twelveParticipants() {
        // 11 material columns plus one full set of stems for each of 12 participants.
        auto sheet = open(db(), 16, 12);
        QCOMPARE(sheet->fieldCount(), 11 + 12 * comparison::participantStems().size());
        QVERIFY(sheet->findField("VALOR_UNITARIO_10"));
        QVERIFY(sheet->findField("PERCENTUAL_MENOR_VALOR_12"));
        QVERIFY(!sheet->findField("VALOR_UNITARIO_01"));
        QCOMPARE(sheet->recordCount(), 10);
        QVERIFY(goesTo(*sheet, 101));
        // Material 101 is requested twice in process 16. Its quantities add up to 70 on a single
        // row instead of making two rows.
        QCOMPARE(fieldValue(*sheet, "QUANTIDADE_SOLICITACAO"), 70.0);
        QCOMPARE(sheet->fieldByName("CODIGO_MOEDA_12").asInteger(), 3);
        // Participant 12 of process 16 is quote row 172.
        const QString total12 =
            testdb::scalar(m_db->admin.get(), "SELECT valor_total FROM"
                                              " dorva_mat.cotacao_compra_material WHERE"
                                              " id_cotacao_compra_fornecedor = 172 AND"
                                              " codigo_material = 101");
        QCOMPARE(fieldValue(*sheet, "VALOR_TOTAL_12"), total12.toDouble());
        // Names in order.
        QStringList nomes;
        // valueAt reads by row index without moving the dataset.
        for (int row = 0; row < sheet->recordCount(); ++row)
            nomes << sheet->valueAt(row, sheet->fieldByName("NOME_MATERIAL").index()).toString();
        QStringList sorted = nomes;
        // The statement's order by name must agree with QString ordering for this comparison to
        // hold.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(nomes, sorted);
    }

    // A participant without a quote row of a material reads 0 in its
    // numbers and nothing in its texts; a null delivery term reads 0 once
    // another participant quotes the material, and stays null when nobody
    // else does.
    void participantWithoutRow() {
        // Participant 2 of process 14 (row 142) loses its quote for material 102. Rows 131 and 141
        // get a null delivery term and brand BIC on materials 102 and 104.
        admin("DELETE FROM dorva_mat.cotacao_compra_material"
              " WHERE id_cotacao_compra_fornecedor = 142 AND codigo_material = 102");
        admin("UPDATE dorva_mat.cotacao_compra_material SET prazo_entrega = NULL, marca = 'BIC'"
              " WHERE id_cotacao_compra_fornecedor IN (131, 141) AND codigo_material IN (102, "
              "104)");
        auto sheet = open(db(), 14, 3, QStringLiteral("N"));
        QVERIFY(goesTo(*sheet, 102));
        // A missing quote row reads 0, not null, in the numeric columns.
        QCOMPARE(fieldValue(*sheet, "QUANTIDADE_2"), 0.0);
        QCOMPARE(fieldValue(*sheet, "VALOR_TOTAL_2"), 0.0);
        QVERIFY(!sheet->fieldByName("VALOR_TOTAL_2").isNull());
        // The text, closed and percentage columns stay null for the missing row.
        QVERIFY(sheet->fieldByName("UNIDADE_COMPRA_2").isNull());
        QVERIFY(sheet->fieldByName("MARCA_2").isNull());
        QVERIFY(sheet->fieldByName("ENCERRADA_2").isNull());
        QVERIFY(sheet->fieldByName("PERCENTUAL_MENOR_VALOR_2").isNull());
        QCOMPARE(sheet->fieldByName("MARCA_1").asString(), QStringLiteral("BIC"));
        // Participant 1's null term reads 0 because another participant quotes material 102.
        QVERIFY(!sheet->fieldByName("PRAZO_ENTREGA_1").isNull());
        QCOMPARE(fieldValue(*sheet, "PRAZO_ENTREGA_1"), 0.0);
        // In process 13 no one else quotes 104, so the null term stays null.
        auto alone = open(db(), 13, 1);
        QVERIFY(goesTo(*alone, 104));
        QVERIFY(alone->fieldByName("PRAZO_ENTREGA_1").isNull());
    }

    // The write of one quote row changes it only while it still holds the
    // values the sheet loaded.
    void itemUpdateAgainstLoaded() {
        auto sheet = open(db(), 13, 1);
        QVERIFY(goesTo(*sheet, 101));
        // For each written field, OLD_<column> carries the loaded value for the statement's match,
        // and <column> carries the value to store. The tax type is turned into its stored code, so
        // "%" becomes "P".
        QVariantMap params{
            {"ID_COTACAO_COMPRA_FORNECEDOR", 131},
            {"CODIGO_MATERIAL", 101},
            {"CODIGO_UNIDADE_MEDIDA", sheet->fieldByName("CODIGO_UNIDADE_MEDIDA").value()}};
        for (const comparison::WrittenField &f : comparison::writtenFields()) {
            const QVariant loaded = sheet->fieldByName(comparison::field(f.stem, 1)).value();
            params.insert("OLD_" + f.column, loaded);
            params.insert(f.column, f.stem == "TIPO_IMPOSTO"
                                        ? QVariant(pricing::storedTaxType(loaded))
                                        : loaded);
        }
        params["VALOR_UNITARIO"] = 19.75;
        const QString text = comparison::itemUpdate().join('\n');
        QVERIFY(text.contains("/*PRG#7131*/"));
        // One row is affected while the stored row still equals the loaded values.
        QCOMPARE(db().execute(text, params), 1);
        // Again against the same loaded values: the row holds 19.75 now.
        params["VALOR_UNITARIO"] = 18.00;
        // The OLD_ values still hold the original price, which no longer matches 19.75, so no row
        // is affected and the stored price stays 19.75.
        QCOMPARE(db().execute(text, params), 0);
        QCOMPARE(testdb::scalar(m_db->admin.get(), "SELECT valor_unitario FROM"
                                                   " dorva_mat.cotacao_compra_material WHERE"
                                                   " id_cotacao_compra_fornecedor = 131 AND"
                                                   " codigo_material = 101"),
                 QStringLiteral("19.75"));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_ComparisonStatement)
#include "tst_ComparisonStatement.moc"
