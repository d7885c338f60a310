-- DORVA: objects the whole product shares.

-- Hand-over rows of the host (NAME "*BDE*" + parameter, C_VALUE, N_VALUE
-- for the order). They carry the user's password for a moment, so each
-- connection sees only the rows it wrote.
CREATE TABLE dorva_interno.dorva_session (
    name varchar(100),
    c_value varchar(4000),
    n_value numeric
);
CALL dorva_interno.tabela_por_conexao('dorva_interno.dorva_session', 'dorva.dorva_session');

-- IN-list table: value lists told apart by CHAVE, one value a row in the
-- column of its type; each connection sees only its own rows.
CREATE TABLE dorva_interno.clausula_in (
    chave integer,
    numero numeric,
    data timestamp(0),
    caracter varchar(4000)
);
CALL dorva_interno.tabela_por_conexao('dorva_interno.clausula_in', 'dorva.clausula_in');

-- Audit log, written only through dorva.grava_log_auditoria.
CREATE TABLE dorva.log_dorva (
    usuario varchar(64),
    data timestamp(0),
    form varchar(100),
    action varchar(30),
    observacao varchar
);

-- Product configuration: one row, one column per setting.
CREATE TABLE dorva.config_dorva (
    ativa_log_auditoria numeric(1),
    plano_contas_unificado numeric(1),
    utiliza_grupo_contas numeric(1),
    utiliza_baixa_solicit_compra numeric(1)
);
CREATE UNIQUE INDEX config_dorva_uma_linha ON dorva.config_dorva ((true));

-- Insert, update and delete rights per database user (1 = denied), read
-- through pkg_dorva.get_no_insert, get_no_update and get_no_delete.
CREATE TABLE dorva.direito_usuario (
    usuario varchar(64) PRIMARY KEY,
    no_insert numeric(1) NOT NULL DEFAULT 0 CHECK (no_insert IN (0, 1)),
    no_update numeric(1) NOT NULL DEFAULT 0 CHECK (no_update IN (0, 1)),
    no_delete numeric(1) NOT NULL DEFAULT 0 CHECK (no_delete IN (0, 1))
);

CREATE SEQUENCE dorva.seq_demo;
