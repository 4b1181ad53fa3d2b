-- One live final bill per admission: the save checks under its lock, and this index
-- stops a second one whatever reaches the table.
CREATE UNIQUE INDEX ux_ip_finalbill_live ON IP_FinalBill (IPno) WHERE Activeflag = 1;

-- The lines of a final bill, numbered 1 upward; rewritten whenever the bill changes.
-- Chargescode keeps 0 for a gathered line; LineKind keeps what the line was (-1 bed
-- days and receipts, -2 a line billed by a document of its own, 0 or the service code
-- typed), so a changed bill's journal still leaves the other documents out.
CREATE TABLE IP_FinalBilldtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    Sno SMALLINT NOT NULL,
    Transdate TIMESTAMP,
    Chargescode INTEGER DEFAULT 0,
    Description VARCHAR(250) NOT NULL DEFAULT '',
    LineAmountDue NUMERIC(18,2) DEFAULT 0,
    LineAmountRec NUMERIC(18,2) DEFAULT 0,
    LineKind INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode, Billno, Sno)
);

-- What was received later against a final bill's due, numbered over the whole table.
-- Vchno is the entry's receipt voucher (cash or bank debited, the stay's ledger
-- credited), removed with the entry.
CREATE TABLE IP_FinalBillDueColl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL PRIMARY KEY,
    Entrydate DATE,
    Billno INTEGER NOT NULL,
    Billdate DATE,
    IPno VARCHAR(30) NOT NULL DEFAULT '',
    RecvAmount NUMERIC(18,2) DEFAULT 0,
    Paymode VARCHAR(20) NOT NULL DEFAULT '',
    Chequeno VARCHAR(50) NOT NULL DEFAULT '',
    Chequedt VARCHAR(50) NOT NULL DEFAULT '',
    Bankname VARCHAR(50) NOT NULL DEFAULT '',
    ActiveFlag SMALLINT DEFAULT 1,
    Shift SMALLINT DEFAULT 0,
    Shiftdate DATE,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Vchno INTEGER DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE
);
CREATE INDEX ix_ip_finalbillduecoll_bill ON IP_FinalBillDueColl (Billno, IPno);
