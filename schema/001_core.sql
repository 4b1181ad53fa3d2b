-- Core tables: company, financial years, option tables, the patient address
-- and personal masters, the error log, users and their modules, general settings.

-- The hospital's own company record; the programs work with company 1.
CREATE TABLE Gen_Company (
    Companycode INTEGER NOT NULL PRIMARY KEY,
    Companyname VARCHAR(100),
    Phy_cmpname VARCHAR(100),
    DLNO VARCHAR(50),
    VAT VARCHAR(20),
    Cst VARCHAR(20),
    Doorno VARCHAR(100),
    Street VARCHAR(100),
    Area VARCHAR(100),
    City VARCHAR(100),
    State VARCHAR(100),
    Pincode VARCHAR(10),
    Phoneno VARCHAR(50),
    Mobileno VARCHAR(50),
    Email VARCHAR(100),
    Remarks VARCHAR(250),
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    Activeflag SMALLINT
);

-- Financial years per company; the row with Activeflag 1 is the current year.
CREATE TABLE Gen_Year (
    Yearcode INTEGER NOT NULL,
    Companycode INTEGER NOT NULL,
    Activeflag SMALLINT DEFAULT 0,
    PRIMARY KEY (Companycode, Yearcode)
);

-- Pharmacy options as name/value texts (Focusin, Discount, Patient type, Default Patient type, ...).
CREATE TABLE Phma_property (
    Propertyname VARCHAR(100) NOT NULL PRIMARY KEY,
    Propertyvalue VARCHAR(250)
);

-- Patient registration options, one row per option; the registration fee sits on the RegFees row.
CREATE TABLE Gen_RegConfig (
    Option_desc VARCHAR(50) NOT NULL PRIMARY KEY,
    Option_Value SMALLINT,
    RegistrationFees NUMERIC(18,2)
);

-- Blood groups; code 0 is the "Not Required" row.
CREATE TABLE Gen_BloodGroup (
    BloodGroupcode INTEGER NOT NULL PRIMARY KEY,
    BloodGroupDesc VARCHAR(100),
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

-- Occupations (the patient's own and the father's or spouse's); code 0 is the "Not Required" row.
CREATE TABLE Gen_Occupation (
    Occupationcode INTEGER NOT NULL PRIMARY KEY,
    Occupation VARCHAR(100),
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

-- States; code 0 is the "Not Required" row.
CREATE TABLE Gen_State (
    Statecode INTEGER NOT NULL PRIMARY KEY,
    Statename VARCHAR(100),
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

-- Cities with their telephone code and state; code 0 is the "Not Required" row.
CREATE TABLE Gen_City (
    Citycode INTEGER NOT NULL PRIMARY KEY,
    Cityname VARCHAR(100),
    Telephonecode VARCHAR(50),
    Statecode INTEGER,
    Isdefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    FOREIGN KEY (Statecode) REFERENCES Gen_State (Statecode)
);

-- Areas (localities) with their pin code and city; code 0 is the "Not Required" row.
CREATE TABLE Gen_Area (
    Areacode INTEGER NOT NULL PRIMARY KEY,
    Areaname VARCHAR(100),
    Pincode VARCHAR(10),
    Citycode INTEGER,
    IsDefault SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    FOREIGN KEY (Citycode) REFERENCES Gen_City (Citycode)
);

-- Error log: one row per day, window and description; ErrTime is "HH:MM:SS".
CREATE TABLE ERRENTRY (
    ErrNo INTEGER,
    ErrDate DATE,
    ErrTime VARCHAR(8),
    ErrDescription TEXT,
    FormName VARCHAR(100),
    ModuleName VARCHAR(100),
    UserCode INTEGER
);

CREATE INDEX ix_errentry_day ON ERRENTRY (ErrDate, FormName);

-- Users who may sign in; Password holds the protected (hashed) form; user 1 is the administrator.
-- Users are never removed, only set to Activeflag 0.
CREATE TABLE Adm_user (
    Usercode INTEGER NOT NULL PRIMARY KEY,
    Username VARCHAR(100),
    Loginname VARCHAR(50),
    Password VARCHAR(250),
    Usertype SMALLINT,
    Remarks VARCHAR(250),
    Activeflag SMALLINT,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

CREATE INDEX ix_adm_user_login ON Adm_user (Loginname);

-- Programs (modules) each user may open; Activeflag 0 marks a module taken away.
-- Module codes: 2 in-patient, 3 out-patient, 4 pharmacy, 5 laboratory, 8 insurance, 9 administration.
CREATE TABLE Adm_userModule (
    UserCode INTEGER NOT NULL,
    ModuleCode INTEGER NOT NULL,
    Activeflag SMALLINT,
    PRIMARY KEY (UserCode, ModuleCode),
    FOREIGN KEY (UserCode) REFERENCES Adm_user (Usercode) ON DELETE CASCADE
);

-- General settings, a single row without a key: focus colour (decimal colour number as text),
-- discount and SMS switches (SMSSettings 1 automatic, 2 manual, 0 neither),
-- the last text print format number and the laboratory invoice footer.
CREATE TABLE SETTINGS (
    FocusColor VARCHAR(20),
    DiscountRequired SMALLINT DEFAULT 0,
    SMSSettings SMALLINT DEFAULT 0,
    SMSRequired SMALLINT DEFAULT 0,
    PreFormatNo INTEGER,
    LabInvioceFooterMsg TEXT
);
