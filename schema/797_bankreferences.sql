-- A cheque payment or receipt names its bank. Cash ones hold 0 (and older rows may hold a
-- bank removed before this step), so the link is kept by triggers that act as a foreign
-- key does: a bank that a payment or receipt names cannot be removed, and a row cannot be
-- made to name a bank that is not there. Rows standing before the step are left as they are.
CREATE INDEX ix_phtr_paymentmaster_bank ON Phtr_Paymentmaster (Bankcode);
CREATE INDEX ix_phtr_receiptmaster_bank ON Phtr_ReceiptMaster (Bankcode);
@sqlite CREATE TRIGGER phma_bank_in_use BEFORE DELETE ON Phma_Bank WHEN EXISTS (SELECT 1 FROM Phtr_Paymentmaster WHERE Bankcode = OLD.Bankcode) OR EXISTS (SELECT 1 FROM Phtr_ReceiptMaster WHERE Bankcode = OLD.Bankcode) BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: payments or receipts name the bank'); END;
@sqlite CREATE TRIGGER phtr_paymentmaster_bank_in BEFORE INSERT ON Phtr_Paymentmaster WHEN NEW.Bankcode > 0 AND NOT EXISTS (SELECT 1 FROM Phma_Bank WHERE Bankcode = NEW.Bankcode) BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the bank is not there'); END;
@sqlite CREATE TRIGGER phtr_paymentmaster_bank_up BEFORE UPDATE OF Bankcode ON Phtr_Paymentmaster WHEN NEW.Bankcode > 0 AND NEW.Bankcode IS NOT OLD.Bankcode AND NOT EXISTS (SELECT 1 FROM Phma_Bank WHERE Bankcode = NEW.Bankcode) BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the bank is not there'); END;
@sqlite CREATE TRIGGER phtr_receiptmaster_bank_in BEFORE INSERT ON Phtr_ReceiptMaster WHEN NEW.Bankcode > 0 AND NOT EXISTS (SELECT 1 FROM Phma_Bank WHERE Bankcode = NEW.Bankcode) BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the bank is not there'); END;
@sqlite CREATE TRIGGER phtr_receiptmaster_bank_up BEFORE UPDATE OF Bankcode ON Phtr_ReceiptMaster WHEN NEW.Bankcode > 0 AND NEW.Bankcode IS NOT OLD.Bankcode AND NOT EXISTS (SELECT 1 FROM Phma_Bank WHERE Bankcode = NEW.Bankcode) BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the bank is not there'); END;
-- On PostgreSQL the row naming a bank holds a key-share lock on it, as a foreign key does,
-- so a removal and a payment or receipt at two counters wait for each other.
@postgres CREATE FUNCTION phma_bank_in_use() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF EXISTS (SELECT 1 FROM Phtr_Paymentmaster WHERE Bankcode = OLD.Bankcode) OR EXISTS (SELECT 1 FROM Phtr_ReceiptMaster WHERE Bankcode = OLD.Bankcode) THEN RAISE EXCEPTION 'payments or receipts name the bank' USING ERRCODE = 'foreign_key_violation'; END IF; RETURN OLD; END $$;
@postgres CREATE TRIGGER phma_bank_in_use BEFORE DELETE ON Phma_Bank FOR EACH ROW EXECUTE FUNCTION phma_bank_in_use();
@postgres CREATE FUNCTION phma_bank_named() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.Bankcode > 0 AND (TG_OP = 'INSERT' OR NEW.Bankcode IS DISTINCT FROM OLD.Bankcode) THEN PERFORM 1 FROM Phma_Bank WHERE Bankcode = NEW.Bankcode FOR KEY SHARE; IF NOT FOUND THEN RAISE EXCEPTION 'the bank is not there' USING ERRCODE = 'foreign_key_violation'; END IF; END IF; RETURN NEW; END $$;
@postgres CREATE TRIGGER phtr_paymentmaster_bank BEFORE INSERT OR UPDATE OF Bankcode ON Phtr_Paymentmaster FOR EACH ROW EXECUTE FUNCTION phma_bank_named();
@postgres CREATE TRIGGER phtr_receiptmaster_bank BEFORE INSERT OR UPDATE OF Bankcode ON Phtr_ReceiptMaster FOR EACH ROW EXECUTE FUNCTION phma_bank_named();
