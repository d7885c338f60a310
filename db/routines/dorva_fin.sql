-- DORVA_FIN: standalone routines of finance.

-- ===== Quotation spreadsheet: currency values =====
-- The value of one unit of an index (a currency) at a date: 1 for the
-- national currency (code 1); otherwise the latest value recorded on or
-- before that day, or null when none is.
CREATE FUNCTION dorva_fin.valor_indice(p_codigo_indice numeric, p_data timestamp)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN p_codigo_indice = 1 THEN 1::numeric
                    ELSE (SELECT v.valor
                            FROM dorva_fin.indice_valor v
                           WHERE v.codigo_indice = p_codigo_indice
                             AND v.data < date_trunc('day', p_data) + interval '1 day'
                           ORDER BY v.data DESC
                           LIMIT 1) END
    $$;
-- ===== end of quotation spreadsheet =====
