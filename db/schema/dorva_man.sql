-- DORVA_MAN: maintenance.

-- ===== Purchase requisitions: service orders =====
-- A service order is open while neither DATA_PRE_ENCERRAMENTO nor
-- DATA_ENCERRAMENTO is set; direct-application requisitions may name one.
CREATE TABLE dorva_man.ordem_servico (
    sequencial_ordem_servico numeric(10) PRIMARY KEY,
    data_abertura timestamp(0) NOT NULL,
    descricao_ordem_servico varchar(200) NOT NULL,
    data_pre_encerramento timestamp(0),
    data_encerramento timestamp(0)
);
-- ===== end of purchase requisitions =====
