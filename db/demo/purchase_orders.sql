-- ===== Sending approved purchase orders and their printed form =====
-- Process 2026/40 closed into two approved orders ready to be sent: Ferragens
-- Progresso's in reais, approved electronically by two approvers and sent by
-- e-mail with its requisitions' attachments; Global Bearings' in dollars,
-- approved by one, printed, under the company's special conditions for
-- electric cable. Process 2026/42 of company 2, whose orders print the
-- instalments' days.

INSERT INTO dorva_fin.cidade (codigo_cidade, descricao, uf)
VALUES (4106902, 'CURITIBA', 'PR'), (3550308, 'SÃO PAULO', 'SP');
UPDATE dorva_mat.local_entrega
   SET endereco = 'Rua das Indústrias, 1500', bairro = 'Cidade Industrial', cep = '81450-000',
       codigo_cidade = 4106902
 WHERE sequencial_local_entrega = 1;

UPDATE dorva_fis.empresa
   SET endereco = 'Avenida Sete de Setembro', numero = '2775', cidade = 'CURITIBA', uf = 'PR',
       cep = '80230-010', fone = '4133224455', fax = '4133224456',
       inscricao_estadual = '101.234.567-89', cgc = coalesce(cgc, cnpj)
 WHERE codigo_empresa = 1;
UPDATE dorva_mat.fornecedor
   SET endereco = 'Rua Barão do Rio Branco', numero = '412', cidade = 'CURITIBA', cep = '80010-180',
       inscricao_estadual = '902.345.678-10', cgc = coalesce(cgc, '12345678000195'),
       nome_vendedor = coalesce(nome_vendedor, 'ROBERTO VENDAS')
 WHERE codigo_fornecedor = 1001;
UPDATE dorva_mat.fornecedor
   SET endereco = '1200 Harbor Boulevard', numero = 'Suite 4', cidade = 'MIAMI', cep = '33131',
       fone = '13055550100', nome_vendedor = coalesce(nome_vendedor, 'JOHN MILLER')
 WHERE codigo_fornecedor = 1008;

-- Company 1's orders print their due dates; CNPJs show with the mask.
UPDATE dorva_mat.parametro_materiais SET imprime_prazo_pgto_oc = 'D' WHERE codigo_empresa = 1;
UPDATE dorva.config_dorva SET codigo_pais_empresa = 1058, mascara_cnpj = '00.000.000/0000-00;0;_';

-- General supply conditions, and special ones for electric cable (family 2,
-- group 2).
INSERT INTO dorva_mat.alcada (id_alcada, codigo_empresa, imprime) VALUES (1, 1, 1);
INSERT INTO dorva_mat.alcada_especial
       (id_alcada_especial, codigo_empresa, codigo_familia, codigo_grupo, imprime_condicoes)
VALUES (1, 1, 2, 2, 1);
INSERT INTO dorva_mat.condicoes_compra
       (codigo_empresa, codigo_condicao_compra, descricao, id_alcada_especial)
VALUES (1, '01', 'A nota fiscal deve informar o número da ordem de compra.', NULL),
       (1, '02', 'Entregas de segunda a sexta-feira, das 8h às 17h, no local indicado.', NULL),
       (1, '03', 'Material em desacordo com o pedido será devolvido às custas do fornecedor.', NULL),
       (1, '10', 'Cabos elétricos somente com certificado INMETRO e laudo de ensaio do lote.', 1);

-- Global Bearings buys through its purchasing address.
INSERT INTO dorva_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email)
VALUES (nextval('dorva_ven.sq_entidade_email'), 14, 'CP', 'purchasing@globalbearings.example');

INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 40, current_date - 12, 'ROLAMENTOS, CABOS E TONER - MANUTENÇÃO', 'D', 'COMPRADOR',
        1, 1, 0);
INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
VALUES (40, 2026, 40);
SELECT setval('dorva_mat.sq_numero_processo_compra',
              greatest(40, (SELECT last_value FROM dorva_mat.sq_numero_processo_compra)));
SELECT setval('dorva_mat.sq_cotacao_compra',
              greatest(40, (SELECT last_value FROM dorva_mat.sq_cotacao_compra)));

INSERT INTO dorva_mat.solicitacao_compra
       (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,
        quantidade, codigo_unidade_medida, codigo_almoxarifado, previsao_entrega, marca,
        codigo_funcionario, codigo_empenho, codigo_objeto_custo, codigo_objeto_custo_orcamento,
        aprovado, data_aprovacao, autorizante, prioridade, codigo_usuario, observacao,
        ano_processo, numero_processo)
