-- Demo rows of DORVA_MAT.

INSERT INTO dorva_mat.parametro_materiais
       (id_parametro_materiais, codigo_empresa, permite_varios_vencedores, utiliza_processo_web,
        url_processo_web, url_criptografia_cotacao, utiliza_normativa_brc, ativar_alcadas_compras)
VALUES (1, 1, 0, 1, 'https://cotacao.example/proposta?c=', 'http://127.0.0.1:8080/cripto?id=', 0, 0),
       (2, 2, 1, 0, NULL, NULL, 0, 0);
UPDATE dorva_mat.parametro_materiais SET tamanho_maximo_anexo = 5;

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

-- The suppliers (the participants below name them).
INSERT INTO dorva_mat.fornecedor
       (codigo_fornecedor, razao_social, nome_fantasia, cgc, fone, nome_vendedor, id_entidade)
VALUES (1001, 'Ferragens Progresso Ltda', 'Ferragens Progresso', '12345678000195', '1133334444', 'MÁRCIO', 1),
       (1002, 'Rolamentos Paraná Comércio Ltda', 'Rolamentos Paraná', '98765432000110', '4132221111', 'SUELI', 2),
       (1003, 'Elétrica Luz & Força ME', 'Luz & Força', '11444777000161', '2130304040', NULL, 3),
       (1004, 'Transportes Rápido Sul Ltda', 'Rápido Sul', '22333444000155', '5134445555', NULL, 4);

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

-- ===== Purchase requisitions: materials, stock, receipts, requisitions =====

INSERT INTO dorva_mat.familia (codigo_familia, nome) VALUES
    (1, 'MATERIAL DE ESCRITÓRIO'),
    (2, 'MANUTENÇÃO'),
    (3, 'LIMPEZA E HIGIENE'),
    (4, 'SEGURANÇA DO TRABALHO');

-- Office paper has configured accounts, computer supplies only the
-- group's own, electrical material allows every account, tools none;
-- signalling is switched off.
INSERT INTO dorva_mat.grupo
       (codigo_familia, codigo_grupo, nome, ativo, codigo_empenho, permite_todas_contas_consumo,
        conta_contabil)
VALUES (1, 1, 'PAPELARIA', 1, 3101, 0, 11),
       (1, 2, 'SUPRIMENTOS DE INFORMÁTICA', 1, 3104, 0, 11),
       (2, 1, 'ROLAMENTOS', 1, NULL, 0, 11),
       (2, 2, 'MATERIAL ELÉTRICO', 1, NULL, 1, 11),
       (2, 3, 'FERRAMENTAS', 1, NULL, 0, 11),
       (3, 1, 'PRODUTOS DE LIMPEZA', 1, NULL, 0, 11),
       (4, 1, 'EPI', 1, NULL, 0, 11),
       (4, 2, 'SINALIZAÇÃO', 0, NULL, 0, 11);

INSERT INTO dorva_mat.grupo_objeto_empenho
       (codigo_familia, codigo_grupo, codigo_empenho, codigo_objeto_custo)
VALUES (1, 1, 3101, 10),
       (2, 1, 3103, NULL),
       (2, 1, 3105, 30),
       (3, 1, 3102, NULL),
       (4, 1, 3105, 30);

INSERT INTO dorva_mat.grupo_conta_contabil (codigo_empresa, codigo_familia, codigo_grupo, conta_estoque)
SELECT 1, g.codigo_familia, g.codigo_grupo, 11 FROM dorva_mat.grupo g;

-- The demo users request every group; CONSULTA none.
INSERT INTO dorva_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo, solicita_compra)
SELECT u.usuario, g.codigo_familia, g.codigo_grupo, 1
  FROM dorva_mat.grupo g
 CROSS JOIN (VALUES ('COMPRADOR'), ('GERENTE'), ('DORVA')) AS u (usuario);

INSERT INTO dorva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
    ('UN', 'UNIDADE'),
    ('PC', 'PACOTE'),
    ('CX', 'CAIXA'),
    ('RL', 'ROLO'),
    ('KG', 'QUILOGRAMA'),
    ('PR', 'PAR'),
    ('GL', 'GALÃO');

INSERT INTO dorva_mat.identificacao (codigo_identificacao, descricao, compra, confirma) VALUES
    (1, 'MATERIAL DE CONSUMO', 1, 0),
    (2, 'MATERIAL CONTROLADO', 1, 1),
    (3, 'AMOSTRA', 0, 0);

INSERT INTO dorva_mat.almoxarifado
       (codigo_almoxarifado, nome, codigo_empresa, codigo_objeto_custo, ativo)
VALUES (1, 'ALMOXARIFADO CENTRAL', 1, 10, 1),
       (2, 'ALMOXARIFADO DA MANUTENÇÃO', 1, 30, 1),
       (3, 'ALMOXARIFADO DA FILIAL', 2, 20, 1),
       (4, 'DEPÓSITO DESATIVADO', 1, 40, 0),
       (7, 'ALMOXARIFADO CONCEIÇÃO', 7, NULL, 1);

INSERT INTO dorva_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao) VALUES
    (1, 1, 'RUA A - PRATELEIRA 1'),
    (2, 1, 'RUA B - PRATELEIRA 4'),
    (3, 2, 'ARMÁRIO DE PEÇAS'),
    (4, 3, 'ESTANTE ÚNICA');

-- 109 is blocked, 110 has no default purchase unit, 111 is not released
-- for purchase, 112 is for direct application, 113 belongs to a group
-- switched off and 114 may not be bought.
INSERT INTO dorva_mat.material
       (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida,
        codigo_identificacao, codigo_almoxarifado, aplicacao_direta, tipo_material,
        estoque_minimo, estoque_maximo, lead_time, data_visto,
        icms_entrada, ipi_entrada, icms_saida, ipi_saida)
