-- DORVA: standalone routines of the product.

-- SYSDATE: the server's date and time to the second. A test database may
-- fix it for a session with SET dorva.fixed_clock = 'yyyy-mm-dd hh:mi:ss'.
CREATE FUNCTION dorva.sysdate() RETURNS timestamp(0)
    LANGUAGE sql STABLE
    RETURN CASE
        WHEN coalesce(pg_catalog.current_setting('dorva.fixed_clock', true), '') = ''
            THEN pg_catalog.date_trunc('second', pg_catalog.statement_timestamp())::timestamp(0)
        ELSE dorva_internal.fixed_date(pg_catalog.current_setting('dorva.fixed_clock', true))
    END;

-- The session's date and number conventions: dates typed as dd/mm/yyyy
-- text convert, and Oracle's one-argument TO_CHAR and TO_DATE use that form.
CREATE FUNCTION dorva.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        PERFORM pg_catalog.set_config('DateStyle', 'ISO, DMY', false);
        PERFORM pg_catalog.set_config('orafce.nls_date_format', 'DD/MM/YYYY', false);
        PERFORM pg_catalog.set_config('dorva.nls_date_language', 'BRAZILIAN PORTUGUESE', false);
    END
    $$;

-- The month names of the session's date language (dorva.nls_date_language,
-- set by set_nls_parameters): abbreviated, or in full when inteiro; null
-- for the server's own English.
CREATE FUNCTION dorva.meses_nls(inteiro boolean) RETURNS text[]
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN pg_catalog.current_setting('dorva.nls_date_language', true)
                         = 'BRAZILIAN PORTUGUESE' THEN
                    CASE WHEN inteiro THEN
                         ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                               'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO']
                    ELSE ARRAY['JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO', 'SET',
                               'OUT', 'NOV', 'DEZ'] END END
    $$;

-- TO_CHAR of a date whose format names the month (MON, Mon, mon, MONTH,
-- Month, month), in the session's date language; as the server's own
-- TO_CHAR otherwise. A full name is padded to nine places, as MONTH is.
CREATE FUNCTION dorva.to_char_nls(data timestamp, formato text) RETURNS text
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        curtos text[] := dorva.meses_nls(false);
        inteiros text[] := dorva.meses_nls(true);
        mes int;
        f text := formato;
    BEGIN
        IF curtos IS NULL OR data IS NULL OR formato IS NULL THEN
            RETURN pg_catalog.to_char(data, formato);
        END IF;
        mes := pg_catalog.date_part('month', data)::int;
        -- Each name as quoted text of the format: to_char writes it as it stands.
        f := pg_catalog.replace(f, 'MONTH', '"' || pg_catalog.rpad(inteiros[mes], 9) || '"');
        f := pg_catalog.replace(f, 'Month', '"' || pg_catalog.rpad(pg_catalog.initcap(inteiros[mes]), 9) || '"');
        f := pg_catalog.replace(f, 'month', '"' || pg_catalog.rpad(pg_catalog.lower(inteiros[mes]), 9) || '"');
        f := pg_catalog.replace(f, 'MON', '"' || curtos[mes] || '"');
        f := pg_catalog.replace(f, 'Mon', '"' || pg_catalog.initcap(curtos[mes]) || '"');
        f := pg_catalog.replace(f, 'mon', '"' || pg_catalog.lower(curtos[mes]) || '"');
        RETURN pg_catalog.to_char(data, f);
    END
    $$;

-- TO_DATE of a text that names its month in the session's date language
-- (as to_char_nls writes it): the names read as the server's English ones.
CREATE FUNCTION dorva.to_date_nls(texto text, formato text) RETURNS timestamp
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        curtos text[] := dorva.meses_nls(false);
        inteiros text[] := dorva.meses_nls(true);
        ingles text[] := ARRAY['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP',
                               'OCT', 'NOV', 'DEC'];
        t text := texto;
    BEGIN
        IF curtos IS NOT NULL AND t IS NOT NULL THEN
            FOR mes IN 1..12 LOOP
                t := pg_catalog.regexp_replace(t, '\m' || inteiros[mes] || '\M',
                                               pg_catalog.to_char(pg_catalog.make_date(2000, mes, 1), 'FMMONTH'), 'gi');
                t := pg_catalog.regexp_replace(t, '\m' || curtos[mes] || '\M', ingles[mes], 'gi');
            END LOOP;
        END IF;
        RETURN oracle.to_date(t, formato);
    END
    $$;

-- Stands in for SET ROLE DORVA_USER IDENTIFIED BY: the client calls it with
-- the role's password and then runs SET ROLE dorva_user. A wrong password
-- raises 28P01; the right one enables the product data for this connection
-- (dorva_internal.enabled_session). Also clears the rows that ended
-- connections left behind.
CREATE FUNCTION dorva.habilita_role(senha text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        confere boolean;
    BEGIN
        SELECT encode(sha256(convert_to(s.salt || coalesce(senha, ''), 'UTF8')), 'hex') = s.hash
          INTO confere
          FROM dorva_internal.role_password s;
        IF confere IS NOT TRUE THEN
            RAISE EXCEPTION 'senha inválida para a role DORVA_USER' USING ERRCODE = '28P01';
        END IF;
        PERFORM dorva_internal.clear_ended_sessions();
        INSERT INTO dorva_internal.enabled_session DEFAULT VALUES ON CONFLICT DO NOTHING;
    END
    $$;
GRANT EXECUTE ON FUNCTION dorva.habilita_role(text) TO PUBLIC;

-- One audit row stamped with the connection's user and the server's time.
-- The audit trail never stops the user's work: any failure is ignored.
CREATE FUNCTION dorva.grava_log_auditoria(form text, action text, log text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        INSERT INTO dorva.log_dorva (usuario, data, form, action, observacao)
        VALUES (session_user, dorva.sysdate(), grava_log_auditoria.form,
                grava_log_auditoria.action, grava_log_auditoria.log);
    EXCEPTION
        WHEN others THEN
            NULL;
    END
    $$;
REVOKE EXECUTE ON FUNCTION dorva.grava_log_auditoria(text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dorva.grava_log_auditoria(text, text, text) TO dorva_user;

-- ===== Purchase requisitions =====
-- 1 when the connection's user may work in the company, else 0.
CREATE FUNCTION dorva.permissao_empresa(codigo_empresa numeric) RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN EXISTS (SELECT 1 FROM dorva.empresas_permitidas p
                                  WHERE p.codigo_empresa = permissao_empresa.codigo_empresa)
                    THEN 1 ELSE 0 END
    $$;
-- ===== end of purchase requisitions =====

-- ===== Amounts the server holds =====
-- A number the product can count with: numeric also takes NaN and the
-- infinities, and 'NaN' >= 0 holds, so "cannot be negative" alone lets
-- them by. Null passes, as a check lets it. Every numeric column of the
-- product's tables is checked with it (setup/grants.sql).
CREATE FUNCTION dorva.is_finite(p_value numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
    RETURN p_value IS NULL OR p_value NOT IN ('NaN', 'Infinity', '-Infinity');
-- ===== end of amounts the server holds =====
