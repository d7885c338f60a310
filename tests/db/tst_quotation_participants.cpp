// The stand-in database behind adding and removing participants and
// materials: a new participant's default terms (latest valid proposal,
// earliest-expiring valid contract of the company), its payment forms,
// the quote rows of a new participant or material, the blocked suppliers,
// and the demo data a process is built from.

#include "TestDb.h"

#include <QtTest>

using testdb::Connection;

class tst_QuotationParticipants : public QObject {
    Q_OBJECT

    QString m_db;
    Connection m_user;

    PGconn *user() { return m_user.get(); }
    QString value(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(user(), sql, params);
    }
    // Inserts supplier as participant ordem of quotation 13 under id, for
    // the material; returns the routine's row as text.
    QString insert(int supplier, int material, int id, int ordem, int company = 1) {
        return value("SELECT concat_ws('|', inserted, id_contrato_fornecedor_item, valor_unitario,"
                     " valor_imposto, prazo_entrega) FROM"
                     " pkg_cotacao_compra_fornecedor.insert_participant($1, $2, $3, $4, 13, $5)",
                     {QString::number(supplier), QString::number(company),
                      QString::number(material), QString::number(id), QString::number(ordem)});
    }
    QString terms(int id) {
        return value(
            "SELECT concat_ws('|', ordem, codigo_moeda, desconto, tipo_desconto, tipo_frete,"
            " valor_frete, prazo_entrega, coalesce(sequencial_local_entrega::text, '-'),"
            " coalesce(id_condicao_pagamento_compra::text, '-'),"
            " coalesce((CAST(trunc(data_validade) AS pg_catalog.date) - current_date)::text, '-'))"
            " FROM dorva_mat.cotacao_compra_fornecedor"
            " WHERE id_cotacao_compra_fornecedor = $1",
            {QString::number(id)});
    }

private slots:
    void initTestCase() {
        m_db = testdb::createDatabase(QStringLiteral("participants"));
        m_user.reset(testdb::connect(m_db));
    }
    void cleanupTestCase() {
        m_user.reset();
        testdb::dropDatabase(m_db);
    }
    void init() { testdb::exec(user(), QStringLiteral("BEGIN")); }
    void cleanup() { testdb::exec(user(), QStringLiteral("ROLLBACK")); }

    // Default terms: the latest valid proposal (Global Bearings quotes in
    // dollars, term 3, two payment forms), the contract expiring first of
    // the process's company (Parafusos do Sul: contract 2, not the later 3,
    // the expired 4 nor company 2's 5), nothing at all (Embalagens Sul),
    // and a supplier that already takes part.
    void defaultTerms_data() {
        QTest::addColumn<int>("supplier");
        QTest::addColumn<int>("material");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("forms");
        QTest::newRow("proposal") << 1008 << 101 << 1 << "t"
                                  << "2|2|2|P|R|0|30|-|3|30"
                                  << "3,4";
        // Parafusos do Sul's latest proposal (quotation 20: freight 'R', 8
        // days, term 2, 20 days) under its contract's terms.
        QTest::newRow("contract") << 1009 << 105 << 1 << "t|2|0.27|12|4"
                                  << "2|1|0|P|C|0|4|1|3|90"
                                  << "";
        QTest::newRow("other company's contract") << 1009 << 105 << 2 << "t|5|0.19|12|2"
                                                  << "2|1|0|P|R|0|2|1|1|30"
                                                  << "";
        QTest::newRow("contract of another material") << 1009 << 101 << 1 << "t"
                                                      << "2|1|0|P|R|0|8|1|2|20"
                                                      << "";
        QTest::newRow("no proposal, no contract") << 1014 << 101 << 1 << "t"
                                                  << "2|1|0|P|C|0|0|-|-|-"
                                                  << "";
        QTest::newRow("already a participant") << 1005 << 101 << 1 << "f"
                                               << ""
                                               << "";
    }
    void defaultTerms() {
        QFETCH(int, supplier);
        QFETCH(int, material);
        QFETCH(int, company);
        QFETCH(QString, result);
        QFETCH(QString, terms);
        QFETCH(QString, forms);
        QCOMPARE(insert(supplier, material, 5000, 2, company), result);
        QCOMPARE(this->terms(5000), terms);
        QCOMPARE(value("SELECT string_agg(id_condicao_pagamento_compra::text, ','"
                       " ORDER BY id_cotacao_compra_forma_pagar)"
                       " FROM dorva_mat.cotacao_compra_forma_pagar"
                       " WHERE id_cotacao_compra_fornecedor = 5000"),
                 forms);
    }

    // A new participant's quote rows: every material of the process in its
    // quotation unit (the box-bought paper of 14 in boxes), the requested
    // quantity converted, its delivery days and the brand requested.
    void rowsOfParticipant() {
        QCOMPARE(
            value("SELECT concat_ws('|', inserted) FROM"
                  " pkg_cotacao_compra_fornecedor.insert_participant(1014, 1, 101, 5000, 14, 4)"),
            QStringLiteral("t"));
        testdb::exec(user(), "UPDATE dorva_mat.cotacao_compra_fornecedor SET prazo_entrega = 9"
                             " WHERE id_cotacao_compra_fornecedor = 5000");
        testdb::exec(user(),
                     "SELECT pkg_cotacao_compra_material.gera_cotacao_material(14, 'F', 5000)");
        QCOMPARE(value("SELECT string_agg(concat_ws(' ', codigo_material, codigo_unidade_medida,"
                       " quantidade, quantidade_compra, valor_unitario, prazo_entrega, marca), ','"
                       " ORDER BY codigo_material) FROM dorva_mat.cotacao_compra_material"
                       " WHERE id_cotacao_compra_fornecedor = 5000"),
                 QStringLiteral("101 CX 3 3 0 9,102 UN 8 8 0 9 SKF,103 RL 12 12 0 9"));
        // Nothing is created twice, and the others keep their rows.
        testdb::exec(user(),
                     "SELECT pkg_cotacao_compra_material.gera_cotacao_material(14, 'F', 5000)");
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                       " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                       " (id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = 14"),
                 QStringLiteral("12"));
    }

