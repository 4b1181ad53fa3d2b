-- Generic drugs, numbered over the whole table.
CREATE TABLE Phma_Generic (
    Genericcode INTEGER NOT NULL PRIMARY KEY,
    Genericname VARCHAR(50) NOT NULL,
    Createdby VARCHAR(20),
    Createddt TIMESTAMP,
    Modifiedby VARCHAR(20),
    Modifieddt TIMESTAMP
);
CREATE INDEX ix_phma_generic_name ON Phma_Generic (UPPER(Genericname));

-- Items of the pharmacy: the drug itself, of a generic, type, maker and tax.
CREATE TABLE Phma_Item (
    Itemcode INTEGER NOT NULL PRIMARY KEY,
    Itemname VARCHAR(60) NOT NULL,
    Typecode INTEGER,
    Genericcode INTEGER,
    Manufacturercode INTEGER,
    Taxcode INTEGER,
    ScheduledLevel SMALLINT,
    Rack VARCHAR(50),
    Shelf VARCHAR(50),
    Box VARCHAR(50),
    Reorderlevel NUMERIC(18,2) DEFAULT 0,
    AddItemtype SMALLINT DEFAULT 0,
    Formulation TEXT,
    Createdby VARCHAR(20),
    Createddt TIMESTAMP,
    Modifiedby VARCHAR(20),
    Modifieddt TIMESTAMP
);
CREATE INDEX ix_phma_item_name ON Phma_Item (UPPER(Itemname));
CREATE INDEX ix_phma_item_generic ON Phma_Item (Genericcode, Itemcode);

-- Prescriptions of out-patient visits, numbered over the whole table.
CREATE TABLE Phma_Prescription (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL PRIMARY KEY,
    Entrydate DATE,
    Patienttype VARCHAR(10),
    Patientcode INTEGER,
    Patientname VARCHAR(100),
    Sex VARCHAR(20),
    Age VARCHAR(20),
    Doctorcode INTEGER,
    Shift SMALLINT,
    Shiftdate DATE,
    Activeflag SMALLINT DEFAULT 1,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);
CREATE INDEX ix_phma_prescription_patient ON Phma_Prescription (Patientcode);

-- The drugs of a prescription, in line order.
CREATE TABLE Phma_Prescriptiondtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate DATE,
    Sno SMALLINT NOT NULL,
    Genericcode INTEGER,
    Itemcode INTEGER,
    Qty INTEGER,
    Dosage VARCHAR(50),
    days SMALLINT,
    timings VARCHAR(50),
    PRIMARY KEY (Entryno, Sno)
);

-- Stored sets of prescription lines: number and name repeat on every line.
CREATE TABLE Phma_PrescriptionProfile (
    Companycode SMALLINT,
    Yearcode SMALLINT,
    Entryno INTEGER NOT NULL,
    Profilename VARCHAR(100),
    Sno SMALLINT NOT NULL,
    Genericcode INTEGER,
    Itemcode INTEGER,
    Qty INTEGER,
    Dosage VARCHAR(50),
    days SMALLINT,
    timings VARCHAR(50),
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (Entryno, Sno)
);
CREATE INDEX ix_phma_prescriptionprofile_name ON Phma_PrescriptionProfile (UPPER(Profilename));
