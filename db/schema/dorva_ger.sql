-- DORVA_GER: workflow and approval levels.

-- ===== Purchase requisitions: cost objects and commitments =====
-- Cost objects (cost centres) that requisitions and warehouses are charged to.
CREATE TABLE dorva_ger.objeto_custo (
    codigo_objeto_custo numeric(10) PRIMARY KEY,
    descricao varchar(100) NOT NULL,
    ativo numeric(1) NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1))
);

CREATE TABLE dorva_ger.grupo_empenho (
    codigo_grupo_empenho numeric(6) PRIMARY KEY,
    descricao varchar(100) NOT NULL
);

-- Commitments (budget accounts). Under the unified chart of accounts a
-- commitment is the ledger account whose CONTA equals CODIGO_EMPENHO;
-- TIPO_EMPENHO_FINANCEIRO = 1 marks the ones the finance module shows.
CREATE TABLE dorva_ger.empenho (
    codigo_empenho numeric(20) PRIMARY KEY,
    descricao varchar(100) NOT NULL,
    ativo numeric(1) NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1)),
    tipo_empenho_financeiro numeric(1) NOT NULL DEFAULT 0 CHECK (tipo_empenho_financeiro IN (0, 1)),
    codigo_grupo_empenho numeric(6) REFERENCES dorva_ger.grupo_empenho
);

-- The cost objects an employee may charge besides the employee's own
-- (the key to the employee is added with the employees' table).
CREATE TABLE dorva_ger.objeto_custo_funcionario (
    codigo_objeto_custo numeric(10) NOT NULL REFERENCES dorva_ger.objeto_custo,
    codigo_funcionario numeric(10) NOT NULL,
    PRIMARY KEY (codigo_objeto_custo, codigo_funcionario)
);
-- ===== end of purchase requisitions =====
