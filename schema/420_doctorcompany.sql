-- Visiting periods of a doctor, one or two a weekday (1 Sunday … 7 Saturday). Sno runs
-- 1, 2, 3 … in weekday order, a day's second period right after its first. The times
-- are texts "HH:mm:ss", which the appointment slots read back as times of day.
CREATE TABLE Gen_DrVisitingdays (
    Doctorcode INTEGER NOT NULL,
    Sno SMALLINT NOT NULL,
    Visitingdays SMALLINT NOT NULL,
    VisitFrom VARCHAR(8) NOT NULL DEFAULT '',
    VisitTo VARCHAR(8) NOT NULL DEFAULT '',
    PRIMARY KEY (Doctorcode, Sno)
);

-- The laboratory's company table; row 1 is the program's own firm. Modifiedby holds a
-- user code from the company master and a user's name from the company information
-- window, so it is text. phone, mobile and mobile1 belong to the company information.
CREATE TABLE lab_Company (
    Companycode INTEGER NOT NULL PRIMARY KEY,
    Companyname VARCHAR(60) NOT NULL DEFAULT '',
    Phy_cmpname VARCHAR(50) DEFAULT '',
    DLNO VARCHAR(50) DEFAULT '',
    VAT VARCHAR(10) DEFAULT '',
    Cst VARCHAR(10) DEFAULT '',
    Doorno VARCHAR(50) DEFAULT '',
    Street VARCHAR(50) DEFAULT '',
    Area VARCHAR(50) DEFAULT '',
    City VARCHAR(50) DEFAULT '',
    State VARCHAR(50) DEFAULT '',
    Pincode VARCHAR(10) DEFAULT '',
    Phoneno VARCHAR(30) DEFAULT '',
    Mobileno VARCHAR(30) DEFAULT '',
    Email VARCHAR(30) DEFAULT '',
    Remarks VARCHAR(100) DEFAULT '',
    phone VARCHAR(50) DEFAULT '',
    mobile VARCHAR(50) DEFAULT '',
    mobile1 VARCHAR(50) DEFAULT '',
    Createdby INTEGER,
    Createddt TIMESTAMP,
    Activeflag SMALLINT DEFAULT 1,
    Modifiedby VARCHAR(50),
    Modifieddt TIMESTAMP
);

CREATE INDEX ix_lab_company_name ON lab_Company (UPPER(Companyname));

-- The pharmacy's company table, the same columns; row 1 is the pharmacy's own firm.
CREATE TABLE Pharma_Company (
    Companycode INTEGER NOT NULL PRIMARY KEY,
    Companyname VARCHAR(60) NOT NULL DEFAULT '',
    Phy_cmpname VARCHAR(50) DEFAULT '',
    DLNO VARCHAR(50) DEFAULT '',
    VAT VARCHAR(10) DEFAULT '',
    Cst VARCHAR(10) DEFAULT '',
    Doorno VARCHAR(50) DEFAULT '',
    Street VARCHAR(50) DEFAULT '',
    Area VARCHAR(50) DEFAULT '',
    City VARCHAR(50) DEFAULT '',
    State VARCHAR(50) DEFAULT '',
    Pincode VARCHAR(10) DEFAULT '',
    Phoneno VARCHAR(30) DEFAULT '',
    Mobileno VARCHAR(30) DEFAULT '',
    Email VARCHAR(30) DEFAULT '',
    Remarks VARCHAR(100) DEFAULT '',
    phone VARCHAR(50) DEFAULT '',
    mobile VARCHAR(50) DEFAULT '',
    mobile1 VARCHAR(50) DEFAULT '',
    Createdby INTEGER,
    Createddt TIMESTAMP,
    Activeflag SMALLINT DEFAULT 1,
    Modifiedby VARCHAR(50),
    Modifieddt TIMESTAMP
);

CREATE INDEX ix_pharma_company_name ON Pharma_Company (UPPER(Companyname));

-- The doctor list follows the name typed in the doctor master; the look-ups of visits
-- and admissions by doctor keep the delete check cheap.
CREATE INDEX ix_gtr_registration_doctor ON Gtr_Registration (Doctorcode);
CREATE INDEX ix_gen_patient_doctor ON Gen_Patient (Doctorcode);
