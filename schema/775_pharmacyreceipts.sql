-- A customer receipt posts a "Receipt" voucher: the cash or the bank account debited, the
-- sales account credited. The header keeps its number so that a change reposts it and a
-- delete takes it out.
ALTER TABLE Phtr_ReceiptMaster ADD COLUMN Vchno INTEGER DEFAULT 0;

-- The bills a receipt settles, one line a bill; a bill is named by its number and year
-- within the receipt's company. Lines go with their header (the records write and remove
-- both in one transaction).
CREATE TABLE Phtr_ReceiptDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Receiptno INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Salescode INTEGER NOT NULL,
    AmountReceived NUMERIC(18,2) DEFAULT 0,
    SalesRefYearCode SMALLINT NOT NULL,
    PRIMARY KEY (Companycode, Yearcode, Receiptno, Sno),
    FOREIGN KEY (Companycode, Yearcode, Receiptno) REFERENCES Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno),
    FOREIGN KEY (Companycode, SalesRefYearCode, Salescode) REFERENCES Phtr_Sales (Companycode, Yearcode, SalesCode)
);
-- What a bill has received by receipts, and the reference checked when a bill is deleted.
CREATE INDEX ix_phtr_receiptdetail_sale ON Phtr_ReceiptDetail (Companycode, SalesRefYearCode, Salescode);

-- The receipt search lists the year's live receipts.
CREATE INDEX ix_phtr_receiptmaster_year ON Phtr_ReceiptMaster (Yearcode, Activeflag, Receiptno);
