-- A sales return that pays money back posts a voucher: its number, and the part of the
-- return's value paid back (the rest lowered the bill's due). Returns stored before
-- keep 0 for both, so the bills' readers count them as they did.
ALTER TABLE Phtr_SalesReturnMaster ADD COLUMN Vchno INTEGER DEFAULT 0;
ALTER TABLE Phtr_SalesReturnMaster ADD COLUMN Refundvalue NUMERIC(18,2) DEFAULT 0;
