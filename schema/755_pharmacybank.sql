-- The pharmacy's banks, numbered over the whole table. Supplier payments and customer
-- receipts take their bank from here and start with the one whose IsDefault is 1.
-- Ledgercode is the bank's account in Acc_Ledger, read by the supplier payment; the
-- bank master keeps it as it stands.
CREATE TABLE Phma_Bank (
    Bankcode INTEGER NOT NULL PRIMARY KEY,
    Bankname VARCHAR(50) NOT NULL DEFAULT '',
    Accountnumber VARCHAR(100) NOT NULL DEFAULT '',
    Contactperson VARCHAR(50) NOT NULL DEFAULT '',
    Doorno VARCHAR(50) NOT NULL DEFAULT '',
    Street VARCHAR(50) NOT NULL DEFAULT '',
    Areacode INTEGER DEFAULT 0,
    Phoneno VARCHAR(10) NOT NULL DEFAULT '',
    Mobileno VARCHAR(10) NOT NULL DEFAULT '',
    Email VARCHAR(50) NOT NULL DEFAULT '',
    Remarks VARCHAR(100) NOT NULL DEFAULT '',
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    shift SMALLINT,
    Modifiedby INTEGER,
    Modifieddt DATE,
    Ledgercode INTEGER DEFAULT 0
);
CREATE INDEX ix_phma_bank_name ON Phma_Bank (unicode_upper(Bankname));

-- The account repair on opening the supplier master looks for suppliers without one.
CREATE INDEX ix_phma_supplier_ledger ON Phma_Supplier (Ledgercode);
