-- The patient master, the masters the registration form picks its doctor, doctor
-- department and insurance company from, and the print settings of the documents.

-- One row per patient over the whole table (no company or year). Codes of the look-up
-- masters are 0 for "Not Required"; IsCompany 1 marks a patient of the insurance program.
CREATE TABLE Gen_Patient (
    Patientcode INTEGER NOT NULL PRIMARY KEY,
    Titlecode INTEGER,
    Patientname VARCHAR(50),
    Middlename VARCHAR(50),
    Lastname VARCHAR(30),
    Age VARCHAR(10),
    AgeType SMALLINT,
    DOB DATE,
    Gender VARCHAR(10),
    MaritalStatus VARCHAR(10),
    Occupationcode INTEGER DEFAULT 0,
    Father_Spouse VARCHAR(50),
    Father_SpouseOccupation INTEGER DEFAULT 0,
    Doorno VARCHAR(50),
    Street VARCHAR(50),
    Areacode INTEGER DEFAULT 0,
    Phoneno VARCHAR(10),
    Mobileno VARCHAR(10),
    Email VARCHAR(30),
    Doctorcode INTEGER DEFAULT 0,
    DrDeptcode INTEGER DEFAULT 0,
    BloodGroupCode INTEGER DEFAULT 0,
    IsFree SMALLINT DEFAULT 0,
    RegnFees NUMERIC(18,2) DEFAULT 0,
    InsCmpCode INTEGER DEFAULT 0,
    IsCompany SMALLINT DEFAULT 0,
    Pat_Category VARCHAR(5),
    Shift SMALLINT,
    Shiftdate DATE,
    Activeflag SMALLINT DEFAULT 1,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    LabelPrint SMALLINT DEFAULT 0,
    -- A master row a patient names cannot be removed from under it.
    FOREIGN KEY (Areacode) REFERENCES Gen_Area (Areacode),
    FOREIGN KEY (Occupationcode) REFERENCES Gen_Occupation (Occupationcode),
    FOREIGN KEY (Father_SpouseOccupation) REFERENCES Gen_Occupation (Occupationcode),
    FOREIGN KEY (BloodGroupCode) REFERENCES Gen_BloodGroup (BloodGroupcode)
);

-- The searches look patients up by name and mobile number, in capitals.
CREATE INDEX ix_gen_patient_name ON Gen_Patient (UPPER(Patientname));
CREATE INDEX ix_gen_patient_mobile ON Gen_Patient (Mobileno);
CREATE INDEX ix_gen_patient_area ON Gen_Patient (Areacode);

-- Doctors; IsDefault 1 on the doctor a new registration starts with. The four charges
-- are the doctor's charges as entered (text).
CREATE TABLE Gen_Doctor (
    Doctorcode INTEGER NOT NULL PRIMARY KEY,
    Doctorname VARCHAR(70),
    Doorno VARCHAR(50),
    Street VARCHAR(50),
    Areacode INTEGER DEFAULT 0,
    Slottime VARCHAR(20),
    Phoneno VARCHAR(10),
    Mobileno VARCHAR(10),
    Email VARCHAR(30),
    BloodGroupcode INTEGER DEFAULT 0,
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    Normalcharge VARCHAR(20),
    scancharge VARCHAR(20),
    specialcharge VARCHAR(20),
    xraycharge VARCHAR(20),
    Remarks VARCHAR(250)
);

CREATE INDEX ix_gen_doctor_name ON Gen_Doctor (UPPER(Doctorname));

-- Doctor departments (specialities).
CREATE TABLE Gen_DrDept (
    DrDeptcode INTEGER NOT NULL PRIMARY KEY,
    DrDeptname VARCHAR(50),
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

CREATE INDEX ix_gen_drdept_name ON Gen_DrDept (UPPER(DrDeptname));

-- The departments a doctor has (Activeflag 1) or had (0), with the doctor's fees there.
CREATE TABLE Gen_Doctor_Dept (
    Doctorcode INTEGER NOT NULL,
    DrDeptcode INTEGER NOT NULL,
    Firstvisitfees NUMERIC(18,2) DEFAULT 0,
    Nextvisitfees NUMERIC(18,2) DEFAULT 0,
    Reportfees NUMERIC(18,2) DEFAULT 0,
    Activeflag SMALLINT DEFAULT 1,
    PRIMARY KEY (Doctorcode, DrDeptcode)
);

CREATE INDEX ix_gen_doctor_dept_dept ON Gen_Doctor_Dept (DrDeptcode);

-- Insurance companies; Categorycode prices the company's patients.
CREATE TABLE Ins_Company (
    InsCmpcode INTEGER NOT NULL PRIMARY KEY,
    InsCmpname VARCHAR(50),
    Categorycode INTEGER,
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

CREATE INDEX ix_ins_company_name ON Ins_Company (UPPER(InsCmpname));

-- How each printed document prints: PrintType 1 text print format (PrintDesignCode),
-- 2 the template in the program (header and footer heights in rows of 200 twips),
-- 3 a template file; PrinterType 1 dot-matrix on the port, 2 other.
CREATE TABLE PRINTSETTINGS (
    PrintFormCode SMALLINT NOT NULL PRIMARY KEY,
    PrintFormatName VARCHAR(50),
    PrintFormName VARCHAR(50),
    PrintType SMALLINT DEFAULT 0,
    PrinterType SMALLINT DEFAULT 0,
    PrintDesignCode INTEGER DEFAULT 0,
    PrintFormatFileName VARCHAR(250),
    BranchCode INTEGER DEFAULT 0,
    PageHeaderSize NUMERIC(18,2) DEFAULT 0,
    PageFooterSize NUMERIC(18,2) DEFAULT 0
);
