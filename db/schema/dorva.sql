-- DORVA: objects the whole product shares.

-- Hand-over rows of the host (NAME "*BDE*" + parameter, C_VALUE, N_VALUE
-- for the order). They carry the user's password for a moment, so each
-- connection sees only the rows it wrote.
CREATE TABLE dorva_internal.dorva_session (
    name varchar(100),
    c_value varchar(4000),
    n_value numeric
);
CALL dorva_internal.per_connection_table('dorva_internal.dorva_session', 'dorva.dorva_session');

-- IN-list table: value lists told apart by CHAVE, one value a row in the
-- column of its type; each connection sees only its own rows.
CREATE TABLE dorva_internal.clausula_in (
    chave integer,
    numero numeric,
    data timestamp(0),
    caracter varchar(4000)
);
CALL dorva_internal.per_connection_table('dorva_internal.clausula_in', 'dorva.clausula_in');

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

-- Companies each user may work in.
-- Each user's companies; the product reads them through the view
-- DORVA.EMPRESAS_PERMITIDAS, which shows the connection user's own.
CREATE TABLE dorva.empresa_usuario (
    usuario varchar(64) NOT NULL,
    codigo_empresa numeric(4) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);
CREATE VIEW dorva.empresas_permitidas AS
    SELECT eu.codigo_empresa
      FROM dorva.empresa_usuario eu
     WHERE eu.usuario = session_user::text;

-- The database's users as its dictionary view ALL_USERS shows them (a
-- public name there, so it lives in schema public): login roles only.
CREATE VIEW public.all_users AS
    SELECT r.rolname::varchar(128) AS username,
           r.oid::bigint::numeric AS user_id,
           NULL::timestamp(0) AS created
      FROM pg_catalog.pg_roles r
     WHERE r.rolcanlogin;

-- The notification queue drained by the outside mail sender.
-- Notification processes: 1 financial (entity addresses of type FI),
-- 2 purchasing (type CP); REMETENTE_DEFAULT is the process's sender.
CREATE TABLE dorva.processo_notificacao (
    id_processo_notificacao numeric(10) PRIMARY KEY,
    descricao varchar(100) NOT NULL,
    remetente_default varchar(200)
);

-- Ready-made subjects and messages per process.
CREATE SEQUENCE dorva.sq_auto_texto;
CREATE TABLE dorva.auto_texto (
    id_auto_texto numeric(10) PRIMARY KEY,
    id_processo_notificacao numeric(10) NOT NULL
        REFERENCES dorva.processo_notificacao (id_processo_notificacao),
    assunto varchar(200),
    mensagem varchar(4000)
);

-- One row per queued mail; the sender sets ENVIADO (and DATA_ENVIO) once
-- it has mailed it. TABELA and CHAVE name the record the mail is about.
CREATE SEQUENCE dorva.sq_notificacao;
CREATE TABLE dorva.notificacao (
    id_notificacao numeric(12) PRIMARY KEY,
    id_processo_notificacao numeric(10)
        REFERENCES dorva.processo_notificacao (id_processo_notificacao),
    data_criacao timestamp(0) NOT NULL,
    usuario_criacao varchar(64),
    tipo varchar(1) NOT NULL,
    remetente varchar(200),
    destinatario varchar(4000),
    assunto varchar(4000),
    mensagem varchar,
    enviado numeric(1) NOT NULL DEFAULT 0 CHECK (enviado IN (0, 1)),
    data_envio timestamp(0),
    tabela varchar(100),
    chave varchar(100),
    codigo_empresa numeric(10)
);

-- The files of a queued mail, with their content.
CREATE SEQUENCE dorva.sq_notificacao_anexo;
CREATE TABLE dorva.notificacao_anexo (
    id_notificacao_anexo numeric(12) PRIMARY KEY,
    id_notificacao numeric(12) NOT NULL
        REFERENCES dorva.notificacao (id_notificacao) ON DELETE CASCADE,
    anexo bytea,
    nome_arquivo varchar(255) NOT NULL
);
CREATE INDEX notificacao_anexo_notificacao ON dorva.notificacao_anexo (id_notificacao);

-- ===== Purchase requisitions: configuration =====
-- DATA_SOLICITACAO_COMPRA: 0 keeps a requisition's date as entered (read
-- only); UTILIZA_REPLICACAO_DADOS: 1 when the company is chosen per
-- requisition only while entering it; UTILIZA_LEAD_TIME: 1 when the
-- expected delivery follows the material's lead time.
ALTER TABLE dorva.config_dorva
    ADD COLUMN data_solicitacao_compra numeric(1),
    ADD COLUMN utiliza_replicacao_dados numeric(1),
    ADD COLUMN utiliza_lead_time numeric(1);
-- ===== end of purchase requisitions =====

-- ===== Quotation spreadsheet: auto texts named =====
ALTER TABLE dorva.auto_texto ADD COLUMN nome varchar(60);
-- ===== end of quotation spreadsheet =====

-- ===== Supplier credits: the configuration's currencies =====
-- MOEDA_NACIONAL: the national currency (DORVA_FIN.INDICE); MOEDA_ESTRANGEIRA1:
-- the foreign currency kept at its own value, without conversion.
ALTER TABLE dorva.config_dorva
    ADD COLUMN moeda_nacional numeric(3),
    ADD COLUMN moeda_estrangeira1 numeric(3);
-- ===== end of supplier credits =====
