-- ===== Sending approved purchase orders and their printed form =====

-- DORVA_MAT.F_CONDICAO_PAGAMENTO(ano, numero): the payment condition of an
-- order as it prints: its instalments' payment forms, by their days, joined
-- with " / "; Null when the order has none. PL/pgSQL, so that its query is
-- planned once per session rather than in every report statement calling it.
CREATE FUNCTION dorva_mat.f_condicao_pagamento(p_ano_ordem_compra numeric,
                                               p_numero_ordem_compra numeric)
    RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
    BEGIN
        RETURN (SELECT string_agg(f.descricao, ' / ' ORDER BY f.dias, f.codigo_forma_pagamento)
                  FROM dorva_mat.ordem_compra o
                  JOIN dorva_mat.pagamento_compra p
                    ON p.ano_processo = o.ano_processo AND p.numero_processo = o.numero_processo
                   AND p.codigo_fornecedor = o.codigo_fornecedor
                  JOIN dorva_mat.forma_pagamento f
                    ON f.codigo_forma_pagamento = p.codigo_forma_pagamento
                 WHERE o.ano_ordem_compra = p_ano_ordem_compra
                   AND o.numero_ordem_compra = p_numero_ordem_compra);
    END
    $$;

-- A new item of an order buys its process's requisitions of that material
-- that no order bought yet.
CREATE FUNCTION dorva_mat.item_compra_link_requisitions() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    BEGIN
        UPDATE dorva_mat.solicitacao_compra s
           SET id_item_compra = NEW.id_item_compra
          FROM dorva_mat.ordem_compra o
         WHERE o.ano_ordem_compra = NEW.ano_ordem_compra
           AND o.numero_ordem_compra = NEW.numero_ordem_compra
           AND s.ano_processo = o.ano_processo AND s.numero_processo = o.numero_processo
           AND s.codigo_material = NEW.codigo_material
           AND s.id_item_compra IS NULL;
        RETURN NULL;
    END
    $$;

-- An item that goes (a closing undone) leaves its requisitions pending again.
CREATE FUNCTION dorva_mat.item_compra_unlink_requisitions() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    BEGIN
        UPDATE dorva_mat.solicitacao_compra s
           SET id_item_compra = NULL
         WHERE s.id_item_compra = OLD.id_item_compra;
        RETURN NULL;
    END
    $$;

-- PKG_WORKFLOW.RECORD_ANSWER(ano, numero, username, resposta, nivel): one
-- approver's answer about an order, as the workflow records it in
-- DORVA_GER.HISTORICO_WORKFLOW (base table 2, the order's
-- SEQUENCIAL_ORDEM_COMPRA as the key, the server's time). Not the product
-- users' to call. Raises P0002 for an order that does not exist.
CREATE FUNCTION pkg_workflow.record_answer(p_ano_ordem_compra numeric,
                                           p_numero_ordem_compra numeric,
                                           p_username varchar,
                                           p_resposta varchar DEFAULT 'A',
                                           p_nivel numeric DEFAULT NULL)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_chave numeric;
    BEGIN
        SELECT o.sequencial_ordem_compra INTO v_chave
          FROM dorva_mat.ordem_compra o
         WHERE o.ano_ordem_compra = p_ano_ordem_compra
           AND o.numero_ordem_compra = p_numero_ordem_compra;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Ordem de compra %/% não encontrada.',
                            p_ano_ordem_compra, p_numero_ordem_compra
                USING ERRCODE = 'P0002';
        END IF;
        INSERT INTO dorva_ger.historico_workflow (id_tabela_base, chave, nivel, username, resposta)
        VALUES (2, v_chave, p_nivel, p_username, p_resposta);
    END
    $$;
REVOKE EXECUTE ON FUNCTION pkg_workflow.record_answer(numeric, numeric, varchar, varchar, numeric)
    FROM PUBLIC;
-- ===== end of sending approved purchase orders =====
