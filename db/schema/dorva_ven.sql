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