    // A newly linked material gets a row for every participant; a second
    // requisition of a quoted material raises the requested quantity of
    // all, and the offer only of an open participant's unpriced row.
    void rowsOfMaterial() {
        testdb::exec(user(), "UPDATE dorva_mat.solicitacao_compra SET ano_processo = 2026,"
                             " numero_processo = 15 WHERE ano_processo IS NULL AND aprovado = 'S'"
                             " AND data_baixa IS NULL AND codigo_empresa = 1"
                             " AND codigo_material IN (102, 107)");
        testdb::exec(user(),
                     "SELECT pkg_cotacao_compra_material.gera_cotacao_material(15, 'M', 102)");
        testdb::exec(user(),
                     "SELECT pkg_cotacao_compra_material.gera_cotacao_material(15, 'M', 107)");
        QCOMPARE(value("SELECT string_agg(concat_ws(' ', cf.ordem, cf.encerrada, cm.quantidade,"
                       " cm.quantidade_compra, cm.valor_unitario > 0), ',' ORDER BY cf.ordem)"
                       " FROM dorva_mat.cotacao_compra_material cm"
                       " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                       " (id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = 15"
                       " AND cm.codigo_material = 102"),
                 QStringLiteral("1 1 6 6 f,2 1 6 6 f,3 0 6 6 f,4 0 6 6 f,5 0 6 6 f"));
        // Material 107: 24 quoted, 20 more requested.
        QCOMPARE(value("SELECT string_agg(concat_ws(' ', cf.ordem, cm.quantidade,"
                       " cm.quantidade_compra, cm.valor_unitario > 0), ',' ORDER BY cf.ordem)"
                       " FROM dorva_mat.cotacao_compra_material cm"
                       " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                       " (id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = 15"
                       " AND cm.codigo_material = 107"),
                 QStringLiteral("1 44 24.0000 t,2 44 24.0000 t,3 44 24.0000 t,4 44 24.0000 t,"
                                "5 44 44 f"));
        QCOMPARE(testdb::failureState(user(), "SELECT pkg_cotacao_compra_material"
                                              ".gera_cotacao_material(15, 'X', 102)"),
                 QStringLiteral("P0001"));
    }

    // Removing a participant takes its payment forms and quote rows with it
    // and closes the gap.
    void removal() {
        testdb::exec(user(), "DELETE FROM dorva_mat.cotacao_compra_fornecedor"
                             " WHERE id_cotacao_compra_fornecedor = 141");
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.cotacao_compra_forma_pagar"
                       " WHERE id_cotacao_compra_fornecedor = 141"),
                 QStringLiteral("0"));
        QCOMPARE(value("SELECT string_agg(codigo_fornecedor || ':' || ordem, ',' ORDER BY ordem)"
                       " FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = 14"),
                 QStringLiteral("1002:1,1008:2"));
    }

    void supplierSituation() {
        QCOMPARE(value("SELECT concat_ws(',', dorva_mat.situacao_fornecedor(1013),"
                       " dorva_mat.situacao_fornecedor(1001),"
                       " coalesce(dorva_mat.situacao_fornecedor(99999), 'null'))"),
                 QStringLiteral("B,A,null"));
        // The digits of a CNPJ, and CNPJ and CPF as the searches show them.
        QCOMPARE(value("SELECT concat_ws('|', dorva.so_numero('12.345.678/0001-95'),"
                       " dorva.formata_cnpj('12345678000195'), dorva.formata_cpf('52998224725'),"
                       " dorva.formata_cnpj('123'))"),
                 QStringLiteral("12345678000195|12.345.678/0001-95|529.982.247-25|123"));
    }

    // What a process is built from: approved pending requisitions of both
    // kinds in companies 1 and 2, company 1's approval rules on, a lapsed
    // homologation, an inactive entity among the registered suppliers.
    void demoData() {
        QCOMPARE(value("SELECT string_agg(DISTINCT codigo_empresa || '/' || tipo, ',')"
                       " FROM dorva_mat.solicitacao_compra WHERE ano_processo IS NULL"
                       " AND aprovado = 'S' AND forma = 1 AND data_baixa IS NULL"
                       " AND codigo_empresa IN (1, 2)"),
                 QStringLiteral("1/1,1/2,2/1,2/2"));
        QCOMPARE(value("SELECT string_agg(codigo_empresa || '=' || ativar_alcadas_compras, ','"
                       " ORDER BY codigo_empresa) FROM dorva_mat.parametro_materiais"),
                 QStringLiteral("1=1,2=0"));
        QCOMPARE(value("SELECT string_agg(codigo_fornecedor || ' ' || descricao_situacao, ','"
                       " ORDER BY codigo_fornecedor) FROM dorva_mat.v_brc_homolog_forncedor"),
                 QStringLiteral("1007 VIGENTE,1014 VENCIDA"));
        QCOMPARE(value("SELECT count(*) FROM dorva_mat.material_fornecedor mf"
                       " JOIN dorva_mat.fornecedor f USING (codigo_fornecedor)"
                       " JOIN dorva_ven.entidade e USING (id_entidade) WHERE e.ativa = 0"),
                 QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(tst_QuotationParticipants)
#include "tst_quotation_participants.moc"
