-- The small ledger: accounts, voucher headers and voucher lines. Money is NUMERIC so
-- that a voucher's debits and credits add up exactly.
-- Ledger 8 is cash, 11 discount allowed, 13 out-patient bill income; groups 1 and 2
-- hold the bank ledgers, group 27 one ledger per in-patient stay, 26 the suppliers.
CREATE TABLE Acc_Ledger (
    Ledgercode INTEGER NOT NULL PRIMARY KEY,
    Ledgername VARCHAR(150),
    Remarks VARCHAR(250),
    Groupcode INTEGER,
    OP_Type VARCHAR(5),
    OP_Balance NUMERIC(18,2) DEFAULT 0,
    Activeflag SMALLINT,
    Createdby INTEGER,
    Createddt DATE
);

CREATE INDEX ix_acc_ledger_group ON Acc_Ledger (Groupcode);

-- Voucher headers; numbered per company and year. Vchdate is the working date.
CREATE TABLE Acc_Voucher (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    VchNo INTEGER NOT NULL,
    Vchdate DATE,
    Vchtype VARCHAR(30),
    Narration VARCHAR(250),
    IssysPosted SMALLINT,
    Amount NUMERIC(18,2),
    Activeflag SMALLINT,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, VchNo)
);

CREATE INDEX ix_acc_voucher_date ON Acc_Voucher (Vchdate);

-- Voucher lines, numbered 1 upward within their voucher; "Dr." lines carry a debit,
-- "Cr." lines a credit.
CREATE TABLE Acc_Voucherdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Vchno INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Ledgercode INTEGER,
    Linetype VARCHAR(5),
    Debit NUMERIC(18,2) DEFAULT 0,
    Credit NUMERIC(18,2) DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Vchno, Sno)
);

CREATE INDEX ix_acc_voucherdtl_ledger ON Acc_Voucherdtl (Ledgercode);
