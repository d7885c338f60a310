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

-- ===== Supplier credits: payable titles, their payments and the credits' identification =====
-- How a credit or a payment settles a title.
CREATE TABLE dorva_fin.tipo_baixa (
    codigo_tipo_baixa numeric(4) PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

-- Kinds of title (invoice, bill, ...).
CREATE TABLE dorva_fin.especie_titulo (
    sequencial_especie_titulo numeric(6) PRIMARY KEY,
    codigo_especie varchar(5) NOT NULL,
    descricao varchar(60)
);

-- What the company owes its suppliers. CODIGO_EMPRESA_LOCAL is the company
-- that pays it, CODIGO_INDICE its currency; DATA_BAIXA is set once it is
-- paid off. Charges: DESPESAS and VALOR_JUROS (expenses and interest),
-- MULTA (the fine once overdue) and MORA_DIARIA (interest per day overdue),
-- ABATIMENTO (a rebate), DESCONTO until DATA_DESCONTO (an amount, or a
-- percentage when TIPO_DESCONTO is 'P') and DESCONTO_DIARIO (per day paid
-- before the first due date). The supplier's foreign key is added with the
-- suppliers (schema/dorva_mat.sql).
CREATE TABLE dorva_fin.titulo_pagar (
    sequencial_titulo_pagar numeric(12) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_empresa_local numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_fornecedor numeric(10) NOT NULL,
    codigo_indice numeric(3) NOT NULL REFERENCES dorva_fin.indice,
    sequencial_especie_titulo numeric(6) NOT NULL REFERENCES dorva_fin.especie_titulo,
    numero_titulo varchar(30) NOT NULL,
    numero_titulo_banco varchar(60),
    data_emissao timestamp(0) NOT NULL,
    data_vencimento timestamp(0) NOT NULL,
    data_vencimento_original timestamp(0) NOT NULL,
    valor numeric(15, 2) NOT NULL,
    data_baixa timestamp(0),
    despesas numeric(15, 2) NOT NULL DEFAULT 0,
    valor_juros numeric(15, 2),
    multa numeric(15, 2) NOT NULL DEFAULT 0,
    mora_diaria numeric(15, 4) NOT NULL DEFAULT 0,
    abatimento numeric(15, 2),
    data_desconto timestamp(0),
    desconto numeric(15, 4) NOT NULL DEFAULT 0,
    tipo_desconto varchar(1) CHECK (tipo_desconto IN ('P', 'V')),
    desconto_diario numeric(15, 4)
);
CREATE INDEX titulo_pagar_fornecedor ON dorva_fin.titulo_pagar (codigo_fornecedor);
CREATE INDEX titulo_pagar_numero ON dorva_fin.titulo_pagar (numero_titulo);
CREATE INDEX titulo_pagar_banco ON dorva_fin.titulo_pagar (numero_titulo_banco);

-- A payment of a title: gross value, two surcharges and two discounts, each
-- with its ledger account (internal codes), and the net value.
CREATE TABLE dorva_fin.pagamento_fatura (
    id_pagamento_fatura numeric(12) PRIMARY KEY,
    sequencial_titulo_pagar numeric(12) NOT NULL REFERENCES dorva_fin.titulo_pagar,
    codigo_tipo_baixa numeric(4) REFERENCES dorva_fin.tipo_baixa,
    data timestamp(0) NOT NULL,
    valor_bruto numeric(15, 2) NOT NULL,
    valor_liquido numeric(15, 2) NOT NULL,
    acrescimo1 numeric(15, 2) NOT NULL DEFAULT 0,
    acrescimo2 numeric(15, 2) NOT NULL DEFAULT 0,
    desconto1 numeric(15, 2) NOT NULL DEFAULT 0,
    desconto2 numeric(15, 2) NOT NULL DEFAULT 0,
    conta_acrescimo1 numeric(10) REFERENCES dorva_fis.conta_contabil,
    conta_acrescimo2 numeric(10) REFERENCES dorva_fis.conta_contabil,
    conta_desconto1 numeric(10) REFERENCES dorva_fis.conta_contabil,
    conta_desconto2 numeric(10) REFERENCES dorva_fis.conta_contabil
);
CREATE INDEX pagamento_fatura_titulo ON dorva_fin.pagamento_fatura (sequencial_titulo_pagar);
CREATE SEQUENCE dorva_fin.sq_pagamento_fatura;
CREATE TRIGGER pagamento_fatura_ate_o_valor
    BEFORE INSERT OR UPDATE OF sequencial_titulo_pagar, valor_bruto ON dorva_fin.pagamento_fatura
    FOR EACH ROW EXECUTE FUNCTION dorva_fin.pagamento_fatura_ate_o_valor();

-- The payments set off against a credit.
CREATE TABLE dorva_fin.credito_pagar_identificado (
    id_credito_pagar_identificado numeric(12) PRIMARY KEY,
    id_credito_pagar numeric(12) NOT NULL REFERENCES dorva_fin.credito_pagar,
    id_pagamento_fatura numeric(12) NOT NULL UNIQUE REFERENCES dorva_fin.pagamento_fatura
);
CREATE INDEX credito_pagar_identificado_credito
    ON dorva_fin.credito_pagar_identificado (id_credito_pagar);
CREATE SEQUENCE dorva_fin.sq_credito_pagar_identificado;

-- A credit may name a settlement type that has no row in TIPO_BAIXA (it is
-- then not listed), so CREDITO_PAGAR.CODIGO_TIPO_BAIXA has no foreign key.

-- Finance parameters per company. PAG_ACRESCIMO1, PAG_ACRESCIMO2,
-- PAG_DESCONTO1 and PAG_DESCONTO2: the default accounts (internal codes) of
-- a payment's surcharges and discounts. The flags (1 = yes) say what goes
-- into which surcharge or discount, and whether its account (PERMITE_CONTA)
-- and its value (PERMITE_VALOR) may be typed.
CREATE TABLE dorva_fin.parametros (
    codigo_empresa numeric(4) PRIMARY KEY REFERENCES dorva_fis.empresa,
    pag_acrescimo1 numeric(10) REFERENCES dorva_fis.conta_contabil,
    pag_acrescimo2 numeric(10) REFERENCES dorva_fis.conta_contabil,
    pag_desconto1 numeric(10) REFERENCES dorva_fis.conta_contabil,
    pag_desconto2 numeric(10) REFERENCES dorva_fis.conta_contabil,
    pag_acrescimo1_outros numeric(1),
    pag_acrescimo2_outros numeric(1),
    pag_acrescimo1_multa numeric(1),
    pag_acrescimo2_multa numeric(1),
    pag_acrescimo1_mora numeric(1),
    pag_acrescimo2_mora numeric(1),
    pag_desconto1_abatimento numeric(1),
    pag_desconto2_abatimento numeric(1),
    pag_desconto1_desconto_ate numeric(1),
    pag_desconto2_desconto_ate numeric(1),
    pag_desconto1_desconto_diario numeric(1),
    pag_desconto2_desconto_diario numeric(1),
    pag_acrescimo1_permite_conta numeric(1),
    pag_acrescimo2_permite_conta numeric(1),
    pag_desconto1_permite_conta numeric(1),
    pag_desconto2_permite_conta numeric(1),
    pag_acrescimo1_permite_valor numeric(1),
    pag_acrescimo2_permite_valor numeric(1),
    pag_desconto1_permite_valor numeric(1),
    pag_desconto2_permite_valor numeric(1)
);
-- ===== end of supplier credits =====

-- ===== Supplier bank data =====
-- Banks by their clearing code ('001', '237').
CREATE TABLE dorva_fin.banco (
    codigo_banco varchar(3) PRIMARY KEY,
    nome varchar(60) NOT NULL
);
-- ===== end of supplier bank data =====
-- ===== Purchase closing form: holidays =====
-- The holidays of a company (CODIGO_EMPRESA null: of every company), on
-- which nothing falls due (DORVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO).
CREATE TABLE dorva_fin.feriado (
    data timestamp(0) NOT NULL,
    codigo_empresa numeric(4),
    descricao varchar(60),
    UNIQUE (data, codigo_empresa)
);
-- ===== end of holidays =====
-- ===== Amounts that cannot be negative =====
-- A supplier's credit, and what a payment pays and adds or takes off.
ALTER TABLE dorva_fin.credito_pagar ADD CHECK (valor >= 0);
ALTER TABLE dorva_fin.pagamento_fatura
    ADD CHECK (valor_bruto >= 0),
    ADD CHECK (acrescimo1 >= 0),
    ADD CHECK (acrescimo2 >= 0),
    ADD CHECK (desconto1 >= 0),
    ADD CHECK (desconto2 >= 0);
-- ===== end of amounts =====

-- ===== Participant details: customers and representatives =====
-- Customers (NOME_FANTAZIA so spelled) and sales representatives, each
-- naming the entity whose role it is.
CREATE TABLE dorva_fin.cliente (
    codigo_cliente numeric(10) PRIMARY KEY,
    id_entidade numeric(10) REFERENCES dorva_ven.entidade (id_entidade),
    razao_social varchar(100) NOT NULL,
    nome_fantazia varchar(60),
    fone varchar(20),
    fax varchar(20),
    e_mail varchar(100)
);
CREATE INDEX cliente_entidade ON dorva_fin.cliente (id_entidade);

CREATE TABLE dorva_fin.representante (
    codigo_representante numeric(10) PRIMARY KEY,
    id_entidade numeric(10) REFERENCES dorva_ven.entidade (id_entidade),
    razao_social varchar(100) NOT NULL,
    nome_fantasia varchar(60),
    fone varchar(20),
    fax varchar(20),
    e_mail varchar(100)
);
CREATE INDEX representante_entidade ON dorva_fin.representante (id_entidade);
-- ===== end of participant details =====
