-- Due receipts are listed and reported by the day they were taken, and found again
-- by the invoice they settle.
CREATE INDEX ix_labdueenty_date ON LABDUEENTY (CompanyCode, EntryDate);
CREATE INDEX ix_labdueenty_refinvoice ON LABDUEENTY (CompanyCode, RefLabInvoiceYearCode, InvoiceNo);
