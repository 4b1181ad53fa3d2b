-- Insurance companies and test rates name an existing category, so a category in use
-- cannot be removed. A category that companies or rates name but that was removed
-- earlier comes back under a made-up name, to be renamed in the category master; the
-- rates and companies keep it.

INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc, IsDefault)
    SELECT DISTINCT named.Categorycode, 'CATEGORY ' || CAST(named.Categorycode AS VARCHAR(11)), 0
      FROM (SELECT Categorycode FROM Ins_Company WHERE Categorycode IS NOT NULL
            UNION SELECT Categorycode FROM Ins_TestMaster) named
     WHERE NOT EXISTS (SELECT 1 FROM Ins_CmpCategory c WHERE c.Categorycode = named.Categorycode);

@postgres ALTER TABLE Ins_Company
    ADD CONSTRAINT fk_ins_company_category FOREIGN KEY (Categorycode) REFERENCES Ins_CmpCategory (Categorycode);
@postgres ALTER TABLE Ins_TestMaster
    ADD CONSTRAINT fk_ins_testmaster_category FOREIGN KEY (Categorycode) REFERENCES Ins_CmpCategory (Categorycode);
-- The test master enters names of up to 75 characters.
@postgres ALTER TABLE Ins_TestMaster ALTER COLUMN Testname TYPE VARCHAR(75);

-- SQLite adds a reference only by building the table anew.
@sqlite CREATE TABLE Ins_Company_new (
    InsCmpcode INTEGER NOT NULL PRIMARY KEY,
    InsCmpname VARCHAR(50),
    Categorycode INTEGER REFERENCES Ins_CmpCategory (Categorycode),
    Contactperson VARCHAR(50),
    Tngst VARCHAR(50),
    Cst VARCHAR(50),
    Doorno VARCHAR(50),
    Street VARCHAR(50),
    Areacode INTEGER DEFAULT 0,
    Phoneno1 VARCHAR(10),
    Phoneno2 VARCHAR(10),
    Mobileno VARCHAR(50),
    Email VARCHAR(30),
    Remarks VARCHAR(100),
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);
@sqlite INSERT INTO Ins_Company_new (InsCmpcode, InsCmpname, Categorycode, Contactperson, Tngst, Cst, Doorno, Street,
    Areacode, Phoneno1, Phoneno2, Mobileno, Email, Remarks, IsDefault, Createdby, Createddt, Modifiedby, Modifieddt)
    SELECT InsCmpcode, InsCmpname, Categorycode, Contactperson, Tngst, Cst, Doorno, Street, Areacode, Phoneno1,
           Phoneno2, Mobileno, Email, Remarks, IsDefault, Createdby, Createddt, Modifiedby, Modifieddt
      FROM Ins_Company;
@sqlite DROP TABLE Ins_Company;
@sqlite ALTER TABLE Ins_Company_new RENAME TO Ins_Company;
@sqlite CREATE INDEX ix_ins_company_name ON Ins_Company (unicode_upper(InsCmpname));

@sqlite CREATE TABLE Ins_TestMaster_new (
    Testcode INTEGER NOT NULL,
    Categorycode INTEGER NOT NULL REFERENCES Ins_CmpCategory (Categorycode),
    Testname VARCHAR(75),
    Testrate NUMERIC(18,2) DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (Testcode, Categorycode)
);
@sqlite INSERT INTO Ins_TestMaster_new (Testcode, Categorycode, Testname, Testrate, Createdby, Createddt, Modifiedby,
    Modifieddt)
    SELECT Testcode, Categorycode, Testname, Testrate, Createdby, Createddt, Modifiedby, Modifieddt
      FROM Ins_TestMaster;
@sqlite DROP TABLE Ins_TestMaster;
@sqlite ALTER TABLE Ins_TestMaster_new RENAME TO Ins_TestMaster;
@sqlite CREATE INDEX ix_ins_testmaster_category ON Ins_TestMaster (Categorycode, Testcode);
@sqlite CREATE INDEX ix_ins_testmaster_name ON Ins_TestMaster (unicode_upper(Testname));
