-- DORVA_FIN.PKG_TITULO_PAGAR: payable titles.
CREATE SCHEMA pkg_titulo_pagar;

-- What is still open of a title at a date: its value less the gross value
-- of its payments made up to that day. With p_converte = 1 the amount is
-- converted into the national currency at the date (DORVA_FIN.VALOR_INDICE),
-- with 0 it stays in the title's own currency.
CREATE FUNCTION pkg_titulo_pagar.valor_aberto(p_sequencial_titulo_pagar numeric,
                                              p_data timestamp,
                                              p_converte numeric DEFAULT 0)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT (t.valor - coalesce((SELECT sum(p.valor_bruto)
                                      FROM dorva_fin.pagamento_fatura p
                                     WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                                       AND p.data < date_trunc('day', p_data) + interval '1 day'), 0))
               * CASE WHEN p_converte = 1 THEN dorva_fin.valor_indice(t.codigo_indice, p_data)
                      ELSE 1 END
          FROM dorva_fin.titulo_pagar t
         WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
    $$;

-- The same today, in the title's own currency.
CREATE FUNCTION pkg_titulo_pagar.valor_aberto(p_sequencial_titulo_pagar numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT pkg_titulo_pagar.valor_aberto(p_sequencial_titulo_pagar, dorva.sysdate(), 0)
    $$;
