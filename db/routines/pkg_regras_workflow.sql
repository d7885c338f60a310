-- DORVA_GER.PKG_REGRAS_WORKFLOW: the supplies-purchasing workflow built from
-- the approval rules.
CREATE SCHEMA pkg_regras_workflow;

-- GERAR_REGRAS(id_alcada_wf) builds the active workflow of base table 2
-- (supplies purchasing) of the header's company from its rules:
--   - the company's automatic group (GRUPO_WORKFLOW with ORIGEM 'A') is
--     reused, its paths and their approvers deleted, and made active; the
--     first time it is created;
--   - a stock rule gives one path (WORKFLOW, TIPO 'E') for its family and
--     group, a direct-application rule one (TIPO 'A') for its cost object;
--   - a rule without value bands in force (ALCADA_VALOR 0) covers every
--     amount (VALOR_MINIMO 0, no VALOR_MAXIMO) with its own approvers; one
--     with ALCADA_VALOR 1 gives a path per band instead, in ascending order
--     of amount, each from the amount of the band below (0 for the first,
--     exclusive) up to its own (inclusive), with the band's approvers;
--     amounts above the highest band have no path;
--   - each approver named at levels 1 to 4 becomes a WORKFLOW_ITEM of its
--     level; a level without one is left out.
-- Hand-made groups are not touched. A header that does not exist raises
-- P0002. Runs in the caller's transaction; the caller clears the rules'
-- pending marks and sets the header's state.
CREATE FUNCTION pkg_regras_workflow.gerar_regras(p_id_alcada_wf numeric) RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_empresa numeric;
        v_grupo numeric;
        regra record;
        faixa record;
        v_minimo numeric;
    BEGIN
        SELECT a.codigo_empresa INTO v_empresa
          FROM dorva_ger.alcada_wf a
         WHERE a.id_alcada_wf = p_id_alcada_wf;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Alçada % não encontrada', p_id_alcada_wf USING ERRCODE = 'P0002';
        END IF;

        SELECT g.id_grupo_workflow INTO v_grupo
          FROM dorva_ger.grupo_workflow g
         WHERE g.id_tabela_base = 2 AND g.origem = 'A' AND g.codigo_empresa = v_empresa
         ORDER BY g.id_grupo_workflow
         LIMIT 1;
        IF v_grupo IS NULL THEN
            INSERT INTO dorva_ger.grupo_workflow
                   (id_grupo_workflow, id_tabela_base, codigo_empresa, descricao, ativo, origem)
            VALUES (nextval('dorva_ger.sq_grupo_workflow'), 2, v_empresa,
                    'Alçadas de Compras Suprimentos', 1, 'A')
            RETURNING id_grupo_workflow INTO v_grupo;
        ELSE
            DELETE FROM dorva_ger.workflow_item i
             WHERE i.id_workflow IN (SELECT w.id_workflow FROM dorva_ger.workflow w
                                      WHERE w.id_grupo_workflow = v_grupo);
            DELETE FROM dorva_ger.workflow w WHERE w.id_grupo_workflow = v_grupo;
            UPDATE dorva_ger.grupo_workflow g SET ativo = 1 WHERE g.id_grupo_workflow = v_grupo;
        END IF;

        FOR regra IN
            SELECT 'E' AS tipo, r.id_alcada_wf_grupo AS id, r.codigo_familia, r.codigo_grupo,
                   NULL::numeric AS codigo_objeto_custo, r.alcada_valor,
                   r.nivel_1, r.nivel_2, r.nivel_3, r.nivel_4
              FROM dorva_ger.alcada_wf_grupo r
             WHERE r.id_alcada_wf = p_id_alcada_wf
            UNION ALL
            SELECT 'A', r.id_alcada_wf_custo, NULL, NULL, r.codigo_objeto_custo, r.alcada_valor,
                   r.nivel_1, r.nivel_2, r.nivel_3, r.nivel_4
              FROM dorva_ger.alcada_wf_custo r
             WHERE r.id_alcada_wf = p_id_alcada_wf
             ORDER BY 1 DESC, 3, 4, 5
        LOOP
            IF regra.alcada_valor = 1 THEN
                v_minimo := 0;
                FOR faixa IN
                    SELECT v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4
                      FROM dorva_ger.alcada_wf_grupo_valor v
                     WHERE regra.tipo = 'E' AND v.id_alcada_wf_grupo = regra.id
                    UNION ALL
                    SELECT v.alcada_valor, v.nivel_1, v.nivel_2, v.nivel_3, v.nivel_4
                      FROM dorva_ger.alcada_wf_custo_valor v
                     WHERE regra.tipo = 'A' AND v.id_alcada_wf_custo = regra.id
                     ORDER BY 1
                LOOP
                    PERFORM pkg_regras_workflow.cria_caminho(
                        v_grupo, regra.tipo, regra.codigo_familia, regra.codigo_grupo,
                        regra.codigo_objeto_custo, v_minimo, faixa.alcada_valor,
                        ARRAY[faixa.nivel_1, faixa.nivel_2, faixa.nivel_3, faixa.nivel_4]);
                    v_minimo := faixa.alcada_valor;
                END LOOP;
            ELSE
                PERFORM pkg_regras_workflow.cria_caminho(
                    v_grupo, regra.tipo, regra.codigo_familia, regra.codigo_grupo,
                    regra.codigo_objeto_custo, 0, NULL,
                    ARRAY[regra.nivel_1, regra.nivel_2, regra.nivel_3, regra.nivel_4]);
            END IF;
        END LOOP;
    END
    $$;

-- One path of the group with its approvers (null levels left out).
CREATE FUNCTION pkg_regras_workflow.cria_caminho(p_grupo numeric, p_tipo varchar,
                                                 p_familia numeric, p_grupo_material numeric,
                                                 p_objeto_custo numeric, p_minimo numeric,
                                                 p_maximo numeric, p_niveis varchar[])
    RETURNS void
    LANGUAGE plpgsql
    AS $$
    DECLARE
        v_workflow numeric;
    BEGIN
        INSERT INTO dorva_ger.workflow
               (id_workflow, id_grupo_workflow, descricao, tipo, codigo_familia, codigo_grupo,
                codigo_objeto_custo, valor_minimo, valor_maximo)
        VALUES (nextval('dorva_ger.sq_workflow'), p_grupo,
                CASE p_tipo WHEN 'E' THEN 'Estoque ' || p_familia || '/' || p_grupo_material
                            ELSE 'Aplicação Direta ' || p_objeto_custo END,
                p_tipo, p_familia, p_grupo_material, p_objeto_custo, p_minimo, p_maximo)
        RETURNING id_workflow INTO v_workflow;
        INSERT INTO dorva_ger.workflow_item (id_workflow_item, id_workflow, nivel, usuario)
        SELECT nextval('dorva_ger.sq_workflow_item'), v_workflow, n.nivel, n.usuario
          FROM unnest(p_niveis) WITH ORDINALITY AS n(usuario, nivel)
         WHERE n.usuario IS NOT NULL
         ORDER BY n.nivel;
    END
    $$;
