-- DORVA_GER.PKG_WORKFLOW: the approval workflow's answers, in place of the
-- outside workflow that approves the purchase orders released to it.
CREATE SCHEMA pkg_workflow;

-- APPROVE_PURCHASE_ORDER(ano, numero, approver) approves an order waiting
-- for approval (APROVADO null, its process released, SITUACAO 'E'), as the
-- workflow does once its approvers have answered: APROVADO 'S' and
-- DATA_APROVADO the server's time, and the approver's answer recorded where
-- the printed order reads who approved it electronically
-- (DORVA_GER.HISTORICO_WORKFLOW, through record_answer), at the level after
-- the answers already recorded. The approver is an employee's user name;
-- the demo's manager unless another is named. The only writer of an
-- order's approval (dorva_mat.guard_order_approval); not the product users'
-- to call. Raises P0002 for an order that does not exist, 55000 for one
-- that is not waiting for approval and 22023 for an approver who is no
-- employee.
CREATE FUNCTION pkg_workflow.approve_purchase_order(p_ano_ordem_compra numeric,
                                                    p_numero_ordem_compra numeric,
                                                    p_approver varchar DEFAULT 'GERENTE')
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        v_ordem record;
    BEGIN
        SELECT o.aprovado, o.sequencial_ordem_compra, p.situacao INTO v_ordem
          FROM dorva_mat.ordem_compra o
          JOIN dorva_mat.processo_compra p
            ON p.ano_processo = o.ano_processo AND p.numero_processo = o.numero_processo
         WHERE o.ano_ordem_compra = p_ano_ordem_compra
           AND o.numero_ordem_compra = p_numero_ordem_compra
           FOR UPDATE OF o;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Ordem de compra %/% não encontrada.',
                            p_ano_ordem_compra, p_numero_ordem_compra
                USING ERRCODE = 'P0002';
        END IF;
        IF v_ordem.aprovado IS NOT NULL OR v_ordem.situacao IS DISTINCT FROM 'E' THEN
            RAISE EXCEPTION 'A ordem de compra %/% não está aguardando aprovação.',
                            p_ano_ordem_compra, p_numero_ordem_compra
                USING ERRCODE = '55000';
        END IF;
        IF NOT EXISTS (SELECT FROM dorva_rh.funcionario f
                        WHERE btrim(f.username) = btrim(p_approver)) THEN
            RAISE EXCEPTION 'O aprovador % não é um funcionário cadastrado.', p_approver
                USING ERRCODE = '22023';
        END IF;
        UPDATE dorva_mat.ordem_compra o
           SET aprovado = 'S', data_aprovado = dorva.sysdate()
         WHERE o.ano_ordem_compra = p_ano_ordem_compra
           AND o.numero_ordem_compra = p_numero_ordem_compra;
        PERFORM pkg_workflow.record_answer(
            p_ano_ordem_compra, p_numero_ordem_compra, p_approver, 'A',
            (SELECT coalesce(max(h.nivel), 0) + 1
               FROM dorva_ger.historico_workflow h
              WHERE h.id_tabela_base = 2 AND h.chave = v_ordem.sequencial_ordem_compra
                AND h.resposta = 'A'));
    END
    $$;
REVOKE EXECUTE ON FUNCTION pkg_workflow.approve_purchase_order(numeric, numeric, varchar)
    FROM PUBLIC;