VALUES (101, 'PAPEL SULFITE A4 75G', 1, 1, 'PC', 1, 1, 0, 'N', 20, 200, 5, current_date - 400, 18, 0, 18, 0),
       (102, 'ROLAMENTO 6205 ZZ', 2, 1, 'UN', 2, 2, 0, 'N', 10, 60, 10, current_date - 400, 12, 5, 12, 5),
       (103, 'CABO FLEXÍVEL 2,5MM', 2, 2, 'RL', 1, 2, 0, 'N', 5, 30, NULL, current_date - 400, 18, 10, 18, 10),
       (104, 'CANETA ESFEROGRÁFICA AZUL', 1, 1, 'CX', 1, 1, 0, 'N', 2, 20, 3, current_date - 400, 18, 0, 18, 0),
       (105, 'PARAFUSO SEXTAVADO M8', 2, 3, 'UN', 1, 2, 0, 'N', 100, 1000, 7, current_date - 400, 12, 0, 12, 0),
       (106, 'LUVA DE VAQUETA', 4, 1, 'PR', 1, 1, 0, 'N', 30, 300, 5, current_date - 400, 7, 0, 7, 0),
       (107, 'DETERGENTE NEUTRO 5L', 3, 1, 'GL', 1, 1, 0, 'N', 4, 40, 2, current_date - 400, 18, 0, 18, 0),
       (108, 'TONER LASER PRETO', 1, 2, 'UN', 2, 1, 0, 'N', 1, 10, 15, current_date - 400, 18, 15, 18, 15),
       (109, 'DISCO DE CORTE 7 POL', 2, 3, 'UN', 1, 2, 0, 'N', 10, 50, 4, current_date - 400, 12, 0, 12, 0),
       (110, 'GRAXA DE LÍTIO 1KG', 2, 1, 'KG', 1, 2, 0, 'N', 2, 10, 6, current_date - 400, 18, 0, 18, 0),
       (111, 'FITA ISOLANTE 20M', 2, 2, 'RL', 1, 2, 0, 'N', 5, 50, 2, NULL, 18, 0, 18, 0),
       (112, 'MOTOR ELÉTRICO 5CV', 2, 2, 'UN', 1, 2, 1, 'N', NULL, NULL, 30, current_date - 400, 12, 5, 12, 5),
       (113, 'PLACA DE SAÍDA DE EMERGÊNCIA', 4, 2, 'UN', 1, 1, 0, 'N', 1, 10, 5, current_date - 400, 18, 0, 18, 0),
       (114, 'AMOSTRA DE TINTA', 1, 1, 'UN', 3, 1, 0, 'N', NULL, NULL, NULL, current_date - 400, 0, 0, 0, 0);
SELECT setval('dorva_mat.sq_material', 1000);

