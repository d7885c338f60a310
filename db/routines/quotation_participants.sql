-- The server's side of who takes part in a quotation and what is quoted:
-- a supplier's situation, a new participant's default terms, and the quote
-- rows of a new participant or of a newly linked material. (Loaded after
-- the package files, whose schemas these routines join.)

-- A supplier's situation: 'A' active, 'I' inactive, 'B' blocked; null for
-- an unknown supplier.
CREATE FUNCTION dorva_mat.situacao_fornecedor(p_codigo_fornecedor numeric) RETURNS varchar
    LANGUAGE sql STABLE
    AS $$
        SELECT f.situacao::varchar FROM dorva_mat.fornecedor f
         WHERE f.codigo_fornecedor = p_codigo_fornecedor
    $$;

-- Inserts a supplier as participant p_ordem of a quotation under the id
-- the caller drew, unless the supplier already takes part (then nothing
-- changes and inserted is false). Its terms come from the supplier's
-- latest valid proposal (the participant row, of any quotation and
-- company, whose DATA_VALIDADE has not passed and is the latest), else
-- currency 1, no discount ('P'), freight 'C' of 0, 0 days and nothing
-- else; the supplier's valid contract of the company with an item for the
-- material, the one expiring first, then sets freight, delivery days,
-- payment term, delivery place and validity. The proposal's payment forms
-- are copied. The row returned names the contract item (null without a
-- contract) with its price, tax and delivery days, for the caller to price
-- the material's quote row by the sheet's own formula.
CREATE FUNCTION pkg_cotacao_compra_fornecedor.insert_participant(
        p_codigo_fornecedor numeric, p_codigo_empresa numeric, p_codigo_material numeric,
        p_id_cotacao_compra_fornecedor numeric, p_id_cotacao_compra numeric, p_ordem numeric)
    RETURNS TABLE (inserted boolean, id_contrato_fornecedor_item numeric, valor_unitario numeric,
                   valor_imposto numeric, prazo_entrega numeric)
    LANGUAGE plpgsql
    AS $$
    DECLARE
        proposal record;
        contract record;
        v_moeda numeric := 1;
        v_desconto numeric := 0;
        v_tipo_desconto varchar := 'P';
        v_tipo_frete varchar := 'C';
        v_valor_frete numeric := 0;
        v_prazo numeric := 0;
        v_local numeric;
        v_condicao numeric;
        v_validade timestamp(0);
        v_proposal_id numeric := 0;
        v_rows integer;
    BEGIN
        SELECT cf.id_cotacao_compra_fornecedor, cf.codigo_moeda, cf.desconto, cf.tipo_desconto,
               cf.tipo_frete, cf.valor_frete, cf.prazo_entrega, cf.sequencial_local_entrega,
               cf.id_condicao_pagamento_compra, cf.data_validade
          INTO proposal
          FROM dorva_mat.cotacao_compra_fornecedor cf
         WHERE cf.codigo_fornecedor = p_codigo_fornecedor
           AND cf.data_validade >= trunc(dorva.sysdate())
         ORDER BY cf.data_validade DESC, cf.id_cotacao_compra_fornecedor DESC
         LIMIT 1;
        IF FOUND THEN
            v_moeda := proposal.codigo_moeda;
            v_desconto := proposal.desconto;
            v_tipo_desconto := proposal.tipo_desconto;
            v_tipo_frete := proposal.tipo_frete;
            v_valor_frete := proposal.valor_frete;
            v_prazo := proposal.prazo_entrega;
            v_local := proposal.sequencial_local_entrega;
            v_condicao := proposal.id_condicao_pagamento_compra;
            v_validade := proposal.data_validade;
            v_proposal_id := proposal.id_cotacao_compra_fornecedor;
        END IF;

        SELECT c.tipo_frete, c.prazo_entrega, c.id_condicao_pagamento_compra,
               c.sequencial_local_entrega, c.data_validade, i.id_contrato_fornecedor_item,
               i.valor_unitario, i.valor_imposto
          INTO contract
          FROM dorva_mat.contrato_fornecedor c
          JOIN dorva_mat.contrato_fornecedor_item i
            ON i.id_contrato_fornecedor = c.id_contrato_fornecedor
         WHERE c.codigo_fornecedor = p_codigo_fornecedor
           AND c.codigo_empresa = p_codigo_empresa
           AND c.data_validade >= trunc(dorva.sysdate())
           AND i.codigo_material = p_codigo_material
         ORDER BY c.data_validade, c.id_contrato_fornecedor
         LIMIT 1;
        IF FOUND THEN
            v_tipo_frete := contract.tipo_frete;
            v_prazo := contract.prazo_entrega;
            v_condicao := contract.id_condicao_pagamento_compra;
            v_local := contract.sequencial_local_entrega;
            v_validade := contract.data_validade;
        END IF;

        INSERT INTO dorva_mat.cotacao_compra_fornecedor AS cf
               (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem,
                codigo_moeda, desconto, tipo_desconto, tipo_frete, valor_frete, prazo_entrega,
                sequencial_local_entrega, id_condicao_pagamento_compra, data_validade)
        SELECT p_id_cotacao_compra_fornecedor, p_id_cotacao_compra, p_codigo_fornecedor, p_ordem,
               v_moeda, v_desconto, v_tipo_desconto, v_tipo_frete, v_valor_frete, v_prazo,
               v_local, v_condicao, v_validade
         WHERE NOT EXISTS (SELECT 1 FROM dorva_mat.cotacao_compra_fornecedor x
                            WHERE x.id_cotacao_compra = p_id_cotacao_compra
                              AND x.codigo_fornecedor = p_codigo_fornecedor);
        GET DIAGNOSTICS v_rows = ROW_COUNT;
        IF v_rows = 0 THEN
            RETURN QUERY SELECT false, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric;
            RETURN;
        END IF;

        INSERT INTO dorva_mat.cotacao_compra_forma_pagar
               (id_cotacao_compra_forma_pagar, id_cotacao_compra_fornecedor,
                id_condicao_pagamento_compra)
        SELECT nextval('dorva_mat.sq_cotacao_compra_forma_pagar'), p_id_cotacao_compra_fornecedor,
               fp.id_condicao_pagamento_compra
          FROM dorva_mat.cotacao_compra_forma_pagar fp
         WHERE fp.id_cotacao_compra_fornecedor = v_proposal_id
         ORDER BY fp.id_cotacao_compra_forma_pagar;

        IF contract.id_contrato_fornecedor_item IS NULL THEN
            RETURN QUERY SELECT true, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric;
        ELSE
            RETURN QUERY SELECT true, contract.id_contrato_fornecedor_item, contract.valor_unitario,
                                contract.valor_imposto, contract.prazo_entrega;
        END IF;
    END
    $$;

