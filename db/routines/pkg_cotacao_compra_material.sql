-- DORVA_MAT.PKG_COTACAO_COMPRA_MATERIAL: server routines of the
-- participants' quotes of each material.
CREATE SCHEMA pkg_cotacao_compra_material;

-- The unit in which a material is quoted in a quotation: the unit its
-- participants' quote rows carry, else the material's purchase unit
-- (its default conversion), else the unit the requisition named.
-- requested_materials (quotation_participants.sql) works the same rule
-- in one pass: a change here goes there too.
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

-- ===== Winners and closing the purchase =====
-- Makes one participant of the quotation the only winner of a material.
-- The justification is the caller's to keep (its audit entry); refused
-- once the process has orders or when the participant is not the
-- quotation's.
CREATE FUNCTION pkg_cotacao_compra_material.mudar_vencedor(p_id_cotacao_compra numeric,
                                                           p_id_cotacao_compra_fornecedor numeric,
                                                           p_codigo_material numeric,
                                                           p_justificativa varchar)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        PERFORM pkg_cotacao_compra.trava_cotacao(p_id_cotacao_compra);
        IF NOT EXISTS (SELECT 1 FROM dorva_mat.cotacao_compra_fornecedor cf
                        WHERE cf.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
                          AND cf.id_cotacao_compra = p_id_cotacao_compra) THEN
            RAISE EXCEPTION 'Participante % não pertence à cotação %.',
                p_id_cotacao_compra_fornecedor, p_id_cotacao_compra;
        END IF;
        UPDATE dorva_mat.cotacao_compra_material cm
           SET vencedor = CASE WHEN cm.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
                               THEN 1 ELSE 0 END
          FROM dorva_mat.cotacao_compra_fornecedor cf
         WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
           AND cf.id_cotacao_compra = p_id_cotacao_compra
           AND cm.codigo_material = p_codigo_material;
    END
    $$;

-- Sets the winners of a material from the caller's own IN-list rows: the
-- participants under key 0 win, those under key 2 no longer do; only
-- participants of the quotation count. Refused once the process has
-- orders.
CREATE FUNCTION pkg_cotacao_compra_material.adicionar_vencedor(p_id_cotacao_compra numeric,
                                                               p_codigo_material numeric,
                                                               p_justificativa varchar)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        PERFORM pkg_cotacao_compra.trava_cotacao(p_id_cotacao_compra);
        UPDATE dorva_mat.cotacao_compra_material cm
           SET vencedor = CASE WHEN cm.id_cotacao_compra_fornecedor IN
                                    (SELECT i.numero FROM dorva.clausula_in i WHERE i.chave = 0)
                               THEN 1 ELSE 0 END
          FROM dorva_mat.cotacao_compra_fornecedor cf
         WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
           AND cf.id_cotacao_compra = p_id_cotacao_compra
           AND cm.codigo_material = p_codigo_material
           AND cm.id_cotacao_compra_fornecedor IN
               (SELECT i.numero FROM dorva.clausula_in i WHERE i.chave IN (0, 2));
    END
    $$;
-- ===== end of winners and closing =====
