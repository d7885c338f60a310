-- DORVA_FIN.PKG_FINANCEIRO: due dates.
CREATE SCHEMA pkg_financeiro;

-- The due date the finance rules make of p_data for the company: a date on
-- a Saturday, a Sunday or a holiday of DORVA_FIN.FERIADO (the company's or
-- every company's) moves to the next working day; the time of day is
-- dropped.
CREATE FUNCTION pkg_financeiro.vencimento_prorrogado(p_codigo_empresa numeric, p_data timestamp)
    RETURNS timestamp(0)
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        v_data timestamp(0) := date_trunc('day', p_data);
    BEGIN
        IF v_data IS NULL THEN
            RETURN NULL;
        END IF;
        WHILE extract(isodow FROM v_data) IN (6, 7)
              OR EXISTS (SELECT 1 FROM dorva_fin.feriado f
                          WHERE f.data = v_data
                            AND (f.codigo_empresa IS NULL OR f.codigo_empresa = p_codigo_empresa))
        LOOP
            v_data := v_data + interval '1 day';
        END LOOP;
        RETURN v_data;
    END
    $$;
