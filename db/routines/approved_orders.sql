-- ===== Approved orders stay what was approved =====
-- Once the workflow approved an order (APROVADO 'S'), its items, the
-- instalments of its process and supplier, and its own amounts, currency,
-- supplier and terms stay as the approvers saw them: any other statement
-- that changes them is refused (42501), from any client and through every
-- routine the users run. What follows the approval stays writable: the
-- sent mark and its date, the write-off, what is received of each item,
-- and the approval itself (guard_order_approval's). The workflow (running
-- as the product's owner) and the administrator (loading, fixtures) pass.

-- True for a statement of the workflow or of the administrator.
CREATE FUNCTION dorva_mat.workflow_or_administrator() RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
    RETURN current_user = 'dorva_owner'
           OR EXISTS (SELECT FROM pg_catalog.pg_roles r
                       WHERE r.rolname = current_user AND r.rolsuper);

CREATE FUNCTION dorva_mat.refuse_approved_order(p_ano_ordem_compra numeric,
                                                p_numero_ordem_compra numeric)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        RAISE EXCEPTION 'A Ordem de Compra %/% já foi aprovada: seus itens, parcelas, valores, '
                        'moeda, fornecedor e condições não podem mais ser alterados.',
                        p_ano_ordem_compra, p_numero_ordem_compra
            USING ERRCODE = '42501';
    END
    $$;

-- Refuses when the order is approved. Otherwise holds its row (FOR SHARE)
-- until the change commits: an approval waits for the change, and a
-- change made while an approval is being written waits for it and then
-- sees the order approved.
CREATE FUNCTION dorva_mat.hold_unapproved_order(p_ano_ordem_compra numeric,
                                                p_numero_ordem_compra numeric)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_aprovado varchar;
    BEGIN
        SELECT o.aprovado INTO v_aprovado
          FROM dorva_mat.ordem_compra o
         WHERE o.ano_ordem_compra = p_ano_ordem_compra
           AND o.numero_ordem_compra = p_numero_ordem_compra
           FOR SHARE;
        IF v_aprovado = 'S' THEN
            PERFORM dorva_mat.refuse_approved_order(p_ano_ordem_compra, p_numero_ordem_compra);
        END IF;
    END
    $$;

-- The same for the orders whose instalments these are (a process's
-- instalments belong to the order of their supplier).
CREATE FUNCTION dorva_mat.hold_unapproved_supplier_orders(p_ano_processo numeric,
                                                          p_numero_processo numeric,
                                                          p_codigo_fornecedor numeric)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_ordem record;
    BEGIN
        FOR v_ordem IN
            SELECT o.ano_ordem_compra, o.numero_ordem_compra, o.aprovado
              FROM dorva_mat.ordem_compra o
             WHERE o.ano_processo = p_ano_processo AND o.numero_processo = p_numero_processo
               AND o.codigo_fornecedor = p_codigo_fornecedor
             ORDER BY o.ano_ordem_compra, o.numero_ordem_compra
               FOR SHARE
        LOOP
            IF v_ordem.aprovado = 'S' THEN
                PERFORM dorva_mat.refuse_approved_order(v_ordem.ano_ordem_compra,
                                                        v_ordem.numero_ordem_compra);
            END IF;
        END LOOP;
    END
    $$;

-- The order's own row: only the columns that follow the approval change;
-- an approved order is never deleted.
CREATE FUNCTION dorva_mat.guard_approved_order() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_after_approval constant text[] :=
            ARRAY['enviada', 'data_envio', 'data_baixa', 'aprovado', 'data_aprovado'];
    BEGIN
        IF OLD.aprovado = 'S' AND NOT dorva_mat.workflow_or_administrator()
           AND (TG_OP = 'DELETE'
                OR pg_catalog.to_jsonb(NEW) - v_after_approval
                   IS DISTINCT FROM pg_catalog.to_jsonb(OLD) - v_after_approval) THEN
            PERFORM dorva_mat.refuse_approved_order(OLD.ano_ordem_compra, OLD.numero_ordem_compra);
        END IF;
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END
    $$;

-- An approved order's items: none added, changed or removed, but for what
-- is received of each.
CREATE FUNCTION dorva_mat.guard_approved_order_item() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        IF dorva_mat.workflow_or_administrator()
           OR (TG_OP = 'UPDATE'
               AND pg_catalog.to_jsonb(NEW) - 'quantidade_recebida'
                   = pg_catalog.to_jsonb(OLD) - 'quantidade_recebida') THEN
            RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
        END IF;
        IF TG_OP <> 'INSERT' THEN
            PERFORM dorva_mat.hold_unapproved_order(OLD.ano_ordem_compra, OLD.numero_ordem_compra);
        END IF;
        IF TG_OP <> 'DELETE' THEN
            PERFORM dorva_mat.hold_unapproved_order(NEW.ano_ordem_compra, NEW.numero_ordem_compra);
            RETURN NEW;
        END IF;
        RETURN OLD;
    END
    $$;

-- The instalments of an approved order's process and supplier.
CREATE FUNCTION dorva_mat.guard_approved_order_instalment() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
    AS $$
    BEGIN
        IF dorva_mat.workflow_or_administrator() THEN
            RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
        END IF;
        IF TG_OP <> 'INSERT' THEN
            PERFORM dorva_mat.hold_unapproved_supplier_orders(OLD.ano_processo,
                                                              OLD.numero_processo,
                                                              OLD.codigo_fornecedor);
        END IF;
        IF TG_OP <> 'DELETE' THEN
            PERFORM dorva_mat.hold_unapproved_supplier_orders(NEW.ano_processo,
                                                              NEW.numero_processo,
                                                              NEW.codigo_fornecedor);
            RETURN NEW;
        END IF;
        RETURN OLD;
    END
    $$;
-- ===== end of approved orders =====
