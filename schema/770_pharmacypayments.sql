-- Supplier payments against purchase bills, numbered within company and year. Paymode 2
-- is cash (Bankcode 0), 3 a cheque on the bank. Vchno is the payment's voucher.
CREATE TABLE Phtr_Paymentmaster (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Paymentno INTEGER NOT NULL,
    Paymentdt DATE,
    Suppliercode INTEGER NOT NULL REFERENCES Phma_Supplier (Suppliercode),
    Paymode SMALLINT NOT NULL DEFAULT 2,
    Bankcode INTEGER DEFAULT 0,
    TotalAmount NUMERIC(18,2) DEFAULT 0,
    Chequeno VARCHAR(20) NOT NULL DEFAULT '',
    Noofbillset INTEGER DEFAULT 0,
    Chequedt DATE,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Vchno INTEGER DEFAULT 0,
    Createdby VARCHAR(20),
    Createddt DATE,
    Modifiedby VARCHAR(20),
    Modifieddt DATE,
    PRIMARY KEY (Companycode, Yearcode, Paymentno)
);
CREATE INDEX ix_phtr_paymentmaster_supplier ON Phtr_Paymentmaster (Suppliercode);

-- One line per bill paid, numbered 1 upward within the payment. A bill is its kind
-- ("Direct" or "PO"), its number and its year.
CREATE TABLE Phtr_PaymentDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Paymentno INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Purchaseno INTEGER NOT NULL,
    Amountpaid NUMERIC(18,2) NOT NULL DEFAULT 0,
    Ptype VARCHAR(10) NOT NULL DEFAULT 'Direct',
    RefPurchaseYearCode SMALLINT NOT NULL,
    PRIMARY KEY (Companycode, Yearcode, Paymentno, Sno),
    FOREIGN KEY (Companycode, Yearcode, Paymentno) REFERENCES Phtr_Paymentmaster (Companycode, Yearcode, Paymentno)
);
-- What earlier payments settled on one bill is summed for every bill listed.
CREATE INDEX ix_phtr_paymentdetail_bill ON Phtr_PaymentDetail (Companycode, Purchaseno, RefPurchaseYearCode, Ptype);

-- A supplier's open direct purchases are listed by company and supplier.
CREATE INDEX ix_phtr_purchasemaster_companysupplier ON Phtr_PurchaseMaster (Companycode, Suppliercode, Paystatus, Activeflag);
