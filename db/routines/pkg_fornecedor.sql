-- DORVA_MAT.PKG_FORNECEDOR: supplier checks.
CREATE SCHEMA pkg_fornecedor;

-- 1 when the supplier's payment preference or bank data are incomplete,
-- else 0: no payment form (or no such supplier); a boleto ('B') without
-- its bank; a deposit ('D') without bank, agency, agency digit, account or
-- account digit; PIX ('P') without key type or key. Blank counts as
-- missing.
CREATE FUNCTION pkg_fornecedor.verifica_pendencia_forma_pagto(p_codigo_fornecedor numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE
                   WHEN f.forma_lancamento = 'B'
                    AND nullif(trim(f.codigo_banco), '') IS NOT NULL THEN 0
                   WHEN f.forma_lancamento = 'D'
                    AND nullif(trim(f.codigo_banco), '') IS NOT NULL
                    AND nullif(trim(f.codigo_agencia), '') IS NOT NULL
                    AND nullif(trim(f.digito_agencia), '') IS NOT NULL
                    AND nullif(trim(f.conta_corrente_fornecedor), '') IS NOT NULL
                    AND nullif(trim(f.digito_conta_corrente), '') IS NOT NULL THEN 0
                   WHEN f.forma_lancamento = 'P'
                    AND nullif(trim(f.tipo_chave), '') IS NOT NULL
                    AND nullif(trim(f.chave_pix), '') IS NOT NULL THEN 0
                   ELSE 1
               END
          FROM (SELECT 1) x
          LEFT JOIN dorva_mat.fornecedor f ON f.codigo_fornecedor = p_codigo_fornecedor
    $$;
