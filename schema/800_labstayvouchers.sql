-- A laboratory invoice on an in-patient's stay and every due receipt on one post a voucher
-- to the stay's ledger: the invoice charges the stay what the counter did not take and the
-- laboratory's income ledger earns its net; a due receipt moves what it received and its
-- concession off the stay. Their numbers; invoices and receipts stored before keep 0.
ALTER TABLE LABInvoice ADD COLUMN Vchno INTEGER DEFAULT 0;
ALTER TABLE LABDUEENTY ADD COLUMN Vchno INTEGER DEFAULT 0;
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 15, 'Laboratory income', '', 'Cr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 15);
