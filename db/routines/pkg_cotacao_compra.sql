-- DORVA_MAT.PKG_COTACAO_COMPRA: server routines of the purchase quotations.
CREATE SCHEMA pkg_cotacao_compra;

-- The process's purchase orders as "year/number" texts separated by ", ",
-- in order; null when it has none. PL/pgSQL keeps its plan between calls,
-- which matters as the process list calls it once per row.
CREATE FUNCTION pkg_cotacao_compra.concatena_ordem_compra(p_ano_processo numeric,
                                                          p_numero_processo numeric)
    RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        ordens varchar;
    BEGIN
        SELECT string_agg(o.ano_ordem_compra || '/' || o.numero_ordem_compra, ', '
                          ORDER BY o.ano_ordem_compra, o.numero_ordem_compra)
          INTO ordens
          FROM dorva_mat.ordem_compra o
         WHERE o.ano_processo = p_ano_processo
           AND o.numero_processo = p_numero_processo;
        RETURN ordens;
    END
    $$;

-- ===== Quotation spreadsheet: orders following changed terms =====
-- Keeps a process's purchase orders in step with its participants' terms
-- after a closed quote's delivery days changed: each order's expected
-- delivery becomes its issue date plus the delivery days its supplier now
-- quotes. Orders already approved (which stay what was approved), sent,
-- written off or of a supplier without a participant row keep theirs.
CREATE FUNCTION pkg_cotacao_compra.alterar_ordem_compra(p_ano_processo numeric,
                                                        p_numero_processo numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        UPDATE dorva_mat.ordem_compra o
           SET previsao_entrega = o.data_emissao + make_interval(days => cf.prazo_entrega::integer)
          FROM dorva_mat.cotacao_compra c
          JOIN dorva_mat.cotacao_compra_fornecedor cf ON cf.id_cotacao_compra = c.id_cotacao_compra
         WHERE c.ano_processo = o.ano_processo
           AND c.numero_processo = o.numero_processo
           AND cf.codigo_fornecedor = o.codigo_fornecedor
           AND o.ano_processo = p_ano_processo
           AND o.numero_processo = p_numero_processo
           AND o.aprovado IS DISTINCT FROM 'S'
           AND o.enviada = 0
           AND o.data_baixa IS NULL
           AND o.data_emissao IS NOT NULL
           AND cf.prazo_entrega IS NOT NULL;
    END
    $$;
-- ===== end of quotation spreadsheet =====

-- ===== Winners and closing the purchase =====
-- The texts a second session meets when the first already acted.
CREATE FUNCTION pkg_cotacao_compra.msg_vencedor_apurado() RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT 'O Vencedor já foi apurado por outro usuário! Por favor, saia e entre novamente '
                 'neste Processo de Compra para Atualizar sua tela! '::varchar $$;
CREATE FUNCTION pkg_cotacao_compra.msg_compra_fechada() RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT 'Esta Compra já foi fechada por outro usuário! Por favor, saia e entre novamente '
                 'neste Processo de Compra para Atualizar sua tela! '::varchar $$;

-- Locks the quotation's row (so that two sessions act on it one after the
-- other) and refuses while the process has purchase orders.
CREATE FUNCTION pkg_cotacao_compra.trava_cotacao(p_id_cotacao_compra numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_ano numeric;
        v_numero numeric;
    BEGIN
        SELECT c.ano_processo, c.numero_processo INTO v_ano, v_numero
          FROM dorva_mat.cotacao_compra c
         WHERE c.id_cotacao_compra = p_id_cotacao_compra
           FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Cotação % não encontrada.', p_id_cotacao_compra;
        END IF;
        IF EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                    WHERE o.ano_processo = v_ano AND o.numero_processo = v_numero) THEN
            RAISE EXCEPTION '%', pkg_cotacao_compra.msg_compra_fechada();
        END IF;
    END
    $$;

