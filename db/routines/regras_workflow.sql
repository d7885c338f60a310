-- DORVA_GER.REGRAS_WORKFLOW: copies of approval rules between companies.
CREATE SCHEMA regras_workflow;

-- COPIAR_REGRAS(id_alcada_wf, empresa_destino) creates the destination
-- company's header (not applied, inactive, created now by the session's
-- user) with a copy of every rule of the source header and of every value
-- band of those rules: subjects, ALCADA_VALOR, amounts and approvers, each
-- copy marked as changed (ALTERADO 1) and stamped like the header. A source
-- that does not exist raises P0002; a destination that already has a header
-- raises 23505 with the message the program shows. Runs in the caller's
-- transaction.
CREATE FUNCTION regras_workflow.copiar_regras(p_id_alcada_wf numeric, p_empresa_destino numeric)
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_novo numeric;
        v_agora timestamp(0) := dorva.sysdate();
        regra record;
        v_regra numeric;
    BEGIN
        PERFORM 1 FROM dorva_ger.alcada_wf a WHERE a.id_alcada_wf = p_id_alcada_wf;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Alçada % não encontrada', p_id_alcada_wf USING ERRCODE = 'P0002';
        END IF;
        PERFORM 1 FROM dorva_ger.alcada_wf a WHERE a.codigo_empresa = p_empresa_destino;
        IF FOUND THEN
            RAISE EXCEPTION 'Empresa destino possui parametrizações feitas.'
                USING ERRCODE = '23505';
        END IF;

        INSERT INTO dorva_ger.alcada_wf
               (id_alcada_wf, codigo_empresa, situacao, ativo, data_criacao, usuario_criacao)
        VALUES (nextval('dorva_ger.sq_alcada_wf'), p_empresa_destino, 0, 0, v_agora, session_user)
        RETURNING id_alcada_wf INTO v_novo;

        FOR regra IN SELECT r.* FROM dorva_ger.alcada_wf_grupo r
                      WHERE r.id_alcada_wf = p_id_alcada_wf LOOP
            INSERT INTO dorva_ger.alcada_wf_grupo
                   (id_alcada_wf_grupo, id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor,
                    nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
            VALUES (nextval('dorva_ger.sq_alcada_wf_grupo'), v_novo, regra.codigo_familia,
                    regra.codigo_grupo, regra.alcada_valor, regra.nivel_1, regra.nivel_2,
                    regra.nivel_3, regra.nivel_4, 1, v_agora, session_user)
            RETURNING id_alcada_wf_grupo INTO v_regra;
            INSERT INTO dorva_ger.alcada_wf_grupo_valor
                   (id_alcada_wf_grupo_valor, id_alcada_wf_grupo, alcada_valor,
                    nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
            SELECT nextval('dorva_ger.sq_alcada_wf_grupo_valor'), v_regra, v.alcada_valor,
                   v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4, 1, v_agora, session_user
              FROM dorva_ger.alcada_wf_grupo_valor v
             WHERE v.id_alcada_wf_grupo = regra.id_alcada_wf_grupo
             ORDER BY v.alcada_valor;
        END LOOP;

        FOR regra IN SELECT r.* FROM dorva_ger.alcada_wf_custo r
                      WHERE r.id_alcada_wf = p_id_alcada_wf LOOP
            INSERT INTO dorva_ger.alcada_wf_custo
                   (id_alcada_wf_custo, id_alcada_wf, codigo_objeto_custo, alcada_valor,
                    nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
            VALUES (nextval('dorva_ger.sq_alcada_wf_custo'), v_novo, regra.codigo_objeto_custo,
                    regra.alcada_valor, regra.nivel_1, regra.nivel_2, regra.nivel_3,
                    regra.nivel_4, 1, v_agora, session_user)
            RETURNING id_alcada_wf_custo INTO v_regra;
            INSERT INTO dorva_ger.alcada_wf_custo_valor
                   (id_alcada_wf_custo_valor, id_alcada_wf_custo, alcada_valor,
                    nivel_1, nivel_2, nivel_3, nivel_4, alterado, data_criacao, usuario_criacao)
            SELECT nextval('dorva_ger.sq_alcada_wf_custo_valor'), v_regra, v.alcada_valor,
                   v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4, 1, v_agora, session_user
              FROM dorva_ger.alcada_wf_custo_valor v
             WHERE v.id_alcada_wf_custo = regra.id_alcada_wf_custo
             ORDER BY v.alcada_valor;
        END LOOP;
    END
    $$;
