-- The pharmacy reports read the bills of a range of days by the bill's day, the
-- purchases by invoice date and number, the returns by number and the stock by expiry.
CREATE INDEX ix_phtr_sales_billday ON Phtr_Sales (date(Billdate));
CREATE INDEX ix_phtr_purchasemaster_invoicedt ON Phtr_PurchaseMaster (Invoicedt);
CREATE INDEX ix_phtr_purchasemaster_purchaseno ON Phtr_PurchaseMaster (Purchaseno);
CREATE INDEX ix_phtr_purchasereturnmaster_returnno ON Phtr_PurchaseReturnMaster (Returnno);
CREATE INDEX ix_phtr_stock_expiry ON Phtr_Stock (Expirydate);
