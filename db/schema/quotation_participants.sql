-- DORVA_MAT: who may take part in a quotation and what it inherits: the
-- suppliers registered for a material or for a family and group, the
-- blocked suppliers, and the payment forms a participant's quote carries.

-- A supplier is also 'B' (blocked): never offered to a quotation.
ALTER TABLE dorva_mat.fornecedor
    DROP CONSTRAINT fornecedor_situacao_check,
    ADD CONSTRAINT fornecedor_situacao_check CHECK (situacao IN ('A', 'I', 'B'));

-- A supplier is a company ('J', its CGC a CNPJ) or a person ('F', a CPF).
ALTER TABLE dorva_mat.fornecedor
    ADD COLUMN tipo_pessoa varchar(1) NOT NULL DEFAULT 'J' CHECK (tipo_pessoa IN ('F', 'J'));

-- The suppliers registered for a material.
CREATE TABLE dorva_mat.material_fornecedor (
    codigo_material numeric(10) NOT NULL REFERENCES dorva_mat.material,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    PRIMARY KEY (codigo_material, codigo_fornecedor)
);
CREATE INDEX material_fornecedor_fornecedor ON dorva_mat.material_fornecedor (codigo_fornecedor);

-- The suppliers registered for a family and group of materials.
CREATE TABLE dorva_mat.grupo_fornecedor (
    codigo_familia numeric(4) NOT NULL,
    codigo_grupo numeric(2) NOT NULL,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES dorva_mat.fornecedor,
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_fornecedor),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES dorva_mat.grupo
);
CREATE INDEX grupo_fornecedor_fornecedor ON dorva_mat.grupo_fornecedor (codigo_fornecedor);

-- The payment terms a participant's quote offers; they go with the
-- participant.
CREATE SEQUENCE dorva_mat.sq_cotacao_compra_forma_pagar;
CREATE TABLE dorva_mat.cotacao_compra_forma_pagar (
    id_cotacao_compra_forma_pagar numeric(10) PRIMARY KEY,
    id_cotacao_compra_fornecedor numeric(10) NOT NULL
        REFERENCES dorva_mat.cotacao_compra_fornecedor ON DELETE CASCADE,
    id_condicao_pagamento_compra numeric(10) REFERENCES dorva_mat.condicao_pagamento_compra
);
CREATE INDEX cotacao_compra_forma_pagar_fornecedor
    ON dorva_mat.cotacao_compra_forma_pagar (id_cotacao_compra_fornecedor);

-- A supplier's contracts are read per supplier and material.
CREATE INDEX contrato_fornecedor_item_material
    ON dorva_mat.contrato_fornecedor_item (codigo_material);
