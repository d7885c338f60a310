-- Demo rows of DORVA_FIN.

-- ===== Quotation spreadsheet: currencies =====
-- The real and two foreign currencies, valued in reais over the last
-- months (the dollar changes a little every fortnight).
INSERT INTO dorva_fin.indice (codigo_indice, descricao, cifra) VALUES
    (1, 'REAL', 'R$'),
    (2, 'DÓLAR AMERICANO', 'US$'),
    (3, 'EURO', '€');

INSERT INTO dorva_fin.indice_valor (codigo_indice, data, valor)
SELECT 2, current_date - 15 * k, 5.20 - 0.02 * k FROM generate_series(0, 12) k
UNION ALL
SELECT 3, current_date - 30 * k, 5.80 - 0.03 * k FROM generate_series(0, 6) k;
-- ===== end of quotation spreadsheet =====

-- ===== Participant details: a supplier that is also a customer =====
INSERT INTO dorva_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, fone, fax, e_mail) VALUES
    (5001, 4, 'TRANSPORTES RAPIDO SUL LTDA', 'RAPIDO SUL', '5134445555', '5134445556', 'financeiro@rapidosul.example');
-- ===== end of participant details =====
