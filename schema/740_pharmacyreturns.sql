-- A sales return against a bill names the bill of its company by number and year; a
-- return without a bill leaves the year empty and names none. Returns written earlier
-- against a bill that is not there keep their number and value but name no bill.

UPDATE Phtr_SalesReturnMaster SET SalesRefYearCode = NULL
 WHERE SalesRefYearCode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Phtr_Sales s WHERE s.Companycode = Phtr_SalesReturnMaster.Companycode
                      AND s.Yearcode = Phtr_SalesReturnMaster.SalesRefYearCode
                      AND s.SalesCode = Phtr_SalesReturnMaster.Salescode);

@postgres ALTER TABLE Phtr_SalesReturnMaster
    ADD CONSTRAINT fk_phtr_salesreturn_sale FOREIGN KEY (Companycode, SalesRefYearCode, Salescode)
        REFERENCES Phtr_Sales (Companycode, Yearcode, SalesCode);

-- SQLite adds a reference only by building the table anew.
@sqlite CREATE TABLE Phtr_SalesReturnMaster_new (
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
    PRIMARY KEY (Companycode, Yearcode, Returnno),
    FOREIGN KEY (Companycode, SalesRefYearCode, Salescode) REFERENCES Phtr_Sales (Companycode, Yearcode, SalesCode)
);
@sqlite INSERT INTO Phtr_SalesReturnMaster_new (Companycode, Yearcode, Returnno, Returndate, Salescode,
    SalesRefYearCode, Returnvalue, Activeflag, Remarks, Createdby, Createddt, Modifiedby, Modifieddt)
    SELECT Companycode, Yearcode, Returnno, Returndate, Salescode, SalesRefYearCode, Returnvalue, Activeflag, Remarks,
           Createdby, Createddt, Modifiedby, Modifieddt
      FROM Phtr_SalesReturnMaster;
@sqlite DROP TABLE Phtr_SalesReturnMaster;
@sqlite ALTER TABLE Phtr_SalesReturnMaster_new RENAME TO Phtr_SalesReturnMaster;
@sqlite CREATE INDEX ix_phtr_salesreturn_sale ON Phtr_SalesReturnMaster (Salescode, SalesRefYearCode);

-- The lines of a return: whole units of one batch at the price it was sold at. A line
-- goes with the header of its company, year and number (the records write and remove
-- both in one transaction).
CREATE TABLE Phtr_SalesReturnDetail (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Returnno INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Itemcode INTEGER NOT NULL REFERENCES Phma_Item (Itemcode),
    Batch VARCHAR(30) NOT NULL DEFAULT '',
    Expirydate DATE,
    SoldQty INTEGER DEFAULT 0,
    MRP NUMERIC(18,2) DEFAULT 0,
    ReturnQty INTEGER DEFAULT 0,
    Stockcode INTEGER REFERENCES Phtr_Stock (StockCode),
    PRIMARY KEY (Companycode, Yearcode, Returnno, Sno)
);
CREATE INDEX ix_phtr_salesreturndetail_stock ON Phtr_SalesReturnDetail (Stockcode, Itemcode);

-- The sales bill search lists again at every key: by bill number from a number up, and
-- by the start of the patient's name.
CREATE INDEX ix_phtr_sales_salescode ON Phtr_Sales (SalesCode);
CREATE INDEX ix_phtr_sales_patientname ON Phtr_Sales (unicode_upper(Patientname));
