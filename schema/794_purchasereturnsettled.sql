-- What a purchase return takes off its purchase's bill: its value less its share of the
-- purchase's discount, plus its share of the other charges and rounding (the debit of its
-- voucher to the supplier or cash). Null for a return stored without it, which was posted
-- at its value and counts so.
ALTER TABLE Phtr_PurchaseReturnMaster ADD COLUMN Settledvalue NUMERIC(18,2);