-- Obtains the winners of a quotation: for every material, the participant
-- whose item total, converted to the national currency at the base date
-- when p_converter is 'S', is the lowest above zero. Where the company
-- allows several winners per material every participant tied at that
-- total wins, otherwise the first of them in column order. With the BRC
-- rule on, a tracked material (one with a BRC type) goes only to a
-- participant holding a homologation in force for that type, so such a
-- material may end without a winner. Refused when the quotation already
-- has winners or the process has orders.
CREATE FUNCTION pkg_cotacao_compra.apurar_vencedor(p_id_cotacao_compra numeric,
                                                   p_data_base timestamp,
                                                   p_converter varchar)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_varios numeric;
        v_brc numeric;
    BEGIN
        PERFORM pkg_cotacao_compra.trava_cotacao(p_id_cotacao_compra);
        IF EXISTS (SELECT 1
                     FROM dorva_mat.cotacao_compra_material cm
                     JOIN dorva_mat.cotacao_compra_fornecedor cf
                       ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
                    WHERE cf.id_cotacao_compra = p_id_cotacao_compra AND cm.vencedor = 1) THEN
            RAISE EXCEPTION '%', pkg_cotacao_compra.msg_vencedor_apurado();
        END IF;
        SELECT coalesce(pm.permite_varios_vencedores, 0), coalesce(pm.utiliza_normativa_brc, 0)
          INTO v_varios, v_brc
          FROM dorva_mat.cotacao_compra c
          JOIN dorva_mat.processo_compra p
            ON p.ano_processo = c.ano_processo AND p.numero_processo = c.numero_processo
          LEFT JOIN dorva_mat.parametro_materiais pm ON pm.codigo_empresa = p.codigo_empresa
         WHERE c.id_cotacao_compra = p_id_cotacao_compra;
        WITH candidatos AS (
            SELECT cm.id_cotacao_compra_fornecedor, cm.codigo_material, cf.ordem,
                   cm.valor_total
                   * CASE WHEN p_converter = 'S'
                          THEN dorva_fin.valor_indice(coalesce(cf.codigo_moeda, 1), p_data_base)
                          ELSE 1 END AS convertido
              FROM dorva_mat.cotacao_compra_material cm
              JOIN dorva_mat.cotacao_compra_fornecedor cf
                ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
              JOIN dorva_mat.material m ON m.codigo_material = cm.codigo_material
             WHERE cf.id_cotacao_compra = p_id_cotacao_compra
               AND cm.valor_total > 0
               -- A NaN or an infinity stored before the server refused
               -- them is no price ('NaN' > 0 holds).
               AND dorva.is_finite(cm.valor_total) AND dorva.is_finite(cm.quantidade_compra)
               AND dorva.is_finite(cm.valor_unitario) AND dorva.is_finite(cm.percentual_icms)
               AND dorva.is_finite(cm.valor_imposto) AND dorva.is_finite(cm.valor_icms_st)
               AND dorva.is_finite(cm.valor_acrescimo) AND dorva.is_finite(cm.valor_desconto)
               AND (v_brc <> 1 OR m.id_tipo_material_brc IS NULL
                    OR EXISTS (SELECT 1
                                 FROM dorva_mat.v_brc_homolog_forncedor h
                                 JOIN dorva_mat.brc_homolog_fornec_material hm
                                   ON hm.id_homolog_fornecedor = h.id_homolog_fornecedor
                                WHERE h.codigo_fornecedor = cf.codigo_fornecedor
                                  AND h.descricao_situacao = 'VIGENTE'
                                  AND hm.id_tipo_material_brc = m.id_tipo_material_brc))),
        ordenados AS (
            SELECT c.id_cotacao_compra_fornecedor, c.codigo_material,
                   rank() OVER (PARTITION BY c.codigo_material ORDER BY c.convertido) AS empate,
                   row_number() OVER (PARTITION BY c.codigo_material
                                      ORDER BY c.convertido, c.ordem) AS posicao
              FROM candidatos c
             WHERE c.convertido IS NOT NULL)
        UPDATE dorva_mat.cotacao_compra_material cm
           SET vencedor = 1
          FROM ordenados o
         WHERE cm.id_cotacao_compra_fornecedor = o.id_cotacao_compra_fornecedor
           AND cm.codigo_material = o.codigo_material
           AND CASE WHEN v_varios = 1 THEN o.empate = 1 ELSE o.posicao = 1 END;
    END
    $$;

