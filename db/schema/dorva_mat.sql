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
    -- Five decimals, as the quotation sheet prices.
    valor_unitario numeric(16, 5),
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
    -- The fewest participants the buyer wants quoting it (the picker lists it).
    minimo_participante numeric(2),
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
-- The largest file, in megabytes, that is attached to an e-mail to the
-- suppliers; a requisition takes no attachment larger than that.
ALTER TABLE dorva_mat.parametro_materiais ADD COLUMN tamanho_maximo_anexo numeric(5);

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

-- ===== Quotation spreadsheet: participants' quotes, terms, contracts =====

-- The suppliers' mail address, and their pending credits' supplier key.
ALTER TABLE dorva_mat.fornecedor ADD COLUMN e_mail varchar(100);
ALTER TABLE dorva_fin.credito_pagar
    ADD FOREIGN KEY (codigo_fornecedor) REFERENCES dorva_mat.fornecedor;

-- Mail and web texts of the invitations and orders, per company.
ALTER TABLE dorva_mat.parametro_materiais
    ADD COLUMN formato_assunto_mail varchar(200),
    ADD COLUMN formato_mensagem_mail varchar(4000),
    ADD COLUMN formato_assunto_web varchar(200),
    ADD COLUMN formato_mensagem_web varchar(4000),
    ADD COLUMN link_cotacao_web varchar(255),
    ADD COLUMN assunto_mail_ordem_compra varchar(200),
    ADD COLUMN mensagem_mail_ordem_compra varchar(4000),
    ADD COLUMN id_auto_texto_cotacao numeric(10) REFERENCES dorva.auto_texto,
    ADD COLUMN id_auto_texto_ordem_compra numeric(10) REFERENCES dorva.auto_texto,
    ADD COLUMN id_auto_texto_processo_web numeric(10) REFERENCES dorva.auto_texto;

-- The minimum number of participants a quotation needs, by the band in
-- which its highest quote total falls.
CREATE TABLE dorva_mat.parametro_cotacao_participante (
    id_param_cotacao_participante numeric(10) PRIMARY KEY,
    id_parametro_materiais numeric(10) NOT NULL REFERENCES dorva_mat.parametro_materiais,
    valor_inicial numeric(15, 2) NOT NULL,
    valor_final numeric(15, 2) NOT NULL,
    quantidade_participante numeric(3) NOT NULL CHECK (quantidade_participante > 0),
    CHECK (valor_inicial <= valor_final)
);
CREATE INDEX parametro_cotacao_participante_parametro
    ON dorva_mat.parametro_cotacao_participante (id_parametro_materiais);

-- The units each material is bought in, as the purchasing screens check
-- them: a quote in another unit needs a row here.
CREATE VIEW dorva_mat.v_conversao_unidade AS
    SELECT c.codigo_material, c.unidade_medida_conversao, c.fator_conversao, c.unidade_default
      FROM dorva_mat.conversao_unidade c;

-- BRC food-safety rules: material types, the suppliers' homologations and
-- the types each homologation covers. A homologation is in force
-- ("VIGENTE") while its DATA_FINAL has not passed and it was not revoked.
CREATE TABLE dorva_mat.brc_tipo_material (
    id_tipo_material_brc numeric(10) PRIMARY KEY,
    descricao varchar(60) NOT NULL
);
ALTER TABLE dorva_mat.material
    ADD COLUMN id_tipo_material_brc numeric(10) REFERENCES dorva_mat.brc_tipo_material;

CREATE TABLE dorva_mat.brc_homolog_fornecedor (
    id_homolog_fornecedor numeric(10) PRIMARY KEY,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    data_inicial timestamp(0) NOT NULL,
    data_final timestamp(0) NOT NULL,
    revogada numeric(1) NOT NULL DEFAULT 0 CHECK (revogada IN (0, 1))
);
CREATE INDEX brc_homolog_fornecedor_fornecedor ON dorva_mat.brc_homolog_fornecedor (codigo_fornecedor);

CREATE TABLE dorva_mat.brc_homolog_fornec_material (
    id_homolog_fornec_material numeric(10) PRIMARY KEY,
    id_homolog_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.brc_homolog_fornecedor,
    id_tipo_material_brc numeric(10) NOT NULL REFERENCES dorva_mat.brc_tipo_material,
    UNIQUE (id_homolog_fornecedor, id_tipo_material_brc)
);

