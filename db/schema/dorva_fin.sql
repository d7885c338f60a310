-- DORVA_FIN: finance.

-- ===== Quotation spreadsheet: currencies and supplier credits =====
-- Currencies and other indexes (CODIGO_INDICE 1 is the national currency),
-- and the value of one unit of each at a date (DORVA_FIN.VALOR_INDICE).
CREATE TABLE dorva_fin.indice (
    codigo_indice numeric(3) PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    cifra varchar(5)
);

CREATE TABLE dorva_fin.indice_valor (
    codigo_indice numeric(3) NOT NULL REFERENCES dorva_fin.indice,
    data timestamp(0) NOT NULL,
    valor numeric(18, 8) NOT NULL CHECK (valor > 0),
    PRIMARY KEY (codigo_indice, data)
);

-- What suppliers owe the company (from purchase returns); a credit is
-- pending until DATA_IDENTIFICACAO is set. The supplier's foreign key is
-- added with the suppliers (schema/dorva_mat.sql).
CREATE TABLE dorva_fin.credito_pagar (
    id_credito_pagar numeric(12) PRIMARY KEY,
    codigo_fornecedor numeric(10) NOT NULL,
    valor numeric(15, 2) NOT NULL,
    data timestamp(0) NOT NULL,
    codigo_tipo_baixa numeric(4),
    id_nota_devolucao numeric(12),
    data_identificacao timestamp(0),
    usuario_identificacao varchar(64)
);
CREATE INDEX credito_pagar_fornecedor ON dorva_fin.credito_pagar (codigo_fornecedor);
-- ===== end of quotation spreadsheet =====
