-- Demo rows of DORVA_MAN.

-- ===== Purchase requisitions: service orders =====
INSERT INTO dorva_man.ordem_servico
       (sequencial_ordem_servico, data_abertura, descricao_ordem_servico,
        data_pre_encerramento, data_encerramento)
VALUES (501, current_date - 20, 'TROCA DE ROLAMENTOS DA PRENSA 2', NULL, NULL),
       (502, current_date - 10, 'REVISÃO ELÉTRICA DO GALPÃO B', NULL, NULL),
       (503, current_date - 3, 'REPARO DO PORTÃO DE CARGA', NULL, NULL),
       (504, current_date - 60, 'PINTURA DA FACHADA', current_date - 30, NULL),
       (505, current_date - 90, 'TROCA DO TELHADO', current_date - 50, current_date - 40);
-- ===== end of purchase requisitions =====