CREATE VIEW dorva_mat.v_brc_homolog_forncedor AS
    SELECT h.id_homolog_fornecedor, h.codigo_fornecedor, h.data_inicial, h.data_final,
           CASE WHEN h.revogada = 0 AND h.data_final >= trunc(dorva.sysdate()) THEN 'VIGENTE'
                WHEN h.revogada = 1 THEN 'REVOGADA'
                ELSE 'VENCIDA' END AS descricao_situacao
      FROM dorva_mat.brc_homolog_fornecedor h;

-- Payment terms: the global ones (CODIGO_FORNECEDOR null) and those of one
-- supplier; a term with DESCONTO > 0 imposes that percentage discount.
CREATE SEQUENCE dorva_mat.sq_condicao_pagamento_compra;
CREATE TABLE dorva_mat.condicao_pagamento_compra (
    id_condicao_pagamento_compra numeric(10) PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    desconto numeric(5, 2) NOT NULL DEFAULT 0 CHECK (desconto >= 0),
    codigo_fornecedor numeric(10) REFERENCES dorva_mat.fornecedor
);
CREATE INDEX condicao_pagamento_compra_fornecedor
    ON dorva_mat.condicao_pagamento_compra (codigo_fornecedor);

-- A supplier is 'A' (active) or 'I' (inactive); searches offer the active ones.
ALTER TABLE dorva_mat.fornecedor
    ADD COLUMN situacao varchar(1) NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'I'));

-- Payment forms: DIAS after the order until the payment, DATA = 1 when an
-- instalment of this form is paid on a fixed date of its own, and TIPO, the
-- kind of payment ('VI' at sight, 'PR' on term, 'AN' in advance).
CREATE TABLE dorva_mat.forma_pagamento (
    codigo_forma_pagamento numeric(6) PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    dias numeric(4) NOT NULL DEFAULT 0,
    data numeric(1) NOT NULL DEFAULT 0 CHECK (data IN (0, 1)),
    tipo varchar(2) NOT NULL
);

-- The instalments of a payment term: each a payment form with the share
-- of the total it pays (the shares of a term add up to 100), a fixed DATA
-- for forms that take one, and GERAR_ADIANTAMENTO = 1 to generate an
-- advance payment. Deleting a term deletes its instalments with it.
CREATE SEQUENCE dorva_mat.sq_condicao_pagamento_compra_i;
CREATE TABLE dorva_mat.condicao_pagamento_compra_item (
    id_condicao_pagamento_compra_i numeric(10) PRIMARY KEY,
    id_condicao_pagamento_compra numeric(10) NOT NULL
        REFERENCES dorva_mat.condicao_pagamento_compra ON DELETE CASCADE,
    codigo_forma_pagamento numeric(6) NOT NULL REFERENCES dorva_mat.forma_pagamento,
    data timestamp(0),
    percentual_pagamento numeric(5, 2) NOT NULL DEFAULT 0
        CHECK (percentual_pagamento BETWEEN 0 AND 100),
    gerar_adiantamento numeric(1) DEFAULT 0 CHECK (gerar_adiantamento IN (0, 1))
);
CREATE INDEX condicao_pagamento_compra_item_condicao
    ON dorva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra);

-- How a supplier prefers to be paid: FORMA_LANCAMENTO 'D' deposit into its
-- account (bank, agency and account with their check digits), 'B' boleto
-- (the bank), 'P' PIX (TIPO_CHAVE '01' phone, '02' e-mail, '03' CPF/CNPJ,
-- '04' random key, and the key CHAVE_PIX). Only a user with the update
-- right may change them: a payment is never redirected by one who may not
-- change data.
ALTER TABLE dorva_mat.fornecedor
    ADD COLUMN forma_lancamento varchar(1) CHECK (forma_lancamento IN ('D', 'B', 'P')),
    ADD COLUMN codigo_banco varchar(3),
    ADD COLUMN codigo_agencia varchar(10),
    ADD COLUMN digito_agencia varchar(10),
    ADD COLUMN conta_corrente_fornecedor varchar(20),
    ADD COLUMN digito_conta_corrente varchar(10),
    ADD COLUMN tipo_chave varchar(2) CHECK (tipo_chave IN ('01', '02', '03', '04')),
    ADD COLUMN chave_pix varchar(77);

