-- Demo rows of DORVA_GER.

-- ===== Purchase requisitions: cost objects and commitments =====
INSERT INTO dorva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES
    (10, 'ADMINISTRAÇÃO', 1),
    (20, 'PRODUÇÃO', 1),
    (30, 'MANUTENÇÃO INDUSTRIAL', 1),
    (40, 'LOGÍSTICA', 1),
    (90, 'OBRA ENCERRADA', 0);

INSERT INTO dorva_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES
    (1, 'DESPESAS DE CONSUMO'),
    (2, 'ESTOQUES');

-- Under the unified chart each code is also a ledger account's number.
INSERT INTO dorva_ger.empenho
       (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho)
VALUES (3100, 'DESPESAS OPERACIONAIS', 1, 1, 1),
       (3101, 'MATERIAL DE ESCRITÓRIO', 1, 1, 1),
       (3102, 'MATERIAL DE LIMPEZA', 1, 1, 1),
       (3103, 'MANUTENÇÃO DE MÁQUINAS', 1, 1, 1),
       (3104, 'SUPRIMENTOS DE INFORMÁTICA', 1, 1, 1),
       (3105, 'EQUIPAMENTOS DE SEGURANÇA', 1, 1, 1),
       (3106, 'MATERIAL ELÉTRICO', 1, 1, 1),
       (3199, 'CONTA DESATIVADA', 0, 1, 1),
       (3200, 'DESPESAS NÃO FINANCEIRAS', 1, 0, 1),
       (1101, 'ESTOQUE DE MATERIAIS', 1, 0, 2),
       (7101, 'MATERIAL DE CONSUMO', 1, 1, 1);
-- ===== end of purchase requisitions =====
