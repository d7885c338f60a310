-- DORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of a failed
-- accounting run. The accounting queues them with registra; after the
-- failure the client calls grava_inconsistencia, lists them from
-- DORVA_FIS.INCONSISTENCIA_CONTABILIZACAO and resets with zera_inconsistencia.
-- Everything is per connection.
CREATE SCHEMA pkg_inconsistencia_contabil;

CREATE FUNCTION pkg_inconsistencia_contabil.registra(
    codigo_empresa numeric, data timestamp, chave text, especie text, documento text,
    descricao_erro text, conta_contabil text DEFAULT NULL, valor numeric DEFAULT NULL)
    RETURNS void
    LANGUAGE sql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
        INSERT INTO dorva_internal.pending_inconsistency
               (codigo_empresa, data, chave, especie, documento, descricao_erro,
                conta_contabil, valor)
        VALUES (registra.codigo_empresa, registra.data, registra.chave, registra.especie,
                registra.documento, registra.descricao_erro, registra.conta_contabil,
                registra.valor)
    $$;

-- Moves the queued inconsistencies into the list, in the order they came.
CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        INSERT INTO dorva_fis.inconsistencia_contabilizacao
               (codigo_empresa, data, chave, especie, documento, descricao_erro,
                conta_contabil, valor)
        SELECT codigo_empresa, data, chave, especie, documento, descricao_erro,
               conta_contabil, valor
          FROM dorva_internal.pending_inconsistency
         ORDER BY ordem;
        DELETE FROM dorva_internal.pending_inconsistency;
    END
    $$;

-- Forgets whatever is still queued.
CREATE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
    LANGUAGE sql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$ DELETE FROM dorva_internal.pending_inconsistency $$;

REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_inconsistencia_contabil FROM PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_inconsistencia_contabil TO dorva_user;
