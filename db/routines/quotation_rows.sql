-- DORVA_MAT.PKG_COTACAO_COMPRA_MATERIAL.GERA_COTACAO_MATERIAL, for a
-- database whose other routine files do not define it: the quote rows a
-- quotation lacks, 'M' those of one material (chave) for every
-- participant, 'F' those of one participant (chave) for every material of
-- the process's requisitions, with the requested quantity. Defined only
-- when missing, so a fuller definition loaded before it stays.
DO $do$
BEGIN
    IF to_regprocedure('pkg_cotacao_compra_material.gera_cotacao_material(numeric, varchar, numeric)')
       IS NULL THEN
        EXECUTE $create$
CREATE FUNCTION pkg_cotacao_compra_material.gera_cotacao_material(
        p_id_cotacao_compra numeric, p_tipo varchar, p_chave numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $body$
    BEGIN
        INSERT INTO dorva_mat.cotacao_compra_material
               (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
                quantidade_compra, tipo_imposto)
        SELECT cf.id_cotacao_compra_fornecedor, r.codigo_material,
               pkg_cotacao_compra_material.retorna_unidade_cotacao(p_id_cotacao_compra,
                                                                   r.codigo_material, r.unidade),
               r.quantidade, r.quantidade, 'P'
          FROM dorva_mat.cotacao_compra_fornecedor cf
          JOIN dorva_mat.cotacao_compra c ON c.id_cotacao_compra = cf.id_cotacao_compra
          JOIN (SELECT s.ano_processo, s.numero_processo, s.codigo_material,
                       max(s.codigo_unidade_medida) AS unidade, sum(s.quantidade) AS quantidade
                  FROM dorva_mat.solicitacao_compra s
                 GROUP BY s.ano_processo, s.numero_processo, s.codigo_material) r
            ON r.ano_processo = c.ano_processo AND r.numero_processo = c.numero_processo
         WHERE cf.id_cotacao_compra = p_id_cotacao_compra
           AND ((p_tipo = 'M' AND r.codigo_material = p_chave)
                OR (p_tipo = 'F' AND cf.id_cotacao_compra_fornecedor = p_chave))
           AND NOT EXISTS (SELECT 1 FROM dorva_mat.cotacao_compra_material cm
                            WHERE cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor
                              AND cm.codigo_material = r.codigo_material);
    END
    $body$
$create$;
    END IF;
END
$do$;
