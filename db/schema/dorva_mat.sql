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

-- ===== Purchase requisitions: materials, stock, purchases received =====

CREATE TABLE dorva_mat.familia (
    codigo_familia numeric(4) PRIMARY KEY,
    nome varchar(60) NOT NULL
);

-- Groups of a family. CODIGO_EMPENHO: the group's own consumption account
-- (used unless PERMITE_TODAS_CONTAS_CONSUMO = 1, which allows every active
-- commitment); CONTA_CONTABIL: the group's stock account.
CREATE TABLE dorva_mat.grupo (
    codigo_familia numeric(4) NOT NULL REFERENCES dorva_mat.familia,
    codigo_grupo numeric(2) NOT NULL,
    nome varchar(60) NOT NULL,
    ativo numeric(1) NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1)),
    codigo_empenho numeric(20) REFERENCES dorva_ger.empenho,
    permite_todas_contas_consumo numeric(1) NOT NULL DEFAULT 0
        CHECK (permite_todas_contas_consumo IN (0, 1)),
    conta_contabil numeric(10) REFERENCES dorva_fis.conta_contabil,
    PRIMARY KEY (codigo_familia, codigo_grupo)
);

-- The groups each database user may request (SOLICITA_COMPRA = 1).
CREATE TABLE dorva_mat.grupo_usuario (
    usuario varchar(64) NOT NULL,
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    solicita_compra numeric(1) NOT NULL DEFAULT 0 CHECK (solicita_compra IN (0, 1)),
    PRIMARY KEY (usuario, codigo_familia, codigo_grupo),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo
);

-- The consumption accounts configured for a group, each optionally with
-- the cost object it implies.
CREATE TABLE dorva_mat.grupo_objeto_empenho (
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    codigo_empenho numeric(20) NOT NULL REFERENCES dorva_ger.empenho,
    codigo_objeto_custo numeric(10) REFERENCES dorva_ger.objeto_custo,
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_empenho),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo
);

-- A group's stock account per company (used when
-- CONFIG_DORVA.UTILIZA_GRUPO_CONTAS = 1); a parent company's rows also
-- serve its branches.
CREATE TABLE dorva_mat.grupo_conta_contabil (
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    conta_estoque numeric(10) NOT NULL REFERENCES dorva_fis.conta_contabil,
    PRIMARY KEY (codigo_empresa, codigo_familia, codigo_grupo),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo
);

CREATE TABLE dorva_mat.unidade_medida (
    codigo_unidade_medida varchar(6) PRIMARY KEY,
    descricao varchar(40) NOT NULL
);

-- How a material is classified for purchasing: COMPRA = 1 may be bought,
-- CONFIRMA = 1 a requisition of it waits for approval.
CREATE TABLE dorva_mat.identificacao (
    codigo_identificacao numeric(4) PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    compra numeric(1) NOT NULL DEFAULT 1 CHECK (compra IN (0, 1)),
    confirma numeric(1) NOT NULL DEFAULT 0 CHECK (confirma IN (0, 1))
);

-- Warehouses of a company, each charged to a cost object.
CREATE TABLE dorva_mat.almoxarifado (
    codigo_almoxarifado numeric(6) PRIMARY KEY,
    nome varchar(60) NOT NULL,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_objeto_custo numeric(10) REFERENCES dorva_ger.objeto_custo,
    ativo numeric(1) NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1))
);

-- The active warehouses.
CREATE VIEW dorva_mat.v_almoxarifado AS
    SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa, a.codigo_objeto_custo
      FROM dorva_mat.almoxarifado a
     WHERE a.ativo = 1;

CREATE TABLE dorva_mat.endereco_almoxarifado (
    id_endereco_almoxarifado numeric(10) PRIMARY KEY,
    codigo_almoxarifado numeric(6) NOT NULL REFERENCES dorva_mat.almoxarifado,
    descricao varchar(60) NOT NULL
);

-- Materials. CODIGO_ALMOXARIFADO is the material's standard warehouse;
-- DATA_VISTO is set once the purchasing department released it;
-- APLICACAO_DIRETA = 1 for materials bought for direct application
-- (TIPO_MATERIAL 'S' may be requested for stock all the same). New codes
-- come from SQ_MATERIAL (ULTIMA_MATERIAL).
CREATE SEQUENCE dorva_mat.sq_material;
CREATE TABLE dorva_mat.material (
    codigo_material numeric(10) PRIMARY KEY,
    nome varchar(120) NOT NULL,
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    codigo_unidade_medida varchar(6) NOT NULL REFERENCES dorva_mat.unidade_medida,
    codigo_identificacao numeric(4) REFERENCES dorva_mat.identificacao,
    codigo_almoxarifado numeric(6) REFERENCES dorva_mat.almoxarifado,
    aplicacao_direta numeric(1) DEFAULT 0 CHECK (aplicacao_direta IN (0, 1)),
    tipo_material varchar(1),
    estoque_minimo numeric(15, 4),
    estoque_maximo numeric(15, 4),
    lead_time numeric(4),
    data_visto timestamp(0),
    icms_entrada numeric(5, 2),
    ipi_entrada numeric(5, 2),
    icms_saida numeric(5, 2),
    ipi_saida numeric(5, 2),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo
);

