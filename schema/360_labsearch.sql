-- In-patient final bills, one row per bill of an admission: the bill, its collection
-- (discount, net, received, due) and what due receipts received against it. A bill
-- with Activeflag 1 closes its admission: the laboratory no longer collects the dues of
-- that admission's invoices. Columns the save leaves unwritten read as empty or 0.
CREATE TABLE IP_FinalBill (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    Patientcode INTEGER DEFAULT 0,
    Bedcode INTEGER DEFAULT 0,
    IPno VARCHAR(30),
    DOA TIMESTAMP,
    AdmissionStatus SMALLINT DEFAULT 1,
    BillAmount NUMERIC(18,2) DEFAULT 0,
    ReceivedAmt NUMERIC(18,2) DEFAULT 0,
    BillType VARCHAR(30),
    DiscountPercent NUMERIC(18,2) DEFAULT 0,
    Discount NUMERIC(18,2) DEFAULT 0,
    NetAmount NUMERIC(18,2),
    AmountReceived NUMERIC(18,2) DEFAULT 0,
    DueAmount NUMERIC(18,2) DEFAULT 0,
    DueReceived NUMERIC(18,2) DEFAULT 0,
    CC_Chq_DD VARCHAR(50),
    OtherInfo VARCHAR(100),
    Remarks VARCHAR(250),
    Activeflag SMALLINT DEFAULT 1,
    Shift SMALLINT DEFAULT 0,
    Shiftdate DATE,
    Vchno1 INTEGER DEFAULT 0,
    Vchno2 INTEGER DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, Billno)
);

CREATE INDEX ix_ip_finalbill_ipno ON IP_FinalBill (IPno, Activeflag);
CREATE INDEX ix_ip_finalbill_patient ON IP_FinalBill (Patientcode);

-- Laboratory test rates per insurance category.
CREATE TABLE Ins_TestMaster (
    Testcode INTEGER NOT NULL,
    Categorycode INTEGER NOT NULL,
    Testname VARCHAR(50),
    Testrate NUMERIC(18,2) DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (Testcode, Categorycode)
);

CREATE INDEX ix_ins_testmaster_category ON Ins_TestMaster (Categorycode, Testcode);
CREATE INDEX ix_ins_testmaster_name ON Ins_TestMaster (unicode_upper(Testname));

-- The pending result list and the imaging searches read an invoice's lines by their
-- result flag.
CREATE INDEX ix_labinvoicedtl_pending ON labInvoiceDtl (IsResultEntered, YearCode, InvoiceNo);
