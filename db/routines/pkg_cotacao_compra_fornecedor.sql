-- DORVA_MAT.PKG_COTACAO_COMPRA_FORNECEDOR: server routines of a
-- quotation's participants.
CREATE SCHEMA pkg_cotacao_compra_fornecedor;

-- Numbers the participants of a quotation 1 to N in their present order
-- (removing one already closes the gap by itself; this does the same for
-- any other cause).
CREATE FUNCTION pkg_cotacao_compra_fornecedor.reorganiza_ordem(p_id_cotacao_compra numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        UPDATE dorva_mat.cotacao_compra_fornecedor cf
           SET ordem = n.nova
          FROM (SELECT f.id_cotacao_compra_fornecedor,
                       row_number() OVER (ORDER BY f.ordem, f.id_cotacao_compra_fornecedor) AS nova
                  FROM dorva_mat.cotacao_compra_fornecedor f
                 WHERE f.id_cotacao_compra = p_id_cotacao_compra) n
         WHERE cf.id_cotacao_compra_fornecedor = n.id_cotacao_compra_fornecedor
           AND cf.ordem <> n.nova;
    END
    $$;
