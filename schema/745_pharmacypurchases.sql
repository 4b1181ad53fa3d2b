-- The drug lines of a direct purchase, numbered 1 upward within their purchase. Packing
-- is the units of one pack; quantities are in packs, rates and MRP per pack.
CREATE TABLE Phtr_PurchaseDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Purchaseno INTEGER NOT NULL,
    Sno INTEGER NOT NULL,
    Itemcode INTEGER NOT NULL REFERENCES Phma_Item (Itemcode),
    Batchno VARCHAR(30) NOT NULL DEFAULT '',
    Expirydate DATE,
    Packing INTEGER DEFAULT 0,
    ReceivedQty INTEGER DEFAULT 0,
    FreeQty INTEGER DEFAULT 0,
    Prate NUMERIC(18,2) DEFAULT 0,
    MRP NUMERIC(18,2) DEFAULT 0,
    InputVat NUMERIC(18,2) DEFAULT 0,
    Outputvat NUMERIC(18,2) DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Purchaseno, Sno),
    FOREIGN KEY (Companycode, Yearcode, Purchaseno) REFERENCES Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno)
);
CREATE INDEX ix_phtr_purchasedetail_item ON Phtr_PurchaseDetail (Itemcode);

-- A purchased batch is found again by its item, supplier and number in capitals.
CREATE INDEX ix_phtr_stock_itemsupplier ON Phtr_Stock (Itemcode, SupplierCode, StockCode);

-- The ledgers of every purchase voucher: the goods, the input tax, other charges and
-- rounding, the discount received.
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 33, 'Pharmacy purchases', '', 'Dr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 33);
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 55, 'Input VAT', '', 'Dr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 55);
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 25, 'Purchase charges and rounding', '', 'Dr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 25);
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 57, 'Discount received', '', 'Cr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 57);
