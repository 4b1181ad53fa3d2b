-- A payment's lines are read, taken back and replaced by its number and id.
CREATE INDEX ix_lab_paymentdetail_payment ON Lab_PaymentDetail (Paymentno, Paymentid);

-- A delivery is read, replaced and deleted by its invoice's company, year and number.
CREATE INDEX ix_lab_deliverydtl_company ON LAB_DELIVERYDTL (CompanyCode, RefInvoiceYearCode, InvoiceNo);
