-- ===== Requests for quotation: what the printed or mailed request reads =====
-- The addresses and registrations the request prints for the buying
-- company, the supplier and the delivery place, the country that chooses
-- its texts, and the supplier's mark of a printed request. The purchase
-- orders print some of the same; each column is added once, whichever file
-- comes first. Loaded after the owners' files.

CREATE TABLE IF NOT EXISTS dorva_fin.cidade (
    codigo_cidade numeric(7) PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    uf varchar(2) NOT NULL
);

ALTER TABLE dorva_fis.empresa
    ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20),
    ADD COLUMN IF NOT EXISTS cidade varchar(60),
    ADD COLUMN IF NOT EXISTS cep varchar(9),
    ADD COLUMN IF NOT EXISTS uf varchar(2),
    ADD COLUMN IF NOT EXISTS fax varchar(20),
    ADD COLUMN IF NOT EXISTS bairro varchar(60);

-- FORMA_ENVIO_COTACAO: 'F' once a printed request was produced for the
-- supplier.
ALTER TABLE dorva_mat.fornecedor
    ADD COLUMN IF NOT EXISTS endereco varchar(100),
    ADD COLUMN IF NOT EXISTS numero varchar(10),
    ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20),
    ADD COLUMN IF NOT EXISTS cidade varchar(60),
    ADD COLUMN IF NOT EXISTS cep varchar(9),
    ADD COLUMN IF NOT EXISTS forma_envio_cotacao varchar(1);

-- A delivery place's address and the registrations invoices to it carry.
ALTER TABLE dorva_mat.local_entrega
    ADD COLUMN IF NOT EXISTS endereco varchar(100),
    ADD COLUMN IF NOT EXISTS bairro varchar(60),
    ADD COLUMN IF NOT EXISTS cep varchar(9),
    ADD COLUMN IF NOT EXISTS codigo_cidade numeric(7) REFERENCES dorva_fin.cidade,
    ADD COLUMN IF NOT EXISTS cgc varchar(14),
    ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20);

-- CODIGO_PAIS_EMPRESA: the company's country; 5860 prints the requests in
-- Spanish.
ALTER TABLE dorva.config_dorva
    ADD COLUMN IF NOT EXISTS codigo_pais_empresa numeric(4);
-- ===== end of requests for quotation =====