-- The materials as the product's screens list them.
CREATE VIEW dorva_mat.v_material AS
    SELECT m.codigo_material, m.nome, m.codigo_familia, m.codigo_grupo,
           m.codigo_unidade_medida, m.aplicacao_direta, m.tipo_material,
           m.codigo_identificacao, m.codigo_almoxarifado,
           f.nome AS familia, g.nome AS grupo, u.descricao AS unidade_medida
      FROM dorva_mat.material m
      LEFT JOIN dorva_mat.familia f ON f.codigo_familia = m.codigo_familia
      LEFT JOIN dorva_mat.grupo g
        ON g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo
      LEFT JOIN dorva_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida;

-- The units a material is bought in; the one with UNIDADE_DEFAULT = 1 is
-- its purchase unit.
CREATE TABLE dorva_mat.conversao_unidade (
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    unidade_medida_conversao varchar(6) NOT NULL REFERENCES dorva_mat.unidade_medida,
    fator_conversao numeric(15, 6) NOT NULL DEFAULT 1,
    unidade_default numeric(1) NOT NULL DEFAULT 0 CHECK (unidade_default IN (0, 1)),
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);
CREATE UNIQUE INDEX conversao_unidade_uma_default ON dorva_mat.conversao_unidade (codigo_material)
    WHERE unidade_default = 1;

-- Blocking history of a material: its latest row (by DATA) decides, TIPO
-- 'B' blocked, 'D' released.
CREATE TABLE dorva_mat.historico_bloqueio_material (
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    data timestamp(0) NOT NULL,
    tipo varchar(1) NOT NULL CHECK (tipo IN ('B', 'D')),
    usuario varchar(64),
    motivo varchar(200),
    PRIMARY KEY (codigo_material, data)
);

-- A material kept in a warehouse, with its limits there.
CREATE TABLE dorva_mat.estoque (
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    codigo_almoxarifado numeric(6) NOT NULL REFERENCES dorva_mat.almoxarifado,
    id_endereco_almoxarifado numeric(10) REFERENCES dorva_mat.endereco_almoxarifado,
    codigo_unidade_medida varchar(6) REFERENCES dorva_mat.unidade_medida,
    ativo numeric(1) NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1)),
    estoque_minimo numeric(15, 4),
    estoque_maximo numeric(15, 4),
    PRIMARY KEY (codigo_material, codigo_almoxarifado)
);
CREATE INDEX estoque_almoxarifado ON dorva_mat.estoque (codigo_almoxarifado);

-- Stock movements summed per day: what came in and went out of a
-- warehouse on DATA_SALDO. The current stock is the sum of the entries
-- less the outputs up to a date.
CREATE TABLE dorva_mat.saldo_estoque (
    codigo_material numeric(10) NOT NULL,
    codigo_almoxarifado numeric(6) NOT NULL,
    data_saldo timestamp(0) NOT NULL,
    quantidade_entrada numeric(15, 4) NOT NULL DEFAULT 0,
    quantidade_saida numeric(15, 4) NOT NULL DEFAULT 0,
    PRIMARY KEY (codigo_material, codigo_almoxarifado, data_saldo),
    FOREIGN KEY (codigo_material, codigo_almoxarifado) REFERENCES dorva_mat.estoque
);

CREATE TABLE dorva_mat.fornecedor (
    codigo_fornecedor numeric(10) PRIMARY KEY,
    razao_social varchar(100) NOT NULL,
    nome_fantasia varchar(60),
    cgc varchar(14),
    fone varchar(20),
    nome_vendedor varchar(60),
    id_entidade numeric(10) REFERENCES dorva_ven.entidade (id_entidade)
);

-- Incoming invoices and their items: what was received, from whom, at
-- what price.
CREATE TABLE dorva_mat.nota_entrada (
    sequencial_nota_entrada numeric(10) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    nota_entrada numeric(10) NOT NULL,
    data_emissao timestamp(0) NOT NULL,
    data_entrada timestamp(0) NOT NULL
);

