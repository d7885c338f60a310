-- ===== Addresses and registrations that printed documents read =====
-- The buying company, the supplier and the delivery place as the request
-- for quotation and the purchase order print them, and the company's
-- country, which chooses their texts. Loaded after the owners' files and
-- before the documents' own.

-- The cities of delivery places.
CREATE TABLE dorva_fin.cidade (
    codigo_cidade numeric(7) PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    uf varchar(2) NOT NULL
);

ALTER TABLE dorva_fis.empresa
    ADD COLUMN inscricao_estadual varchar(20),
    ADD COLUMN cidade varchar(60),
    ADD COLUMN cep varchar(9),
    ADD COLUMN uf varchar(2),
    ADD COLUMN fax varchar(20),
    ADD COLUMN bairro varchar(60);

-- FORMA_ENVIO_COTACAO: the way the supplier wants to receive quotations
-- and orders ('F' once a printed request was produced for it).
ALTER TABLE dorva_mat.fornecedor
    ADD COLUMN endereco varchar(100),
    ADD COLUMN numero varchar(10),
    ADD COLUMN inscricao_estadual varchar(20),
    ADD COLUMN cidade varchar(60),
    ADD COLUMN cep varchar(9),
    ADD COLUMN forma_envio_cotacao varchar(1);

-- Where a delivery place lies.
ALTER TABLE dorva_mat.local_entrega
    ADD COLUMN endereco varchar(100),
    ADD COLUMN bairro varchar(60),
    ADD COLUMN cep varchar(9),
    ADD COLUMN codigo_cidade numeric(7) REFERENCES dorva_fin.cidade;

-- CODIGO_PAIS_EMPRESA: the company's country; 5860 (Paraguay) prints the
-- requests in Spanish and orders without their requisitions.
ALTER TABLE dorva.config_dorva
    ADD COLUMN codigo_pais_empresa numeric(4);
-- ===== end of addresses =====
