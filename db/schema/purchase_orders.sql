-- ===== Sending approved purchase orders and their printed form =====
-- What the printed purchase order reads (the buying company, the supplier,
-- the delivery place with its city, the supply conditions, the approvals)
-- and what sending writes (the sent mark). Loaded after the owners' files.

-- 'D': the printed order shows its instalments' due dates; anything else
-- their days.
ALTER TABLE dorva_mat.parametro_materiais
    ADD COLUMN imprime_prazo_pgto_oc varchar(1);

-- MASCARA_CNPJ: the display format of registration numbers.
ALTER TABLE dorva.config_dorva
    ADD COLUMN mascara_cnpj varchar(30);

-- An order's workflow key (the CHAVE of its approvals), who created it, and
-- the day it was last sent to the supplier (with ENVIADA = 1).
CREATE SEQUENCE dorva_mat.sq_sequencial_ordem_compra;
ALTER TABLE dorva_mat.ordem_compra
    ADD COLUMN sequencial_ordem_compra numeric(12) NOT NULL
        DEFAULT nextval('dorva_mat.sq_sequencial_ordem_compra') UNIQUE,
    ADD COLUMN usuario_criacao varchar(64) DEFAULT session_user,
    ADD COLUMN data_envio timestamp(0);

-- An order's item has an id of its own, the link of the requisitions it
-- buys (SOLICITACAO_COMPRA.ID_ITEM_COMPRA): set when the item is made from
-- its process's requisitions of that material, cleared when it goes.
CREATE SEQUENCE dorva_mat.sq_id_item_compra;
ALTER TABLE dorva_mat.item_compra
    ADD COLUMN id_item_compra numeric(12) NOT NULL
        DEFAULT nextval('dorva_mat.sq_id_item_compra') UNIQUE;
CREATE TRIGGER item_compra_vincula_solicitacao AFTER INSERT ON dorva_mat.item_compra
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.item_compra_link_requisitions();
CREATE TRIGGER item_compra_desvincula_solicitacao AFTER DELETE ON dorva_mat.item_compra
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.item_compra_unlink_requisitions();

-- The workflow's answers: one row per approver's answer about one record of
-- a base table (2: purchasing of supplies, whose CHAVE is the order's
-- SEQUENCIAL_ORDEM_COMPRA); RESPOSTA 'A' approved, 'R' refused. Written
-- only by the workflow (pkg_workflow.record_answer).
CREATE SEQUENCE dorva_ger.sq_historico_workflow;
CREATE TABLE dorva_ger.historico_workflow (
    id_historico_workflow numeric(12) PRIMARY KEY
        DEFAULT nextval('dorva_ger.sq_historico_workflow'),
    id_tabela_base numeric(4) NOT NULL,
    chave numeric(20) NOT NULL,
    nivel numeric(1),
    username varchar(64) NOT NULL,
    resposta varchar(1) NOT NULL CHECK (resposta IN ('A', 'R')),
    data timestamp(0) NOT NULL DEFAULT dorva.sysdate()
);
CREATE INDEX historico_workflow_chave ON dorva_ger.historico_workflow (id_tabela_base, chave);

-- The approvals of orders recorded before the workflow: NUMERO_ORDEM_COMPRA
-- holds the order's SEQUENCIAL_ORDEM_COMPRA, NOME_USUARIO the approver.
CREATE TABLE dorva_mat.aprovacao_ordem_compra (
    ano_ordem_compra numeric(4) NOT NULL,
    numero_ordem_compra numeric(12) NOT NULL,
    nome_usuario varchar(64) NOT NULL,
    data timestamp(0) NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, nome_usuario, data)
);


-- The company's general purchase approval settings: IMPRIME = 1 prints its
-- supply conditions on the orders.
CREATE TABLE dorva_mat.alcada (
    id_alcada numeric(10) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    imprime numeric(1) NOT NULL DEFAULT 0 CHECK (imprime IN (0, 1))
);

-- Special approvals of a material family and group: IMPRIME_CONDICOES = 1
-- prints the company's supply conditions as special ones on the orders that
-- buy such a material.
CREATE TABLE dorva_mat.alcada_especial (
    id_alcada_especial numeric(10) PRIMARY KEY,
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    imprime_condicoes numeric(1) NOT NULL DEFAULT 0 CHECK (imprime_condicoes IN (0, 1)),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo
);
-- The company's supply conditions printed on its orders: general ones, or,
-- with ID_ALCADA_ESPECIAL, the special ones of that family and group.
CREATE TABLE dorva_mat.condicoes_compra (
    codigo_empresa numeric(4) NOT NULL REFERENCES dorva_fis.empresa,
    codigo_condicao_compra varchar(10) NOT NULL,
    descricao varchar(2000) NOT NULL,
    id_alcada_especial numeric(10) REFERENCES dorva_mat.alcada_especial,
    PRIMARY KEY (codigo_empresa, codigo_condicao_compra)
);
-- ===== end of sending approved purchase orders =====
