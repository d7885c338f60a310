-- Final sweep over everything the files before created, so that a table or
-- package added later follows without grants of its own: the product users
-- reach the product schemas through dorva_user, never the private machinery.
DO $$
DECLARE
    esquema name;
    tabela regclass;
BEGIN
    FOR esquema IN
        SELECT nspname FROM pg_namespace
         WHERE nspowner = 'dorva_owner'::regrole AND nspname <> 'dorva_internal'
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO dorva_user', esquema);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I'
                       ' TO dorva_user', esquema);
        EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I'
                       ' TO dorva_user', esquema);
    END LOOP;
    FOR tabela IN
        SELECT c.oid::regclass
          FROM pg_class c
          JOIN pg_attribute a ON a.attrelid = c.oid
         WHERE c.relnamespace = 'dorva_internal'::regnamespace AND c.relkind = 'r'
           AND a.attname = 'connection_key' AND NOT a.attisdropped
    LOOP
        EXECUTE format('GRANT SELECT, UPDATE, DELETE ON %s TO dorva_cleanup', tabela);
    END LOOP;
END
$$;

REVOKE ALL ON ALL TABLES IN SCHEMA dorva_internal FROM dorva_user;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA dorva_internal FROM dorva_user;
REVOKE ALL ON SCHEMA dorva_internal FROM PUBLIC, dorva_user;

-- The rights, the companies each user may work in, the product's
-- configuration (which switches the audit log on and off for everyone) and
-- the audit trail are not the users' to change: the rights are read
-- through pkg_dorva, the log written by dorva.grava_log_auditoria. A simple
-- view over one of them would write it with its owner's rights, so the
-- view is read-only too.
REVOKE INSERT, UPDATE, DELETE ON dorva.direito_usuario FROM dorva_user;
REVOKE INSERT, UPDATE, DELETE ON dorva.empresa_usuario FROM dorva_user;
REVOKE INSERT, UPDATE, DELETE ON dorva.empresas_permitidas FROM dorva_user;
REVOKE INSERT, UPDATE, DELETE ON dorva.config_dorva FROM dorva_user;
REVOKE INSERT, UPDATE, DELETE ON dorva.log_dorva FROM dorva_user;
-- The change log of the quote rows is the server's to write (a trigger of
-- the rows); the users only annotate its entries (OBSERVACAO).
REVOKE INSERT, UPDATE, DELETE ON dorva_mat.cotacao_compra_material_log FROM dorva_user;
GRANT UPDATE (observacao) ON dorva_mat.cotacao_compra_material_log TO dorva_user;
-- The approvals printed on a purchase order are the workflow's answers
-- (pkg_workflow.record_answer), never a user's own statement.
REVOKE INSERT, UPDATE, DELETE ON dorva_ger.historico_workflow FROM dorva_user;

-- No number of the product is NaN or an infinity, whoever writes it: a
-- check of dorva.is_finite on every numeric column, named as the server
-- names a column's check (<table>_<column>_check, numbered after a check
-- the column has already).
DO $$
DECLARE
    tabela regclass;
    checks text;
BEGIN
    FOR tabela, checks IN
        SELECT c.oid::regclass,
               string_agg(format('ADD CHECK (dorva.is_finite(%I))', a.attname), ', '
                          ORDER BY a.attnum)
          FROM pg_class c
          JOIN pg_attribute a ON a.attrelid = c.oid
         WHERE c.relkind IN ('r', 'p') AND NOT c.relispartition
           AND c.relowner = 'dorva_owner'::regrole
           AND a.attnum > 0 AND NOT a.attisdropped
           AND a.atttypid IN ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype)
         GROUP BY c.oid
    LOOP
        EXECUTE format('ALTER TABLE %s %s', tabela, checks);
    END LOOP;
END
$$;

-- The role password as the server's lock: every product table, those
-- behind the per-connection views included, shows and takes rows only in a
-- connection that passed dorva.habilita_role (dorva_internal.enabled_session).
-- Forced, so that views and routines running as the owner are bound too.
--
-- The user's own rights: every product table but the per-connection ones
-- carries the statement trigger of dorva_internal.check_right for each
-- of insert, update and delete that dorva_user may run on it (what is
-- revoked above is the server's routines' to write, as the audit trail),
-- and the policy of dorva_internal.check_lock_right for its row locks.
DO $$
DECLARE
    tabela regclass;
    por_conexao boolean;
    eventos text;
BEGIN
    FOR tabela, por_conexao IN
        SELECT c.oid::regclass, n.nspname = 'dorva_internal'
          FROM pg_class c
          JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE c.relkind IN ('r', 'p') AND c.relowner = 'dorva_owner'::regrole
           AND c.oid <> 'dorva_internal.enabled_session'::regclass
           AND (n.nspname <> 'dorva_internal'
                OR EXISTS (SELECT FROM pg_attribute a
                            WHERE a.attrelid = c.oid AND a.attname = 'connection_key'
                              AND NOT a.attisdropped))
    LOOP
        EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', tabela);
        EXECUTE format('ALTER TABLE %s FORCE ROW LEVEL SECURITY', tabela);
        IF NOT EXISTS (SELECT FROM pg_policy WHERE polrelid = tabela AND polpermissive) THEN
            EXECUTE format('CREATE POLICY todas_as_linhas ON %s USING (true) WITH CHECK (true)',
                           tabela);
        END IF;
        -- Checked while the statement is planned (see the function).
        EXECUTE format('CREATE POLICY enabled_session ON %s AS RESTRICTIVE'
                       ' USING (dorva_internal.enabled_session())'
                       ' WITH CHECK (dorva_internal.enabled_session())', tabela);
        -- Updates and row locks only for a user with the update right
        -- (folded while planned, see the function).
        IF NOT por_conexao THEN
            EXECUTE format('CREATE POLICY check_lock_right ON %1$s AS RESTRICTIVE FOR UPDATE'
                           ' USING (dorva_internal.check_lock_right(%2$L::regclass))',
                           tabela, tabela::text);
        END IF;
        -- A column's privilege counts (the change log's annotation).
        SELECT string_agg(op, ' OR ') INTO eventos
          FROM unnest(ARRAY['INSERT', 'UPDATE', 'DELETE']) op
         WHERE NOT por_conexao
           AND CASE WHEN op = 'DELETE' THEN has_table_privilege('dorva_user', tabela, op)
                    ELSE has_any_column_privilege('dorva_user', tabela, op) END;
        IF eventos IS NOT NULL THEN
            EXECUTE format('CREATE TRIGGER check_right BEFORE %s ON %s'
                           ' FOR EACH STATEMENT EXECUTE FUNCTION dorva_internal.check_right()',
                           eventos, tabela);
        END IF;
    END LOOP;
END
$$;
