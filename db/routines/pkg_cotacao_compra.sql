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

-- ===== Quotation spreadsheet: orders following changed terms =====
-- Keeps a process's purchase orders in step with its participants' terms
-- after a closed quote's delivery days changed: each order's expected
-- delivery becomes its issue date plus the delivery days its supplier now
-- quotes. Orders already sent, written off or of a supplier without a
-- participant row keep theirs.
CREATE FUNCTION pkg_cotacao_compra.alterar_ordem_compra(p_ano_processo numeric,
                                                        p_numero_processo numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        UPDATE dorva_mat.ordem_compra o
           SET previsao_entrega = o.data_emissao + make_interval(days => cf.prazo_entrega::integer)
          FROM dorva_mat.cotacao_compra c
          JOIN dorva_mat.cotacao_compra_fornecedor cf ON cf.id_cotacao_compra = c.id_cotacao_compra
         WHERE c.ano_processo = o.ano_processo
           AND c.numero_processo = o.numero_processo
           AND cf.codigo_fornecedor = o.codigo_fornecedor
           AND o.ano_processo = p_ano_processo
           AND o.numero_processo = p_numero_processo
           AND o.enviada = 0
           AND o.data_baixa IS NULL
           AND o.data_emissao IS NOT NULL
           AND cf.prazo_entrega IS NOT NULL;
    END
    $$;
-- ===== end of quotation spreadsheet =====
