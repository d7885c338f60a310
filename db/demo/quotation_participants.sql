-- Demo data for filling a process from nothing: approved pending
-- requisitions of stock and direct application in companies 1 and 2,
-- company 1's approval rules switched on, the suppliers registered for
-- materials and groups, contracts, a blocked supplier, a supplier whose
-- BRC homologation lapsed, and proposals with their payment forms.

-- Company 1 enforces the approval rules it wrote (family/group with and
-- without value bands, cost objects with and without them).
UPDATE dorva_mat.parametro_materiais SET ativar_alcadas_compras = 1 WHERE codigo_empresa = 1;

-- A blocked supplier, and a packaging supplier whose BRC homologation
-- lapsed a month ago.
INSERT INTO dorva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, fone, e_mail, ativa) VALUES
    (19, 1013, 'Comercial Bloqueada Ltda', 'Bloqueada', '1139990000', 'vendas@bloqueada.example', 1),
    (20, 1014, 'Embalagens Sul Indústria Ltda', 'Embalagens Sul', '5130201010', 'vendas@embalagenssul.example', 1);
INSERT INTO dorva_mat.fornecedor
       (codigo_fornecedor, razao_social, nome_fantasia, cgc, fone, nome_vendedor, id_entidade,
        e_mail, situacao)
VALUES (1013, 'Comercial Bloqueada Ltda', 'Bloqueada', '99000111000107', '1139990000', NULL, 19,
        'vendas@bloqueada.example', 'B'),
       (1014, 'Embalagens Sul Indústria Ltda', 'Embalagens Sul', '10203040000150', '5130201010',
        'ANA', 20, 'vendas@embalagenssul.example', 'A');
-- A person supplying maintenance, whose entity is inactive.
INSERT INTO dorva_mat.fornecedor
       (codigo_fornecedor, razao_social, nome_fantasia, cgc, fone, nome_vendedor, id_entidade,
        tipo_pessoa)
VALUES (1015, 'José da Silva Manutenção', NULL, '52998224725', NULL, NULL, 5, 'F');
INSERT INTO dorva_mat.brc_homolog_fornecedor
       (id_homolog_fornecedor, codigo_fornecedor, data_inicial, data_final)
VALUES (2, 1014, current_date - 400, current_date - 30);
INSERT INTO dorva_mat.brc_homolog_fornec_material
       (id_homolog_fornec_material, id_homolog_fornecedor, id_tipo_material_brc)
VALUES (2, 2, 1);

-- Who supplies what: by material and by family and group. Luz & Força
-- (1003) and José da Silva (1015) stand on inactive entities; Bloqueada is
-- registered but never offered.
INSERT INTO dorva_mat.material_fornecedor (codigo_material, codigo_fornecedor) VALUES
    (101, 1005), (101, 1001), (104, 1005), (102, 1002), (102, 1008), (103, 1010),
    (103, 1003), (105, 1009), (107, 1007), (107, 1014), (108, 1011), (112, 1010),
    (112, 1013), (106, 1006);
INSERT INTO dorva_mat.grupo_fornecedor (codigo_familia, codigo_grupo, codigo_fornecedor) VALUES
    (1, 1, 1011), (2, 1, 1012), (2, 3, 1001), (2, 3, 1012), (3, 1, 1011), (4, 1, 1011),
    (2, 2, 1013), (2, 3, 1015);

-- Parafusos do Sul holds two valid contracts for the M8 screw: the one
-- expiring first sets the terms; an expired one and one of company 2 do
-- not count.
INSERT INTO dorva_mat.contrato_fornecedor
       (id_contrato_fornecedor, codigo_fornecedor, codigo_empresa, data_validade, tipo_frete,
        prazo_entrega, id_condicao_pagamento_compra, sequencial_local_entrega)
VALUES (2, 1009, 1, current_date + 90, 'C', 4, 3, 1),
       (3, 1009, 1, current_date + 365, 'F', 12, 4, 2),
       (4, 1009, 1, current_date - 1, 'R', 20, 1, 1),
       (5, 1009, 2, current_date + 30, 'R', 2, 1, 1);
INSERT INTO dorva_mat.contrato_fornecedor_item
       (id_contrato_fornecedor_item, id_contrato_fornecedor, codigo_material, valor_unitario, valor_imposto)
VALUES (2, 2, 105, 0.27, 12),
       (3, 3, 105, 0.25, 12),
       (4, 4, 105, 0.20, 12),
       (5, 5, 105, 0.19, 12);

-- The payment forms of the demo proposals (Global Bearings quotes in
-- dollars with two forms; its proposal stays valid for 30 days).
INSERT INTO dorva_mat.cotacao_compra_forma_pagar
       (id_cotacao_compra_forma_pagar, id_cotacao_compra_fornecedor, id_condicao_pagamento_compra)
VALUES (1, 143, 3), (2, 143, 4), (3, 141, 6), (4, 131, 2);
SELECT setval('dorva_mat.sq_cotacao_compra_forma_pagar', 4);

-- Approved requisitions waiting for a process: stock and direct
-- application, with and without approval rules, one urgent, one of a
-- BRC-tracked material, and company 2's own.
INSERT INTO dorva_mat.solicitacao_compra
       (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,
        quantidade, codigo_unidade_medida, codigo_almoxarifado, previsao_entrega, marca,
        observacao, uso_interno, codigo_funcionario, codigo_empenho, codigo_objeto_custo,
        codigo_objeto_custo_orcamento, aprovado, data_aprovacao, autorizante, prioridade,
        codigo_usuario)
SELECT extract(year FROM current_date), nextval('dorva_mat.sq_solicitacao_compra'), r.tipo, 1,
       r.empresa, current_date - r.dias, r.material, r.quantidade, m.codigo_unidade_medida,
       m.codigo_almoxarifado, current_date - r.dias + 15, r.marca, r.observacao, NULL, r.funcionario,
       r.empenho, r.objeto, r.objeto, 'S', current_date - r.dias + 1, 'GERENTE', r.prioridade,
       'COMPRADOR'
  FROM (VALUES
        (1, 1, 102, 6::numeric, 'SKF', 'ROLAMENTOS DA LINHA 1', 1, 3103, 30, 0, 4),
        (1, 1, 105, 400, NULL, NULL, 1, 3103, 30, 0, 4),
        (1, 1, 104, 10, 'BIC', NULL, 2, 3101, 10, 1, 3),
        (1, 1, 107, 20, NULL, 'LIMPEZA DA COZINHA', 1, 3102, 20, 0, 3),
        (2, 1, 103, 4, NULL, 'INSTALAÇÃO DA PRENSA', 1, 3106, 20, 0, 2),
        (2, 1, 111, 10, NULL, NULL, 1, 3106, 40, 0, 2),
        (1, 2, 105, 250, NULL, NULL, 2, 3103, 30, 0, 3),
        (2, 2, 109, 12, NULL, 'OBRA DA FILIAL', 2, 3105, 10, 1, 1))
       AS r (tipo, empresa, material, quantidade, marca, observacao, funcionario, empenho, objeto,
             prioridade, dias)
  JOIN dorva_mat.material m ON m.codigo_material = r.material;