CREATE TABLE dorva_mat.item_entrada (
    sequencial_nota_entrada numeric(10) NOT NULL REFERENCES dorva_mat.nota_entrada,
    sequencial_item_entrada numeric(6) NOT NULL,
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    codigo_unidade_medida varchar(6) REFERENCES dorva_mat.unidade_medida,
    quantidade numeric(15, 4) NOT NULL,
    quantidade_conversao numeric(15, 4) NOT NULL,
    valor_unitario numeric(15, 4) NOT NULL,
    valor_total numeric(15, 2) NOT NULL,
    PRIMARY KEY (sequencial_nota_entrada, sequencial_item_entrada)
);
CREATE INDEX item_entrada_material ON dorva_mat.item_entrada (codigo_material);

-- The invoice that delivered an order.
ALTER TABLE dorva_mat.ordem_compra_entregue
    ADD COLUMN sequencial_nota_entrada numeric(10) REFERENCES dorva_mat.nota_entrada;

-- The salesperson each supplier named in a process.
CREATE TABLE dorva_mat.participante_compra (
    ano_processo numeric(4) NOT NULL,
    numero_processo numeric(10) NOT NULL,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    vendedor varchar(60),
    PRIMARY KEY (ano_processo, numero_processo, codigo_fornecedor),
    FOREIGN KEY (ano_processo, numero_processo) REFERENCES dorva_mat.processo_compra
);

-- ----- Purchase requisitions -----

CREATE SEQUENCE dorva_mat.sq_solicitacao_compra;
CREATE SEQUENCE dorva_mat.sq_id_solicitacao_compra;

-- A purchase requisition: year and number from SQ_SOLICITACAO_COMPRA (the
-- key never changes once stored); TIPO 1 stock, 2 direct application;
-- APROVADO 'P' waiting, 'S' approved, 'N' not approved; in a purchase
-- process once the quotations set ANO_PROCESSO and NUMERO_PROCESSO;
-- written off while DATA_BAIXA is set. CODIGO_FUNCIONARIO and
-- CODIGO_EMPENHO may hold 0 for "none", so they carry no foreign key.
CREATE TABLE dorva_mat.solicitacao_compra (
    ano_solicitacao numeric(4) NOT NULL,
    numero_solicitacao numeric(10) NOT NULL,
    id_solicitacao_compra numeric(12) NOT NULL
        DEFAULT nextval('dorva_mat.sq_id_solicitacao_compra') UNIQUE,
    tipo numeric(1) NOT NULL CHECK (tipo IN (1, 2)),
    forma numeric(1),
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    data timestamp(0) NOT NULL,
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    quantidade numeric(15, 4) NOT NULL,
    codigo_unidade_medida varchar(6) REFERENCES dorva_mat.unidade_medida,
    codigo_almoxarifado numeric(6) REFERENCES dorva_mat.almoxarifado,
    previsao_entrega timestamp(0),
    marca varchar(60),
    observacao varchar(1024),
    uso_interno varchar(250),
    codigo_funcionario numeric(10),
    codigo_empenho numeric(20),
    codigo_objeto_custo numeric(10) REFERENCES dorva_ger.objeto_custo,
    codigo_objeto_custo_orcamento numeric(10) REFERENCES dorva_ger.objeto_custo,
    aprovado varchar(1) CHECK (aprovado IN ('P', 'S', 'N')),
    data_aprovacao timestamp(0),
    autorizante varchar(64),
    prioridade numeric(1) NOT NULL DEFAULT 0 CHECK (prioridade IN (0, 1)),
    sequencial_ordem_servico numeric(10) REFERENCES dorva_man.ordem_servico,
    codigo_usuario varchar(64),
    ano_processo numeric(4),
    numero_processo numeric(10),
    data_baixa timestamp(0),
    usuario_baixa varchar(64),
    codigo_antigo numeric(10),
    usuario_redirecionamento varchar(64),
    data_redirecionamento timestamp(0),
    id_item_compra numeric(12),
    bk_usuario varchar(64),
    id_solicitacao_lote numeric(12),
    PRIMARY KEY (ano_solicitacao, numero_solicitacao),
    FOREIGN KEY (ano_processo, numero_processo) REFERENCES dorva_mat.processo_compra
);
CREATE INDEX solicitacao_compra_material ON dorva_mat.solicitacao_compra (codigo_material);
CREATE INDEX solicitacao_compra_processo ON dorva_mat.solicitacao_compra (ano_processo, numero_processo);
CREATE INDEX solicitacao_compra_empresa ON dorva_mat.solicitacao_compra (codigo_empresa);

