-- The in-patient reports read a range of days: charge bills, advance receipts and final
-- bills by their date.
CREATE INDEX ix_ip_charges_day ON IP_Charges (Billdate);
CREATE INDEX ix_ip_receipt_day ON IP_Receipt (Receiptdate);
CREATE INDEX ix_ip_finalbill_day ON IP_FinalBill (Billdate);
