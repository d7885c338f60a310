-- Demo entities, active and inactive.
INSERT INTO dorva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, fone, e_mail, ativa) VALUES
    (1, 1001, 'Ferragens Progresso Ltda', 'Ferragens Progresso', '1133334444', 'vendas@progresso.example', 1),
    (2, 1002, 'Rolamentos Paraná Comércio Ltda', 'Rolamentos Paraná', '4132221111', 'contato@rolpar.example', 1),
    (3, 1003, 'Elétrica Luz & Força ME', 'Luz & Força', '2130304040', NULL, 0),
    (4, 1004, 'Transportes Rápido Sul Ltda', 'Rápido Sul', '5134445555', 'frete@rapidosul.example', 1),
    (5, 1005, 'José da Silva Manutenção', NULL, NULL, NULL, 0);

-- The buyer as an entity, so that the demo user has addresses of its own.
INSERT INTO dorva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, fone, e_mail, ativa) VALUES
    (900, 9000, 'Carla Compradora', NULL, '1130001000', 'carla@dorva.example', 1);

-- Demo addresses: suppliers with purchasing (CP) and other types.
INSERT INTO dorva_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
    (1, 1, 'CP', 'compras@progresso.example'),
    (2, 1, 'FI', 'financeiro@progresso.example'),
    (3, 1, 'CP', 'cotacao@progresso.example'),
    (4, 2, 'CO', 'comercial@rolpar.example'),
    (5, 2, 'CP', 'compras@rolpar.example'),
    (6, 4, 'FA', 'faturamento@rapidosul.example'),
    (7, 900, 'PE', 'carla@dorva.example'),
    (8, 900, 'CP', 'carla.compras@dorva.example');
SELECT setval('dorva_ven.sq_entidade_email', 8);

-- ===== Quotation spreadsheet: more suppliers =====
INSERT INTO dorva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, fone, e_mail, ativa) VALUES
    (11, 1005, 'Comercial Papelaria Central Ltda', 'Papelaria Central', '1132001100', 'vendas@papelariacentral.example', 1),
    (12, 1006, 'Distribuidora de EPI Segura Ltda', 'EPI Segura', '1140402020', 'comercial@episegura.example', 1),
    (13, 1007, 'Química Limpa Produtos de Limpeza Ltda', 'Química Limpa', '4130303030', 'vendas@quimicalimpa.example', 1),
    (14, 1008, 'Global Bearings Import Inc.', 'Global Bearings', '13055501234', 'sales@globalbearings.example', 1),
    (15, 1009, 'Metalúrgica Parafusos do Sul Ltda', 'Parafusos do Sul', '5133221100', 'pedidos@parafusosdosul.example', 1),
    (16, 1010, 'Casa do Eletricista Ltda', 'Casa do Eletricista', '2125252525', 'loja@casadoeletricista.example', 1),
    (17, 1011, 'Atacado Industrial Brasil S.A.', 'Atacado Industrial', '1150505050', 'cotacoes@atacadoindustrial.example', 1),
    (18, 1012, 'Euro Tools GmbH', 'Euro Tools', '4989123456', 'export@eurotools.example', 1);
-- ===== end of quotation spreadsheet =====

-- ===== Participant details: the roles of the entities =====
INSERT INTO dorva_ven.tipo_entidade (id_tipo_entidade, codigo_tipo_entidade, descricao) VALUES
    (1, 1, 'CLIENTE'),
    (2, 2, 'REPRESENTANTE'),
    (3, 3, 'FORNECEDOR'),
    (4, 4, 'TRANSPORTADORA'),
    (5, 5, 'BANCO'),
    (7, 7, 'FUNCIONÁRIO');

-- Every supplier's entity is a supplier; Transportes Rápido Sul is also a
-- customer and a carrier, the buyer an employee.
INSERT INTO dorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade)
SELECT row_number() OVER (ORDER BY e.id_entidade), e.id_entidade, 3
  FROM dorva_ven.entidade e
 WHERE e.id_entidade IN (1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18);
INSERT INTO dorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, id_tipo_entidade) VALUES
    (101, 4, 1),
    (102, 4, 4),
    (103, 900, 7);

INSERT INTO dorva_ven.transportadora (codigo_transportadora, id_entidade, razao_social, telefone, fax) VALUES
    (301, 4, 'TRANSPORTES RAPIDO SUL LTDA', '5134445555', '5134445556');
-- ===== end of participant details =====
