-- DORVA_FIN: standalone routines of finance.

-- ===== Quotation spreadsheet: currency values =====
-- The value of one unit of an index (a currency) at a date: 1 for the
-- national currency (code 1); otherwise the latest value recorded on or
-- before that day, or null when none is.
CREATE FUNCTION dorva_fin.valor_indice(p_codigo_indice numeric, p_data timestamp)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN p_codigo_indice = 1 THEN 1::numeric
                    ELSE (SELECT v.valor
                            FROM dorva_fin.indice_valor v
                           WHERE v.codigo_indice = p_codigo_indice
                             AND v.data < date_trunc('day', p_data) + interval '1 day'
                           ORDER BY v.data DESC
                           LIMIT 1) END
    $$;
-- ===== end of quotation spreadsheet =====

-- ===== Supplier credits: a title paid at most its value =====
-- The gross values of a title's payments add up to at most its value,
-- whoever writes them: a payment that would take the title below zero is
-- refused (23514). The title's row is locked until the payment's
-- transaction ends, so payments of one title are checked one after the
-- other.
CREATE FUNCTION dorva_fin.pagamento_fatura_ate_o_valor() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
    DECLARE
        titulo record;
        pago numeric;
    BEGIN
        SELECT t.valor, t.numero_titulo
          INTO titulo
          FROM dorva_fin.titulo_pagar t
         WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar
           FOR UPDATE;
        SELECT coalesce(sum(p.valor_bruto), 0)
          INTO pago
          FROM dorva_fin.pagamento_fatura p
         WHERE p.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar
           AND p.id_pagamento_fatura <> NEW.id_pagamento_fatura;
        IF pago + NEW.valor_bruto > titulo.valor THEN
            RAISE EXCEPTION 'O título % (chave %) ficaria com valor em aberto negativo: valor %, pago %, pagamento %',
                            titulo.numero_titulo, NEW.sequencial_titulo_pagar, titulo.valor, pago,
                            NEW.valor_bruto
                USING ERRCODE = '23514';
        END IF;
        RETURN NEW;
    END
    $$;
-- ===== end of supplier credits =====
