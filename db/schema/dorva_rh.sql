-- DORVA_RH: human resources.

-- Employees; USERNAME is the database user of an employee who works in the
-- system, ID_ENTIDADE the entity holding the employee's addresses.
CREATE SEQUENCE dorva_rh.sq_funcionario;
CREATE TABLE dorva_rh.funcionario (
    id_funcionario numeric(10) PRIMARY KEY,
    id_entidade numeric(10) REFERENCES dorva_ven.entidade (id_entidade),
    nome varchar(100) NOT NULL,
    username varchar(64)
);

-- ===== Purchase requisitions: employees as requesters =====
-- CODIGO_FUNCIONARIO: the employee's code as requisitions name the
-- requester; CODIGO_OBJETO_CUSTO: the employee's own cost object;
-- ALTERAR_EMPENHO_SOLICIT_COMPRA = 1: may change a requisition's account.
ALTER TABLE dorva_rh.funcionario
    ADD COLUMN codigo_funcionario numeric(10) UNIQUE,
    ADD COLUMN codigo_objeto_custo numeric(10) REFERENCES dorva_ger.objeto_custo,
    ADD COLUMN alterar_empenho_solicit_compra numeric(1) NOT NULL DEFAULT 0
        CHECK (alterar_empenho_solicit_compra IN (0, 1));
CREATE INDEX funcionario_username ON dorva_rh.funcionario (upper(username));
ALTER TABLE dorva_ger.objeto_custo_funcionario
    ADD FOREIGN KEY (codigo_funcionario) REFERENCES dorva_rh.funcionario (codigo_funcionario);
-- ===== end of purchase requisitions =====

-- ===== Approval levels: employees as approvers =====
-- SITUACAO 'A': an active employee, who may be chosen as an approver. An
-- approver is named by user name, which is one employee's only.
ALTER TABLE dorva_rh.funcionario ADD COLUMN situacao varchar(1) NOT NULL DEFAULT 'A';
CREATE UNIQUE INDEX funcionario_username_unico ON dorva_rh.funcionario (username);
-- ===== end of approval levels =====

-- ===== Quotation spreadsheet: extending terms =====
-- PERMITE_PRORROGAR_ENTR_VENC <> 0: the employee may change delivery days
-- and payment terms of a closed quote (and so of its purchase orders).
ALTER TABLE dorva_rh.funcionario
    ADD COLUMN permite_prorrogar_entr_venc numeric(1) NOT NULL DEFAULT 0
        CHECK (permite_prorrogar_entr_venc IN (0, 1));
-- ===== end of quotation spreadsheet =====