INSERT INTO dorva_mat.conversao_unidade
       (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT m.codigo_material, m.codigo_unidade_medida, 1, 1
  FROM dorva_mat.material m
 WHERE m.codigo_material <> 110;
INSERT INTO dorva_mat.conversao_unidade
       (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (101, 'CX', 10, 0),
       (110, 'KG', 1, 0);

INSERT INTO dorva_mat.historico_bloqueio_material (codigo_material, data, tipo, usuario, motivo) VALUES
    (101, current_date - 100, 'B', 'GERENTE', 'FORNECEDOR EM REVISÃO'),
    (101, current_date - 90, 'D', 'GERENTE', 'LIBERADO'),
    (109, current_date - 15, 'B', 'GERENTE', 'RECALL DO FABRICANTE');

INSERT INTO dorva_mat.estoque
       (codigo_material, codigo_almoxarifado, id_endereco_almoxarifado, codigo_unidade_medida,
        ativo, estoque_minimo, estoque_maximo)
VALUES (101, 1, 1, 'PC', 1, 25, 250),
       (101, 3, 4, 'PC', 1, NULL, NULL),
       (101, 7, NULL, 'PC', 1, NULL, NULL),
       (102, 2, 3, 'UN', 1, NULL, NULL),
       (102, 4, NULL, 'UN', 1, NULL, NULL),
       (103, 2, 3, 'RL', 1, NULL, NULL),
       (104, 1, 2, 'CX', 1, NULL, NULL),
       (105, 2, 3, 'UN', 1, NULL, NULL),
       (106, 1, 2, 'PR', 1, NULL, NULL),
       (107, 1, 2, 'GL', 1, NULL, NULL),
       (108, 1, 1, 'UN', 1, NULL, NULL),
       (108, 2, 3, 'UN', 0, NULL, NULL),
       (109, 2, 3, 'UN', 1, NULL, NULL),
       (110, 2, 3, 'KG', 1, NULL, NULL),
       (111, 2, 3, 'RL', 1, NULL, NULL),
       (112, 2, 3, 'UN', 1, NULL, NULL),
       (113, 1, 1, 'UN', 1, NULL, NULL),
       (114, 1, 1, 'UN', 1, NULL, NULL);

-- Consumption: paper for the last nine months, bearings for three (fewer
-- than the report's six), cable in scattered months; entries at the start
-- of each month, outputs in the middle.
INSERT INTO dorva_mat.saldo_estoque
       (codigo_material, codigo_almoxarifado, data_saldo, quantidade_entrada, quantidade_saida)
SELECT 101, 1, date_trunc('month', current_date) - make_interval(months => k), 120, 0
  FROM generate_series(0, 9) k
UNION ALL
SELECT 101, 1, date_trunc('month', current_date) - make_interval(months => k) + interval '14 days',
       0, 60 + 10 * (k % 4)
  FROM generate_series(1, 9) k
UNION ALL
SELECT 102, 2, date_trunc('month', current_date) - make_interval(months => k), 10, 0
  FROM generate_series(1, 3) k
UNION ALL
SELECT 102, 2, date_trunc('month', current_date) - make_interval(months => k) + interval '9 days',
       0, 4 + k
  FROM generate_series(1, 3) k
UNION ALL
SELECT 103, 2, date_trunc('month', current_date) - make_interval(months => k) + interval '5 days',
       8, 3 * k
  FROM unnest(ARRAY[1, 3, 6, 8, 11]) k
UNION ALL
SELECT m, a, date_trunc('month', current_date) - interval '6 months', 50, 0
  FROM (VALUES (104, 1), (105, 2), (106, 1), (107, 1), (108, 1), (112, 2)) AS e (m, a);

-- Two old processes, received in full, whose orders bought paper four
-- times (the report shows the latest three).
INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 11, current_date - 240, 'PAPEL - REPOSIÇÃO SEMESTRAL', 'E', 'COMPRADOR', 1, 1, 0),
       (2026, 12, current_date - 120, 'PAPEL - REPOSIÇÃO TRIMESTRAL', 'E', 'COMPRADOR', 1, 1, 0);
INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
VALUES (11, 2026, 11), (12, 2026, 12);
SELECT setval('dorva_mat.sq_numero_processo_compra', 12);
SELECT setval('dorva_mat.sq_cotacao_compra', 12);

INSERT INTO dorva_mat.participante_compra (ano_processo, numero_processo, codigo_fornecedor, vendedor) VALUES
    (2026, 11, 1001, 'ROBERTO VENDAS'),
    (2026, 12, 1002, NULL);

INSERT INTO dorva_mat.ordem_compra
       (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo, codigo_empresa,
        codigo_fornecedor, data_emissao, previsao_entrega, data_baixa, aprovado, enviada, valor_total)
VALUES (2026, 111, 2026, 11, 1, 1001, current_date - 235, current_date - 225, NULL, 'S', 1, 900.00),
       (2026, 112, 2026, 11, 1, 1001, current_date - 200, current_date - 190, NULL, 'S', 1, 950.00),
       (2026, 121, 2026, 12, 1, 1002, current_date - 115, current_date - 105, NULL, 'S', 1, 980.00),
       (2026, 122, 2026, 12, 1, 1002, current_date - 60, current_date - 50, NULL, 'S', 1, 1010.00);
INSERT INTO dorva_mat.item_compra
       (ano_ordem_compra, numero_ordem_compra, sequencial_item_compra, codigo_material,
        quantidade, quantidade_recebida, valor_unitario)
VALUES (2026, 111, 1, 101, 50, 50, 18.00),
       (2026, 112, 1, 101, 50, 50, 19.00),
       (2026, 121, 1, 101, 50, 50, 19.60),
       (2026, 122, 1, 101, 50, 50, 20.20);

INSERT INTO dorva_mat.nota_entrada
       (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, data_emissao, data_entrada)
VALUES (1, 1, 1001, 4501, current_date - 226, current_date - 225),
       (2, 1, 1001, 4733, current_date - 191, current_date - 190),
       (3, 1, 1002, 88120, current_date - 106, current_date - 105),
       (4, 1, 1002, 88342, current_date - 51, current_date - 50),
       (5, 1, 1001, 4902, current_date - 2, current_date - 1),
       (6, 1, 1002, 88500, current_date - 3, current_date - 2);
INSERT INTO dorva_mat.item_entrada
       (sequencial_nota_entrada, sequencial_item_entrada, codigo_material, codigo_unidade_medida,
        quantidade, quantidade_conversao, valor_unitario, valor_total)
VALUES (1, 1, 101, 'PC', 50, 50, 18.00, 900.00),
       (2, 1, 101, 'PC', 50, 50, 19.00, 950.00),
       (3, 1, 101, 'PC', 50, 50, 19.60, 980.00),
       (4, 1, 101, 'PC', 50, 50, 20.20, 1010.00),
       (5, 1, 106, 'PR', 8, 8, 10.50, 84.00),
       (6, 1, 107, 'GL', 10, 10, 13.00, 130.00);

INSERT INTO dorva_mat.ordem_compra_entregue
       (ano_ordem_compra, numero_ordem_compra, sequencial_entrega, data_entrada, sequencial_nota_entrada)
VALUES (2026, 111, 1, current_date - 225, 1),
       (2026, 112, 1, current_date - 190, 2),
       (2026, 121, 1, current_date - 105, 3),
       (2026, 122, 1, current_date - 50, 4);
UPDATE dorva_mat.ordem_compra_entregue SET sequencial_nota_entrada = 5
 WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 7;
UPDATE dorva_mat.ordem_compra_entregue SET sequencial_nota_entrada = 6
 WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 8;

-- Requisitions in every state: waiting (1, 9), approved (2, 7, 8, 10),
-- not approved (3), in a purchase (4), bought (5), written off (6), and
-- one of a company COMPRADOR may not see (11). The year is this one.
INSERT INTO dorva_mat.solicitacao_compra
       (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,
        quantidade, codigo_unidade_medida, codigo_almoxarifado, previsao_entrega, marca,
        observacao, uso_interno, codigo_funcionario, codigo_empenho, codigo_objeto_custo,
        codigo_objeto_custo_orcamento, aprovado, data_aprovacao, autorizante, prioridade,
        sequencial_ordem_servico, codigo_usuario, ano_processo, numero_processo, data_baixa,
        usuario_baixa)
SELECT extract(year FROM current_date), r.numero, r.tipo, 1, r.empresa, current_date - r.dias,
       r.material, r.quantidade, r.unidade, r.almoxarifado, current_date - r.dias + 10, r.marca,
       r.observacao, r.uso_interno, r.funcionario, r.empenho, r.objeto, r.objeto, r.aprovado,
       CASE WHEN r.aprovado = 'S' THEN current_date - r.dias END,
       CASE WHEN r.aprovado IN ('S', 'N') THEN 'GERENTE' END, r.prioridade, r.os, 'COMPRADOR',
       r.ano_processo, r.numero_processo,
       CASE WHEN r.baixada THEN current_date - 1 END, CASE WHEN r.baixada THEN 'COMPRADOR' END
  FROM (VALUES
        (1, 1, 1, 102, 4::numeric, 'UN', 2, 'SKF', 'PARA A PRENSA 2', NULL, 1, 3103, 30, 'P', 0, NULL::numeric, NULL::numeric, NULL::numeric, false, 6),
        (2, 1, 1, 101, 30, 'PC', 1, NULL, 'REPOSIÇÃO DO MÊS', 'ENTREGAR NA RECEPÇÃO', 1, 3101, 10, 'S', 0, NULL, NULL, NULL, false, 5),
        (3, 1, 1, 104, 5, 'CX', 1, 'BIC', NULL, NULL, 1, 3101, 10, 'N', 0, NULL, NULL, NULL, false, 5),
        (4, 1, 1, 105, 200, 'UN', 2, NULL, NULL, NULL, 1, 3103, 30, 'S', 0, NULL, 2026, 1, false, 4),
        (5, 1, 1, 106, 20, 'PR', 1, NULL, NULL, NULL, 1, 3105, 30, 'S', 0, NULL, 2026, 2, false, 4),
        (6, 1, 1, 107, 10, 'GL', 1, NULL, 'COMPRADO NO MERCADO', NULL, 1, 3102, 20, 'S', 0, NULL, NULL, NULL, true, 3),
        (7, 2, 1, 112, 1, 'UN', 2, 'WEG', 'MOTOR DA ESTEIRA', NULL, 1, 3106, 30, 'S', 1, 502, NULL, NULL, false, 3),
        (8, 1, 2, 101, 15, 'PC', 3, NULL, NULL, NULL, 2, 3101, 10, 'S', 0, NULL, NULL, NULL, false, 2),
        (9, 1, 1, 108, 2, 'UN', 1, 'HP', NULL, NULL, 2, 3104, NULL, 'P', 1, NULL, NULL, NULL, false, 2),
        (10, 1, 1, 101, 20, 'PC', 1, NULL, NULL, NULL, 1, 3101, 10, 'S', 1, NULL, NULL, NULL, false, 1),
        (11, 1, 7, 101, 12, 'PC', 7, NULL, NULL, NULL, 4, 7101, NULL, 'S', 0, NULL, NULL, NULL, false, 1))
       AS r (numero, tipo, empresa, material, quantidade, unidade, almoxarifado, marca, observacao,
             uso_interno, funcionario, empenho, objeto, aprovado, prioridade, os, ano_processo,
             numero_processo, baixada, dias);
SELECT setval('dorva_mat.sq_solicitacao_compra', 11);

-- Requisition 2 carries a note for the suppliers and an internal picture;
-- requisition 1 a drawing.
INSERT INTO dorva_mat.solicitacao_compra_anexos
       (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo,
        observacao, anexo, enviar_fornecedor, usuario, data)
VALUES (1, extract(year FROM current_date), 2, 'especificacao_papel.txt', 'ESPECIFICAÇÃO',
        convert_to('Papel sulfite A4, 75 g/m2, alvura 90%, pacotes de 500 folhas.' || chr(10), 'UTF8'),
        1, 'COMPRADOR', current_date - 5),
       (2, extract(year FROM current_date), 2, 'logo.png', 'USO INTERNO',
        '\x89504e470d0a1a0a0000000d4948445200000010000000100802000000909168360000002b4944415478da63f84f2260a0a306f9f81578104e0d9f369a6025b16bc0a57ad4064a6d2021e2064de20300bba15b43e8ac63d60000000049454e44ae426082',
        0, 'COMPRADOR', current_date - 5),
       (3, extract(year FROM current_date), 1, 'desenho_prensa.txt', NULL,
        convert_to('Rolamento do eixo principal da prensa 2: 6205 ZZ, 2 por lado.' || chr(10), 'UTF8'),
        1, 'COMPRADOR', current_date - 6);
SELECT setval('dorva_mat.sq_solicitacao_compra_anexos', 3);
-- ===== end of purchase requisitions =====

-- ===== Quotation spreadsheet: quotes being priced =====
-- Four processes of company 1 being quoted, with 1, 3, 5 and 12
-- participants: 14 quotes in reais and in dollars and buys paper by the
-- box (a requisition counts packs, 10 to a box) and a bearing under a
-- contract; 15 has two quotes closed and a supplier with a pending credit;
-- 16 has participants in reais, dollars and euros.

INSERT INTO dorva_mat.fornecedor
       (codigo_fornecedor, razao_social, nome_fantasia, cgc, fone, nome_vendedor, id_entidade, e_mail)
VALUES (1005, 'Comercial Papelaria Central Ltda', 'Papelaria Central', '33444555000101', '1132001100', 'RENATA', 11, 'vendas@papelariacentral.example'),
       (1006, 'Distribuidora de EPI Segura Ltda', 'EPI Segura', '44555666000102', '1140402020', 'CLÁUDIO', 12, 'comercial@episegura.example'),
       (1007, 'Química Limpa Produtos de Limpeza Ltda', 'Química Limpa', '55666777000103', '4130303030', NULL, 13, 'vendas@quimicalimpa.example'),
       (1008, 'Global Bearings Import Inc.', 'Global Bearings', NULL, '13055501234', 'JOHN', 14, 'sales@globalbearings.example'),
       (1009, 'Metalúrgica Parafusos do Sul Ltda', 'Parafusos do Sul', '66777888000104', '5133221100', 'VALDIR', 15, 'pedidos@parafusosdosul.example'),
       (1010, 'Casa do Eletricista Ltda', 'Casa do Eletricista', '77888999000105', '2125252525', NULL, 16, 'loja@casadoeletricista.example'),
       (1011, 'Atacado Industrial Brasil S.A.', 'Atacado Industrial', '88999000000106', '1150505050', 'PATRÍCIA', 17, 'cotacoes@atacadoindustrial.example'),
       (1012, 'Euro Tools GmbH', 'Euro Tools', NULL, '4989123456', 'HANS', 18, 'export@eurotools.example');
UPDATE dorva_mat.fornecedor SET e_mail = 'vendas@progresso.example' WHERE codigo_fornecedor = 1001;
UPDATE dorva_mat.fornecedor SET e_mail = 'contato@rolpar.example' WHERE codigo_fornecedor = 1002;

INSERT INTO dorva_mat.condicao_pagamento_compra
       (id_condicao_pagamento_compra, descricao, desconto, codigo_fornecedor)
VALUES (1, 'À VISTA', 2, NULL),
       (2, '28 DDL', 0, NULL),
       (3, '30/60 DIAS', 0, NULL),
       (4, '30/60/90 DIAS', 0, NULL),
       (5, 'ANTECIPADO', 3, NULL),
       (6, '45 DIAS - PROGRESSO', 0, 1001);
SELECT setval('dorva_mat.sq_condicao_pagamento_compra', 6);

-- The payment forms and the instalments of the demo terms.
INSERT INTO dorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, data, tipo)
VALUES (1, 'À VISTA', 0, 0, 'VI'),
       (2, '28 DIAS', 28, 0, 'PR'),
       (3, '30 DIAS', 30, 0, 'PR'),
       (4, '45 DIAS', 45, 0, 'PR'),
       (5, '60 DIAS', 60, 0, 'PR'),
       (6, '90 DIAS', 90, 0, 'PR'),
       (7, 'DATA FIXA', 0, 1, 'PR'),
       (8, 'ANTECIPADO', 0, 0, 'AN');
INSERT INTO dorva_mat.condicao_pagamento_compra_item
       (id_condicao_pagamento_compra_i, id_condicao_pagamento_compra, codigo_forma_pagamento,
        data, percentual_pagamento, gerar_adiantamento)
VALUES (1, 1, 1, NULL, 100, 1),
       (2, 2, 2, NULL, 100, 0),
       (3, 3, 3, NULL, 50, 0),
       (4, 3, 5, NULL, 50, 0),
       (5, 4, 3, NULL, 33.33, 0),
       (6, 4, 5, NULL, 33.33, 0),
       (7, 4, 6, NULL, 33.34, 0),
       (8, 5, 8, NULL, 100, 0),
       (9, 6, 4, NULL, 100, 0);
SELECT setval('dorva_mat.sq_condicao_pagamento_compra_i', 9);

-- Banks, and how the first suppliers are paid: Ferragens Progresso by
-- deposit, Transportes Rápido Sul by PIX; Rolamentos Paraná never said.
INSERT INTO dorva_fin.banco (codigo_banco, nome)
VALUES ('001', 'Banco do Brasil S.A.'),
       ('033', 'Banco Santander (Brasil) S.A.'),
       ('104', 'Caixa Econômica Federal'),
       ('237', 'Banco Bradesco S.A.'),
       ('341', 'Itaú Unibanco S.A.'),
       ('756', 'Banco Cooperativo Sicoob S.A.');
UPDATE dorva_mat.fornecedor
   SET forma_lancamento = 'D', codigo_banco = '001', codigo_agencia = '1234',
       digito_agencia = '5', conta_corrente_fornecedor = '56789', digito_conta_corrente = '0'
 WHERE codigo_fornecedor = 1001;
UPDATE dorva_mat.fornecedor
   SET forma_lancamento = 'P', codigo_banco = '341', tipo_chave = '02',
       chave_pix = 'financeiro@rapidosul.example'
 WHERE codigo_fornecedor = 1004;

-- Bearing 6205 ZZ under contract with Rolamentos Paraná.
INSERT INTO dorva_mat.contrato_fornecedor
       (id_contrato_fornecedor, codigo_fornecedor, codigo_empresa, data_validade, tipo_frete,
        prazo_entrega, id_condicao_pagamento_compra, sequencial_local_entrega)
VALUES (1, 1002, 1, current_date + 180, 'F', 7, 2, 1);
INSERT INTO dorva_mat.contrato_fornecedor_item
       (id_contrato_fornecedor_item, id_contrato_fornecedor, codigo_material, valor_unitario, valor_imposto)
VALUES (1, 1, 102, 78.50, 5);

-- BRC material types and a homologation (the rule is off in the demo
-- companies).
INSERT INTO dorva_mat.brc_tipo_material (id_tipo_material_brc, descricao) VALUES
    (1, 'EMBALAGEM EM CONTATO COM ALIMENTO'),
    (2, 'PRODUTO QUÍMICO DE LIMPEZA');
UPDATE dorva_mat.material SET id_tipo_material_brc = 2 WHERE codigo_material = 107;
INSERT INTO dorva_mat.brc_homolog_fornecedor
       (id_homolog_fornecedor, codigo_fornecedor, data_inicial, data_final)
VALUES (1, 1007, current_date - 200, current_date + 165);
INSERT INTO dorva_mat.brc_homolog_fornec_material
       (id_homolog_fornec_material, id_homolog_fornecedor, id_tipo_material_brc)
VALUES (1, 1, 2);

-- Company 1 needs one participant up to 10 000 and three above.
INSERT INTO dorva_mat.parametro_cotacao_participante
       (id_param_cotacao_participante, id_parametro_materiais, valor_inicial, valor_final,
        quantidade_participante)
VALUES (1, 1, 0, 10000, 1),
       (2, 1, 10000.01, 99999999, 3);

INSERT INTO dorva.auto_texto (id_auto_texto, id_processo_notificacao, assunto, mensagem, nome) VALUES
    (4, 2, 'Convite para cotação <NUMERO_PROCESSO>',
     'Prezado(a) <NOME_VENDEDOR>, acesse <LINK_COTACAO> para informar seus preços.', 'CONVITE WEB');
SELECT setval('dorva.sq_auto_texto', 4);
UPDATE dorva.auto_texto SET nome = 'COTAÇÃO' WHERE id_auto_texto = 1;
UPDATE dorva.auto_texto SET nome = 'ORDEM DE COMPRA' WHERE id_auto_texto = 2;
UPDATE dorva_mat.parametro_materiais
   SET link_cotacao_web = 'https://cotacao.example/fornecedor', id_auto_texto_cotacao = 1,
       id_auto_texto_ordem_compra = 2, id_auto_texto_processo_web = 4,
       metodo_calc_prazo_entrega_oc = 'E'
 WHERE codigo_empresa = 1;

INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 13, current_date, 'MATERIAL DE ESCRITÓRIO - FILIAL', 'D', 'COMPRADOR', 1, 1, 0),
       (2026, 14, current_date - 1, 'ROLAMENTOS E CABOS - LINHA 2', 'D', 'COMPRADOR', 1, 2, 0),
       (2026, 15, current_date - 2, 'EPI E LIMPEZA', 'D', 'COMPRADOR', 1, 1, 1),
       (2026, 16, current_date - 3, 'REPOSIÇÃO GERAL DO ALMOXARIFADO', 'D', 'GERENTE', 1, 1, 0);
INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
VALUES (13, 2026, 13), (14, 2026, 14), (15, 2026, 15), (16, 2026, 16);
SELECT setval('dorva_mat.sq_numero_processo_compra', 16);
SELECT setval('dorva_mat.sq_cotacao_compra', 16);

-- Their requisitions: the material, quantity and unit requested (paper
-- twice in 16).
INSERT INTO dorva_mat.solicitacao_compra
       (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,
        quantidade, codigo_unidade_medida, codigo_almoxarifado, previsao_entrega, marca,
        codigo_funcionario, codigo_empenho, codigo_objeto_custo, codigo_objeto_custo_orcamento,
        aprovado, data_aprovacao, autorizante, prioridade, codigo_usuario, ano_processo,
        numero_processo)
SELECT extract(year FROM current_date), 11 + row_number() OVER (ORDER BY r.processo, r.material, r.quantidade),
       1, 1, 1, current_date - 10, r.material, r.quantidade, m.codigo_unidade_medida,
       m.codigo_almoxarifado, current_date + 20, r.marca, 1, 3101, 10, 10, 'S',
       current_date - 9, 'GERENTE', 0, 'COMPRADOR', 2026, r.processo
  FROM (VALUES (13, 101, 40::numeric, NULL), (13, 104, 6, 'BIC'),
               (14, 102, 8, 'SKF'), (14, 103, 12, NULL), (14, 101, 30, NULL),
               (15, 106, 60, NULL), (15, 107, 24, NULL), (15, 105, 500, NULL), (15, 108, 3, 'HP'),
               (16, 101, 50, NULL), (16, 101, 20, NULL), (16, 102, 10, 'SKF'), (16, 103, 6, NULL),
               (16, 104, 8, NULL), (16, 105, 300, NULL), (16, 106, 40, NULL), (16, 107, 12, NULL),
               (16, 108, 4, 'HP'), (16, 110, 5, NULL), (16, 112, 1, 'WEG'))
       AS r (processo, material, quantidade, marca)
  JOIN dorva_mat.material m ON m.codigo_material = r.material;