-- What a process requests of each material (of one material when
-- p_codigo_material is given): the quotation unit (RETORNA_UNIDADE_COTACAO:
-- the unit the quotation's rows of the material carry, else the material's
-- default purchase unit, else the requisitions'), the requisitions'
-- quantity converted into it and their brand. The rows' units are read in
-- one pass over the quotation, not once per material, and the conversion
-- factors (dorva_mat.f_fator_conversao_compra's) joined, not looked up
-- once per row.
CREATE FUNCTION pkg_cotacao_compra_material.requested_materials(p_id_cotacao_compra numeric,
                                                                p_codigo_material numeric)
    RETURNS TABLE (codigo_material numeric, codigo_unidade_medida varchar, quantidade numeric,
                   marca varchar)
    LANGUAGE sql STABLE
    AS $$
        SELECT r.codigo_material, r.unidade,
               trim_scale(r.quantidade / coalesce(f.fator_conversao, 1)), r.marca
          FROM (SELECT g.codigo_material,
                       coalesce(q.unidade,
                                (SELECT c.unidade_medida_conversao
                                   FROM dorva_mat.conversao_unidade c
                                  WHERE c.codigo_material = g.codigo_material
                                    AND c.unidade_default = 1),
                                g.unidade_solicitacao)::varchar AS unidade,
                       g.quantidade, g.marca
                  FROM (SELECT s.codigo_material,
                               max(s.codigo_unidade_medida) AS unidade_solicitacao,
                               sum(s.quantidade) AS quantidade, max(s.marca)::varchar AS marca
                          FROM dorva_mat.cotacao_compra c
                          JOIN dorva_mat.solicitacao_compra s
                            ON s.ano_processo = c.ano_processo
                           AND s.numero_processo = c.numero_processo
                         WHERE c.id_cotacao_compra = p_id_cotacao_compra
                           AND (p_codigo_material IS NULL OR s.codigo_material = p_codigo_material)
                         GROUP BY s.codigo_material) g
                  LEFT JOIN (SELECT cm.codigo_material, max(cm.codigo_unidade_medida) AS unidade
                               FROM dorva_mat.cotacao_compra_material cm
                               JOIN dorva_mat.cotacao_compra_fornecedor cf
                                 ON cf.id_cotacao_compra_fornecedor =
                                    cm.id_cotacao_compra_fornecedor
                              WHERE cf.id_cotacao_compra = p_id_cotacao_compra
                                AND (p_codigo_material IS NULL
                                     OR cm.codigo_material = p_codigo_material)
                              GROUP BY cm.codigo_material) q
                    ON q.codigo_material = g.codigo_material) r
          LEFT JOIN dorva_mat.conversao_unidade f
            ON f.codigo_material = r.codigo_material
           AND f.unidade_medida_conversao = r.unidade
           AND f.fator_conversao <> 0
    $$;

-- Creates the quote rows a quotation lacks: with p_tipo 'F' those of
-- participant p_chave for every material of the process, with 'M' those of
-- material p_chave for every participant. A row carries the quotation unit,
-- the requested quantity converted into it as requested and offered
-- quantity, the participant's delivery days and the requisitions' brand.
-- With 'M', rows that exist already take the new requested quantity; an
-- open participant's unpriced row also offers it (a priced row or a closed
-- quote keeps what was offered).
CREATE FUNCTION pkg_cotacao_compra_material.gera_cotacao_material(
        p_id_cotacao_compra numeric, p_tipo varchar, p_chave numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        IF p_tipo IS NULL OR p_tipo NOT IN ('F', 'M') THEN
            RAISE EXCEPTION 'Tipo de geração de cotação inválido: %', p_tipo;
        END IF;

        IF p_tipo = 'M' THEN
            UPDATE dorva_mat.cotacao_compra_material cm
               SET quantidade = q.quantidade,
                   quantidade_compra = CASE WHEN cf.encerrada = 0 AND cm.valor_unitario = 0
                                            THEN q.quantidade ELSE cm.quantidade_compra END
              FROM dorva_mat.cotacao_compra_fornecedor cf,
                   pkg_cotacao_compra_material.requested_materials(p_id_cotacao_compra, p_chave) q
             WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
               AND cf.id_cotacao_compra = p_id_cotacao_compra
               AND cm.codigo_material = q.codigo_material
               AND cm.quantidade IS DISTINCT FROM q.quantidade;
        END IF;

        INSERT INTO dorva_mat.cotacao_compra_material
               (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade,
                quantidade_compra, tipo_imposto, prazo_entrega, marca)
        SELECT cf.id_cotacao_compra_fornecedor, q.codigo_material, q.codigo_unidade_medida,
               q.quantidade, q.quantidade, 'P', coalesce(cf.prazo_entrega, 0), q.marca
          FROM dorva_mat.cotacao_compra_fornecedor cf
          CROSS JOIN pkg_cotacao_compra_material.requested_materials(
                         p_id_cotacao_compra, CASE WHEN p_tipo = 'M' THEN p_chave END) q
         WHERE cf.id_cotacao_compra = p_id_cotacao_compra
           AND (p_tipo = 'M' OR cf.id_cotacao_compra_fornecedor = p_chave)
        ON CONFLICT (id_cotacao_compra_fornecedor, codigo_material) DO NOTHING;
    END
    $$;

-- The digits of a text alone ('12.345.678/0001-95' gives '12345678000195');
-- null for null.
CREATE FUNCTION dorva.so_numero(p_texto varchar) RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT regexp_replace(p_texto, '[^0-9]', '', 'g')::varchar $$;

-- A CPF of 11 digits as "123.456.789-09"; any other text as it is.
CREATE FUNCTION dorva.formata_cpf(p_cpf varchar) RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$
        SELECT CASE WHEN d ~ '^[0-9]{11}$'
                    THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-'
                         || substr(d, 10, 2)
                    ELSE p_cpf END::varchar
          FROM (SELECT dorva.so_numero(p_cpf) AS d) x
    $$;
