-- Demo companies; company 1 carries a small PNG logo (16 x 16 pixels).
INSERT INTO dorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, logotipo) VALUES
    (1, 'Comércio de Peças Ação Ltda', 'Peças Ação', '11222333000181',
     '\x89504e470d0a1a0a0000000d4948445200000010000000100802000000909168360000002b4944415478da63f84f2260a0a306f9f81578104e0d9f369a6025b16bc0a57ad4064a6d2021e2064de20300bba15b43e8ac63d60000000049454e44ae426082'),
    (2, 'Indústria Metalúrgica São João S.A.', 'Metalúrgica São João', '44555666000172', NULL),
    (7, 'Distribuidora Irmãos Conceição Ltda', 'Irmãos Conceição', '77888999000163', NULL);

-- ===== Purchase requisitions: chart of accounts =====
-- Company 2 is a branch of company 1 and uses its accounts.
INSERT INTO dorva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 2);

INSERT INTO dorva_fis.conta_contabil
       (codigo_conta_contabil, conta, descricao, codigo_empresa, codigo_conta_contabil_pai,
        possui_centro_custo)
VALUES (1, 3100, 'DESPESAS OPERACIONAIS', 1, NULL, 0),
       (2, 3101, 'MATERIAL DE ESCRITÓRIO', 1, 1, 1),
       (3, 3102, 'MATERIAL DE LIMPEZA', 1, 1, 1),
       (4, 3103, 'MANUTENÇÃO DE MÁQUINAS', 1, 1, 1),
       (5, 3104, 'SUPRIMENTOS DE INFORMÁTICA', 1, 1, 0),
       (6, 3105, 'EQUIPAMENTOS DE SEGURANÇA', 1, 1, 1),
       (7, 3106, 'MATERIAL ELÉTRICO', 1, 1, 1),
       (8, 3199, 'CONTA DESATIVADA', 1, 1, 0),
       (9, 3200, 'DESPESAS NÃO FINANCEIRAS', 1, 1, 0),
       (10, 1100, 'ESTOQUES', 1, NULL, 0),
       (11, 1101, 'ESTOQUE DE MATERIAIS', 1, 10, 0),
       (12, 7101, 'MATERIAL DE CONSUMO', 7, NULL, 1);

-- Office material allows one cost object, cleaning two, safety one;
-- machine maintenance and electrical material leave it free.
INSERT INTO dorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES
    (2, 10), (3, 10), (3, 20), (6, 30);
-- ===== end of purchase requisitions =====

-- ===== Quotation spreadsheet: the companies' contact data =====
UPDATE dorva_fis.empresa
   SET e_mail = 'compras@pecasacao.example', fone = '1130009000',
       endereco = 'Avenida das Indústrias', numero = '1500',
       smtp = 'smtp.pecasacao.example', porta = 587, pop3 = 995,
       possui_conexao_segura_ssl = 1, utiliza_autenticacao_servidor = 1,
       e_mail_comprador = 'carla.compras@dorva.example'
 WHERE codigo_empresa = 1;
UPDATE dorva_fis.empresa
   SET e_mail = 'suprimentos@saojoao.example', fone = '4733334444',
       endereco = 'Rua dos Metalúrgicos', numero = '80'
 WHERE codigo_empresa = 2;
-- ===== end of quotation spreadsheet =====
