-- Demo rows of DORVA_RH.
INSERT INTO dorva_rh.funcionario (id_funcionario, id_entidade, nome, username) VALUES
    (1, 900, 'Carla Compradora', 'COMPRADOR');
SELECT setval('dorva_rh.sq_funcionario', 1);

-- ===== Purchase requisitions: employees as requesters =====
UPDATE dorva_rh.funcionario
   SET codigo_funcionario = 1, codigo_objeto_custo = 10, alterar_empenho_solicit_compra = 1
 WHERE id_funcionario = 1;
INSERT INTO dorva_rh.funcionario
       (id_funcionario, nome, username, codigo_funcionario, codigo_objeto_custo,
        alterar_empenho_solicit_compra)
VALUES (2, 'GERSON GERENTE', 'GERENTE', 2, 20, 0),
       (3, 'ANA ALMOXARIFE', NULL, 3, 30, 0),
       (4, 'DORVAL ADMINISTRADOR', 'DORVA', 4, 10, 1);
SELECT setval('dorva_rh.sq_funcionario', 4);

-- Besides their own, the buyer may charge production and maintenance, the
-- manager maintenance.
INSERT INTO dorva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) VALUES
    (20, 1), (30, 1), (30, 2);
-- ===== end of purchase requisitions =====

-- ===== Quotation spreadsheet: extending terms =====
-- The manager may change delivery days and payment terms of closed quotes.
UPDATE dorva_rh.funcionario SET permite_prorrogar_entr_venc = 1 WHERE username = 'GERENTE';
-- ===== end of quotation spreadsheet =====
