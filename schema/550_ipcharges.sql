-- Service charge bills of an admission, numbered within company and year. Vchno is the
-- bill's journal voucher (the stay's ledger debited, ledger 14 credited).
CREATE TABLE IP_Charges (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    Patientcode INTEGER,
    Doctorcode INTEGER DEFAULT 0,
    TotalAmt NUMERIC(18,2) DEFAULT 0,
    IPno VARCHAR(30) NOT NULL DEFAULT '',
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Vchno INTEGER DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, Billno)
);
CREATE INDEX ix_ip_charges_ipno ON IP_Charges (IPno, Activeflag);
CREATE INDEX ix_ip_charges_patient ON IP_Charges (Patientcode);

-- The service lines of a bill, numbered 1 upward; rewritten whenever the bill changes.
CREATE TABLE IP_Chargesdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    Sno SMALLINT NOT NULL,
    Chargescode INTEGER NOT NULL,
    Chargestype VARCHAR(10) NOT NULL DEFAULT '',
    Chargesamt NUMERIC(18,2) DEFAULT 0,
    Nooftimes NUMERIC(18,2) DEFAULT 0,
    LineAmount NUMERIC(18,2) DEFAULT 0,
    MinAmount NUMERIC(18,2) DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Billno, Sno)
);

-- Advance receipts of an admission, numbered within company and year. Vchno is the
-- receipt voucher (cash or bank debited, the stay's ledger credited).
CREATE TABLE IP_Receipt (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    ReceiptNo INTEGER NOT NULL,
    Receiptdate DATE,
    Patientcode INTEGER,
    Paytype VARCHAR(20) NOT NULL DEFAULT '',
    Amount NUMERIC(18,2) DEFAULT 0,
    IPno VARCHAR(30) NOT NULL DEFAULT '',
    Card_Chequeno VARCHAR(50) NOT NULL DEFAULT '',
    Chequedate VARCHAR(20) NOT NULL DEFAULT '',
    Issuedby VARCHAR(50) NOT NULL DEFAULT '',
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Vchno INTEGER DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, ReceiptNo)
);
CREATE INDEX ix_ip_receipt_ipno ON IP_Receipt (IPno, Activeflag);
CREATE INDEX ix_ip_receipt_patient ON IP_Receipt (Patientcode);

-- Insurance company categories; a category still named by a service charge is not removed.
CREATE TABLE Ins_CmpCategory (
    Categorycode INTEGER NOT NULL PRIMARY KEY,
    CategoryDesc VARCHAR(50) NOT NULL DEFAULT '',
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);
CREATE INDEX ix_ins_cmpcategory_desc ON Ins_CmpCategory (unicode_upper(CategoryDesc));

-- Service charges of the insurance categories; codes run over the whole table.
CREATE TABLE Ins_Charges (
    Chargescode INTEGER NOT NULL PRIMARY KEY,
    ChargesDesc VARCHAR(50) NOT NULL DEFAULT '',
    ChargesType VARCHAR(10) NOT NULL DEFAULT '',
    Categorycode INTEGER REFERENCES Ins_CmpCategory (Categorycode),
    ChargesAmount NUMERIC(18,2) DEFAULT 0,
    MinRange NUMERIC(18,2) DEFAULT 0,
    MaxRange NUMERIC(18,2) DEFAULT 0,
    Shift SMALLINT,
    Shiftday DATE,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);
CREATE INDEX ix_ins_charges_desc ON Ins_Charges (unicode_upper(ChargesDesc));
CREATE INDEX ix_ins_charges_category ON Ins_Charges (Categorycode, Chargescode);

-- Pharmacy sales bills, numbered within company and year. An "IP" bill names its
-- admission in IPno; DueReceived grows with later customer receipts.
CREATE TABLE Phtr_Sales (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    SalesCode INTEGER NOT NULL,
    Patienttype VARCHAR(10) NOT NULL DEFAULT '',
    PatientCode INTEGER DEFAULT 0,
    PatientName VARCHAR(100) NOT NULL DEFAULT '',
    IPno VARCHAR(30) NOT NULL DEFAULT '',
    Billflag SMALLINT DEFAULT 1,
    DoctorName VARCHAR(100) NOT NULL DEFAULT '',
    Address VARCHAR(250) NOT NULL DEFAULT '',
    TotalAmt NUMERIC(18,2) DEFAULT 0,
    NetAmt NUMERIC(18,2) DEFAULT 0,
    DueAmt NUMERIC(18,2) DEFAULT 0,
    DisPrcnt NUMERIC(18,2) DEFAULT 0,
    DisType VARCHAR(10) NOT NULL DEFAULT '',
    DicountAmount NUMERIC(18,2) DEFAULT 0,
    SalesType VARCHAR(10) NOT NULL DEFAULT '',
    Billdate TIMESTAMP,
    Createdby INTEGER,
    Createddt TIMESTAMP,
    ModifiiedBy INTEGER,
    ModifiedDate TIMESTAMP,
    Active SMALLINT DEFAULT 1,
    AmountReceived NUMERIC(18,2) DEFAULT 0,
    DueReceived NUMERIC(18,2) DEFAULT 0,
    Vchno INTEGER DEFAULT 0,
    PatientTypeCode SMALLINT DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, SalesCode)
);
CREATE INDEX ix_phtr_sales_ipno ON Phtr_Sales (IPno, Patienttype, Active);

-- Pharmacy sales returns, numbered within company and year; a return against a bill
-- names the bill by its number and year.
CREATE TABLE Phtr_SalesReturnMaster (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Returnno INTEGER NOT NULL,
    Returndate DATE,
    Salescode INTEGER DEFAULT 0,
    SalesRefYearCode SMALLINT,
    Returnvalue NUMERIC(18,2) DEFAULT 0,
    Activeflag SMALLINT DEFAULT 1,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Createdby VARCHAR(20),
    Createddt DATE,
    Modifiedby VARCHAR(20),
    Modifieddt DATE,
    PRIMARY KEY (Companycode, Yearcode, Returnno)
);
CREATE INDEX ix_phtr_salesreturn_sale ON Phtr_SalesReturnMaster (Salescode, SalesRefYearCode);

-- The credit side of every in-patient charge journal.
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 14, 'In-patient service charges', '', 'Cr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 14);
