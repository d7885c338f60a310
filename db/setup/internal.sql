-- Private machinery of a product database (schema dorva_internal).

-- A connection's key: its backend's pid and start time. No client setting
-- can change it, and it never repeats while the cluster lives.
CREATE FUNCTION dorva_internal.session_key_of(pid integer, started timestamptz) RETURNS text
    LANGUAGE sql STABLE
    RETURN pid::text || ':' || extract(epoch FROM started)::text;

-- Runs as the owner, who may read every backend's start time.
CREATE FUNCTION dorva_internal.session_key() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
        SELECT dorva_internal.session_key_of(a.pid, a.backend_start)
          FROM pg_stat_get_activity(pg_backend_pid()) a
    $$;
REVOKE EXECUTE ON FUNCTION dorva_internal.session_key() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dorva_internal.session_key() TO dorva_user;

-- Makes a table keep each connection's rows apart, the way the product's
-- database keeps the rows of its session tables: a hidden key column filled
-- by default and a forced row-level policy on it. With view_name, also creates
-- that view over every other column, the name the clients use.
CREATE PROCEDURE dorva_internal.per_connection_table(table_name regclass, view_name text DEFAULT NULL)
    LANGUAGE plpgsql
    AS $$
    DECLARE
        columns text;
    BEGIN
        SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO columns
          FROM pg_attribute
         WHERE attrelid = table_name AND attnum > 0 AND NOT attisdropped;
        EXECUTE format('ALTER TABLE %s ADD COLUMN connection_key text NOT NULL'
                       ' DEFAULT dorva_internal.session_key()', table_name);
        EXECUTE format('CREATE INDEX ON %s (connection_key)', table_name);
        EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', table_name);
        EXECUTE format('ALTER TABLE %s FORCE ROW LEVEL SECURITY', table_name);
        EXECUTE format('CREATE POLICY of_connection ON %s'
                       ' USING (connection_key = dorva_internal.session_key())'
                       ' WITH CHECK (connection_key = dorva_internal.session_key())', table_name);
        IF view_name IS NOT NULL THEN
            EXECUTE format('CREATE VIEW %s AS SELECT %s FROM %s', view_name, columns, table_name);
        END IF;
    END
    $$;

-- Removes the rows of connections that have ended. Each table is checked
-- against the backends alive while its own delete runs, so a connection
-- that started meanwhile keeps its rows; rows another clean-up holds are
-- skipped, so that concurrent set-ups never wait on each other.
CREATE FUNCTION dorva_internal.clear_ended_sessions() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        table_name regclass;
    BEGIN
        FOR table_name IN
            SELECT c.oid::regclass
              FROM pg_class c
              JOIN pg_attribute a ON a.attrelid = c.oid
             WHERE c.relnamespace = 'dorva_internal'::regnamespace AND c.relkind = 'r'
               AND a.attname = 'connection_key' AND NOT a.attisdropped
        LOOP
            PERFORM pg_stat_clear_snapshot();
            EXECUTE format('DELETE FROM %1$s WHERE ctid = ANY (ARRAY('
                           ' SELECT t.ctid FROM %1$s t WHERE NOT EXISTS ('
                           '  SELECT FROM pg_stat_get_activity(NULL) a'
                           '  WHERE dorva_internal.session_key_of(a.pid, a.backend_start) = t.connection_key)'
                           ' FOR UPDATE SKIP LOCKED))', table_name);
        END LOOP;
    END
    $$;

-- The product role's password, as a salted SHA-256 hash (one row, written
-- by db/cluster.sh).
CREATE TABLE dorva_internal.role_password (
    salt text NOT NULL,
    hash text NOT NULL
);
CREATE UNIQUE INDEX role_password_one_row ON dorva_internal.role_password ((true));

-- Options of this database that no product user may change.
CREATE TABLE dorva_internal.setting (
    name text PRIMARY KEY,
    value text NOT NULL
);

-- The fixed clock of dorva.sysdate(), accepted only in test databases: a
-- user must not back-date what the server stamps.
CREATE FUNCTION dorva_internal.fixed_date(p_value text) RETURNS timestamp(0)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        IF NOT EXISTS (SELECT FROM dorva_internal.setting
                        WHERE name = 'fixed_clock_allowed' AND value = 'yes') THEN
            RAISE EXCEPTION 'dorva.fixed_clock só é aceita em bases de teste'
                USING ERRCODE = '42501';
        END IF;
        RETURN p_value::timestamp(0);
    END
    $$;

-- The connections that enabled the product role with its password
-- (dorva.habilita_role). Membership in dorva_user alone allows a bare SET
-- ROLE; every product table (setup/grants.sql) lets a connection reach its
-- rows only when the connection's key is here, so that the password is the
-- server's lock, not a check left to the clients. Rows of ended connections
-- are cleared like those of the per-connection tables.
CREATE TABLE dorva_internal.enabled_session (
    connection_key text PRIMARY KEY DEFAULT dorva_internal.session_key()
);

