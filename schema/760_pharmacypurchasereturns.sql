-- Goods sent back to the supplier against one direct purchase, numbered within company
-- and year. The purchase may be of an earlier year: RefPurchaseYearCode names its year.
-- Suppliercode is the purchase's supplier when the return was saved, the owner of the
-- batches its units were taken from, so a change or deletion puts them back there.
CREATE TABLE Phtr_PurchaseReturnMaster (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Returnno INTEGER NOT NULL,
    Returndate DATE,
    Purchaseno INTEGER NOT NULL,
    RefPurchaseYearCode SMALLINT NOT NULL,
    Suppliercode INTEGER REFERENCES Phma_Supplier (Suppliercode),
    Noofitems INTEGER DEFAULT 0,
    Returnvalue NUMERIC(18,2) DEFAULT 0,
    Ptype VARCHAR(20) NOT NULL DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Createdby VARCHAR(20),
    Createddt DATE,
    Modifiedby VARCHAR(20),
    Modifieddt DATE,
    PRIMARY KEY (Companycode, Yearcode, Returnno),
    FOREIGN KEY (Companycode, RefPurchaseYearCode, Purchaseno)
        REFERENCES Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno)
);
-- The quantities already returned are summed over the returns of one purchase.
CREATE INDEX ix_phtr_purchasereturn_purchase ON Phtr_PurchaseReturnMaster (Purchaseno, RefPurchaseYearCode, Companycode);

-- The returned lines: a copy of the purchase line with the units sent back (ReturnQty,
-- in units of the pack). Sno is the line's number in the purchase, so it may have gaps.
CREATE TABLE Phtr_PurchaseReturnDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Returnno INTEGER NOT NULL,
    Sno INTEGER NOT NULL,
    Itemcode INTEGER NOT NULL REFERENCES Phma_Item (Itemcode),
    Batchno VARCHAR(30) NOT NULL DEFAULT '',
    Expirydate DATE,
    Packing INTEGER DEFAULT 0,
    ReceivedQty INTEGER DEFAULT 0,
    FreeQty INTEGER DEFAULT 0,
    Prate NUMERIC(18,2) DEFAULT 0,
    InputVat NUMERIC(18,2) DEFAULT 0,
    MRP NUMERIC(18,2) DEFAULT 0,
    ReturnQty INTEGER DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Returnno, Sno),
    FOREIGN KEY (Companycode, Yearcode, Returnno)
        REFERENCES Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno)
);
CREATE INDEX ix_phtr_purchasereturndetail_item ON Phtr_PurchaseReturnDetail (Itemcode);
