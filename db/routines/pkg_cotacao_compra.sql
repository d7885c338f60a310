-- DORVA_MAT.PKG_COTACAO_COMPRA: server routines of the purchase quotations.
CREATE SCHEMA pkg_cotacao_compra;

-- The process's purchase orders as "year/number" texts separated by ", ",
-- in order; null when it has none. PL/pgSQL keeps its plan between calls,
-- which matters as the process list calls it once per row.
CREATE FUNCTION pkg_cotacao_compra.concatena_ordem_compra(p_ano_processo numeric,
                                                          p_numero_processo numeric)
    RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        ordens varchar;
    BEGIN
        SELECT string_agg(o.ano_ordem_compra || '/' || o.numero_ordem_compra, ', '
                          ORDER BY o.ano_ordem_compra, o.numero_ordem_compra)
          INTO ordens
          FROM dorva_mat.ordem_compra o
         WHERE o.ano_processo = p_ano_processo
           AND o.numero_processo = p_numero_processo;
        RETURN ordens;
    END
    $$;