CREATE FUNCTION dorva_mat.fornecedor_dados_pagamento() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    BEGIN
        IF (NEW.forma_lancamento, NEW.codigo_banco, NEW.codigo_agencia, NEW.digito_agencia,
            NEW.conta_corrente_fornecedor, NEW.digito_conta_corrente, NEW.tipo_chave,
            NEW.chave_pix)
           IS DISTINCT FROM
           (OLD.forma_lancamento, OLD.codigo_banco, OLD.codigo_agencia, OLD.digito_agencia,
            OLD.conta_corrente_fornecedor, OLD.digito_conta_corrente, OLD.tipo_chave,
            OLD.chave_pix)
           AND coalesce(pkg_dorva.get_no_update(), 0) = 1 THEN
            RAISE EXCEPTION 'Usuário sem permissão para alterar os dados de pagamento do fornecedor'
                USING ERRCODE = '42501';
        END IF;
        RETURN NEW;
    END
    $$;
CREATE TRIGGER fornecedor_dados_pagamento BEFORE UPDATE ON dorva_mat.fornecedor
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.fornecedor_dados_pagamento();

-- Supplier contracts of a company, valid while DATA_VALIDADE has not
-- passed, with the contracted price of each material.
CREATE TABLE dorva_mat.contrato_fornecedor (
    id_contrato_fornecedor numeric(10) PRIMARY KEY,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    data_validade timestamp(0) NOT NULL,
    tipo_frete varchar(1) CHECK (tipo_frete IN ('C', 'F', 'R')),
    prazo_entrega numeric(5),
    id_condicao_pagamento_compra numeric(10) REFERENCES dorva_mat.condicao_pagamento_compra,
    sequencial_local_entrega numeric(6) REFERENCES dorva_mat.local_entrega
);
CREATE INDEX contrato_fornecedor_fornecedor ON dorva_mat.contrato_fornecedor (codigo_fornecedor);

CREATE TABLE dorva_mat.contrato_fornecedor_item (
    id_contrato_fornecedor_item numeric(10) PRIMARY KEY,
    id_contrato_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.contrato_fornecedor,
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    valor_unitario numeric NOT NULL,
    valor_imposto numeric NOT NULL DEFAULT 0,
    UNIQUE (id_contrato_fornecedor, codigo_material)
);

-- A participant's quote header: currency (DORVA_FIN.INDICE), delivery
-- place and days, validity, payment term, freight ('C' issuer, 'F'
-- recipient, 'R' collected) and its value, discount and surcharge ('P'
-- percent of the items, 'V' amount), the quote total, the send format ('I'
-- print, 'E' e-mail, 'W' web) and the states: ENVIOU_PROPOSTA = 1 once
-- invited, ENCERRADA_WEB = 1 once the supplier finished on the web,
-- ENCERRADA = 1 once closed. ORDEM numbers the participants of a quotation
-- 1 to N without gaps: it is unique per quotation, the server closes the
-- gap a removed participant leaves, and a transaction that would leave a
-- gap is refused at commit.
CREATE SEQUENCE dorva_mat.sq_cotacao_compra_fornecedor START 1000;
ALTER TABLE dorva_mat.cotacao_compra_fornecedor
    ALTER COLUMN codigo_fornecedor SET NOT NULL,
    ALTER COLUMN ordem SET NOT NULL,
    ALTER COLUMN codigo_moeda SET DEFAULT 1,
    ADD CHECK (ordem >= 1),
    ADD FOREIGN KEY (codigo_fornecedor) REFERENCES dorva_mat.fornecedor,
    ADD FOREIGN KEY (codigo_moeda) REFERENCES dorva_fin.indice,
    ADD COLUMN encerrada_web numeric(1) NOT NULL DEFAULT 0 CHECK (encerrada_web IN (0, 1)),
    ADD COLUMN enviou_proposta numeric(1) NOT NULL DEFAULT 0 CHECK (enviou_proposta IN (0, 1)),
    ADD COLUMN tipo_frete varchar(1) DEFAULT 'C' CHECK (tipo_frete IN ('C', 'F', 'R')),
    ADD COLUMN valor_frete numeric DEFAULT 0,
    ADD COLUMN desconto numeric DEFAULT 0,
    ADD COLUMN tipo_desconto varchar(1) DEFAULT 'P' CHECK (tipo_desconto IN ('P', 'V')),
    ADD COLUMN acrescimo numeric DEFAULT 0,
    ADD COLUMN tipo_acrescimo varchar(1) DEFAULT 'P' CHECK (tipo_acrescimo IN ('P', 'V')),
    ADD COLUMN prazo_entrega numeric(5),
    ADD COLUMN valor_total numeric,
    ADD COLUMN data_validade timestamp(0),
    ADD COLUMN observacao varchar(2000),
    ADD COLUMN observacao_fornecedor varchar(2000),
    ADD COLUMN sequencial_local_entrega numeric(6) REFERENCES dorva_mat.local_entrega,
    ADD COLUMN id_condicao_pagamento_compra numeric(10)
        REFERENCES dorva_mat.condicao_pagamento_compra,
    ADD COLUMN nome_anexo varchar(255),
    ADD COLUMN anexo bytea,
    ADD COLUMN formato_envio varchar(1) CHECK (formato_envio IN ('I', 'E', 'W')),
    ADD UNIQUE (id_cotacao_compra, codigo_fornecedor),
    ADD CONSTRAINT cotacao_compra_fornecedor_ordem_unica UNIQUE (id_cotacao_compra, ordem)
        DEFERRABLE INITIALLY IMMEDIATE;

