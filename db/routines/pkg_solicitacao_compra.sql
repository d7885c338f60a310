-- DORVA_MAT.PKG_SOLICITACAO_COMPRA: figures the requisition screens show.
CREATE SCHEMA pkg_solicitacao_compra;

-- The average monthly output of a material from a company's warehouses
-- over the three whole months before the month of p_data.
CREATE FUNCTION pkg_solicitacao_compra.consumo_medio_trimestre(p_codigo_material numeric,
                                                               p_data timestamp,
                                                               p_codigo_empresa numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT dorva_mat.saidas(p_codigo_material,
                                oracle.add_months(oracle.trunc(p_data, 'MM'), -3),
                                oracle.trunc(p_data, 'MM') - interval '1 second',
                                p_codigo_empresa) / 3
    $$;

-- How much of a material other requisitions still ask for on p_data:
-- approved or waiting, not yet an order item, not written off, made up to
-- that day, whose process has no purchase order yet; warehouse and
-- company 0 stand for any. The requisition (p_ano, p_numero) itself does
-- not count.
CREATE FUNCTION pkg_solicitacao_compra.quantidade_solicitacao(p_codigo_material numeric,
                                                              p_codigo_almoxarifado numeric,
                                                              p_codigo_empresa numeric,
                                                              p_data timestamp,
                                                              p_ano_solicitacao numeric,
                                                              p_numero_solicitacao numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT sum(s.quantidade)
          FROM dorva_mat.solicitacao_compra s
         WHERE s.codigo_material = p_codigo_material
           AND (coalesce(p_codigo_almoxarifado, 0) = 0
                OR s.codigo_almoxarifado = p_codigo_almoxarifado)
           AND (coalesce(p_codigo_empresa, 0) = 0 OR s.codigo_empresa = p_codigo_empresa)
           AND s.aprovado IN ('S', 'P')
           AND s.id_item_compra IS NULL
           AND s.data_baixa IS NULL
           AND oracle.trunc(s.data) <= p_data
           AND NOT (s.ano_solicitacao = coalesce(p_ano_solicitacao, -1)
                    AND s.numero_solicitacao = coalesce(p_numero_solicitacao, -1))
           AND NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                            WHERE o.ano_processo = s.ano_processo
                              AND o.numero_processo = s.numero_processo)
    $$;

-- The unit price of a company's latest receipt of a material up to the
-- day of p_data; null when it never came in.
CREATE FUNCTION pkg_solicitacao_compra.valor_ultima_compra(p_codigo_material numeric,
                                                           p_data timestamp,
                                                           p_codigo_empresa numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT i.valor_unitario
          FROM dorva_mat.item_entrada i
          JOIN dorva_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
         WHERE i.codigo_material = p_codigo_material
           AND n.codigo_empresa = p_codigo_empresa
           AND oracle.trunc(n.data_entrada) <= oracle.trunc(p_data)
         ORDER BY n.data_entrada DESC, n.sequencial_nota_entrada DESC, i.sequencial_item_entrada DESC
         LIMIT 1
    $$;

-- The remarks of a process's requisitions of the material, one line each
-- in requisition order (empty remarks left out); Null when none has any.
CREATE FUNCTION pkg_solicitacao_compra.observacao(p_ano_processo numeric,
                                                  p_numero_processo numeric,
                                                  p_codigo_material numeric)
    RETURNS varchar
    LANGUAGE sql STABLE
    AS $$
        SELECT string_agg(trim(s.observacao), chr(13) || chr(10)
                          ORDER BY s.ano_solicitacao, s.numero_solicitacao)::varchar
          FROM dorva_mat.solicitacao_compra s
         WHERE s.ano_processo = p_ano_processo
           AND s.numero_processo = p_numero_processo
           AND s.codigo_material = p_codigo_material
           AND trim(s.observacao) IS NOT NULL
           AND trim(s.observacao) <> ''
    $$;
