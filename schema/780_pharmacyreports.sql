-- The pharmacy reports read the bills of a range of days by the bill's day, the returns
-- by number and the stock by expiry (the purchases' invoice date and number have their
-- indexes from the purchase return's search).
CREATE INDEX ix_phtr_sales_billday ON Phtr_Sales (date(Billdate));
CREATE INDEX ix_phtr_purchasereturnmaster_returnno ON Phtr_PurchaseReturnMaster (Returnno);
CREATE INDEX ix_phtr_stock_expiry ON Phtr_Stock (Expirydate);
