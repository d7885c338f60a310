-- DORVA_MAT.PKG_ORDEM_COMPRA: purchase-order figures.
CREATE SCHEMA pkg_ordem_compra;

-- How much of a material a company's open purchase orders (neither
-- written off nor refused) have yet to deliver; company 0 stands for any.
CREATE FUNCTION pkg_ordem_compra.quantidade_pendente(p_codigo_material numeric,
                                                     p_codigo_empresa numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT sum(greatest(i.quantidade - coalesce(i.quantidade_recebida, 0), 0))
          FROM dorva_mat.item_compra i
          JOIN dorva_mat.ordem_compra o
            ON o.ano_ordem_compra = i.ano_ordem_compra
           AND o.numero_ordem_compra = i.numero_ordem_compra
         WHERE i.codigo_material = p_codigo_material
           AND (coalesce(p_codigo_empresa, 0) = 0 OR o.codigo_empresa = p_codigo_empresa)
           AND o.data_baixa IS NULL
           AND coalesce(o.aprovado, 'S') <> 'N'
    $$;