SELECT 2026, (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra WHERE ano_solicitacao = 2026)
           + row_number() OVER (ORDER BY r.material),
       1, 1, 1, current_date - 14, r.material, r.quantidade, m.codigo_unidade_medida,
       m.codigo_almoxarifado, current_date + 10, NULL, 1, 3101, 10, 10, 'S', current_date - 13,
       r.autorizante, 0, 'COMPRADOR', r.observacao, 2026, 40
  FROM (VALUES (102, 12::numeric, 'GERENTE', 'Para a prensa 3; parada programada.'),
               (103, 8, 'COMPRADOR', NULL),
               (108, 3, 'GERENTE', NULL))
       AS r (material, quantidade, autorizante, observacao)
  JOIN dorva_mat.material m ON m.codigo_material = r.material;
SELECT setval('dorva_mat.sq_solicitacao_compra',
              (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra)::bigint);

-- The bearing's drawing goes to the supplier; the internal note does not.
-- (Ids of their own, apart from the requisition screens' demo files.)
INSERT INTO dorva_mat.solicitacao_compra_anexos
       (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo,
        observacao, anexo, enviar_fornecedor, usuario, data)
SELECT a.id, s.ano_solicitacao, s.numero_solicitacao,
       a.nome, a.observacao, convert_to(a.texto, 'UTF8'), a.enviar, 'COMPRADOR', current_date - 13
  FROM (VALUES (1401, 'desenho_rolamento_6205.txt', 'DESENHO',
                'Rolamento 6205 ZZ: diâmetro interno 25 mm, externo 52 mm, largura 15 mm.' || chr(10), 1),
               (1402, 'nota_interna.txt', 'USO INTERNO', 'Comparar com o estoque da filial.' || chr(10), 0))
       AS a (id, nome, observacao, texto, enviar)
  JOIN dorva_mat.solicitacao_compra s
    ON s.ano_processo = 2026 AND s.numero_processo = 40 AND s.codigo_material = 102;
-- The attachments added from the screens are numbered past these.
SELECT setval('dorva_mat.sq_solicitacao_compra_anexos',
              greatest((SELECT last_value FROM dorva_mat.sq_solicitacao_compra_anexos),
                       (SELECT max(id_solicitacao_compra_anexos) FROM dorva_mat.solicitacao_compra_anexos))::bigint);

INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        encerrada_web, enviou_proposta, codigo_moeda, tipo_frete, valor_frete, desconto,
        tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio, valor_total)
VALUES (401, 40, 1001, 1, 1, 0, 1, 1, 'F', 42.50, 2, 'P', 0, 'P', 6, current_date + 20, 1, 3, 'E', NULL),
       (402, 40, 1008, 2, 1, 0, 1, 2, 'C', 0, 0, 'P', 0, 'P', 12, current_date + 20, 1, 2, 'I', NULL);
INSERT INTO dorva_mat.cotacao_compra_material
       (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
        quantidade_compra, valor_unitario, tipo_imposto, percentual_icms, valor_imposto,
        valor_icms_st, valor_acrescimo, valor_desconto, valor_total, prazo_entrega, marca)
VALUES (401, 102, 'UN', 12, 12, 78.35, 'P', 12, 5, 0, 0, 0, 1099.08, 6, 'NSK'),
       (401, 103, 'RL', 8, 8, 338.10, 'P', 18, 10, 15.42, 0, 0, 3478.10, 6, 'SIL'),
       (401, 108, 'UN', 3, 3, 276.90, 'P', 18, 15, 0, 12.50, 0, 1117.19, 6, 'HP'),
       (402, 102, 'UN', 12, 12, 84.10, 'P', 0, 0, 0, 0, 0, 1009.20, 12, 'SKF'),
       (402, 103, 'RL', 8, 8, 298.75, 'P', 0, 0, 0, 0, 20, 2370.00, 12, 'GENERAL CABLE'),
       (402, 108, 'UN', 3, 3, 301.00, 'P', 0, 0, 0, 0, 0, 903.00, 12, 'HP');
UPDATE dorva_mat.cotacao_compra_fornecedor cf
   SET valor_total = (SELECT sum(cm.valor_total) FROM dorva_mat.cotacao_compra_material cm
                       WHERE cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor)
 WHERE cf.id_cotacao_compra = 40;
-- Ferragens Progresso wins the bearings and the toner, Global Bearings the
-- cable; the orders are released and approved by the workflow: Ferragens
-- Progresso's by the manager and then the director, Global Bearings' by
-- the manager.
UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1
 WHERE (id_cotacao_compra_fornecedor, codigo_material) IN ((401, 102), (401, 108), (402, 103));
SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 40);
UPDATE dorva_mat.ordem_compra
   SET observacao = 'Entregar com a nota fiscal e o certificado de qualidade.'
 WHERE ano_processo = 2026 AND numero_processo = 40 AND codigo_fornecedor = 1001;
UPDATE dorva_mat.ordem_compra SET usuario_criacao = 'COMPRADOR'
 WHERE ano_processo = 2026 AND numero_processo = 40;
SELECT pkg_cotacao_compra.liberar_ordem_compra(2026, 40);
SELECT pkg_workflow.record_answer(o.ano_ordem_compra, o.numero_ordem_compra, 'GERENTE', 'A', 1)
  FROM dorva_mat.ordem_compra o
 WHERE o.ano_processo = 2026 AND o.numero_processo = 40 AND o.codigo_fornecedor = 1001;
SELECT pkg_workflow.approve_purchase_order(o.ano_ordem_compra, o.numero_ordem_compra,
                                           CASE o.codigo_fornecedor WHEN 1001 THEN 'MDIRETORA'
                                                ELSE 'GERENTE' END)
  FROM dorva_mat.ordem_compra o
 WHERE o.ano_processo = 2026 AND o.numero_processo = 40
 ORDER BY o.numero_ordem_compra;

-- Process 2026/42 of the branch (company 2), whose orders print their
-- instalments' days: Rolamentos Paraná's grease and emergency signs in
-- three instalments, approved by the manager and to be sent printed.
UPDATE dorva_mat.parametro_materiais SET imprime_prazo_pgto_oc = 'P' WHERE codigo_empresa = 2;
UPDATE dorva_fis.empresa
   SET endereco = 'Rodovia do Xisto', numero = 'km 4', cidade = 'ARAUCÁRIA', uf = 'PR',
       cep = '83707-440', fone = '4136420100', inscricao_estadual = '902.111.222-33'
 WHERE codigo_empresa = 2;
UPDATE dorva_mat.fornecedor
   SET endereco = 'Rua Emiliano Perneta', numero = '680', cidade = 'CURITIBA', cep = '80420-080',
       inscricao_estadual = '903.456.789-01'
 WHERE codigo_fornecedor = 1002;
INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 42, current_date - 6, 'GRAXA E SINALIZAÇÃO - FILIAL', 'D', 'COMPRADOR', 2, 1, 0);
INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
VALUES (42, 2026, 42);
SELECT setval('dorva_mat.sq_numero_processo_compra',
              greatest(42, (SELECT last_value FROM dorva_mat.sq_numero_processo_compra)));
SELECT setval('dorva_mat.sq_cotacao_compra',
              greatest(42, (SELECT last_value FROM dorva_mat.sq_cotacao_compra)));
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        encerrada_web, enviou_proposta, codigo_moeda, tipo_frete, valor_frete, desconto,
        tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio, valor_total)
VALUES (421, 42, 1002, 1, 1, 0, 1, 1, 'C', 0, 0, 'P', 0, 'P', 8, current_date + 20, 1, 4, 'I',
        1173.86);
INSERT INTO dorva_mat.cotacao_compra_material
       (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
        quantidade_compra, valor_unitario, tipo_imposto, percentual_icms, valor_imposto,
        valor_icms_st, valor_acrescimo, valor_desconto, valor_total, prazo_entrega, marca,
        vencedor)
VALUES (421, 110, 'KG', 20, 20, 41.37, 'P', 18, 0, 0, 0, 0, 976.33, 8, 'LUBRAX', 1),
       (421, 113, 'UN', 6, 6, 27.90, 'P', 18, 0, 0, 0, 0, 197.53, 8, 'SINALIZE', 1);
SELECT pkg_cotacao_compra.gerar_ordem_compra(2026, 42);
UPDATE dorva_mat.ordem_compra SET usuario_criacao = 'COMPRADOR'
 WHERE ano_processo = 2026 AND numero_processo = 42;
SELECT pkg_cotacao_compra.liberar_ordem_compra(2026, 42);
SELECT pkg_workflow.approve_purchase_order(o.ano_ordem_compra, o.numero_ordem_compra)
  FROM dorva_mat.ordem_compra o
 WHERE o.ano_processo = 2026 AND o.numero_processo = 42;

-- Order 2026/3 was approved before the workflow, by the manager.
INSERT INTO dorva_mat.aprovacao_ordem_compra (ano_ordem_compra, numero_ordem_compra, nome_usuario, data)
SELECT o.ano_ordem_compra, o.sequencial_ordem_compra, 'GERENTE', current_date - 30
  FROM dorva_mat.ordem_compra o WHERE o.ano_ordem_compra = 2026 AND o.numero_ordem_compra = 3;
-- ===== end of sending approved purchase orders =====
