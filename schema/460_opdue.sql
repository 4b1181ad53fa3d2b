-- A due collected on an out-patient bill posts its receipt voucher, numbered within
-- the entry's company and year; 0 for an entry saved before collections were posted.
ALTER TABLE OP_BillDueColl ADD COLUMN Vchno INTEGER DEFAULT 0;
