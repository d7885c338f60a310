-- DORVA_MAT: standalone routines of materials and stock.

-- The stock of a material in one warehouse at a moment: what came in less
-- what went out up to then.
CREATE FUNCTION dorva_mat.estoque_atual_almoxarifado(p_codigo_material numeric,
                                                     p_codigo_almoxarifado numeric,
                                                     p_data timestamp)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce(sum(s.quantidade_entrada - s.quantidade_saida), 0)
          FROM dorva_mat.saldo_estoque s
         WHERE s.codigo_material = p_codigo_material
           AND s.codigo_almoxarifado = p_codigo_almoxarifado
           AND s.data_saldo <= p_data
    $$;

-- The stock of a material at a moment over every warehouse of a company.
CREATE FUNCTION dorva_mat.estoque_atual(p_codigo_material numeric, p_data timestamp,
                                        p_codigo_empresa numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce(sum(s.quantidade_entrada - s.quantidade_saida), 0)
          FROM dorva_mat.saldo_estoque s
          JOIN dorva_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
         WHERE s.codigo_material = p_codigo_material
           AND a.codigo_empresa = p_codigo_empresa
           AND s.data_saldo <= p_data
    $$;

-- What went out of a company's warehouses of a material between two
-- moments, both included.
CREATE FUNCTION dorva_mat.saidas(p_codigo_material numeric, p_data_inicial timestamp,
                                 p_data_final timestamp, p_codigo_empresa numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce(sum(s.quantidade_saida), 0)
          FROM dorva_mat.saldo_estoque s
          JOIN dorva_mat.almoxarifado a ON a.codigo_almoxarifado = s.codigo_almoxarifado
         WHERE s.codigo_material = p_codigo_material
           AND a.codigo_empresa = p_codigo_empresa
           AND s.data_saldo BETWEEN p_data_inicial AND p_data_final
    $$;

-- The code for a new material; each call takes a fresh one, so two users
-- never get the same.
CREATE FUNCTION dorva_mat.ultima_material() RETURNS numeric
    LANGUAGE sql VOLATILE
    AS $$ SELECT nextval('dorva_mat.sq_material')::numeric $$;

-- ===== Quotation spreadsheet: purchase units =====
-- The factor by which a quantity of the material in the unit is multiplied
-- to give it in the material's own unit, as its requisitions count it: the
-- unit's conversion, 1 for the material's own unit or a unit without one.
-- pkg_cotacao_compra_material.requested_materials joins the same rule:
-- a change here goes there too.
CREATE FUNCTION dorva_mat.f_fator_conversao_compra(p_codigo_material numeric,
                                                   p_codigo_unidade_medida varchar)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce((SELECT c.fator_conversao
                           FROM dorva_mat.conversao_unidade c
                          WHERE c.codigo_material = p_codigo_material
                            AND c.unidade_medida_conversao = p_codigo_unidade_medida
                            AND c.fator_conversao <> 0), 1)
    $$;
-- ===== end of quotation spreadsheet =====

-- ===== Purchase closing form: names and order items =====
-- The supplier's own name for a material; this database keeps none, so it
-- is null and the material's own name stands.
CREATE FUNCTION dorva_mat.nome_material(p_codigo_material numeric, p_codigo_fornecedor numeric)
    RETURNS varchar
    LANGUAGE sql STABLE
    AS $$ SELECT NULL::varchar $$;

-- An order item written without its unit or total takes the material's
-- unit and the rounded quantity times unit price; an order without its
-- delivery term takes the days from issue to expected delivery (the
-- triggers are on the tables).
CREATE FUNCTION dorva_mat.completa_item_compra() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    BEGIN
        IF NEW.codigo_unidade_medida IS NULL THEN
            SELECT m.codigo_unidade_medida INTO NEW.codigo_unidade_medida
              FROM dorva_mat.material m WHERE m.codigo_material = NEW.codigo_material;
        END IF;
        IF NEW.valor_total IS NULL THEN
            NEW.valor_total := round(NEW.quantidade * NEW.valor_unitario, 2);
        END IF;
        RETURN NEW;
    END
    $$;
CREATE FUNCTION dorva_mat.completa_ordem_compra() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    BEGIN
        IF NEW.prazo_entrega IS NULL AND NEW.previsao_entrega IS NOT NULL THEN
            NEW.prazo_entrega := extract(day FROM date_trunc('day', NEW.previsao_entrega)
                                                 - date_trunc('day', NEW.data_emissao));
        END IF;
        RETURN NEW;
    END
    $$;
-- ===== end of purchase closing form =====
-- ===== Order approval =====
-- An order's approval (APROVADO, DATA_APROVADO) is the approval workflow's
-- to write (DORVA_GER.PKG_WORKFLOW, which runs as the product's owner): any
-- other statement that sets or changes it is refused. The administrator
-- (loading, fixtures) passes.
CREATE FUNCTION dorva_mat.guard_order_approval() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        IF NOT dorva_mat.workflow_or_administrator() THEN
            RAISE EXCEPTION 'A aprovação da ordem de compra %/% é registrada somente pelo workflow de aprovação.',
                            NEW.ano_ordem_compra, NEW.numero_ordem_compra
                USING ERRCODE = '42501';
        END IF;
        RETURN NEW;
    END
    $$;
-- ===== end of order approval =====
-- ===== Closed quotes =====
-- A participant's closed quote (COTACAO_COMPRA_FORNECEDOR.ENCERRADA = 1)
-- keeps what it quoted: its rows' quantity offered, price, unit, taxes,
-- ST, surcharge, discount, total, delivery days and brand change, and a
-- row priced into it is added, only once it is reopened, whatever the
-- client. The header's row is share-locked, so that a close waits for the
-- write and a write that waited for a close sees it. The requested and
-- won quantity (QUANTIDADE), the winner marks and the justifications stay
-- writable. The server's own routines (running as the product's owner)
-- and the administrator pass.
CREATE FUNCTION dorva_mat.guard_closed_quote() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_quote record;
    BEGIN
        IF current_user = 'dorva_owner'
           OR EXISTS (SELECT FROM pg_catalog.pg_roles r
                       WHERE r.rolname = current_user AND r.rolsuper) THEN
            RETURN NEW;
        END IF;
        -- Locked whatever it holds, then read: a close being written is
        -- waited for.
        SELECT cf.codigo_fornecedor, cf.encerrada INTO v_quote
          FROM dorva_mat.cotacao_compra_fornecedor cf
         WHERE cf.id_cotacao_compra_fornecedor = NEW.id_cotacao_compra_fornecedor
           FOR SHARE;
        IF v_quote.encerrada = 1 THEN
            RAISE EXCEPTION 'A cotação do fornecedor % está encerrada: os valores cotados do material % não podem ser alterados.',
                            v_quote.codigo_fornecedor, NEW.codigo_material
                USING ERRCODE = '55000';
        END IF;
        RETURN NEW;
    END
    $$;
-- ===== end of closed quotes =====
