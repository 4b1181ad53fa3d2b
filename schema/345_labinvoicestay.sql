-- The laboratory invoices of an in-patient stay, read by the final bill's gathering and the
-- bed board's laboratory report.
CREATE INDEX ix_labinvoice_stay ON LABInvoice (Ipno, Patienttype, Activeflag);
