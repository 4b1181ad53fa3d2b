-- The lines of a pharmacy sales bill, keyed over the whole table; a bill's lines are
-- found by its number and year. Qty is in whole units, as the batch stock is.
CREATE TABLE Phtr_SalesDtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    SalesDtlCode INTEGER NOT NULL PRIMARY KEY,
    SalesCode INTEGER NOT NULL,
    ItemCode INTEGER NOT NULL REFERENCES Phma_Item (Itemcode),
    Batch VARCHAR(30) NOT NULL DEFAULT '',
    Qty INTEGER DEFAULT 0,
    MRP NUMERIC(18,2) DEFAULT 0,
    Amount NUMERIC(18,2) DEFAULT 0,
    VAT NUMERIC(18,2) DEFAULT 0,
    VATAmount NUMERIC(18,2) DEFAULT 0,
    ExpiryDate DATE,
    StockCode INTEGER REFERENCES Phtr_Stock (StockCode),
    Createdby VARCHAR(20),
    Createddt TIMESTAMP,
    Modifiedby VARCHAR(20),
    Modifieddt TIMESTAMP,
    Activeflag SMALLINT DEFAULT 1,
    FOREIGN KEY (Companycode, Yearcode, SalesCode) REFERENCES Phtr_Sales (Companycode, Yearcode, SalesCode)
);
CREATE INDEX ix_phtr_salesdtl_bill ON Phtr_SalesDtl (Yearcode, SalesCode);
CREATE INDEX ix_phtr_salesdtl_stock ON Phtr_SalesDtl (StockCode);

-- When a bill in progress last renewed its hold, in seconds of the database's clock:
-- a hold left unrenewed for a while counts for no one.
ALTER TABLE tmp_stock ADD COLUMN Heldat BIGINT DEFAULT 0;

-- The credit side of every pharmacy sales voucher.
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 37, 'Pharmacy sales', '', 'Cr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 37);
