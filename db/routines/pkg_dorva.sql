-- DORVA.PKG_DORVA: the session's current company and the user's rights.
CREATE SCHEMA pkg_dorva;

CREATE FUNCTION pkg_dorva.set_empresa(empresa numeric) RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        PERFORM pg_catalog.set_config('dorva.empresa', coalesce(empresa::text, ''), false);
    END
    $$;

-- For clients that bind the company as a floating-point number.
CREATE FUNCTION pkg_dorva.set_empresa(empresa double precision) RETURNS void
    LANGUAGE sql
    BEGIN ATOMIC
        SELECT pkg_dorva.set_empresa(empresa::numeric);
    END;

-- Null until set_empresa has run on this connection.
CREATE FUNCTION pkg_dorva.get_empresa() RETURNS numeric
    LANGUAGE sql STABLE
    RETURN nullif(pg_catalog.current_setting('dorva.empresa', true), '')::numeric;

-- 1 when the connection's user is denied the right, 0 when granted, null
-- when the user has no rights row.
CREATE FUNCTION pkg_dorva.get_no_insert() RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
    AS $$ SELECT no_insert FROM dorva.direito_usuario WHERE usuario = session_user::text $$;

CREATE FUNCTION pkg_dorva.get_no_update() RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
    AS $$ SELECT no_update FROM dorva.direito_usuario WHERE usuario = session_user::text $$;

CREATE FUNCTION pkg_dorva.get_no_delete() RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
    AS $$ SELECT no_delete FROM dorva.direito_usuario WHERE usuario = session_user::text $$;
