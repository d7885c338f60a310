-- DORVA_FIS: companies and accounting.

CREATE TABLE dorva_fis.empresa (
    codigo_empresa numeric(4) PRIMARY KEY,
    razao_social varchar(100) NOT NULL,
    nome_fantasia varchar(60),
    cnpj varchar(14),
    logotipo bytea,
    smtp varchar(100),
    porta numeric(5),
    e_mail_comprador varchar(100)
);

-- Inconsistencies of a failed accounting run, written by
-- pkg_inconsistencia_contabil.grava_inconsistencia. Like the session tables,
-- each connection sees (and empties) only its own.
CREATE TABLE dorva_interno.inconsistencia_contabilizacao (
    codigo_empresa numeric(4),
    data timestamp(0),
    chave varchar(100),
    especie varchar(30),
    documento varchar(60),
    descricao_erro varchar(4000),
    conta_contabil varchar(40),
    valor numeric(15, 2)
);
CALL dorva_interno.tabela_por_conexao('dorva_interno.inconsistencia_contabilizacao',
                                      'dorva_fis.inconsistencia_contabilizacao');

-- Inconsistencies found but not yet recorded (the package's pending state).
CREATE TABLE dorva_interno.inconsistencia_pendente (
    ordem bigint GENERATED ALWAYS AS IDENTITY,
    codigo_empresa numeric(4),
    data timestamp(0),
    chave varchar(100),
    especie varchar(30),
    documento varchar(60),
    descricao_erro varchar(4000),
    conta_contabil varchar(40),
    valor numeric(15, 2)
);
CALL dorva_interno.tabela_por_conexao('dorva_interno.inconsistencia_pendente');
