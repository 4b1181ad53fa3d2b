-- Services the hospital bills, common to every company and year. ChargesType is
-- "Fixed", "Hourly", "Input" or "Range"; Chargesnature "IP", "OP" or "Both".
CREATE TABLE Gen_Charges (
    Chargescode INTEGER NOT NULL PRIMARY KEY,
    ChargesDesc VARCHAR(50) NOT NULL DEFAULT '',
    ChargesType VARCHAR(10) NOT NULL DEFAULT '',
    Chargesnature VARCHAR(10) NOT NULL DEFAULT '',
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

CREATE INDEX ix_gen_charges_desc ON Gen_Charges (UPPER(ChargesDesc));

-- The last charge code given: a deleted code is never given to another service, so a
-- code printed on an old bill always names the service it was billed for.
CREATE TABLE Gen_ChargesSeries (
    Lastcode INTEGER NOT NULL
);
INSERT INTO Gen_ChargesSeries (Lastcode) VALUES (0);

-- Out-patient bills, numbered within company and year. Vchno is the bill's receipt
-- voucher; DueRecvd the dues collected on it later. Discounttype is read, not written.
CREATE TABLE OP_Billing (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    Patientcode INTEGER,
    Doctorcode INTEGER,
    TotalAmt NUMERIC(18,2) DEFAULT 0,
    Discount NUMERIC(18,2) DEFAULT 0,
    DiscountAmount NUMERIC(18,2) DEFAULT 0,
    NetAmount NUMERIC(18,2) DEFAULT 0,
    AmountRecvd NUMERIC(18,2) DEFAULT 0,
    DueRecvd NUMERIC(18,2) DEFAULT 0,
    PayType SMALLINT DEFAULT 0,
    Cheque_Cardno VARCHAR(50) DEFAULT '',
    OtherDetails VARCHAR(50) DEFAULT '',
    Remarks VARCHAR(50) DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Vchno INTEGER DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    Discounttype SMALLINT,
    PRIMARY KEY (CompanyCode, Yearcode, Billno)
);

CREATE INDEX ix_op_billing_date ON OP_Billing (Billdate, Yearcode, Activeflag);
CREATE INDEX ix_op_billing_patient ON OP_Billing (Patientcode);

-- Bill lines, numbered 1 upward within the bill; a service billed cannot leave the
-- charges master while a line names it.
CREATE TABLE OP_Billingdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    Sno SMALLINT NOT NULL,
    Chargescode INTEGER NOT NULL REFERENCES Gen_Charges (Chargescode),
    Chargestype VARCHAR(10) DEFAULT '',
    Chargesamt NUMERIC(18,2) DEFAULT 0,
    Nooftimes NUMERIC(18,2) DEFAULT 0,
    LineAmount NUMERIC(18,2) DEFAULT 0,
    MinAmount NUMERIC(18,2) DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Billno, Sno),
    FOREIGN KEY (Companycode, Yearcode, Billno) REFERENCES OP_Billing (CompanyCode, Yearcode, Billno)
);

CREATE INDEX ix_op_billingdtl_charge ON OP_Billingdtl (Chargescode);

-- Dues collected later on out-patient bills; one series over the whole table. Yearcode
-- is the year of the collection; the bill is Billno with its Billdate.
CREATE TABLE OP_BillDueColl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL PRIMARY KEY,
    Entrydate DATE,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    PatientCode INTEGER,
    RecvAmount NUMERIC(18,2) DEFAULT 0,
    Paymode VARCHAR(20) DEFAULT '',
    Chequeno VARCHAR(50) DEFAULT '',
    Chequedt VARCHAR(50) DEFAULT '',
    Bankname VARCHAR(50) DEFAULT '',
    ActiveFlag SMALLINT DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Remarks VARCHAR(50) DEFAULT '',
    Createdby INTEGER,
    Createddt DATE
);

CREATE INDEX ix_op_billduecoll_bill ON OP_BillDueColl (Billno, Billdate);

-- The ledgers every out-patient receipt names.
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 8, 'Cash', '', 'Dr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 8);
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 11, 'Discount allowed', '', 'Dr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 11);
INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, OP_Type, OP_Balance, Activeflag)
    SELECT 13, 'Out-patient bill income', '', 'Cr.', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Acc_Ledger WHERE Ledgercode = 13);