SELECT setval('dorva_mat.sq_solicitacao_compra',
              (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra)::bigint);

-- The participants: supplier, currency, terms and state.
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        encerrada_web, enviou_proposta, codigo_moeda, tipo_frete, valor_frete, desconto,
        tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio,
        observacao_fornecedor)
VALUES (131, 13, 1005, 1, 0, 0, 1, 1, 'C', 0, 0, 'P', 0, 'P', 5, current_date + 15, 1, 2, 'E', NULL),
       (141, 14, 1001, 1, 0, 0, 1, 1, 'F', 45, 0, 'P', 0, 'P', 10, current_date + 20, 2, 6, 'E', NULL),
       (142, 14, 1002, 2, 0, 0, 1, 1, 'F', 0, 0, 'P', 0, 'P', 7, current_date + 180, 1, 2, 'W', 'PREÇO DE CONTRATO'),
       (143, 14, 1008, 3, 0, 1, 1, 2, 'R', 0, 2, 'P', 0, 'P', 30, current_date + 30, NULL, 3, 'E', 'FOB MIAMI'),
       (151, 15, 1006, 1, 1, 0, 1, 1, 'C', 0, 0, 'P', 0, 'P', 7, current_date + 10, 1, 2, 'W', NULL),
       (152, 15, 1007, 2, 1, 1, 1, 1, 'F', 30, 5, 'P', 0, 'P', 5, current_date + 10, 1, 1, 'W', NULL),
       (153, 15, 1011, 3, 0, 0, 1, 1, 'C', 0, 0, 'P', 25, 'V', 12, current_date + 5, 1, 3, 'E', NULL),
       (154, 15, 1001, 4, 0, 0, 0, 1, 'C', 0, 0, 'P', 0, 'P', NULL, NULL, NULL, NULL, 'I', NULL),
       (155, 15, 1004, 5, 0, 0, 0, 1, 'C', 0, 0, 'P', 0, 'P', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        enviou_proposta, codigo_moeda, tipo_frete, valor_frete, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio)
