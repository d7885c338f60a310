-- DORVA_MAT: materials and purchasing.

-- One sequence for the process numbers of every year.
CREATE SEQUENCE dorva_mat.sq_numero_processo_compra;
CREATE SEQUENCE dorva_mat.sq_cotacao_compra;

-- Materials parameters, one row per company.
CREATE TABLE dorva_mat.parametro_materiais (
    id_parametro_materiais numeric(10) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL UNIQUE REFERENCES dorva_fis.empresa,
    permite_varios_vencedores numeric(1) DEFAULT 0,
    utiliza_processo_web numeric(1) DEFAULT 0,
    -- The supplier's web link: URL_PROCESSO_WEB followed by the part the
    -- web-process service returns for URL_CRIPTOGRAFIA_COTACAO || proposal id.
    url_processo_web varchar(255),
    url_criptografia_cotacao varchar(255),
    utiliza_normativa_brc numeric(1) DEFAULT 0,
    ativar_alcadas_compras numeric(1) DEFAULT 0,
    tipo_tolerancia_prazo_pagto varchar(1),
    valor_tolerancia_prazo_pagto numeric(6),
    metodo_calc_prazo_entrega_oc varchar(1),
    ativa_validacao_pagamento_oc numeric(1) DEFAULT 0
);

-- Delivery places; the one with LOCAL_DEFAULT = 1 is offered for new processes.
CREATE TABLE dorva_mat.local_entrega (
    sequencial_local_entrega numeric(6) PRIMARY KEY,
    descricao_local varchar(60) NOT NULL,
    local_default numeric(1) NOT NULL DEFAULT 0 CHECK (local_default IN (0, 1))
);

-- Purchase processes. CODIGO_USUARIO holds the creating database user's
-- name (ALL_USERS.USERNAME); SITUACAO 'D' for a process being quoted, 'E'
-- once its orders were released for approval (set on the server side).
CREATE TABLE dorva_mat.processo_compra (
    ano_processo numeric(4) NOT NULL,
    numero_processo numeric(10) NOT NULL,
    data_abertura timestamp(0) NOT NULL,
    data_encerramento timestamp(0),
    descricao varchar(200),
    situacao varchar(1),
    codigo_usuario varchar(64) NOT NULL,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    sequencial_local_entrega numeric(6) REFERENCES dorva_mat.local_entrega,
    pos_for1 numeric(4),
    pos_for2 numeric(4),
    pos_for3 numeric(4),
    pos_for4 numeric(4),
    pos_for5 numeric(4),
    redespacho numeric(1) DEFAULT 0 CHECK (redespacho IN (0, 1)),
    PRIMARY KEY (ano_processo, numero_processo)
);
CREATE INDEX processo_compra_empresa_abertura ON dorva_mat.processo_compra (codigo_empresa, data_abertura);

-- The quotation of a process: exactly one per process.
CREATE TABLE dorva_mat.cotacao_compra (
    id_cotacao_compra numeric(10) PRIMARY KEY,
    ano_processo numeric(4) NOT NULL,
    numero_processo numeric(10) NOT NULL,
    UNIQUE (ano_processo, numero_processo),
    FOREIGN KEY (ano_processo, numero_processo) REFERENCES dorva_mat.processo_compra
);

-- The suppliers taking part in a quotation; ENCERRADA = 1 once a
-- supplier's quote is closed.
CREATE TABLE dorva_mat.cotacao_compra_fornecedor (
    id_cotacao_compra_fornecedor numeric(10) PRIMARY KEY,
    id_cotacao_compra numeric(10) NOT NULL REFERENCES dorva_mat.cotacao_compra,
    codigo_fornecedor numeric(10),
    ordem numeric(3),
    encerrada numeric(1) NOT NULL DEFAULT 0 CHECK (encerrada IN (0, 1)),
    codigo_moeda numeric(3)
);
CREATE INDEX cotacao_compra_fornecedor_cotacao ON dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra);

-- Changes made to a quotation after it was closed; values as text.
CREATE TABLE dorva_mat.hist_alt_cotacao_compra (
    id_cotacao_compra numeric(10) NOT NULL REFERENCES dorva_mat.cotacao_compra,
    data_alteracao timestamp(0) NOT NULL,
    usuario varchar(64),
    nome_campo varchar(60),
    valor_anterior varchar(100),
    valor_atual varchar(100)
);
CREATE INDEX hist_alt_cotacao_compra_cotacao ON dorva_mat.hist_alt_cotacao_compra (id_cotacao_compra);

-- Purchase orders generated from a process. APROVADO is null until the
-- approval decided, then 'S' or 'N'; ENVIADA = 1 once sent to the supplier;
-- DATA_BAIXA marks an order written off.
CREATE TABLE dorva_mat.ordem_compra (
    ano_ordem_compra numeric(4) NOT NULL,
    numero_ordem_compra numeric(10) NOT NULL,
    ano_processo numeric(4),
    numero_processo numeric(10),
    codigo_empresa numeric(4) REFERENCES dorva_fis.empresa,
    codigo_fornecedor numeric(10),
    data_emissao timestamp(0),
    previsao_entrega timestamp(0),
    data_baixa timestamp(0),
    aprovado varchar(1) CHECK (aprovado IN ('S', 'N')),
    enviada numeric(1) NOT NULL DEFAULT 0 CHECK (enviada IN (0, 1)),
    valor_total numeric(15, 2),
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra),
    FOREIGN KEY (ano_processo, numero_processo) REFERENCES dorva_mat.processo_compra
);
CREATE INDEX ordem_compra_processo ON dorva_mat.ordem_compra (ano_processo, numero_processo);

-- The items of an order and what was received of each.
CREATE TABLE dorva_mat.item_compra (
    ano_ordem_compra numeric(4) NOT NULL,
    numero_ordem_compra numeric(10) NOT NULL,
    sequencial_item_compra numeric(6) NOT NULL,
    codigo_material numeric(10),
    quantidade numeric(15, 4) NOT NULL,
    quantidade_recebida numeric(15, 4) DEFAULT 0,
    valor_unitario numeric(15, 4),
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, sequencial_item_compra),
    FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES dorva_mat.ordem_compra
);

-- Deliveries received against an order.
CREATE TABLE dorva_mat.ordem_compra_entregue (
    ano_ordem_compra numeric(4) NOT NULL,
    numero_ordem_compra numeric(10) NOT NULL,
    sequencial_entrega numeric(10) NOT NULL,
    data_entrada timestamp(0) NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, sequencial_entrega),
    FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES dorva_mat.ordem_compra
);
