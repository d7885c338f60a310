-- Demo rows of DORVA_MAT.

INSERT INTO dorva_mat.parametro_materiais
       (id_parametro_materiais, codigo_empresa, permite_varios_vencedores, utiliza_processo_web,
        url_processo_web, url_criptografia_cotacao, utiliza_normativa_brc, ativar_alcadas_compras)
VALUES (1, 1, 0, 1, 'https://cotacao.example/proposta?c=', 'http://127.0.0.1:8080/cripto?id=', 0, 0),
       (2, 2, 1, 0, NULL, NULL, 0, 0);

INSERT INTO dorva_mat.local_entrega (sequencial_local_entrega, descricao_local, local_default) VALUES
    (1, 'ALMOXARIFADO CENTRAL', 1),
    (2, 'OBRA FILIAL NORTE', 0),
    (3, 'MANUTENÇÃO INDUSTRIAL', 0);

-- One process of company 1 per status, opened in the last days so that the
-- list's default period shows them; orders 2026/n belong to process n.
INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 1, current_date - 1, 'MATERIAL DE ESCRITÓRIO', 'D', 'COMPRADOR', 1, 1, 0),
       (2026, 2, current_date - 2, 'ROLAMENTOS LINHA 3', 'E', 'COMPRADOR', 1, 1, 0),
       (2026, 3, current_date - 3, 'FERRAMENTAS MANUAIS', 'E', 'COMPRADOR', 1, 2, 1),
       (2026, 4, current_date - 4, 'CABOS ELÉTRICOS', 'E', 'COMPRADOR', 1, 1, 0),
       (2026, 5, current_date - 5, 'LUBRIFICANTES', 'E', 'COMPRADOR', 1, 3, 0),
       (2026, 6, current_date - 6, 'PARAFUSOS E PORCAS', 'E', 'COMPRADOR', 1, 1, 0),
       (2026, 7, current_date - 7, 'EPI - LUVAS E ÓCULOS', 'E', 'COMPRADOR', 1, 1, 0),
       (2026, 8, current_date - 8, 'TINTAS', 'E', 'COMPRADOR', 1, 2, 0),
       (2026, 9, current_date - 9, 'PEÇAS DE REPOSIÇÃO', 'E', 'COMPRADOR', 1, 3, 0),
       (2026, 10, current_date - 10, 'MATERIAL DE LIMPEZA', 'D', 'GERENTE', 2, 1, 0);
SELECT setval('dorva_mat.sq_numero_processo_compra', 10);

INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
SELECT numero_processo, ano_processo, numero_processo FROM dorva_mat.processo_compra;
SELECT setval('dorva_mat.sq_cotacao_compra', 10);

-- Process 1 has no participant yet (0/0), process 2 two of three closed,
-- the others every participant closed.
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada)
VALUES (21, 2, 1001, 1, 1), (22, 2, 1002, 2, 1), (23, 2, 1004, 3, 0),
       (31, 3, 1001, 1, 1), (41, 4, 1002, 1, 1), (51, 5, 1001, 1, 1),
       (61, 6, 1004, 1, 1), (71, 7, 1001, 1, 1), (81, 8, 1002, 1, 1),
       (91, 9, 1001, 1, 1), (92, 9, 1002, 2, 1);

INSERT INTO dorva_mat.hist_alt_cotacao_compra
       (id_cotacao_compra, data_alteracao, usuario, nome_campo, valor_anterior, valor_atual)
VALUES (3, current_date - 2, 'COMPRADOR', 'PRAZO_ENTREGA', '10', '15'),
       (3, current_date - 1, 'GERENTE', 'VALOR_UNITARIO', '12.50', '11.90');

-- 2 released for approval, 3 approved, 4 refused, 5 awaiting delivery,
-- 6 overdue, 7 partly and 8 fully received, 9 written off unreceived.
INSERT INTO dorva_mat.ordem_compra
       (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo, codigo_empresa,
        codigo_fornecedor, data_emissao, previsao_entrega, data_baixa, aprovado, enviada, valor_total)
VALUES (2026, 2, 2026, 2, 1, 1001, current_date - 1, current_date + 10, NULL, NULL, 0, 150.00),
       (2026, 3, 2026, 3, 1, 1001, current_date - 2, current_date + 10, NULL, 'S', 0, 320.00),
       (2026, 4, 2026, 4, 1, 1002, current_date - 3, current_date + 10, NULL, 'N', 0, 980.00),
       (2026, 5, 2026, 5, 1, 1001, current_date - 4, current_date + 5, NULL, 'S', 1, 75.50),
       (2026, 6, 2026, 6, 1, 1004, current_date - 5, current_date - 1, NULL, 'S', 1, 48.00),
       (2026, 7, 2026, 7, 1, 1001, current_date - 6, current_date - 2, NULL, 'S', 1, 210.00),
       (2026, 8, 2026, 8, 1, 1002, current_date - 7, current_date - 3, NULL, 'S', 1, 130.00),
       (2026, 9, 2026, 9, 1, 1001, current_date - 8, current_date - 4, current_date - 1, 'S', 1, 60.00);

INSERT INTO dorva_mat.item_compra
       (ano_ordem_compra, numero_ordem_compra, sequencial_item_compra, codigo_material,
        quantidade, quantidade_recebida, valor_unitario)
VALUES (2026, 2, 1, 101, 10, 0, 15.00),
       (2026, 3, 1, 102, 4, 0, 80.00),
       (2026, 4, 1, 103, 100, 0, 9.80),
       (2026, 5, 1, 104, 5, 0, 15.10),
       (2026, 6, 1, 105, 200, 0, 0.24),
       (2026, 7, 1, 106, 20, 8, 10.50),
       (2026, 8, 1, 107, 10, 10, 13.00),
       (2026, 9, 1, 108, 6, 0, 10.00);

INSERT INTO dorva_mat.ordem_compra_entregue
       (ano_ordem_compra, numero_ordem_compra, sequencial_entrega, data_entrada)
VALUES (2026, 7, 1, current_date - 1),
       (2026, 8, 1, current_date - 2);
