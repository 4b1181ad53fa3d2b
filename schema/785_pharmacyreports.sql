-- The pharmacy reports read their documents by day, number and drug: the sales returns
-- of a range of days or numbers, the purchases against an order and the purchase
-- returns from a day on, and each drug's sales and returned lines for its stock ledger.
CREATE INDEX ix_phtr_salesreturn_date ON Phtr_SalesReturnMaster (Returndate);
CREATE INDEX ix_phtr_salesreturn_number ON Phtr_SalesReturnMaster (Returnno);
CREATE INDEX ix_phtr_popurchasemaster_entrydate ON Phtr_POPurchaseMaster (Entrydate);
CREATE INDEX ix_phtr_purchasereturn_date ON Phtr_PurchaseReturnMaster (Returndate);
CREATE INDEX ix_phtr_salesdtl_item ON Phtr_SalesDtl (ItemCode);
CREATE INDEX ix_phtr_salesreturndetail_item ON Phtr_SalesReturnDetail (Itemcode);