CREATE FUNCTION dorva_mat.cotacao_compra_fornecedor_renumera() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    DECLARE
        cotacao numeric;
    BEGIN
        FOR cotacao IN SELECT DISTINCT r.id_cotacao_compra FROM removidos r LOOP
            PERFORM pkg_cotacao_compra_fornecedor.reorganiza_ordem(cotacao);
        END LOOP;
        RETURN NULL;
    END
    $$;
CREATE TRIGGER cotacao_compra_fornecedor_renumera
    AFTER DELETE ON dorva_mat.cotacao_compra_fornecedor
    REFERENCING OLD TABLE AS removidos
    FOR EACH STATEMENT EXECUTE FUNCTION dorva_mat.cotacao_compra_fornecedor_renumera();

CREATE FUNCTION dorva_mat.cotacao_compra_fornecedor_sem_lacuna() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    DECLARE
        quantos integer;
        maior numeric;
    BEGIN
        SELECT count(*), max(f.ordem) INTO quantos, maior
          FROM dorva_mat.cotacao_compra_fornecedor f
         WHERE f.id_cotacao_compra = NEW.id_cotacao_compra;
        -- Unique and at least 1, so 1..N exactly when the largest is N.
        IF quantos > 0 AND maior <> quantos THEN
            RAISE EXCEPTION 'os participantes da cotação % devem ter ORDEM de 1 a %',
                            NEW.id_cotacao_compra, quantos
                  USING ERRCODE = '23514';
        END IF;
        RETURN NULL;
    END
    $$;
CREATE CONSTRAINT TRIGGER cotacao_compra_fornecedor_sem_lacuna
    AFTER INSERT OR UPDATE OF ordem, id_cotacao_compra ON dorva_mat.cotacao_compra_fornecedor
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.cotacao_compra_fornecedor_sem_lacuna();

