-- DORVA_MAT.PKG_COTACAO_COMPRA_MATERIAL: server routines of the
-- participants' quotes of each material.
CREATE SCHEMA pkg_cotacao_compra_material;

-- The unit in which a material is quoted in a quotation: the unit its
-- participants' quote rows carry, else the material's purchase unit
-- (its default conversion), else the unit the requisition named.
CREATE FUNCTION pkg_cotacao_compra_material.retorna_unidade_cotacao(
        p_id_cotacao_compra numeric, p_codigo_material numeric, p_unidade_solicitacao varchar)
    RETURNS varchar
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce(
            (SELECT max(cm.codigo_unidade_medida)
               FROM dorva_mat.cotacao_compra_material cm
               JOIN dorva_mat.cotacao_compra_fornecedor cf
                 ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
              WHERE cf.id_cotacao_compra = p_id_cotacao_compra
                AND cm.codigo_material = p_codigo_material),
            (SELECT c.unidade_medida_conversao
               FROM dorva_mat.conversao_unidade c
              WHERE c.codigo_material = p_codigo_material AND c.unidade_default = 1),
            p_unidade_solicitacao)
    $$;
