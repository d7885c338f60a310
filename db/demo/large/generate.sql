-- A large set of purchase processes for company 1, for measuring the
-- process list: :processos processes (100 000 unless given) of year 2025,
-- numbered from 1 000 001, opened over one year, in every status. Run as the
-- database owner or an administrator, on a database that holds the demo data:
--   psql -X -v ON_ERROR_STOP=1 [-v processos=N] -d DB -f db/demo/large/generate.sql
\if :{?processos}
\else
\set processos 100000
\endif

BEGIN;
SET LOCAL search_path = oracle, "$user", public, pg_catalog;

-- The status a process gets from its number: k = n % 10 gives 1 to 9 as
-- the list numbers them; k = 0 is a process with orders and no SITUACAO,
-- which the list never shows.
CREATE TEMPORARY TABLE gerados ON COMMIT DROP AS
SELECT 1000000 + g AS numero, g % 10 AS k, g
  FROM generate_series(1, :processos) g;

INSERT INTO dorva_mat.processo_compra
       (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario,
        codigo_empresa, sequencial_local_entrega, redespacho)
SELECT 2025, numero, DATE '2025-01-01' + (g % 365),
       'PROCESSO GERADO ' || g,
       CASE WHEN k = 0 THEN NULL WHEN k = 1 THEN 'D' ELSE 'E' END,
       CASE WHEN g % 3 = 0 THEN 'GERENTE' ELSE 'COMPRADOR' END,
       1, 1 + g % 3, g % 2
  FROM gerados;

INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
SELECT numero, 2025, numero FROM gerados;

-- Three participants each, 0 to 3 of them closed.
INSERT INTO dorva_mat.cotacao_compra_fornecedor
       (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, encerrada)
SELECT numero * 10 + j, numero, 1000 + j, j, CASE WHEN j <= g % 4 THEN 1 ELSE 0 END
  FROM gerados, generate_series(1, 3) j;

INSERT INTO dorva_mat.hist_alt_cotacao_compra
       (id_cotacao_compra, data_alteracao, usuario, nome_campo, valor_anterior, valor_atual)
SELECT numero, DATE '2025-06-01' + (g % 100), 'COMPRADOR', 'PRAZO_ENTREGA', '10', '12'
  FROM gerados WHERE g % 50 = 0;

-- One order per process with orders (k <> 1), as the status needs it.
INSERT INTO dorva_mat.ordem_compra
       (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo, codigo_empresa,
        codigo_fornecedor, data_emissao, previsao_entrega, data_baixa, aprovado, enviada, valor_total)
SELECT 2025, numero, 2025, numero, 1, 1001,
       DATE '2025-01-02' + (g % 365),
       CASE WHEN k = 6 THEN current_date - 10 ELSE current_date + 10 END,
       CASE WHEN k = 9 THEN DATE '2025-12-01' END,
       CASE WHEN k = 2 OR k = 0 THEN NULL WHEN k = 4 THEN 'N' ELSE 'S' END,
       CASE WHEN k IN (5, 6, 7, 8, 9) THEN 1 ELSE 0 END,
       100 + g % 900
  FROM gerados WHERE k <> 1;

-- Two items per order; received: none, part (7) or all (8).
INSERT INTO dorva_mat.item_compra
       (ano_ordem_compra, numero_ordem_compra, sequencial_item_compra, codigo_material,
        quantidade, quantidade_recebida, valor_unitario)
SELECT 2025, numero, j, 100 + j, 10,
       CASE WHEN k = 8 THEN 10 WHEN k = 7 THEN 4 ELSE 0 END, 5.5
  FROM gerados, generate_series(1, 2) j WHERE k <> 1;

INSERT INTO dorva_mat.ordem_compra_entregue
       (ano_ordem_compra, numero_ordem_compra, sequencial_entrega, data_entrada)
SELECT 2025, numero, 1, DATE '2025-12-10'
  FROM gerados WHERE k IN (7, 8);

COMMIT;
ANALYZE dorva_mat.processo_compra;
ANALYZE dorva_mat.cotacao_compra;
ANALYZE dorva_mat.cotacao_compra_fornecedor;
ANALYZE dorva_mat.hist_alt_cotacao_compra;
ANALYZE dorva_mat.ordem_compra;
ANALYZE dorva_mat.item_compra;
ANALYZE dorva_mat.ordem_compra_entregue;
