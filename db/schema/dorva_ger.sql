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

-- ===== Approval levels and the supplies-purchasing workflow =====
-- The database's workflow: groups of approval paths per base table (2 is
-- supplies purchasing) and company. ORIGEM 'A' marks a group generated
-- from the approval rules (PKG_REGRAS_WORKFLOW.GERAR_REGRAS), 'M' or null
-- one made by hand.
CREATE SEQUENCE dorva_ger.sq_grupo_workflow;
CREATE TABLE dorva_ger.grupo_workflow (
    id_grupo_workflow numeric(10) PRIMARY KEY,
    id_tabela_base numeric(4) NOT NULL,
    codigo_empresa numeric(4),
    descricao varchar(100),
    ativo numeric(1) NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1)),
    origem varchar(1) CHECK (origem IN ('A', 'M'))
);
CREATE INDEX grupo_workflow_tabela ON dorva_ger.grupo_workflow (id_tabela_base, codigo_empresa);

-- One approval path of a group: for a purchase of a material family and
-- group (TIPO 'E', stock) or of a cost object (TIPO 'A', direct
-- application) whose amount is above VALOR_MINIMO and up to VALOR_MAXIMO
-- (no upper limit when null).
CREATE SEQUENCE dorva_ger.sq_workflow;
CREATE TABLE dorva_ger.workflow (
    id_workflow numeric(10) PRIMARY KEY,
    id_grupo_workflow numeric(10) NOT NULL REFERENCES dorva_ger.grupo_workflow,
    descricao varchar(200),
    tipo varchar(1) CHECK (tipo IN ('E', 'A')),
    codigo_familia numeric(4),
    codigo_grupo numeric(2),
    codigo_objeto_custo numeric(10),
    valor_minimo numeric(15, 2),
    valor_maximo numeric(15, 2)
);
CREATE INDEX workflow_grupo ON dorva_ger.workflow (id_grupo_workflow);

-- The approvers of a path, level by level (1 first): database user names.
CREATE SEQUENCE dorva_ger.sq_workflow_item;
CREATE TABLE dorva_ger.workflow_item (
    id_workflow_item numeric(10) PRIMARY KEY,
    id_workflow numeric(10) NOT NULL REFERENCES dorva_ger.workflow,
    nivel numeric(1) NOT NULL CHECK (nivel BETWEEN 1 AND 4),
    usuario varchar(64) NOT NULL
);
CREATE INDEX workflow_item_workflow ON dorva_ger.workflow_item (id_workflow);

-- A company's purchase approval rules (one header per company). SITUACAO 0
-- never applied, 1 applied (the workflow was generated from the current
-- rules), 2 changes pending; ATIVO 1 active. Deleting a header deletes its
-- rules and their value bands with it.
CREATE SEQUENCE dorva_ger.sq_alcada_wf;
CREATE TABLE dorva_ger.alcada_wf (
    id_alcada_wf numeric(10) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL UNIQUE,
    situacao numeric(1) NOT NULL DEFAULT 0 CHECK (situacao IN (0, 1, 2)),
    ativo numeric(1) NOT NULL DEFAULT 0 CHECK (ativo IN (0, 1)),
    data_criacao timestamp(0),
    usuario_criacao varchar(64),
    data_alteracao timestamp(0),
    usuario_alteracao varchar(64)
);