-- The files attached to a requisition; ENVIAR_FORNECEDOR = 1 sends one
-- with the purchase order to the suppliers.
CREATE SEQUENCE dorva_mat.sq_solicitacao_compra_anexos;
CREATE TABLE dorva_mat.solicitacao_compra_anexos (
    id_solicitacao_compra_anexos numeric(12) PRIMARY KEY,
    ano_solicitacao numeric(4) NOT NULL,
    numero_solicitacao numeric(10) NOT NULL,
    nome_arquivo varchar(255) NOT NULL,
    observacao varchar(255),
    anexo bytea,
    enviar_fornecedor numeric(1) NOT NULL DEFAULT 1 CHECK (enviar_fornecedor IN (0, 1)),
    usuario varchar(64),
    data timestamp(0),
    FOREIGN KEY (ano_solicitacao, numero_solicitacao) REFERENCES dorva_mat.solicitacao_compra
);
CREATE INDEX solicitacao_compra_anexos_solicitacao
    ON dorva_mat.solicitacao_compra_anexos (ano_solicitacao, numero_solicitacao);

-- Every requisition with its material, family, group, unit, commitment
-- and service order, and ORDEM_COMPRA: how many purchase orders its
-- process has (0 while none).
CREATE VIEW dorva_mat.v_solicitacao_compra_aberto AS
    SELECT s.ano_solicitacao, s.numero_solicitacao, s.codigo_empenho, s.codigo_objeto_custo,
           s.codigo_material, s.ano_processo, s.numero_processo,
           s.codigo_objeto_custo_orcamento, s.data, s.quantidade, s.previsao_entrega,
           s.aprovado, s.autorizante, s.marca, s.codigo_usuario, s.tipo, s.forma,
           s.observacao, s.codigo_antigo, s.codigo_funcionario, s.uso_interno,
           s.codigo_unidade_medida, s.codigo_empresa, s.data_aprovacao, s.prioridade,
           s.data_baixa, s.usuario_baixa, s.codigo_almoxarifado,
           s.usuario_redirecionamento, s.data_redirecionamento, s.id_item_compra,
           s.bk_usuario, s.id_solicitacao_compra, s.id_solicitacao_lote,
           s.sequencial_ordem_servico,
           e.descricao AS empenho, e.codigo_grupo_empenho, ge.descricao AS grupo_empenho,
           m.nome AS material, m.codigo_grupo, m.codigo_unidade_medida AS unidade_medida_material,
           m.codigo_familia, f.nome AS familia, g.nome AS grupo, u.descricao AS unidade_medida,
           coalesce(oc.ordens, 0) AS ordem_compra,
           os.descricao_ordem_servico
      FROM dorva_mat.solicitacao_compra s
      JOIN dorva_mat.material m ON m.codigo_material = s.codigo_material
      JOIN dorva_mat.familia f ON f.codigo_familia = m.codigo_familia
      JOIN dorva_mat.grupo g
        ON g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo
      JOIN dorva_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida
      LEFT JOIN dorva_ger.empenho e ON e.codigo_empenho = s.codigo_empenho
      LEFT JOIN dorva_ger.grupo_empenho ge ON ge.codigo_grupo_empenho = e.codigo_grupo_empenho
      LEFT JOIN (SELECT o.ano_processo, o.numero_processo, count(*) AS ordens
                   FROM dorva_mat.ordem_compra o
                  GROUP BY o.ano_processo, o.numero_processo) oc
        ON oc.ano_processo = s.ano_processo AND oc.numero_processo = s.numero_processo
      LEFT JOIN dorva_man.ordem_servico os
        ON os.sequencial_ordem_servico = s.sequencial_ordem_servico;

-- A requisition as the consumption report prints it. SEQUENCIAL_SOLICITACAO
-- is the year's digits followed by the number's (2007 and 32657 give
-- 200732657).
CREATE VIEW dorva_mat.v_historico_consumo_compra AS
    SELECT s.codigo_empresa, s.ano_solicitacao, s.numero_solicitacao,
           (s.ano_solicitacao::text || s.numero_solicitacao::text)::numeric AS sequencial_solicitacao,
           s.data, s.previsao_entrega, s.quantidade, s.codigo_unidade_medida,
           fu.nome AS solicitante, s.codigo_material, m.nome AS material,
           f.nome AS familia, g.nome AS grupo,
           m.icms_entrada, m.ipi_entrada, m.icms_saida, m.ipi_saida, s.observacao
      FROM dorva_mat.solicitacao_compra s
      JOIN dorva_mat.material m ON m.codigo_material = s.codigo_material
      JOIN dorva_mat.familia f ON f.codigo_familia = m.codigo_familia
      JOIN dorva_mat.grupo g
        ON g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo
      LEFT JOIN dorva_rh.funcionario fu ON fu.codigo_funcionario = s.codigo_funcionario;
-- ===== end of purchase requisitions =====

-- ===== Approval levels: their material groups =====
ALTER TABLE dorva_ger.alcada_wf_grupo
    ADD FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo;
-- ===== end of approval levels =====
