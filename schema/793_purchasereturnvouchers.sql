-- A purchase return posts its voucher: the supplier's ledger (cash for a cash purchase)
-- debited, the goods and input VAT credited. Vchno names it; 0 for a return without one.
ALTER TABLE Phtr_PurchaseReturnMaster ADD COLUMN Vchno INTEGER DEFAULT 0;
