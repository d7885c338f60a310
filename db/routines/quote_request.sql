-- ===== Requests for quotation =====

-- DORVA.FORMATA_CNPJ(cgc): a registration number as printed: 14 digits as
-- a CNPJ ("12.345.678/0001-95"), 11 as a CPF ("123.456.789-09"); anything
-- else as it stands, Null for Null.
CREATE OR REPLACE FUNCTION dorva.formata_cnpj(p_cgc varchar)
    RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$
    SELECT CASE
               WHEN p_cgc ~ '^[0-9]{14}$' THEN
                   substr(p_cgc, 1, 2) || '.' || substr(p_cgc, 3, 3) || '.' || substr(p_cgc, 6, 3)
                   || '/' || substr(p_cgc, 9, 4) || '-' || substr(p_cgc, 13, 2)
               WHEN p_cgc ~ '^[0-9]{11}$' THEN
                   substr(p_cgc, 1, 3) || '.' || substr(p_cgc, 4, 3) || '.' || substr(p_cgc, 7, 3)
                   || '-' || substr(p_cgc, 10, 2)
               ELSE p_cgc
           END::varchar
    $$;
-- ===== end of requests for quotation =====