-- Removes every winner of a quotation; refused once the process has orders.
CREATE FUNCTION pkg_cotacao_compra.cancelar_apuracao_vencedor(p_id_cotacao_compra numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        PERFORM pkg_cotacao_compra.trava_cotacao(p_id_cotacao_compra);
        UPDATE dorva_mat.cotacao_compra_material cm
           SET vencedor = 0
          FROM dorva_mat.cotacao_compra_fornecedor cf
         WHERE cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor
           AND cf.id_cotacao_compra = p_id_cotacao_compra
           AND cm.vencedor = 1;
    END
    $$;

-- The participants winning a material without a payment term, named
-- "code - name": the refusal of the closing, null when every one has a
-- term (an order without instalments could never be sent).
CREATE FUNCTION pkg_cotacao_compra.missing_payment_term_refusal(p_id_cotacao_compra numeric)
    RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        v_names varchar;
        v_count integer;
    BEGIN
        SELECT string_agg(f.codigo_fornecedor || ' - ' || f.razao_social, '; ' ORDER BY cf.ordem),
               count(*)
          INTO v_names, v_count
          FROM dorva_mat.cotacao_compra_fornecedor cf
          JOIN dorva_mat.fornecedor f ON f.codigo_fornecedor = cf.codigo_fornecedor
         WHERE cf.id_cotacao_compra = p_id_cotacao_compra
           AND cf.id_condicao_pagamento_compra IS NULL
           AND EXISTS (SELECT 1 FROM dorva_mat.cotacao_compra_material cm
                        WHERE cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor
                          AND cm.vencedor = 1);
        IF v_count = 0 THEN
            RETURN NULL;
        ELSIF v_count = 1 THEN
            RETURN 'Não é possível Fechar a Compra: o fornecedor ' || v_names
                   || ' não tem Prazo de Pagamento informado! Por favor, informe o Prazo de '
                   'Pagamento do participante para prosseguir!';
        END IF;
        RETURN 'Não é possível Fechar a Compra: os fornecedores ' || v_names
               || ' não têm Prazo de Pagamento informado! Por favor, informe o Prazo de '
               'Pagamento dos participantes para prosseguir!';
    END
    $$;

-- The percentage of base (an item's quantity times price) that gives back
-- amount through an order item's formulas: rounded to the cent for the
-- item's tax in the closing form and on the printed order, unrounded in
-- the printed order's sum of ICMS. So it is the ratio to the fewest
-- decimals (two at least) whose product lies within half a millionth of
-- the amount, and a sum over ten thousand items still reads its cents.
-- Null when none gives it back: an amount in fractions of a cent, or a tax
-- on nothing.
CREATE FUNCTION pkg_cotacao_compra.percentage_giving(p_amount numeric, p_base numeric)
    RETURNS numeric
    LANGUAGE sql IMMUTABLE
    AS $$
        SELECT CASE WHEN p_amount = 0 THEN 0.00
                    WHEN p_amount <> round(p_amount, 2) OR NOT p_base > 0 THEN NULL
                    ELSE (SELECT x.percentage
                            FROM generate_series(2, 20) s
                           CROSS JOIN LATERAL (SELECT round(round(p_amount, 20) * 100 / p_base, s)
                                                      AS percentage) x
                           WHERE abs(p_base * x.percentage / 100 - p_amount) < 0.0000005
                           ORDER BY s
                           LIMIT 1)
               END
    $$;

-- An amount quoted for every unit offered, as the bought units carry it:
-- itself when they are all bought (share 1), otherwise their share to the
-- cent.
CREATE FUNCTION pkg_cotacao_compra.bought_share(p_amount numeric, p_share numeric)
    RETURNS numeric
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN p_share = 1 THEN p_amount ELSE round(p_amount * p_share, 2) END $$;

-- A participant's winning items as their order holds them, carrying what
-- was quoted: the quantity (to the column's scale), the price, unit and
-- brand, ICMS and IPI as percentages (those quoted as percentages as they
-- stand, amounts as the percentage that gives them back), ST, discount
-- and surcharge, and the item's value, quantity times price to the cent.
-- Where fewer units are bought than were offered the amounts are the
-- bought units' share. icms_amount and ipi_amount are the taxes the
-- order's formulas make of them, accepted the stored total (in that
-- share). inexact names, by their captions in the sheet, the quoted
-- figures the order cannot hold as quoted (a price beyond five decimals,
-- an amount in fractions of a cent, a tax on no price); null when it holds
-- them all.
CREATE FUNCTION pkg_cotacao_compra.winning_items(p_id_cotacao_compra_fornecedor numeric)
    RETURNS TABLE (codigo_material numeric, codigo_unidade_medida varchar, marca varchar,
                   quantidade numeric, valor_unitario numeric, percentual_icms numeric,
                   percentual_ipi numeric, valor_icms_st numeric, discount numeric,
                   surcharge numeric, accepted numeric, icms_amount numeric, ipi_amount numeric,
                   valor_total numeric, inexact varchar)
    LANGUAGE sql STABLE
    AS $$
        WITH quoted AS (
            SELECT cm.codigo_material, cm.codigo_unidade_medida, cm.marca,
                   round(cm.quantidade, 4) AS q, round(cm.valor_unitario, 5) AS p,
                   cm.valor_unitario <> round(cm.valor_unitario, 5) AS price_inexact,
                   cm.tipo_imposto = 'P' AS percentages,
                   coalesce(cm.percentual_icms, 0) AS icms, coalesce(cm.valor_imposto, 0) AS ipi,
                   coalesce(cm.valor_icms_st, 0) AS st, coalesce(cm.valor_desconto, 0) AS discount,
                   coalesce(cm.valor_acrescimo, 0) AS surcharge,
                   coalesce(cm.valor_total, 0) AS total,
                   CASE WHEN cm.quantidade_compra > 0 AND cm.quantidade_compra <> cm.quantidade
                        THEN cm.quantidade / cm.quantidade_compra ELSE 1 END AS r
              FROM dorva_mat.cotacao_compra_material cm
             WHERE cm.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
               AND cm.vencedor = 1),
        parts AS (
            SELECT c.codigo_material, c.codigo_unidade_medida, c.marca, c.q, c.p,
                   c.price_inexact,
                   CASE WHEN c.percentages THEN round(c.icms, greatest(2, scale(c.icms)))
                        ELSE pkg_cotacao_compra.percentage_giving(
                                 pkg_cotacao_compra.bought_share(c.icms, c.r), c.q * c.p)
                   END AS icms,
                   CASE WHEN c.percentages THEN round(c.ipi, greatest(2, scale(c.ipi)))
                        ELSE pkg_cotacao_compra.percentage_giving(
                                 pkg_cotacao_compra.bought_share(c.ipi, c.r), c.q * c.p)
                   END AS ipi,
                   pkg_cotacao_compra.bought_share(c.st, c.r) AS st,
                   pkg_cotacao_compra.bought_share(c.discount, c.r) AS discount,
                   pkg_cotacao_compra.bought_share(c.surcharge, c.r) AS surcharge,
                   round(c.total * c.r, 2) AS accepted
              FROM quoted c)
        SELECT p.codigo_material, p.codigo_unidade_medida, p.marca, p.q, p.p,
               coalesce(p.icms, 0), coalesce(p.ipi, 0), p.st, p.discount, p.surcharge, p.accepted,
               round(p.q * p.p * coalesce(p.icms, 0) / 100, 2),
               round(p.q * p.p * coalesce(p.ipi, 0) / 100, 2),
               round(p.q * p.p, 2),
               nullif(concat_ws(', ', CASE WHEN p.price_inexact THEN 'Unitário' END,
                                CASE WHEN p.icms IS NULL THEN '%ICMS' END,
                                CASE WHEN p.ipi IS NULL THEN 'IPI' END,
                                CASE WHEN p.st <> round(p.st, 2) THEN 'ST' END,
                                CASE WHEN p.surcharge <> round(p.surcharge, 2) THEN 'Acresc' END,
                                CASE WHEN p.discount <> round(p.discount, 2) THEN 'Desc' END), '')
          FROM parts p
    $$;

-- The refusal of closing while winning items' quoted figures cannot go
-- into their orders as quoted, naming each such item (material, supplier
-- and the figures by their captions in the sheet); null when every one
-- can. Closing never moves a cent from one figure into another.
CREATE FUNCTION pkg_cotacao_compra.inexact_items_refusal(p_id_cotacao_compra numeric)
    RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        v_items varchar;
        v_count integer;
    BEGIN
        SELECT string_agg(i.codigo_material || ' - ' || m.nome || ' do fornecedor '
                          || f.codigo_fornecedor || ' - ' || f.razao_social
                          || ' (' || i.inexact || ')', '; ' ORDER BY cf.ordem, i.codigo_material),
               count(*)
          INTO v_items, v_count
          FROM dorva_mat.cotacao_compra_fornecedor cf
          JOIN dorva_mat.fornecedor f ON f.codigo_fornecedor = cf.codigo_fornecedor
         CROSS JOIN LATERAL pkg_cotacao_compra.winning_items(cf.id_cotacao_compra_fornecedor) i
          JOIN dorva_mat.material m ON m.codigo_material = i.codigo_material
         WHERE cf.id_cotacao_compra = p_id_cotacao_compra
           AND i.inexact IS NOT NULL;
        IF v_count = 0 THEN
            RETURN NULL;
        ELSIF v_count = 1 THEN
            RETURN 'Não é possível Fechar a Compra: os valores cotados do item ' || v_items
                   || ' não podem ser levados exatamente à Ordem de Compra! Por favor, corrija a '
                   'cotação do item para prosseguir!';
        END IF;
        RETURN 'Não é possível Fechar a Compra: os valores cotados dos itens ' || v_items
               || ' não podem ser levados exatamente à Ordem de Compra! Por favor, corrija a '
               'cotação dos itens para prosseguir!';
    END
    $$;

-- Closes a purchase: one order per winning participant, in column order,
-- numbered from DORVA_MAT.SQ_ORDEM_COMPRA in the year of the issue date,
-- issued today by the process's company in the participant's currency,
-- freight and delivery place (the process's when it names none), expected
-- after its delivery days. Each order carries what the buyer accepted:
-- every winning item with its quantity, price, unit, brand, ICMS and IPI
-- (amounts quoted as such become the percentages that give them back), ST,
-- discount and surcharge, the item's share of them when fewer units are
-- bought than were quoted, and its value, quantity times price; the
-- participant's freight, and its discount and surcharge over the items won
-- (an amount in proportion to them). The order's total is what its parts
-- give as the closing form adds them (the items' values and rounded taxes,
-- ST, freight, discounts and surcharges); with taxes quoted as amounts it
-- is the winning items' stored totals plus those terms. The instalments
-- of the participant's payment term pay shares of that total: one per
-- payment form, due the form's days after the expected delivery (or on
-- the term's own date for a form with a fixed date); where the shares make
-- 100 % the last instalment takes what the rounding left. The process is pending again (not released
-- for approval). Refused while the process already has orders, its
-- quotation has no winner, a winner has no payment term or a winning
-- item's quoted figures cannot go into its order as quoted.
CREATE FUNCTION pkg_cotacao_compra.gerar_ordem_compra(p_ano_processo numeric,
                                                      p_numero_processo numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_processo record;
        v_fornecedor record;
        v_hoje timestamp(0) := trunc(dorva.sysdate());
        v_year numeric := extract(year FROM trunc(dorva.sysdate()));
        v_numero numeric;
        v_accepted numeric;
        v_items numeric;
        v_ipi_total numeric;
        v_discounts numeric;
        v_surcharges numeric;
        v_quoted numeric;
        v_share numeric;
        v_quote_discount numeric;
        v_quote_surcharge numeric;
        v_total numeric;
        v_previsao timestamp(0);
        v_refusal varchar;
    BEGIN
        SELECT p.codigo_empresa, p.sequencial_local_entrega, c.id_cotacao_compra INTO v_processo
          FROM dorva_mat.processo_compra p
          JOIN dorva_mat.cotacao_compra c
            ON c.ano_processo = p.ano_processo AND c.numero_processo = p.numero_processo
         WHERE p.ano_processo = p_ano_processo AND p.numero_processo = p_numero_processo
           FOR UPDATE OF p, c;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Processo de compra %/% não encontrado.', p_ano_processo, p_numero_processo;
        END IF;
        IF EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                    WHERE o.ano_processo = p_ano_processo AND o.numero_processo = p_numero_processo) THEN
            RAISE EXCEPTION '%', pkg_cotacao_compra.msg_compra_fechada();
        END IF;
        v_refusal := coalesce(
            pkg_cotacao_compra.missing_payment_term_refusal(v_processo.id_cotacao_compra),
            pkg_cotacao_compra.inexact_items_refusal(v_processo.id_cotacao_compra));
        IF v_refusal IS NOT NULL THEN
            RAISE EXCEPTION '%', v_refusal;
        END IF;
        FOR v_fornecedor IN
            SELECT cf.id_cotacao_compra_fornecedor, cf.codigo_fornecedor, cf.prazo_entrega,
                   cf.id_condicao_pagamento_compra, cf.codigo_moeda, cf.tipo_frete,
                   cf.valor_frete, cf.desconto, cf.tipo_desconto, cf.acrescimo,
                   cf.tipo_acrescimo, cf.sequencial_local_entrega
              FROM dorva_mat.cotacao_compra_fornecedor cf
             WHERE cf.id_cotacao_compra = v_processo.id_cotacao_compra
               AND EXISTS (SELECT 1 FROM dorva_mat.cotacao_compra_material cm
                            WHERE cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor
                              AND cm.vencedor = 1)
             ORDER BY cf.ordem, cf.id_cotacao_compra_fornecedor
        LOOP
            v_numero := nextval('dorva_mat.sq_ordem_compra');
            v_previsao := v_hoje
                          + make_interval(days => coalesce(v_fornecedor.prazo_entrega, 0)::integer);
            INSERT INTO dorva_mat.ordem_compra
                   (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,
                    codigo_empresa, codigo_fornecedor, data_emissao, previsao_entrega,
                    aprovado, enviada, codigo_indice, tipo_frete, sequencial_local_entrega,
                    frete)
            VALUES (v_year, v_numero, p_ano_processo, p_numero_processo,
                    v_processo.codigo_empresa, v_fornecedor.codigo_fornecedor, v_hoje,
                    v_previsao, NULL, 0, coalesce(v_fornecedor.codigo_moeda, 1),
                    coalesce(v_fornecedor.tipo_frete, 'C'),
                    coalesce(v_fornecedor.sequencial_local_entrega,
                             v_processo.sequencial_local_entrega, 1),
                    round(coalesce(v_fornecedor.valor_frete, 0), 2));

            INSERT INTO dorva_mat.item_compra
                   (ano_ordem_compra, numero_ordem_compra, sequencial_item_compra, codigo_material,
                    quantidade, quantidade_recebida, valor_unitario, codigo_unidade_medida, marca,
                    percentual_icms, percentual_ipi, valor_icms_st, valor_total)
            SELECT v_year, v_numero, row_number() OVER (ORDER BY i.codigo_material),
                   i.codigo_material, i.quantidade, 0, i.valor_unitario, i.codigo_unidade_medida,
                   i.marca, i.percentual_icms, i.percentual_ipi, i.valor_icms_st, i.valor_total
              FROM pkg_cotacao_compra.winning_items(v_fornecedor.id_cotacao_compra_fornecedor) i;
            SELECT coalesce(sum(i.accepted), 0),
                   coalesce(sum(i.valor_total + i.icms_amount + i.ipi_amount + i.valor_icms_st
                                - i.discount + i.surcharge), 0),
                   coalesce(sum(i.ipi_amount), 0),
                   coalesce(sum(i.discount), 0), coalesce(sum(i.surcharge), 0)
              INTO v_accepted, v_items, v_ipi_total, v_discounts, v_surcharges
              FROM pkg_cotacao_compra.winning_items(v_fornecedor.id_cotacao_compra_fornecedor) i;

            -- The participant's own discount and surcharge over the items
            -- won: a percentage of them, or an amount in the proportion
            -- they make of all it quoted.
            SELECT coalesce(sum(round(cm.valor_total, 2)), 0) INTO v_quoted
              FROM dorva_mat.cotacao_compra_material cm
             WHERE cm.id_cotacao_compra_fornecedor = v_fornecedor.id_cotacao_compra_fornecedor;
            v_share := CASE WHEN v_quoted > 0 THEN v_accepted / v_quoted ELSE 1 END;
            v_quote_discount := round(CASE WHEN v_fornecedor.tipo_desconto = 'P'
                                           THEN v_accepted * coalesce(v_fornecedor.desconto, 0) / 100
                                           ELSE coalesce(v_fornecedor.desconto, 0) * v_share
                                      END, 2);
            v_quote_surcharge := round(CASE WHEN v_fornecedor.tipo_acrescimo = 'P'
                                            THEN v_accepted * coalesce(v_fornecedor.acrescimo, 0) / 100
                                            ELSE coalesce(v_fornecedor.acrescimo, 0) * v_share
                                       END, 2);
            v_total := v_items + round(coalesce(v_fornecedor.valor_frete, 0), 2)
                       + v_quote_surcharge - v_quote_discount;
            UPDATE dorva_mat.ordem_compra o
               SET ipi = v_ipi_total,
                   valor_descontos = v_discounts + v_quote_discount,
                   valor_acrescimos = v_surcharges + v_quote_surcharge,
                   valor_total = v_total
             WHERE o.ano_ordem_compra = v_year AND o.numero_ordem_compra = v_numero;

            INSERT INTO dorva_mat.pagamento_compra
                   (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento,
                    data_vencimento, valor_parcela)
            SELECT p_ano_processo, p_numero_processo, v_fornecedor.codigo_fornecedor,
                   i.codigo_forma_pagamento,
                   max(CASE WHEN f.data = 1 AND i.data IS NOT NULL THEN trunc(i.data)
                            ELSE v_previsao + make_interval(days => f.dias::integer) END),
                   round(v_total * sum(i.percentual_pagamento) / 100, 2)
              FROM dorva_mat.condicao_pagamento_compra_item i
              JOIN dorva_mat.forma_pagamento f ON f.codigo_forma_pagamento = i.codigo_forma_pagamento
             WHERE i.id_condicao_pagamento_compra = v_fornecedor.id_condicao_pagamento_compra
               AND NOT EXISTS (SELECT 1 FROM dorva_mat.pagamento_compra p
                                WHERE p.ano_processo = p_ano_processo
                                  AND p.numero_processo = p_numero_processo
                                  AND p.codigo_fornecedor = v_fornecedor.codigo_fornecedor)
             GROUP BY i.codigo_forma_pagamento;
            IF (SELECT sum(i.percentual_pagamento) FROM dorva_mat.condicao_pagamento_compra_item i
                 WHERE i.id_condicao_pagamento_compra = v_fornecedor.id_condicao_pagamento_compra)
               = 100 THEN
                UPDATE dorva_mat.pagamento_compra p
                   SET valor_parcela = p.valor_parcela
                       + (v_total - (SELECT sum(q.valor_parcela) FROM dorva_mat.pagamento_compra q
                                      WHERE q.ano_processo = p.ano_processo
                                        AND q.numero_processo = p.numero_processo
                                        AND q.codigo_fornecedor = p.codigo_fornecedor))
                 WHERE (p.ano_processo, p.numero_processo, p.codigo_fornecedor,
                        p.codigo_forma_pagamento) =
                       (SELECT u.ano_processo, u.numero_processo, u.codigo_fornecedor,
                               u.codigo_forma_pagamento
                          FROM dorva_mat.pagamento_compra u
                         WHERE u.ano_processo = p_ano_processo
                           AND u.numero_processo = p_numero_processo
                           AND u.codigo_fornecedor = v_fornecedor.codigo_fornecedor
                         ORDER BY u.data_vencimento DESC, u.codigo_forma_pagamento DESC
                         LIMIT 1);
            END IF;
        END LOOP;
        IF v_numero IS NULL THEN
            RAISE EXCEPTION 'Não é possível Fechar a Compra sem antes Apurar o Vencedor!';
        END IF;
        UPDATE dorva_mat.processo_compra p SET situacao = 'D'
         WHERE p.ano_processo = p_ano_processo AND p.numero_processo = p_numero_processo;
    END
    $$;
-- ===== end of winners and closing =====
-- ===== Purchase closing form =====
-- Locks the process's row, so that closing, releasing and undoing a
-- purchase run one after the other, and returns its SITUACAO as it
-- stands once the lock is held.
CREATE FUNCTION pkg_cotacao_compra.lock_process(p_ano_processo numeric,
                                                  p_numero_processo numeric)
    RETURNS varchar
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_status varchar;
    BEGIN
        SELECT p.situacao INTO v_status
          FROM dorva_mat.processo_compra p
         WHERE p.ano_processo = p_ano_processo AND p.numero_processo = p_numero_processo
           FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Processo de compra %/% não encontrado.', p_ano_processo, p_numero_processo;
        END IF;
        RETURN v_status;
    END
    $$;

-- The texts a closing form meets when another session undid the closing
-- or released the orders since it opened.
CREATE FUNCTION pkg_cotacao_compra.closing_undone_message() RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT 'O Fechamento desta Compra já foi desfeito por outro usuário! Por favor, saia e '
                 'entre novamente neste Processo de Compra para Atualizar sua tela! '::varchar $$;
CREATE FUNCTION pkg_cotacao_compra.orders_released_message() RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT 'As Ordens de Compra desta Compra já foram enviadas para aprovação por outro '
                 'usuário! Por favor, saia e entre novamente neste Processo de Compra para '
                 'Atualizar sua tela! '::varchar $$;

-- The refusal of undoing the closing while an order of the process was
-- approved, sent to its supplier or received, naming those orders; null
-- when none was.
CREATE FUNCTION pkg_cotacao_compra.undo_refusal(p_ano_processo numeric,
                                                         p_numero_processo numeric)
    RETURNS varchar
    LANGUAGE plpgsql STABLE
    AS $$
    DECLARE
        v_orders varchar;
        v_count integer;
    BEGIN
        SELECT string_agg(o.ano_ordem_compra || '/' || o.numero_ordem_compra, '; '
                          ORDER BY o.ano_ordem_compra, o.numero_ordem_compra),
               count(*)
          INTO v_orders, v_count
          FROM dorva_mat.ordem_compra o
         WHERE o.ano_processo = p_ano_processo AND o.numero_processo = p_numero_processo
           AND (o.aprovado = 'S' OR o.enviada = 1
                OR EXISTS (SELECT 1 FROM dorva_mat.ordem_compra_entregue e
                            WHERE e.ano_ordem_compra = o.ano_ordem_compra
                              AND e.numero_ordem_compra = o.numero_ordem_compra));
        IF v_count = 0 THEN
            RETURN NULL;
        ELSIF v_count = 1 THEN
            RETURN 'Não é possível desfazer o fechamento: a Ordem de Compra ' || v_orders
                   || ' já foi aprovada, enviada ou recebida!';
        END IF;
        RETURN 'Não é possível desfazer o fechamento: as Ordens de Compra ' || v_orders
               || ' já foram aprovadas, enviadas ou recebidas!';
    END
    $$;

-- Releases every order of the process for approval: the orders wait for
-- the approval (APROVADO null) and the process is marked 'E'. Refused,
-- once the process is locked, when it has no orders (undone meanwhile)
-- or they were released already.
CREATE FUNCTION pkg_cotacao_compra.liberar_ordem_compra(p_ano_processo numeric,
                                                        p_numero_processo numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    BEGIN
        IF pkg_cotacao_compra.lock_process(p_ano_processo, p_numero_processo) = 'E' THEN
            RAISE EXCEPTION '%', pkg_cotacao_compra.orders_released_message();
        END IF;
        IF NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o
                        WHERE o.ano_processo = p_ano_processo
                          AND o.numero_processo = p_numero_processo) THEN
            RAISE EXCEPTION '%', pkg_cotacao_compra.closing_undone_message();
        END IF;
        UPDATE dorva_mat.ordem_compra o SET aprovado = NULL
         WHERE o.ano_processo = p_ano_processo AND o.numero_processo = p_numero_processo;
        UPDATE dorva_mat.processo_compra p SET situacao = 'E'
         WHERE p.ano_processo = p_ano_processo AND p.numero_processo = p_numero_processo;
    END
    $$;

-- Undoes the closing: deletes every order of the process with its items
-- and the process's instalments, and the process goes back to being
-- quoted. All or nothing: refused whole, once the process is locked, while
-- an order was approved, sent to its supplier or received.
CREATE FUNCTION pkg_cotacao_compra.excluir_ordem_compra(p_ano_processo numeric,
                                                        p_numero_processo numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_refusal varchar;
    BEGIN
        PERFORM pkg_cotacao_compra.lock_process(p_ano_processo, p_numero_processo);
        v_refusal := pkg_cotacao_compra.undo_refusal(p_ano_processo, p_numero_processo);
        IF v_refusal IS NOT NULL THEN
            RAISE EXCEPTION '%', v_refusal;
        END IF;
        DELETE FROM dorva_mat.item_compra i
         USING dorva_mat.ordem_compra o
         WHERE i.ano_ordem_compra = o.ano_ordem_compra
           AND i.numero_ordem_compra = o.numero_ordem_compra
           AND o.ano_processo = p_ano_processo AND o.numero_processo = p_numero_processo;
        DELETE FROM dorva_mat.ordem_compra o
         WHERE o.ano_processo = p_ano_processo AND o.numero_processo = p_numero_processo;
        DELETE FROM dorva_mat.pagamento_compra p
         WHERE p.ano_processo = p_ano_processo AND p.numero_processo = p_numero_processo;
        UPDATE dorva_mat.processo_compra p SET situacao = 'D'
         WHERE p.ano_processo = p_ano_processo AND p.numero_processo = p_numero_processo;
    END
    $$;
-- ===== end of purchase closing form =====
