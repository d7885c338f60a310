-- ===== Approved orders stay what was approved =====
-- The guards of an approved order's row, items and instalments
-- (routines/approved_orders.sql). Loaded after the owners' files.
CREATE TRIGGER guard_approved_order BEFORE UPDATE OR DELETE ON dorva_mat.ordem_compra
    FOR EACH ROW WHEN (OLD.aprovado = 'S')
    EXECUTE FUNCTION dorva_mat.guard_approved_order();
CREATE TRIGGER guard_approved_order_item BEFORE INSERT OR UPDATE OR DELETE
    ON dorva_mat.item_compra
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.guard_approved_order_item();
CREATE TRIGGER guard_approved_order_instalment BEFORE INSERT OR UPDATE OR DELETE
    ON dorva_mat.pagamento_compra
    FOR EACH ROW EXECUTE FUNCTION dorva_mat.guard_approved_order_instalment();
-- ===== end of approved orders =====