-- A participant's quote of one material (created by the server for every
-- participant and material of the process): the quantity offered
-- (QUANTIDADE_COMPRA, in CODIGO_UNIDADE_MEDIDA), the unit price, taxes
-- (TIPO_IMPOSTO 'P': PERCENTUAL_ICMS and VALOR_IMPOSTO are percentages,
-- 'V' amounts), ICMS ST, surcharge and discount, the item total, delivery
-- days and brand; VENCEDOR = 1 when it won the material. A row priced
-- from a contract names its contract item. Values keep what the screens
-- compute, unrounded, so that what was written reads back the same.
CREATE TABLE dorva_mat.cotacao_compra_material (
    id_cotacao_compra_fornecedor numeric(10) NOT NULL
        REFERENCES dorva_mat.cotacao_compra_fornecedor ON DELETE CASCADE,
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    codigo_unidade_medida varchar(6) REFERENCES dorva_mat.unidade_medida,
    quantidade numeric NOT NULL DEFAULT 0,
    quantidade_compra numeric NOT NULL DEFAULT 0,
    valor_unitario numeric NOT NULL DEFAULT 0,
    tipo_imposto varchar(1) CHECK (tipo_imposto IN ('P', 'V')),
    percentual_icms numeric NOT NULL DEFAULT 0,
    valor_imposto numeric NOT NULL DEFAULT 0,
    valor_icms_st numeric NOT NULL DEFAULT 0,
    valor_acrescimo numeric NOT NULL DEFAULT 0,
    valor_desconto numeric NOT NULL DEFAULT 0,
    valor_total numeric NOT NULL DEFAULT 0,
    prazo_entrega numeric(5) DEFAULT 0,
    marca varchar(60),
    vencedor numeric(1) NOT NULL DEFAULT 0 CHECK (vencedor IN (0, 1)),
    id_contrato_fornecedor_item numeric(10) REFERENCES dorva_mat.contrato_fornecedor_item,
    justificativa_quantidade varchar(500),
    data_justificativa_qtd timestamp(0),
    usuario_justificativa_qtd varchar(64),
    PRIMARY KEY (id_cotacao_compra_fornecedor, codigo_material)
);
CREATE INDEX cotacao_compra_material_material ON dorva_mat.cotacao_compra_material (codigo_material);
CREATE INDEX cotacao_compra_material_contrato
    ON dorva_mat.cotacao_compra_material (id_contrato_fornecedor_item)
    WHERE id_contrato_fornecedor_item IS NOT NULL;
-- ===== end of quotation spreadsheet =====

-- ===== Supplier credits: outgoing notes and purchase returns =====
-- Outgoing invoices, in the currency CODIGO_INDICE.
CREATE TABLE dorva_mat.nota_saida (
    sequencial_nota_saida numeric(10) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    numero_nota_saida numeric(10) NOT NULL,
    data_emissao timestamp(0) NOT NULL,
    codigo_indice numeric(3) NOT NULL REFERENCES dorva_fin.indice
);

-- A purchase return: goods sent back to a supplier on an outgoing invoice;
-- the supplier's credit (DORVA_FIN.CREDITO_PAGAR) comes from it.
-- NUMERO_NOTA_SAIDA repeats the outgoing note's number.
CREATE TABLE dorva_mat.nota_devolucao (
    id_nota_devolucao numeric(12) PRIMARY KEY,
    sequencial_nota_saida numeric(10) NOT NULL REFERENCES dorva_mat.nota_saida,
    numero_nota_saida numeric(10) NOT NULL,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor
);

ALTER TABLE dorva_fin.credito_pagar
    ADD FOREIGN KEY (id_nota_devolucao) REFERENCES dorva_mat.nota_devolucao;
ALTER TABLE dorva_fin.titulo_pagar
    ADD FOREIGN KEY (codigo_fornecedor) REFERENCES dorva_mat.fornecedor;
-- ===== end of supplier credits =====

-- ===== Winners and closing the purchase =====
-- The numbers of the purchase orders the closing generates.
CREATE SEQUENCE dorva_mat.sq_ordem_compra START 1000;
-- The instalments of the orders of a process, one per supplier and payment
-- form: when it falls due and how much it pays.
CREATE TABLE dorva_mat.pagamento_compra (
    ano_processo numeric(4) NOT NULL,
    numero_processo numeric(10) NOT NULL,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    codigo_forma_pagamento numeric(6) NOT NULL REFERENCES dorva_mat.forma_pagamento,
    data_vencimento timestamp(0),
    valor_parcela numeric(15, 2),
    PRIMARY KEY (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento),
    FOREIGN KEY (ano_processo, numero_processo) REFERENCES dorva_mat.processo_compra
);
-- ===== end of winners and closing =====
-- ===== Purchase closing form =====
-- What an order carries beside its key: its currency, freight ('C' CIF,
-- 'F' FOB, 'R' to be collected), delivery term in days, delivery place,
-- observation and the order-level amounts (freight, IPI, discounts and
-- surcharges).
ALTER TABLE dorva_mat.ordem_compra
    ADD COLUMN codigo_indice numeric(3) NOT NULL DEFAULT 1 REFERENCES dorva_fin.indice,
    ADD COLUMN tipo_frete varchar(1) DEFAULT 'C',
    ADD COLUMN prazo_entrega numeric(4),
    ADD COLUMN sequencial_local_entrega numeric(6) DEFAULT 1
        REFERENCES dorva_mat.local_entrega,
    ADD COLUMN observacao varchar(2000),
    ADD COLUMN frete numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN ipi numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN valor_descontos numeric(15, 2) NOT NULL DEFAULT 0,
    ADD COLUMN valor_acrescimos numeric(15, 2) NOT NULL DEFAULT 0;
