-- Demo rows of the supplier credits: payable titles of company 1, their
-- payments, the finance parameters and the credits that purchase returns
-- left, in reais and in dollars. Loaded after the suppliers.

-- The national currency and the dollar, kept at its own value.
UPDATE dorva.config_dorva SET moeda_nacional = 1, moeda_estrangeira1 = 2;

INSERT INTO dorva_fin.tipo_baixa (codigo_tipo_baixa, descricao) VALUES
    (1, 'DEVOLUÇÃO DE COMPRA'),
    (2, 'ABATIMENTO EM TÍTULO');

INSERT INTO dorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
    (1, 'DUP', 'DUPLICATA'),
    (2, 'NF', 'NOTA FISCAL'),
    (3, 'INV', 'INVOICE');

-- Financial expenses and income: two headings with their last-level accounts.
INSERT INTO dorva_fis.conta_contabil
       (codigo_conta_contabil, conta, descricao, codigo_empresa, codigo_conta_contabil_pai,
        possui_centro_custo)
VALUES (20, 3300, 'DESPESAS FINANCEIRAS', 1, NULL, 0),
       (21, 3301, 'JUROS E MULTAS PAGOS', 1, 20, 0),
       (22, 3302, 'DESPESAS BANCÁRIAS', 1, 20, 0),
       (23, 4300, 'RECEITAS FINANCEIRAS', 1, NULL, 0),
       (24, 4301, 'DESCONTOS OBTIDOS', 1, 23, 0),
       (25, 4302, 'ABATIMENTOS OBTIDOS', 1, 23, 0);

-- Company 1: fine and late interest into surcharge 1, expenses and
-- interest into surcharge 2 (whose value is not typed), the early and
-- daily discounts into discount 1 and the rebate into discount 2. Company 2
-- has no finance parameters.
INSERT INTO dorva_fin.parametros
       (codigo_empresa, pag_acrescimo1, pag_acrescimo2, pag_desconto1, pag_desconto2,
        pag_acrescimo1_outros, pag_acrescimo2_outros, pag_acrescimo1_multa, pag_acrescimo2_multa,
        pag_acrescimo1_mora, pag_acrescimo2_mora, pag_desconto1_abatimento,
        pag_desconto2_abatimento, pag_desconto1_desconto_ate, pag_desconto2_desconto_ate,
        pag_desconto1_desconto_diario, pag_desconto2_desconto_diario,
        pag_acrescimo1_permite_conta, pag_acrescimo2_permite_conta, pag_desconto1_permite_conta,
        pag_desconto2_permite_conta, pag_acrescimo1_permite_valor, pag_acrescimo2_permite_valor,
        pag_desconto1_permite_valor, pag_desconto2_permite_valor)
VALUES (1, 21, 22, 24, 25,
        0, 1, 1, 0,
        1, 0, 0,
        1, 1, 0,
        1, 0,
        1, 1, 1,
        1, 1, 0,
        1, 1);

-- The outgoing notes on which goods went back to the suppliers.
INSERT INTO dorva_mat.nota_saida
       (sequencial_nota_saida, codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)
VALUES (1, 1, 4501, current_date - 21, 1),
       (2, 1, 4502, current_date - 11, 1),
       (3, 1, 4503, current_date - 16, 2),
       (4, 1, 4480, current_date - 41, 1),
       (5, 1, 4505, current_date - 6, 1),
       (6, 1, 4506, current_date - 3, 2);

INSERT INTO dorva_mat.nota_devolucao
       (id_nota_devolucao, sequencial_nota_saida, numero_nota_saida, codigo_fornecedor)
SELECT n.sequencial_nota_saida, n.sequencial_nota_saida, n.numero_nota_saida, f.fornecedor
  FROM dorva_mat.nota_saida n
  JOIN (VALUES (1, 1007), (2, 1001), (3, 1008), (4, 1001), (5, 1002), (6, 1008))
       AS f (nota, fornecedor) ON f.nota = n.sequencial_nota_saida;

