-- Demo approval rules of DORVA_GER (after the companies, groups and
-- employees they name): company 1 with rules applied to the workflow,
-- company 2 with rules not yet applied.
UPDATE dorva_fis.empresa SET cgc = cnpj;

-- Approvers besides the buyer and the manager; an employee who left is
-- never offered.
INSERT INTO dorva_rh.funcionario (id_funcionario, nome, username, situacao) VALUES
    (5, 'MARIA DIRETORA', 'MDIRETORA', 'A'),
    (6, 'PAULO SUPERVISOR', 'PSUPERVISOR', 'A'),
    (7, 'JOÃO DESLIGADO', 'JDESLIGADO', 'I');
SELECT setval('dorva_rh.sq_funcionario', 7);

INSERT INTO dorva_ger.alcada_wf
       (id_alcada_wf, codigo_empresa, situacao, ativo, data_criacao, usuario_criacao,
        data_alteracao, usuario_alteracao)
VALUES (1, 1, 0, 1, '2025-11-03 09:15:00', 'GERENTE', '2025-11-10 14:30:00', 'GERENTE'),
       (2, 2, 0, 1, '2025-12-01 10:00:00', 'COMPRADOR', NULL, NULL);
SELECT setval('dorva_ger.sq_alcada_wf', 2);

-- Stationery for one approver, bearings by amount, office supplies by two.
INSERT INTO dorva_ger.alcada_wf_grupo
       (id_alcada_wf_grupo, id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor,
        nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
VALUES (1, 1, 1, 1, 0, 'COMPRADOR', NULL, NULL, NULL, 1, '2025-11-03 09:20:00', 'GERENTE'),
       (2, 1, 2, 1, 1, NULL, NULL, NULL, NULL, 1, '2025-11-03 09:25:00', 'GERENTE'),
       (3, 1, 2, 3, 0, 'PSUPERVISOR', 'GERENTE', NULL, NULL, 1, '2025-11-03 09:30:00', 'GERENTE'),
       (4, 2, 1, 2, 0, 'COMPRADOR', 'GERENTE', NULL, NULL, 1, '2025-12-01 10:05:00', 'COMPRADOR'),
       (5, 2, 3, 1, 0, 'PSUPERVISOR', NULL, NULL, NULL, 1, '2025-12-01 10:06:00', 'COMPRADOR');
SELECT setval('dorva_ger.sq_alcada_wf_grupo', 5);

INSERT INTO dorva_ger.alcada_wf_grupo_valor
       (id_alcada_wf_grupo_valor, id_alcada_wf_grupo, alcada_valor,
        nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
VALUES (1, 2, 1000.00, 'COMPRADOR', NULL, NULL, NULL, 1, '2025-11-03 09:26:00', 'GERENTE'),
       (2, 2, 10000.00, 'COMPRADOR', 'GERENTE', NULL, NULL, 1, '2025-11-03 09:27:00', 'GERENTE'),
       (3, 2, 150000.00, 'COMPRADOR', 'GERENTE', 'MDIRETORA', NULL, 1, '2025-11-03 09:28:00',
        'GERENTE');
SELECT setval('dorva_ger.sq_alcada_wf_grupo_valor', 3);

-- Production by the manager; industrial maintenance by amount.
INSERT INTO dorva_ger.alcada_wf_custo
       (id_alcada_wf_custo, id_alcada_wf, codigo_objeto_custo, alcada_valor,
        nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
VALUES (1, 1, 20, 0, 'GERENTE', NULL, NULL, NULL, 1, '2025-11-03 09:40:00', 'GERENTE'),
       (2, 1, 30, 1, NULL, NULL, NULL, NULL, 1, '2025-11-03 09:41:00', 'GERENTE'),
       (3, 2, 10, 0, 'COMPRADOR', NULL, NULL, NULL, 1, '2025-12-01 10:07:00', 'COMPRADOR');
SELECT setval('dorva_ger.sq_alcada_wf_custo', 3);

INSERT INTO dorva_ger.alcada_wf_custo_valor
       (id_alcada_wf_custo_valor, id_alcada_wf_custo, alcada_valor,
        nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
VALUES (1, 2, 5000.00, 'PSUPERVISOR', NULL, NULL, NULL, 1, '2025-11-03 09:42:00', 'GERENTE'),
       (2, 2, 50000.00, 'PSUPERVISOR', 'GERENTE', 'MDIRETORA', NULL, 1, '2025-11-03 09:43:00',
        'GERENTE');
SELECT setval('dorva_ger.sq_alcada_wf_custo_valor', 2);

-- Company 1's rules applied, as "Aplicar" does.
SELECT pkg_regras_workflow.gerar_regras(1);
UPDATE dorva_ger.alcada_wf_grupo SET alterado = 0 WHERE id_alcada_wf = 1;
UPDATE dorva_ger.alcada_wf_custo SET alterado = 0 WHERE id_alcada_wf = 1;
UPDATE dorva_ger.alcada_wf_grupo_valor SET alterado = 0
 WHERE id_alcada_wf_grupo IN (SELECT id_alcada_wf_grupo FROM dorva_ger.alcada_wf_grupo
                               WHERE id_alcada_wf = 1);
UPDATE dorva_ger.alcada_wf_custo_valor SET alterado = 0
 WHERE id_alcada_wf_custo IN (SELECT id_alcada_wf_custo FROM dorva_ger.alcada_wf_custo
                               WHERE id_alcada_wf = 1);
UPDATE dorva_ger.alcada_wf SET situacao = 1 WHERE id_alcada_wf = 1;

-- A hand-made workflow of another base table, which applying ignores.
INSERT INTO dorva_ger.grupo_workflow
       (id_grupo_workflow, id_tabela_base, codigo_empresa, descricao, ativo, origem)
VALUES (nextval('dorva_ger.sq_grupo_workflow'), 1, 1, 'Aprovação de pedidos de venda', 1, 'M');