-- An item's brand, unit, taxes and total; APROVADO = 1 for an item bought.
-- The taxes are percentages of quantity times price of any scale: a tax
-- quoted as an amount is held as the percentage that gives that amount
-- back (GERAR_ORDEM_COMPRA), however small the item.
ALTER TABLE dorva_mat.item_compra
    ADD COLUMN aprovado numeric(1) NOT NULL DEFAULT 1 CHECK (aprovado IN (0, 1)),
    ADD COLUMN marca varchar(60),
    ADD COLUMN codigo_unidade_medida varchar(6) REFERENCES dorva_mat.unidade_medida,
    ADD COLUMN percentual_icms numeric NOT NULL DEFAULT 0,
    ADD COLUMN percentual_ipi numeric NOT NULL DEFAULT 0,
    ADD COLUMN valor_icms_st numeric(15, 2),
    ADD COLUMN valor_total numeric(15, 2);
-- Units, totals and delivery terms that the writer left out.
CREATE TRIGGER item_compra_completa BEFORE INSERT ON dorva_mat.item_compra
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.completa_item_compra();
CREATE TRIGGER ordem_compra_completa BEFORE INSERT ON dorva_mat.ordem_compra
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.completa_ordem_compra();
-- ===== end of purchase closing form =====
-- ===== Order approval =====
-- When the approval workflow approved the order (with APROVADO 'S'); both
-- are written only by DORVA_GER.PKG_WORKFLOW.
ALTER TABLE dorva_mat.ordem_compra ADD COLUMN data_aprovado timestamp(0);
CREATE TRIGGER guard_order_approval BEFORE UPDATE OF aprovado, data_aprovado
    ON dorva_mat.ordem_compra FOR EACH ROW
    WHEN (NEW.aprovado IS DISTINCT FROM OLD.aprovado
          OR NEW.data_aprovado IS DISTINCT FROM OLD.data_aprovado)
    EXECUTE FUNCTION dorva_mat.guard_order_approval();
CREATE TRIGGER guard_order_approval_insert BEFORE INSERT ON dorva_mat.ordem_compra
    FOR EACH ROW WHEN (NEW.aprovado IS NOT NULL OR NEW.data_aprovado IS NOT NULL)
    EXECUTE FUNCTION dorva_mat.guard_order_approval();
-- ===== end of order approval =====
-- ===== Quantities and amounts that cannot be negative =====
-- What a requisition asks for, what a supplier quotes and at what price,
-- taxes, surcharges and discounts, what an order buys and pays in each
-- instalment. Totals the screens derive are left to their formulas.
ALTER TABLE dorva_mat.solicitacao_compra ADD CHECK (quantidade >= 0);
ALTER TABLE dorva_mat.cotacao_compra_material
    ADD CHECK (quantidade >= 0),
    ADD CHECK (quantidade_compra >= 0),
    ADD CHECK (valor_unitario >= 0),
    ADD CHECK (percentual_icms >= 0),
    ADD CHECK (valor_imposto >= 0),
    ADD CHECK (valor_icms_st >= 0),
    ADD CHECK (valor_acrescimo >= 0),
    ADD CHECK (valor_desconto >= 0);
ALTER TABLE dorva_mat.cotacao_compra_fornecedor
    ADD CHECK (valor_frete >= 0),
    ADD CHECK (desconto >= 0),
    ADD CHECK (acrescimo >= 0);
ALTER TABLE dorva_mat.contrato_fornecedor_item
    ADD CHECK (valor_unitario >= 0),
    ADD CHECK (valor_imposto >= 0);
