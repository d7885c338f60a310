-- DORVA_FIS.PKG_CONTA_CONTABIL: the chart of accounts.
CREATE SCHEMA pkg_conta_contabil;

-- How many accounts hang directly below the account; 0 for a last-level
-- account.
CREATE FUNCTION pkg_conta_contabil.possui_filhos(p_codigo_conta_contabil numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT count(*)::numeric
          FROM dorva_fis.conta_contabil c
         WHERE c.codigo_conta_contabil_pai = p_codigo_conta_contabil
    $$;
