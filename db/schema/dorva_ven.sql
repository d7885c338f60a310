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
