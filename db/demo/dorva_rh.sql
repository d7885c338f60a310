-- Demo rows of DORVA_RH.
INSERT INTO dorva_rh.funcionario (id_funcionario, id_entidade, nome, username) VALUES
    (1, 900, 'Carla Compradora', 'COMPRADOR');
SELECT setval('dorva_rh.sq_funcionario', 1);
