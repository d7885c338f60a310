-- ===== Requests for quotation: what the printed or mailed request reads =====
-- What the printed or mailed request reads beyond the addresses all
-- printed documents share (addresses.sql). Loaded after the owners' files.

-- The registrations invoices to a delivery place carry.
ALTER TABLE dorva_mat.local_entrega
    ADD COLUMN cgc varchar(14),
    ADD COLUMN inscricao_estadual varchar(20);
-- ===== end of requests for quotation =====
