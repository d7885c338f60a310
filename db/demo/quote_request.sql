-- ===== Requests for quotation =====
-- Addresses for the printed request (where the purchase orders' demo left
-- them empty), and process 2026/41, whose three open participants are
-- invited each another way: on paper, by e-mail and through the web.

INSERT INTO dorva_fin.cidade (codigo_cidade, descricao, uf)
VALUES (4106902, 'CURITIBA', 'PR'), (4118204, 'PARANAGUÁ', 'PR'), (4113700, 'LONDRINA', 'PR')
ON CONFLICT (codigo_cidade) DO NOTHING;

UPDATE dorva_fis.empresa
   SET endereco = coalesce(endereco, 'Avenida Sete de Setembro'), numero = coalesce(numero, '2775'),
       bairro = coalesce(bairro, 'Batel'), cidade = coalesce(cidade, 'CURITIBA'),
       uf = coalesce(uf, 'PR'), cep = coalesce(cep, '80230-010'), fone = coalesce(fone, '4133224455'),
       fax = coalesce(fax, '4133224456'), inscricao_estadual = coalesce(inscricao_estadual, '101.234.567-89'),
       cgc = coalesce(cgc, cnpj), e_mail_comprador = coalesce(e_mail_comprador, 'compras@pecasacao.example')
 WHERE codigo_empresa = 1;

UPDATE dorva_mat.local_entrega
   SET endereco = coalesce(endereco, 'Rua das Indústrias, 1500'), bairro = coalesce(bairro, 'Cidade Industrial'),
       cep = coalesce(cep, '81450-000'), codigo_cidade = coalesce(codigo_cidade, 4106902),
       cgc = coalesce(cgc, '11222333000181'), inscricao_estadual = coalesce(inscricao_estadual, '101.234.567-89')
 WHERE sequencial_local_entrega = 1;
-- The branch's works have no district on record.
UPDATE dorva_mat.local_entrega
   SET endereco = 'Rodovia PR-445, km 12', cep = '86010-000', codigo_cidade = 4113700,
       cgc = '11222333000262', inscricao_estadual = '101.234.568-70'
 WHERE sequencial_local_entrega = 2;

UPDATE dorva_mat.fornecedor
   SET endereco = 'Rua XV de Novembro', numero = '880', cidade = 'CURITIBA', cep = '80020-310',
       inscricao_estadual = '903.111.222-33', fax = coalesce(fax, '1132001101')
 WHERE codigo_fornecedor = 1005;
UPDATE dorva_mat.fornecedor
   SET endereco = 'Avenida Portuária', numero = '95', cidade = 'PARANAGUÁ', cep = '83203-000',
       inscricao_estadual = '903.444.555-66'
 WHERE codigo_fornecedor = 1006;
UPDATE dorva_mat.fornecedor
   SET endereco = 'Rua Sergipe', numero = '1400', cidade = 'LONDRINA', cep = '86010-360'
 WHERE codigo_fornecedor = 1007;

INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
VALUES (2026, 41, current_date, 'EPI E LIMPEZA - CONVITES', 'D', 'COMPRADOR', 1, 1, 0);
INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
VALUES (41, 2026, 41);
SELECT setval('dorva_mat.sq_numero_processo_compra',
              greatest(41, (SELECT last_value FROM dorva_mat.sq_numero_processo_compra)));
SELECT setval('dorva_mat.sq_cotacao_compra',
              greatest(41, (SELECT last_value FROM dorva_mat.sq_cotacao_compra)));

-- Gloves asked for twice, once with a remark; detergent without one.
INSERT INTO dorva_mat.solicitacao_compra
       (ano_solicitacao, numero_solicitacao, tipo, forma, codigo_empresa, data, codigo_material,
        quantidade, codigo_unidade_medida, codigo_almoxarifado, previsao_entrega, marca, observacao,
        codigo_funcionario, codigo_empenho, codigo_objeto_custo, codigo_objeto_custo_orcamento,
        aprovado, data_aprovacao, autorizante, prioridade, codigo_usuario, ano_processo,
        numero_processo)
SELECT extract(year FROM current_date),
       (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra)
           + row_number() OVER (ORDER BY r.material, r.quantidade),
       1, 1, 1, current_date - 4, r.material, r.quantidade, m.codigo_unidade_medida,
       m.codigo_almoxarifado, current_date + 15, NULL, r.observacao, 1, 3101, 10, 10, 'S',
       current_date - 3, 'GERENTE', 0, 'COMPRADOR', 2026, 41
  FROM (VALUES (106, 40::numeric, 'Tamanho G, com punho de malha.'), (106, 20, NULL),
               (107, 12, NULL))
       AS r (material, quantidade, observacao)
  JOIN dorva_mat.material m ON m.codigo_material = r.material;
SELECT setval('dorva_mat.sq_solicitacao_compra',
              (SELECT max(numero_solicitacao) FROM dorva_mat.solicitacao_compra)::bigint);

-- Not invited yet, terms agreed, prices still to come; the web participant
-- receives at the branch's works.
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada,
        encerrada_web, enviou_proposta, codigo_moeda, tipo_frete, valor_frete, desconto,
        tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega, data_validade,
        sequencial_local_entrega, id_condicao_pagamento_compra, formato_envio, valor_total)
VALUES (4101, 41, 1005, 1, 0, 0, 0, 1, 'C', 0, 0, 'P', 0, 'P', 7, current_date + 15, 1, 2, 'I', 0),
       (4102, 41, 1006, 2, 0, 0, 0, 1, 'C', 0, 0, 'P', 0, 'P', 10, current_date + 15, 1, 2, 'E', 0),
       (4103, 41, 1007, 3, 0, 0, 0, 1, 'F', 0, 0, 'P', 0, 'P', 5, current_date + 15, 2, 2, 'W', 0);
-- The participants added from the screens are numbered past these.
SELECT setval('dorva_mat.sq_cotacao_compra_fornecedor',
              greatest((SELECT last_value FROM dorva_mat.sq_cotacao_compra_fornecedor),
                       (SELECT max(id_cotacao_compra_fornecedor) FROM dorva_mat.cotacao_compra_fornecedor))::bigint);
INSERT INTO dorva_mat.cotacao_compra_material
       (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
        quantidade_compra, valor_unitario, tipo_imposto, valor_total)
SELECT cf.id_cotacao_compra_fornecedor, s.codigo_material, max(s.codigo_unidade_medida),
       sum(s.quantidade), sum(s.quantidade), 0, 'P', 0
  FROM dorva_mat.cotacao_compra_fornecedor cf
  JOIN dorva_mat.solicitacao_compra s ON s.ano_processo = 2026 AND s.numero_processo = 41
 WHERE cf.id_cotacao_compra = 41
 GROUP BY cf.id_cotacao_compra_fornecedor, s.codigo_material;
-- ===== end of requests for quotation =====