SELECT 160 + n, 16, 1000 + n, n, 0, CASE WHEN n <= 9 THEN 1 ELSE 0 END,
       CASE n WHEN 8 THEN 2 WHEN 12 THEN 3 ELSE 1 END,
       CASE n % 3 WHEN 0 THEN 'F' WHEN 1 THEN 'C' ELSE 'R' END,
       CASE n % 3 WHEN 0 THEN 20 + n ELSE 0 END,
       5 + n, current_date + 10 + n, 1, 2 + n % 3, CASE WHEN n % 2 = 0 THEN 'E' ELSE 'W' END
  FROM generate_series(1, 12) n;

-- Every participant's quote of every material of its process: the
-- requested quantity in the quotation unit, and a price around each
-- material's reference in the participant's currency; some are not priced
-- yet. The contract item keeps its price.
INSERT INTO dorva_mat.cotacao_compra_material
       (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
        quantidade_compra, valor_unitario, tipo_imposto, percentual_icms, valor_imposto,
        valor_icms_st, valor_acrescimo, valor_desconto, valor_total, prazo_entrega, marca,
        id_contrato_fornecedor_item)
SELECT q.id, q.material, q.unidade, q.quantidade, q.quantidade,
       q.preco, 'P', q.icms, q.ipi, 0, 0, 0,
       round(q.quantidade * q.preco * (1 + (q.icms + q.ipi) / 100), 2), q.prazo, q.marca, q.contrato
  FROM (SELECT cf.id_cotacao_compra_fornecedor AS id, s.material,
               CASE WHEN c.id_cotacao_compra = 14 AND s.material = 101 THEN 'CX'
                    ELSE m.codigo_unidade_medida END AS unidade,
               CASE WHEN c.id_cotacao_compra = 14 AND s.material = 101 THEN s.quantidade / 10
                    ELSE s.quantidade END AS quantidade,
               CASE WHEN ci.id_contrato_fornecedor_item IS NOT NULL THEN ci.valor_unitario
                    WHEN (cf.ordem + s.material) % 7 = 0 THEN 0
                    ELSE round(r.referencia
                               * CASE WHEN c.id_cotacao_compra = 14 AND s.material = 101 THEN 10 ELSE 1 END
                               * (0.90 + ((cf.ordem * 7 + s.material) % 13) / 50.0)
                               / CASE cf.codigo_moeda WHEN 2 THEN 5.2 WHEN 3 THEN 5.8 ELSE 1 END, 2) END AS preco,
               coalesce(m.icms_entrada, 0) AS icms, coalesce(m.ipi_entrada, 0) AS ipi,
               cf.prazo_entrega AS prazo, s.marca, ci.id_contrato_fornecedor_item AS contrato
          FROM dorva_mat.cotacao_compra_fornecedor cf
          JOIN dorva_mat.cotacao_compra c ON c.id_cotacao_compra = cf.id_cotacao_compra
          JOIN (SELECT ano_processo, numero_processo, codigo_material AS material,
                       sum(quantidade) AS quantidade, max(marca) AS marca
                  FROM dorva_mat.solicitacao_compra
                 WHERE ano_processo = 2026 AND numero_processo BETWEEN 13 AND 16
                 GROUP BY ano_processo, numero_processo, codigo_material) s
            ON s.ano_processo = c.ano_processo AND s.numero_processo = c.numero_processo
          JOIN dorva_mat.material m ON m.codigo_material = s.material
          JOIN (VALUES (101, 22.50), (102, 82.00), (103, 310.00), (104, 38.90), (105, 0.31),
                       (106, 11.20), (107, 14.75), (108, 289.00), (110, 41.00), (112, 3150.00))
               AS r (material, referencia) ON r.material = s.material
          LEFT JOIN dorva_mat.contrato_fornecedor_item ci
            ON ci.codigo_material = s.material AND ci.id_contrato_fornecedor = 1
           AND cf.codigo_fornecedor = 1002) q;

-- Each quote's total: its items, freight, discount and surcharge.
UPDATE dorva_mat.cotacao_compra_fornecedor cf
   SET valor_total = round(t.itens + coalesce(cf.valor_frete, 0)
                     + CASE WHEN cf.tipo_acrescimo = 'P' THEN t.itens * cf.acrescimo / 100 ELSE cf.acrescimo END
                     - CASE WHEN cf.tipo_desconto = 'P' THEN t.itens * cf.desconto / 100 ELSE cf.desconto END, 2)
  FROM (SELECT id_cotacao_compra_fornecedor, sum(valor_total) AS itens
          FROM dorva_mat.cotacao_compra_material GROUP BY id_cotacao_compra_fornecedor) t
 WHERE t.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor;
SELECT setval('dorva_mat.sq_cotacao_compra_fornecedor', 1000);

-- Química Limpa owes the company a returned delivery.
INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, codigo_fornecedor, valor, data)
VALUES (1, 1007, 180.00, current_date - 20);
-- ===== end of quotation spreadsheet =====