-- Titles of company 1: Ferragens Progresso has one paid, one with an
-- early-payment discount, one overdue with fine and late interest, one
-- in dollars and one with a rebate, expenses and a daily discount; Global
-- Bearings two in dollars, one of them overdue.
INSERT INTO dorva_fin.titulo_pagar
       (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
        codigo_indice, sequencial_especie_titulo, numero_titulo, numero_titulo_banco,
        data_emissao, data_vencimento, data_vencimento_original, valor, data_baixa,
        despesas, valor_juros, multa, mora_diaria, abatimento, data_desconto, desconto,
        tipo_desconto, desconto_diario)
VALUES (101, 1, 1, 1001, 1, 1, '3301/1', '34191090010000000101', current_date - 30,
        current_date - 12, current_date - 12, 200.00, current_date - 10,
        0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
       (102, 1, 1, 1001, 1, 1, '3301/2', '34191090010000000102', current_date - 30,
        current_date + 18, current_date + 18, 300.00, NULL,
        0, NULL, 0, 0, NULL, current_date + 8, 2, 'P', NULL),
       (103, 1, 1, 1001, 1, 1, '3310/1', '34191090010000000103', current_date - 33,
        current_date - 3, current_date - 3, 150.00, NULL,
        0, NULL, 3.00, 0.10, NULL, NULL, 0, NULL, NULL),
       (104, 1, 1, 1001, 1, 1, '3290/1', '34191090010000000104', current_date - 75,
        current_date - 45, current_date - 45, 350.00, current_date - 40,
        0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
       (105, 1, 1, 1001, 2, 3, '3320/1', NULL, current_date - 20,
        current_date + 10, current_date + 10, 100.00, NULL,
        0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
       (106, 1, 1, 1001, 1, 2, '3330/1', '34191090010000000106', current_date - 5,
        current_date + 25, current_date + 25, 120.00, NULL,
        2.50, NULL, 0, 0, 5.00, NULL, 0, NULL, 0.05),
       (201, 1, 1, 1008, 2, 3, 'INV-7781', NULL, current_date - 45,
        current_date + 15, current_date + 15, 800.00, NULL,
        0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
       (202, 1, 1, 1008, 2, 3, 'INV-7790', NULL, current_date - 32,
        current_date - 2, current_date - 2, 400.00, NULL,
        0, NULL, 8.00, 0.40, NULL, NULL, 0, NULL, NULL),
       (301, 1, 1, 1002, 1, 1, '5120/1', '23790000000000005120', current_date - 25,
        current_date + 5, current_date + 5, 90.00, NULL,
        0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
       (401, 1, 1, 1007, 1, 1, '8870/1', '00190000000000008870', current_date - 23,
        current_date + 7, current_date + 7, 180.00, NULL,
        0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL);

-- Química Limpa's credit (1) is still open; Ferragens Progresso's credit 2
-- is paid in part and credit 4 identified in full; Global Bearings has two
-- open credits in dollars; credit 5 names a settlement type that does not
-- exist.
UPDATE dorva_fin.credito_pagar SET codigo_tipo_baixa = 1, id_nota_devolucao = 1
 WHERE id_credito_pagar = 1;
INSERT INTO dorva_fin.credito_pagar
       (id_credito_pagar, codigo_fornecedor, valor, data, codigo_tipo_baixa, id_nota_devolucao,
        data_identificacao, usuario_identificacao)
VALUES (2, 1001, 500.00, current_date - 10, 1, 2, NULL, NULL),
       (3, 1008, 1200.00, current_date - 15, 1, 3, NULL, NULL),
       (4, 1001, 350.00, current_date - 40, 1, 4, current_date - 38, 'COMPRADOR'),
       (5, 1002, 90.00, current_date - 5, 9, 5, NULL, NULL),
       (6, 1008, 250.00, current_date - 2, 2, 6, NULL, NULL);

INSERT INTO dorva_fin.pagamento_fatura
       (id_pagamento_fatura, sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto,
        valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2)
VALUES (1, 101, 1, current_date - 10, 200.00, 200.00, 0, 0, 0, 0),
       (2, 104, 1, current_date - 40, 350.00, 350.00, 0, 0, 0, 0);
INSERT INTO dorva_fin.credito_pagar_identificado
       (id_credito_pagar_identificado, id_credito_pagar, id_pagamento_fatura)
VALUES (1, 2, 1), (2, 4, 2);
SELECT setval('dorva_fin.sq_pagamento_fatura', 2);
SELECT setval('dorva_fin.sq_credito_pagar_identificado', 2);