-- A stock rule: the approvers of a material family and group, NIVEL_1 to
-- NIVEL_4 (employees' user names, null for none) or, with ALCADA_VALOR 1,
-- those of its value bands. ALTERADO 1: created or changed since the rules
-- were last applied.
CREATE SEQUENCE dorva_ger.sq_alcada_wf_grupo;
CREATE TABLE dorva_ger.alcada_wf_grupo (
    id_alcada_wf_grupo numeric(10) PRIMARY KEY,
    id_alcada_wf numeric(10) NOT NULL REFERENCES dorva_ger.alcada_wf ON DELETE CASCADE,
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    alcada_valor numeric(1) NOT NULL DEFAULT 0 CHECK (alcada_valor IN (0, 1)),
    nivel_1 varchar(64),
    nivel_2 varchar(64),
    nivel_3 varchar(64),
    nivel_4 varchar(64),
    alterado numeric(1) DEFAULT 1 CHECK (alterado IN (0, 1)),
    data_criacao timestamp(0),
    usuario_criacao varchar(64),
    data_alteracao timestamp(0),
    usuario_alteracao varchar(64),
    UNIQUE (id_alcada_wf, codigo_familia, codigo_grupo)
);

-- A value band of a stock rule: its approvers approve purchases up to
-- ALCADA_VALOR reais (above the next lower band's amount).
CREATE SEQUENCE dorva_ger.sq_alcada_wf_grupo_valor;
CREATE TABLE dorva_ger.alcada_wf_grupo_valor (
    id_alcada_wf_grupo_valor numeric(10) PRIMARY KEY,
    id_alcada_wf_grupo numeric(10) NOT NULL
        REFERENCES dorva_ger.alcada_wf_grupo ON DELETE CASCADE,
    alcada_valor numeric(15, 2) NOT NULL CHECK (alcada_valor > 0),
    nivel_1 varchar(64),
    nivel_2 varchar(64),
    nivel_3 varchar(64),
    nivel_4 varchar(64),
    alterado numeric(1) DEFAULT 1 CHECK (alterado IN (0, 1)),
    data_criacao timestamp(0),
    usuario_criacao varchar(64),
    data_alteracao timestamp(0),
    usuario_alteracao varchar(64)
);
CREATE INDEX alcada_wf_grupo_valor_regra ON dorva_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo);
-- One band per amount within a rule: two bands of one amount leave the
-- purchases above it without approvers.
ALTER TABLE dorva_ger.alcada_wf_grupo_valor
    ADD CONSTRAINT alcada_wf_grupo_valor_uma_por_valor UNIQUE (id_alcada_wf_grupo, alcada_valor);

-- A direct-application rule: the approvers of a cost object, as a stock rule.
CREATE SEQUENCE dorva_ger.sq_alcada_wf_custo;
CREATE TABLE dorva_ger.alcada_wf_custo (
    id_alcada_wf_custo numeric(10) PRIMARY KEY,
    id_alcada_wf numeric(10) NOT NULL REFERENCES dorva_ger.alcada_wf ON DELETE CASCADE,
    codigo_objeto_custo numeric(10) NOT NULL REFERENCES dorva_ger.objeto_custo,
    alcada_valor numeric(1) NOT NULL DEFAULT 0 CHECK (alcada_valor IN (0, 1)),
    nivel_1 varchar(64),
    nivel_2 varchar(64),
    nivel_3 varchar(64),
    nivel_4 varchar(64),
    alterado numeric(1) DEFAULT 1 CHECK (alterado IN (0, 1)),
    data_criacao timestamp(0),
    usuario_criacao varchar(64),
    data_alteracao timestamp(0),
    usuario_alteracao varchar(64),
    UNIQUE (id_alcada_wf, codigo_objeto_custo)
);

-- A value band of a direct-application rule.
CREATE SEQUENCE dorva_ger.sq_alcada_wf_custo_valor;
CREATE TABLE dorva_ger.alcada_wf_custo_valor (
    id_alcada_wf_custo_valor numeric(10) PRIMARY KEY,
    id_alcada_wf_custo numeric(10) NOT NULL
        REFERENCES dorva_ger.alcada_wf_custo ON DELETE CASCADE,
    alcada_valor numeric(15, 2) NOT NULL CHECK (alcada_valor > 0),
    nivel_1 varchar(64),
    nivel_2 varchar(64),
    nivel_3 varchar(64),
    nivel_4 varchar(64),
    alterado numeric(1) DEFAULT 1 CHECK (alterado IN (0, 1)),
    data_criacao timestamp(0),
    usuario_criacao varchar(64),
    data_alteracao timestamp(0),
    usuario_alteracao varchar(64)
);
CREATE INDEX alcada_wf_custo_valor_regra ON dorva_ger.alcada_wf_custo_valor (id_alcada_wf_custo);
ALTER TABLE dorva_ger.alcada_wf_custo_valor
    ADD CONSTRAINT alcada_wf_custo_valor_uma_por_valor UNIQUE (id_alcada_wf_custo, alcada_valor);
-- (The keys to companies and to material groups follow with those tables.)
-- ===== end of approval levels =====
