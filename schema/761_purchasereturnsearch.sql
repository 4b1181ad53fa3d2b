-- The purchase return's search lists the purchases again at every key: by number, by the
-- start of the invoice number and by the invoice date.
CREATE INDEX ix_phtr_purchasemaster_purchaseno ON Phtr_PurchaseMaster (Purchaseno);
CREATE INDEX ix_phtr_purchasemaster_invoiceno ON Phtr_PurchaseMaster (unicode_upper(Invoiceno));
CREATE INDEX ix_phtr_purchasemaster_invoicedt ON Phtr_PurchaseMaster (Invoicedt);