ALTER TABLE dorva_mat.ordem_compra
    ADD CHECK (frete >= 0),
    ADD CHECK (ipi >= 0),
    ADD CHECK (valor_descontos >= 0),
    ADD CHECK (valor_acrescimos >= 0);
ALTER TABLE dorva_mat.item_compra
    ADD CHECK (quantidade >= 0),
    ADD CHECK (quantidade_recebida >= 0),
    ADD CHECK (valor_unitario >= 0),
    ADD CHECK (percentual_icms >= 0),
    ADD CHECK (percentual_ipi >= 0),
    ADD CHECK (valor_icms_st >= 0);
ALTER TABLE dorva_mat.pagamento_compra ADD CHECK (valor_parcela >= 0);
-- ===== end of quantities and amounts =====

-- ===== Participant details, observations and material history =====
-- The supplier's fax, beside its phone.
ALTER TABLE dorva_mat.fornecedor ADD COLUMN fax varchar(20);

-- A material may lie at several addresses of a warehouse: a stock row per
-- address (none for a warehouse without addresses). The warehouse's
-- figures (SALDO_ESTOQUE, ESTOQUE_ATUAL_ALMOXARIFADO) stay per warehouse.
ALTER TABLE dorva_mat.saldo_estoque
    DROP CONSTRAINT saldo_estoque_codigo_material_codigo_almoxarifado_fkey,
    ADD FOREIGN KEY (codigo_material) REFERENCES dorva_mat.material,
    ADD FOREIGN KEY (codigo_almoxarifado) REFERENCES dorva_mat.almoxarifado;
ALTER TABLE dorva_mat.estoque
    DROP CONSTRAINT estoque_pkey,
    ADD CONSTRAINT estoque_por_endereco
        UNIQUE NULLS NOT DISTINCT (codigo_material, codigo_almoxarifado, id_endereco_almoxarifado);

-- Each quote row's own key, which its change log names.
CREATE SEQUENCE dorva_mat.sq_cotacao_compra_material;
ALTER TABLE dorva_mat.cotacao_compra_material
    ADD COLUMN id_cotacao_compra_material numeric(12) NOT NULL
        DEFAULT nextval('dorva_mat.sq_cotacao_compra_material') UNIQUE;

-- The change log of the quote rows: every change of a quoted value, by
-- whom (DORVA_WEB: the supplier through the web proposal) and when, the
-- values as text. The server writes it; the buyers only annotate a change
-- (OBSERVACAO).
CREATE SEQUENCE dorva_mat.sq_cotacao_compra_material_log;
CREATE TABLE dorva_mat.cotacao_compra_material_log (
    id_cotacao_compra_material_log numeric(12) PRIMARY KEY,
    id_cotacao_compra_material numeric(12) NOT NULL
        REFERENCES dorva_mat.cotacao_compra_material (id_cotacao_compra_material)
        ON DELETE CASCADE,
    data_alteracao timestamp(0) NOT NULL,
    usuario varchar(64) NOT NULL,
    nome_campo varchar(60) NOT NULL,
    valor_anterior varchar(100),
    valor_atual varchar(100),
    observacao varchar(4000)
);
CREATE INDEX cotacao_compra_material_log_material
    ON dorva_mat.cotacao_compra_material_log (id_cotacao_compra_material);

-- A number as the screens show it: "1234,5".
CREATE FUNCTION dorva_mat.texto_valor_log(p_valor numeric) RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT replace(trim_scale(p_valor)::text, '.', ',') $$;