-- True for a connection that enabled the product role and for an
-- administrator's (who loads and keeps the database); any other connection
-- gets 42501 for the statement that reaches product data.
--
-- Declared IMMUTABLE on purpose: the policies call it without arguments,
-- so the planner evaluates it once while planning and folds it to true,
-- leaving no row-level qual behind. A policy qual that stayed would make
-- every scan a security barrier, and the product's joins on numeric keys
-- (whose comparisons are not leakproof) would lose their indexes. Within a
-- connection the answer only turns from "refused" (which plans nothing) to
-- true, so no plan is kept that it would have refused.
CREATE FUNCTION dorva_internal.enabled_session() RETURNS boolean
    LANGUAGE plpgsql IMMUTABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        IF EXISTS (SELECT FROM dorva_internal.enabled_session h
                    WHERE h.connection_key = dorva_internal.session_key())
           OR EXISTS (SELECT FROM pg_catalog.pg_roles r
                       WHERE r.rolname = session_user AND r.rolsuper) THEN
            RETURN true;
        END IF;
        RAISE EXCEPTION 'a role DORVA_USER não foi habilitada nesta conexão (dorva.habilita_role)'
            USING ERRCODE = '42501';
    END
    $$;
REVOKE EXECUTE ON FUNCTION dorva_internal.enabled_session() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dorva_internal.enabled_session() TO dorva_user;

-- The user's own rights held by the server: a statement-level trigger on
-- every product table the users may write (setup/grants.sql) refuses, with
-- 42501, an insert, update or delete that the connection's user is denied
-- (DORVA.PKG_DORVA.GET_NO_INSERT and its siblings, the rights the windows
-- read). Read at each statement, so a right changed meanwhile holds at
-- once; a trigger, not a policy, so that no plan changes. The
-- per-connection tables carry none: reading needs them.
CREATE FUNCTION dorva_internal.check_right() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        negado numeric;
        acao text;
    BEGIN
        IF TG_OP = 'INSERT' THEN
            negado := pkg_dorva.get_no_insert();
            acao := 'incluir';
        ELSIF TG_OP = 'UPDATE' THEN
            negado := pkg_dorva.get_no_update();
            acao := 'alterar';
        ELSE
            negado := pkg_dorva.get_no_delete();
            acao := 'excluir';
        END IF;
        IF negado = 1 THEN
            RAISE EXCEPTION 'O usuário % não tem permissão para % registros (%.%).',
                            session_user, acao, upper(TG_TABLE_SCHEMA), upper(TG_TABLE_NAME)
                USING ERRCODE = '42501';
        END IF;
        RETURN NULL;
    END
    $$;

-- The user's right to lock a product row: a row lock (SELECT ... FOR
-- UPDATE or FOR SHARE, and the server's routines that lock before they
-- write) is taken to change the row, so a user denied the update right
-- (the read-only user) would only hold the others back, without limit.
-- The restrictive policy that every product table carries for updates and
-- row locks (setup/grants.sql) calls it with the table, and gets 42501 in
-- the words of check_right for such a user, true for any other.
--
-- IMMUTABLE on purpose, as enabled_session(): called with a constant it is
-- evaluated once while the statement is planned and folded, so that no
-- row-level qual stays behind to cost the indexes of the product's
-- numeric joins. An unnamed statement is planned at each run and so reads
-- the right afresh; a plan a routine keeps for its session keeps the
-- answer it was planned with, and the writes themselves stay held by
-- check_right.
CREATE FUNCTION dorva_internal.check_lock_right(p_table regclass) RETURNS boolean
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_schema name;
        v_name name;
    BEGIN
        IF pkg_dorva.get_no_update() = 1 THEN
            SELECT n.nspname, c.relname INTO v_schema, v_name
              FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
             WHERE c.oid = p_table;
            RAISE EXCEPTION 'O usuário % não tem permissão para alterar registros (%.%).',
                            session_user, upper(v_schema), upper(v_name)
                USING ERRCODE = '42501';
        END IF;
        RETURN true;
    END
    $$;
REVOKE EXECUTE ON FUNCTION dorva_internal.check_lock_right(regclass) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dorva_internal.check_lock_right(regclass) TO dorva_user;

-- The clean-up bypasses the per-connection policies under a role of its own.
RESET ROLE;
ALTER FUNCTION dorva_internal.clear_ended_sessions() OWNER TO dorva_cleanup;
REVOKE EXECUTE ON FUNCTION dorva_internal.clear_ended_sessions() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dorva_internal.clear_ended_sessions() TO dorva_owner;
GRANT USAGE ON SCHEMA dorva_internal TO dorva_cleanup;
SET ROLE dorva_owner;
