-- DORVA.PKG_ERRO: the text a user sees for a technical error message.
CREATE SCHEMA pkg_erro;

-- Takes the message as the client received it ("ERROR:  ...", with or
-- without the SQLSTATE, followed by DETAIL, HINT, CONTEXT... lines), drops
-- the technical prefixes and lines, and words the common constraint and
-- privilege failures for the user; any other message keeps its first line
-- (the refusals the product's own checks raise say what was refused).
CREATE FUNCTION pkg_erro.mensagem_erro(mensagem text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT
    SET search_path = pg_catalog, pg_temp
    AS $$
    DECLARE
        prefixo constant text := '^(ERROR|ERRO|FATAL|PANIC|WARNING|AVISO):\s*';
        linha text := coalesce(substring(mensagem FROM '^\s*([^\r\n]*)'), '');
        codigo text;
        nome text;
    BEGIN
        LOOP
            IF linha ~ prefixo THEN
                linha := regexp_replace(linha, prefixo, '');
            ELSIF linha ~ '^[0-9A-Z]{5}:' AND substr(linha, 1, 5) ~ '[0-9]' THEN
                codigo := substr(linha, 1, 5);
                linha := regexp_replace(linha, '^[0-9A-Z]{5}:\s*', '');
            ELSE
                EXIT;
            END IF;
        END LOOP;
        linha := btrim(linha);

        IF codigo = '23505' OR linha LIKE 'duplicate key value violates unique constraint%' THEN
            RETURN 'Registro já cadastrado: já existe um registro com esta chave.';
        ELSIF codigo = '23503' OR linha LIKE '%violates foreign key constraint%' THEN
            IF linha LIKE 'update or delete on table%' THEN
                RETURN 'O registro não pode ser excluído ou alterado: há registros que dependem dele.';
            END IF;
            RETURN 'O registro relacionado informado não existe.';
        ELSIF codigo = '23502' OR linha LIKE 'null value in column%' THEN
            nome := upper(substring(linha FROM 'column "([^"]+)"'));
            RETURN 'Campo obrigatório não informado: ' || coalesce(nome, '?') || '.';
        ELSIF codigo = '23514' OR linha LIKE '%violates check constraint%' THEN
            nome := upper(substring(linha FROM 'check constraint "([^"]+)"'));
            RETURN 'Valor inválido: a regra ' || coalesce(nome, '?') || ' não foi atendida.';
        ELSIF linha LIKE 'permission denied%' THEN
            -- The server's own privilege failure; a guard or a right that
            -- refuses with 42501 words its refusal itself and keeps it.
            RETURN 'Permissão negada: o usuário não tem acesso a esta operação.';
        END IF;
        RETURN linha;
    END
    $$;