CREATE FUNCTION dorva_mat.cotacao_compra_material_registra() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        INSERT INTO dorva_mat.cotacao_compra_material_log
               (id_cotacao_compra_material_log, id_cotacao_compra_material, data_alteracao,
                usuario, nome_campo, valor_anterior, valor_atual)
        SELECT nextval('dorva_mat.sq_cotacao_compra_material_log'), NEW.id_cotacao_compra_material,
               dorva.sysdate(), session_user, c.campo, c.anterior, c.atual
          FROM (VALUES
                (1, 'QUANTIDADE', dorva_mat.texto_valor_log(OLD.quantidade),
                 dorva_mat.texto_valor_log(NEW.quantidade)),
                (2, 'QUANTIDADE_COMPRA', dorva_mat.texto_valor_log(OLD.quantidade_compra),
                 dorva_mat.texto_valor_log(NEW.quantidade_compra)),
                (3, 'VALOR_UNITARIO', dorva_mat.texto_valor_log(OLD.valor_unitario),
                 dorva_mat.texto_valor_log(NEW.valor_unitario)),
                (4, 'PERCENTUAL_ICMS', dorva_mat.texto_valor_log(OLD.percentual_icms),
                 dorva_mat.texto_valor_log(NEW.percentual_icms)),
                (5, 'VALOR_IMPOSTO', dorva_mat.texto_valor_log(OLD.valor_imposto),
                 dorva_mat.texto_valor_log(NEW.valor_imposto)),
                (6, 'VALOR_ICMS_ST', dorva_mat.texto_valor_log(OLD.valor_icms_st),
                 dorva_mat.texto_valor_log(NEW.valor_icms_st)),
                (7, 'VALOR_ACRESCIMO', dorva_mat.texto_valor_log(OLD.valor_acrescimo),
                 dorva_mat.texto_valor_log(NEW.valor_acrescimo)),
                (8, 'VALOR_DESCONTO', dorva_mat.texto_valor_log(OLD.valor_desconto),
                 dorva_mat.texto_valor_log(NEW.valor_desconto)),
                (9, 'PRAZO_ENTREGA', dorva_mat.texto_valor_log(OLD.prazo_entrega),
                 dorva_mat.texto_valor_log(NEW.prazo_entrega)),
                (10, 'MARCA', OLD.marca::varchar, NEW.marca::varchar))
               AS c (ordem, campo, anterior, atual)
         WHERE c.anterior IS DISTINCT FROM c.atual
         ORDER BY c.ordem;
        RETURN NULL;
    END
    $$;
CREATE TRIGGER cotacao_compra_material_registra
    AFTER UPDATE OF quantidade, quantidade_compra, valor_unitario, percentual_icms, valor_imposto,
                    valor_icms_st, valor_acrescimo, valor_desconto, prazo_entrega, marca
    ON dorva_mat.cotacao_compra_material
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.cotacao_compra_material_registra();
-- ===== end of participant details, observations and material history =====

-- ===== Closed quotes =====
-- What a closed quote quoted stays (dorva_mat.guard_closed_quote).
CREATE TRIGGER guard_closed_quote
    BEFORE UPDATE OF quantidade_compra, valor_unitario, codigo_unidade_medida, tipo_imposto,
                     percentual_icms, valor_imposto, valor_icms_st, valor_acrescimo,
                     valor_desconto, valor_total, prazo_entrega, marca, id_cotacao_compra_fornecedor
    ON dorva_mat.cotacao_compra_material FOR EACH ROW
    WHEN ((NEW.quantidade_compra, NEW.valor_unitario, NEW.codigo_unidade_medida, NEW.tipo_imposto,
           NEW.percentual_icms, NEW.valor_imposto, NEW.valor_icms_st, NEW.valor_acrescimo,
           NEW.valor_desconto, NEW.valor_total, NEW.prazo_entrega, NEW.marca,
           NEW.id_cotacao_compra_fornecedor)
          IS DISTINCT FROM
          (OLD.quantidade_compra, OLD.valor_unitario, OLD.codigo_unidade_medida, OLD.tipo_imposto,
           OLD.percentual_icms, OLD.valor_imposto, OLD.valor_icms_st, OLD.valor_acrescimo,
           OLD.valor_desconto, OLD.valor_total, OLD.prazo_entrega, OLD.marca,
           OLD.id_cotacao_compra_fornecedor))
    EXECUTE FUNCTION dorva_mat.guard_closed_quote();
CREATE TRIGGER guard_closed_quote_insert
    BEFORE INSERT ON dorva_mat.cotacao_compra_material FOR EACH ROW
    WHEN (NEW.valor_unitario <> 0 OR NEW.valor_total <> 0 OR NEW.percentual_icms <> 0
          OR NEW.valor_imposto <> 0 OR NEW.valor_icms_st <> 0 OR NEW.valor_acrescimo <> 0
          OR NEW.valor_desconto <> 0)
    EXECUTE FUNCTION dorva_mat.guard_closed_quote();
-- ===== end of closed quotes =====
