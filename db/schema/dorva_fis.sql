-- DORVA_FIS: companies and accounting.

CREATE TABLE dorva_fis.empresa (
    codigo_empresa numeric(4) PRIMARY KEY,
    razao_social varchar(100) NOT NULL,
    nome_fantasia varchar(60),
    cnpj varchar(14),
    -- The company's CNPJ as the purchasing screens read it.
    cgc varchar(14),
    logotipo bytea,
    smtp varchar(100),
    porta numeric(5),
    e_mail_comprador varchar(100)
);

-- Inconsistencies of a failed accounting run, written by
-- pkg_inconsistencia_contabil.grava_inconsistencia. Like the session tables,
-- each connection sees (and empties) only its own.
CREATE TABLE dorva_internal.inconsistencia_contabilizacao (
    codigo_empresa numeric(4),
    data timestamp(0),
    chave varchar(100),
    especie varchar(30),
    documento varchar(60),
    descricao_erro varchar(4000),
    conta_contabil varchar(40),
    valor numeric(15, 2)
);
CALL dorva_internal.per_connection_table('dorva_internal.inconsistencia_contabilizacao',
                                      'dorva_fis.inconsistencia_contabilizacao');

-- Inconsistencies found but not yet recorded (the package's pending state).
CREATE TABLE dorva_internal.pending_inconsistency (
    ordem bigint GENERATED ALWAYS AS IDENTITY,
    codigo_empresa numeric(4),
    data timestamp(0),
    chave varchar(100),
    especie varchar(30),
    documento varchar(60),
    descricao_erro varchar(4000),
    conta_contabil varchar(40),
    valor numeric(15, 2)
);
CALL dorva_internal.per_connection_table('dorva_internal.pending_inconsistency');

-- ===== Purchase requisitions: chart of accounts =====
-- CODIGO_EMPRESA_FILIAL is a branch of CODIGO_EMPRESA; a branch uses its
-- parent company's accounts.
CREATE TABLE dorva_fis.filial (
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_empresa_filial numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);
CREATE INDEX filial_filial ON dorva_fis.filial (codigo_empresa_filial);

-- Ledger accounts: CODIGO_CONTA_CONTABIL is the internal key, CONTA the
-- account number; an account with children (CODIGO_CONTA_CONTABIL_PAI
-- pointing at it) is a heading, not a last-level account.
-- POSSUI_CENTRO_CUSTO = 1: postings to it carry a cost object.
CREATE TABLE dorva_fis.conta_contabil (
    codigo_conta_contabil numeric(10) PRIMARY KEY,
    conta numeric(20) NOT NULL,
    descricao varchar(100) NOT NULL,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_conta_contabil_pai numeric(10) REFERENCES dorva_fis.conta_contabil,
    possui_centro_custo numeric(1) NOT NULL DEFAULT 0 CHECK (possui_centro_custo IN (0, 1)),
    UNIQUE (codigo_empresa, conta)
);
CREATE INDEX conta_contabil_conta ON dorva_fis.conta_contabil (conta);
CREATE INDEX conta_contabil_pai ON dorva_fis.conta_contabil (codigo_conta_contabil_pai);

-- The cost objects an account allows (its apportionment table).
CREATE TABLE dorva_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil numeric(10) NOT NULL REFERENCES dorva_fis.conta_contabil,
    codigo_objeto_custo numeric(10) NOT NULL REFERENCES dorva_ger.objeto_custo,
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);
-- ===== end of purchase requisitions =====

-- ===== Approval levels: their companies =====
ALTER TABLE dorva_ger.alcada_wf ADD FOREIGN KEY (codigo_empresa) REFERENCES dorva_fis.empresa;
ALTER TABLE dorva_ger.grupo_workflow ADD FOREIGN KEY (codigo_empresa) REFERENCES dorva_fis.empresa;
-- ===== end of approval levels =====

-- ===== Quotation spreadsheet: the company's contact data for invitations =====
-- The outgoing mail server is the company's (SMTP, PORTA); the queue's
-- sender authenticates itself, so no mail password is kept here.
ALTER TABLE dorva_fis.empresa
    ADD COLUMN e_mail varchar(100),
    ADD COLUMN pop3 numeric(5),
    ADD COLUMN possui_conexao_segura_ssl numeric(1) DEFAULT 0,
    ADD COLUMN utiliza_autenticacao_servidor numeric(1) DEFAULT 0,
    ADD COLUMN gravar_senha_autenticacao numeric(1) DEFAULT 0,
    ADD COLUMN fone varchar(20),
    ADD COLUMN endereco varchar(100),
    ADD COLUMN numero varchar(10);
-- ===== end of quotation spreadsheet =====