-- ===== Winners and closing the purchase =====
-- Processes whose participants all closed their quotes: 17 ready for its
-- winners, 18 with them obtained, 19 closed into its orders and 20 ready
-- for its winners with quotes as the sheet stores them (below).
INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 17, current_date - 4, 'MATERIAL DE EXPEDIENTE - MATRIZ', 'D', 'COMPRADOR', 1, 1, 0),
       (2026, 18, current_date - 5, 'ROLAMENTOS E PARAFUSOS - LINHA 1', 'D', 'COMPRADOR', 1, 1, 0),
       (2026, 19, current_date - 6, 'LIMPEZA E EPI - FILIAL NORTE', 'D', 'COMPRADOR', 1, 2, 0),
       (2026, 20, current_date - 2, 'FERRAGENS E ELÉTRICA - OBRA 2', 'D', 'COMPRADOR', 1, 1, 0);
INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
VALUES (17, 2026, 17), (18, 2026, 18), (19, 2026, 19), (20, 2026, 20);
SELECT setval('dorva_mat.sq_numero_processo_compra', 20);
SELECT setval('dorva_mat.sq_cotacao_compra', 20);

INSERT INTO dorva_mat.solicitacao_compra
       (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,
        quantidade, codigo_unidade_medida, codigo_almoxarifado, previsao_entrega, marca,
        codigo_funcionario, codigo_empenho, codigo_objeto_custo, codigo_objeto_custo_orcamento,
        aprovado, data_aprovacao, autorizante, prioridade, codigo_usuario, ano_processo,
        numero_processo)
SELECT extract(year FROM current_date),
       (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra)
           + row_number() OVER (ORDER BY r.processo, r.material),
       1, 1, 1, current_date - 12, r.material, r.quantidade, m.codigo_unidade_medida,
       m.codigo_almoxarifado, current_date + 20, NULL, 1, 3101, 10, 10, 'S',
       current_date - 11, 'GERENTE', 0, 'COMPRADOR', 2026, r.processo
  FROM (VALUES (17, 101, 20::numeric), (17, 104, 10), (17, 108, 2),
               (18, 102, 6), (18, 105, 400), (18, 103, 4),
               (19, 107, 20), (19, 106, 50), (19, 101, 10),
               (20, 102, 12), (20, 103, 8), (20, 108, 3))
       AS r (processo, material, quantidade)
  JOIN dorva_mat.material m ON m.codigo_material = r.material;
SELECT setval('dorva_mat.sq_solicitacao_compra',
              (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra)::bigint);

INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        encerrada_web, enviou_proposta, codigo_moeda, tipo_frete, valor_frete, desconto,
        tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio)
SELECT p * 100 + n, p, 1000 + n, n, 1, 0, 1, 1, 'C', 0, 0, 'P', 0, 'P', 5 + n,
       current_date + 20, 1, 2, 'E'
  FROM generate_series(17, 19) p, generate_series(1, 3) n;

-- Each material is cheapest at another participant.
INSERT INTO dorva_mat.cotacao_compra_material
       (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
        quantidade_compra, valor_unitario, tipo_imposto, percentual_icms, valor_imposto,
        valor_icms_st, valor_acrescimo, valor_desconto, valor_total, prazo_entrega)
SELECT cf.id_cotacao_compra_fornecedor, s.codigo_material, s.codigo_unidade_medida,
       s.quantidade, s.quantidade, q.preco, 'P', 0, 0, 0, 0, 0, round(s.quantidade * q.preco, 2),
       cf.prazo_entrega
  FROM dorva_mat.cotacao_compra_fornecedor cf
  JOIN dorva_mat.cotacao_compra c ON c.id_cotacao_compra = cf.id_cotacao_compra
  JOIN dorva_mat.solicitacao_compra s
    ON s.ano_processo = c.ano_processo AND s.numero_processo = c.numero_processo
  CROSS JOIN LATERAL (SELECT round((5 + s.codigo_material % 7 * 3)
                                   * (1 + ((cf.ordem + s.codigo_material) % 3) / 10.0), 2) AS preco) q
 WHERE c.id_cotacao_compra BETWEEN 17 AND 19;
UPDATE dorva_mat.cotacao_compra_fornecedor cf
   SET valor_total = (SELECT sum(cm.valor_total) FROM dorva_mat.cotacao_compra_material cm
                       WHERE cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor)
 WHERE cf.id_cotacao_compra BETWEEN 17 AND 19;

SELECT pkg_cotacao_compra.apurar_vencedor(id_cotacao_compra, current_date, 'N')
  FROM dorva_mat.cotacao_compra WHERE id_cotacao_compra IN (18, 19);
SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 19);

-- 20's quotes: totals with cents over ICMS, IPI, ST, discounts and
-- surcharges, a freight, a quote discount and surcharge, and terms of one,
-- two and three instalments. Each participant wins one material.
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        encerrada_web, enviou_proposta, codigo_moeda, tipo_frete, valor_frete, desconto,
        tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio, valor_total)
VALUES (201, 20, 1001, 1, 1, 0, 1, 1, 'F', 35, 2, 'P', 0, 'P', 6, current_date + 20, 1, 3, 'E', 5366.55),
       (202, 20, 1002, 2, 1, 0, 1, 1, 'C', 0, 0, 'P', 18, 'V', 7, current_date + 20, 1, 4, 'E', 5624.93),
       (203, 20, 1009, 3, 1, 0, 1, 1, 'R', 0, 0, 'P', 0, 'P', 8, current_date + 20, 1, 2, 'E', 5462.44);
INSERT INTO dorva_mat.cotacao_compra_material
       (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
        quantidade_compra, valor_unitario, tipo_imposto, percentual_icms, valor_imposto,
        valor_icms_st, valor_acrescimo, valor_desconto, valor_total, prazo_entrega, marca)
VALUES (201, 102, 'UN', 12, 12, 79.90, 'P', 12, 5, 0, 0, 0, 1121.80, 6, 'NSK'),
       (201, 103, 'RL', 8, 8, 312.45, 'P', 18, 10, 14.37, 0, 25, 3188.86, 6, NULL),
       (201, 108, 'UN', 3, 3, 280.00, 'P', 18, 15, 0, 12.50, 0, 1129.70, 6, 'HP'),
       (202, 102, 'UN', 12, 12, 76.35, 'P', 12, 5, 0, 0, 5, 1066.95, 7, 'SKF'),
       (202, 103, 'RL', 8, 8, 329.90, 'P', 18, 10, 15.10, 0, 0, 3393.28, 7, 'SIL'),
       (202, 108, 'UN', 3, 3, 289.90, 'P', 18, 15, 0, 0, 10, 1146.70, 7, 'HP'),
       (203, 102, 'UN', 12, 12, 81.20, 'P', 12, 5, 0, 0, 0, 1140.05, 8, 'FAG'),
       (203, 103, 'RL', 8, 8, 305.80, 'P', 18, 10, 13.95, 0, 0, 3145.34, 8, 'COBRECOM'),
       (203, 108, 'UN', 3, 3, 295.00, 'P', 18, 15, 0, 0, 0, 1177.05, 8, 'HP');
