-- Demo data of DORVA: configuration and the demo users' rights.
INSERT INTO dorva.config_dorva
       (ativa_log_auditoria, plano_contas_unificado, utiliza_grupo_contas, utiliza_baixa_solicit_compra)
VALUES (0, 0, 0, 0);

-- COMPRADOR and GERENTE may do everything, CONSULTA only look; DORVA has no
-- row (rights granted).
INSERT INTO dorva.direito_usuario (usuario, no_insert, no_update, no_delete) VALUES
    ('COMPRADOR', 0, 0, 0),
    ('CONSULTA', 1, 1, 1),
    ('GERENTE', 0, 0, 0);
