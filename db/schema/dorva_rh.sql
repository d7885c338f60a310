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