-- ===== end of winners and closing =====

-- ===== Participant details, observations and material history =====
UPDATE dorva_mat.fornecedor SET fax = '1133334445' WHERE codigo_fornecedor = 1001;
UPDATE dorva_mat.fornecedor SET fax = '5134445556' WHERE codigo_fornecedor = 1004;
UPDATE dorva_mat.fornecedor SET fax = '1132001101' WHERE codigo_fornecedor = 1005;

-- Paper came in twelve times, in both companies, from four suppliers (two
-- notes on one day); company 1's latest receipt stays the one above.
INSERT INTO dorva_mat.nota_entrada
       (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, data_emissao, data_entrada)
VALUES (11, 2, 1005, 7310, current_date - 15, current_date - 14),
       (12, 2, 1011, 120455, current_date - 30, current_date - 28),
       (13, 1, 1005, 5210, current_date - 75, current_date - 74),
       (14, 1, 1009, 5198, current_date - 75, current_date - 73),
       (15, 1, 1001, 4390, current_date - 140, current_date - 139),
       (16, 2, 1005, 6980, current_date - 160, current_date - 158),
       (17, 1, 1011, 118870, current_date - 260, current_date - 259),
       (18, 1, 1001, 4102, current_date - 300, current_date - 299);
INSERT INTO dorva_mat.item_entrada
       (sequencial_nota_entrada, sequencial_item_entrada, codigo_material, codigo_unidade_medida,
        quantidade, quantidade_conversao, valor_unitario, valor_total)
VALUES (11, 1, 101, 'PC', 30, 30, 21.35, 640.50),
       (12, 1, 101, 'PC', 40, 40, 20.89, 835.60),
       (13, 1, 101, 'PC', 25, 25, 20.48, 512.00),
       (14, 1, 101, 'PC', 10, 10, 22.10, 221.00),
       (15, 1, 101, 'PC', 50, 50, 19.95, 997.50),
       (16, 1, 101, 'PC', 20, 20, 19.40, 388.00),
       (17, 1, 101, 'PC', 60, 60, 18.50, 1110.00),
       (18, 1, 101, 'PC', 40, 40, 17.75, 710.00);

-- Paper lies at both addresses of the central warehouse and in the
-- branch's warehouse, which has stock of its own.
INSERT INTO dorva_mat.estoque
       (codigo_material, codigo_almoxarifado, id_endereco_almoxarifado, codigo_unidade_medida,
        ativo, estoque_minimo, estoque_maximo)
VALUES (101, 1, 2, 'PC', 1, 25, 250);
INSERT INTO dorva_mat.saldo_estoque
       (codigo_material, codigo_almoxarifado, data_saldo, quantidade_entrada, quantidade_saida)
VALUES (101, 3, current_date - 60, 40, 0),
       (101, 3, current_date - 20, 0, 12.5);

-- In 17, Rolamentos Paraná buys less paper than it offered, and says why;
-- Luz & Força keeps a justification though its quantity was not changed.
UPDATE dorva_mat.cotacao_compra_material
   SET quantidade = 15,
       justificativa_quantidade = 'Fornecedor entrega 15 pacotes agora; os outros 5 vêm no próximo processo.',
       data_justificativa_qtd = current_date - 1, usuario_justificativa_qtd = 'COMPRADOR'
 WHERE id_cotacao_compra_fornecedor = 1702 AND codigo_material = 101;
UPDATE dorva_mat.cotacao_compra_material
   SET justificativa_quantidade = 'Quantidade conferida com o almoxarifado, sem alteração.',
       data_justificativa_qtd = current_date - 1, usuario_justificativa_qtd = 'GERENTE'
 WHERE id_cotacao_compra_fornecedor = 1703 AND codigo_material = 101;
-- The server logged the change under the loading session: the buyer made it.
UPDATE dorva_mat.cotacao_compra_material_log l
   SET usuario = 'COMPRADOR', data_alteracao = current_date - 1 + interval '16:20'
  FROM dorva_mat.cotacao_compra_material cm
 WHERE cm.id_cotacao_compra_material = l.id_cotacao_compra_material
   AND cm.id_cotacao_compra_fornecedor = 1702 AND cm.codigo_material = 101;

-- Rolamentos Paraná's quote in 14: the buyer's note, and what changed, on
-- the web (by the supplier) and in the sheet, with the buyer's remarks.
UPDATE dorva_mat.cotacao_compra_fornecedor
   SET observacao = 'Confirmar com a fábrica o prazo de 7 dias antes de fechar; contrato vigente até o fim do semestre.'
 WHERE id_cotacao_compra_fornecedor = 142;
INSERT INTO dorva_mat.cotacao_compra_material_log
       (id_cotacao_compra_material_log, id_cotacao_compra_material, data_alteracao, usuario,
        nome_campo, valor_anterior, valor_atual, observacao)
SELECT nextval('dorva_mat.sq_cotacao_compra_material_log'), cm.id_cotacao_compra_material,
       current_date - l.dias + l.hora, l.usuario, l.campo, l.anterior, l.atual, l.observacao
  FROM (VALUES (102, 3, interval '10:15', 'DORVA_WEB', 'PRAZO_ENTREGA', '10', '7', NULL),
               (103, 3, interval '10:16', 'DORVA_WEB', 'VALOR_UNITARIO', '335,9', '318,5',
                'Preço reduzido após a contraproposta enviada por e-mail em ' ||
                to_char(current_date - 4, 'DD/MM/YYYY') || '. O fornecedor mantém o valor apenas '
                'para a quantidade total do processo; se a compra for dividida entre dois '
                'fornecedores o preço volta ao da proposta original. Validar com a engenharia se '
                'o cabo SIL atende à especificação da linha 2 antes de fechar a compra.'),
               (101, 2, interval '14:40', 'COMPRADOR', 'MARCA', NULL, 'CHAMEX',
                'Marca confirmada por telefone com a vendedora Sueli.'),
               (101, 1, interval '09:05', 'COMPRADOR', 'QUANTIDADE_COMPRA', '30', '3',
                'Quantidade na unidade da cotação: caixas de 10 pacotes.'))
       AS l (material, dias, hora, usuario, campo, anterior, atual, observacao)
  JOIN dorva_mat.cotacao_compra_material cm
    ON cm.id_cotacao_compra_fornecedor = 142 AND cm.codigo_material = l.material;
-- ===== end of participant details, observations and material history =====
