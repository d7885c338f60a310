-- DORVA_VEN: entities (customers, suppliers, employees...) and sales.

CREATE TABLE dorva_ven.entidade (
    id_entidade numeric(10) PRIMARY KEY,
    codigo_entidade numeric(10),
    nome varchar(100) NOT NULL,
    fantasia varchar(60),
    fone varchar(20),
    fax varchar(20),
    e_mail varchar(100),
    ativa numeric(1) DEFAULT 1 CHECK (ativa IN (0, 1))
);

-- The entities as the screens look them up.
CREATE VIEW dorva_ven.v_entidade AS
    SELECT e.id_entidade, e.codigo_entidade, e.nome, e.fantasia, e.fone, e.fax, e.e_mail, e.ativa
      FROM dorva_ven.entidade e;

-- E-mail addresses of an entity, typed FI (financial), FA (invoicing),
-- CO (commercial), EX (export), PE (personal) or CP (purchasing).
CREATE SEQUENCE dorva_ven.sq_entidade_email;
CREATE TABLE dorva_ven.entidade_email (
    id_entidade_email numeric(10) PRIMARY KEY,
    id_entidade numeric(10) NOT NULL REFERENCES dorva_ven.entidade (id_entidade),
    tipo_mail varchar(2) NOT NULL,
    email varchar(200) NOT NULL
);
CREATE INDEX entidade_email_entidade ON dorva_ven.entidade_email (id_entidade);

-- ===== Participant details: the roles of an entity =====
-- The kinds of role an entity plays, by CODIGO_TIPO_ENTIDADE: 1 customer,
-- 2 representative, 3 supplier, 4 carrier, 7 employee (others exist).
CREATE TABLE dorva_ven.tipo_entidade (
    id_tipo_entidade numeric(6) PRIMARY KEY,
    codigo_tipo_entidade numeric(3) NOT NULL UNIQUE,
    descricao varchar(60) NOT NULL
);

-- The roles each entity plays; each role keeps a row of its own in its
-- table (DORVA_FIN.CLIENTE, DORVA_MAT.FORNECEDOR, ...) naming the entity.
CREATE TABLE dorva_ven.relacionamento_entidade (
    id_relacionamento_entidade numeric(10) PRIMARY KEY,
    id_entidade numeric(10) NOT NULL REFERENCES dorva_ven.entidade (id_entidade),
    id_tipo_entidade numeric(6) NOT NULL REFERENCES dorva_ven.tipo_entidade
);
CREATE INDEX relacionamento_entidade_entidade ON dorva_ven.relacionamento_entidade (id_entidade);

-- Carriers.
CREATE TABLE dorva_ven.transportadora (
    codigo_transportadora numeric(10) PRIMARY KEY,
    id_entidade numeric(10) REFERENCES dorva_ven.entidade (id_entidade),
    razao_social varchar(100) NOT NULL,
    telefone varchar(20),
    fax varchar(20)
);
CREATE INDEX transportadora_entidade ON dorva_ven.transportadora (id_entidade);
-- ===== end of participant details =====
