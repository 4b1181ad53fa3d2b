-- A supplier's open purchases against an order are listed by company and supplier.
CREATE INDEX ix_phtr_popurchasemaster_companysupplier ON Phtr_POPurchaseMaster (Companycode, Suppliercode, Paystatus, Activeflag);
