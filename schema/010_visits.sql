-- Visits and stays: one row per registered visit (new or follow-up) and one row per
-- in-patient stay. The main windows count both for the working date every few
-- seconds, so each count is an indexed lookup on Shiftdate.

-- Registered visits; identified by company, year and visit number (Billno).
-- Regndate is the machine's date of the visit, Shiftdate the working date of the login.
CREATE TABLE Gtr_Registration (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Billno INTEGER NOT NULL,
    Patientcode INTEGER,
    Regndate DATE,
    RegnDayCount INTEGER,
    Doctorcode INTEGER,
    DrDeptcode INTEGER,
    IsFree SMALLINT DEFAULT 0,
    Regnfees NUMERIC(18,2),
    Shift SMALLINT,
    Shiftdate DATE,
    IsCompany SMALLINT DEFAULT 0,
    InsCmpCode INTEGER DEFAULT 0,
    IsFollowup SMALLINT DEFAULT 0,
    Createdby INTEGER,
    Createddt DATE,
    PRIMARY KEY (Companycode, Yearcode, Billno)
);

CREATE INDEX ix_gtr_registration_shift ON Gtr_Registration (Shiftdate, IsFollowup);
CREATE INDEX ix_gtr_registration_patient ON Gtr_Registration (Patientcode, Regndate);
CREATE INDEX ix_gtr_registration_day ON Gtr_Registration (Regndate);

-- In-patient stays; AdmissionStatus 1 while the stay is current. IPNo ties the stay's
-- charges, receipts, transfers, bills and discharge together.
CREATE TABLE IP_Admission (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Admission_No INTEGER NOT NULL,
    DOA TIMESTAMP,
    IPNo VARCHAR(30),
    PatientCode INTEGER,
    Doctorcode INTEGER,
    BedCode INTEGER,
    Remarks VARCHAR(250),
    Activeflag SMALLINT,
    IsCompany SMALLINT DEFAULT 0,
    InsCmpCode INTEGER DEFAULT 0,
    AdmissionStatus SMALLINT,
    Shift SMALLINT,
    Shiftdate DATE,
    Ledgercode INTEGER,
    Createdby INTEGER,
    Createddt DATE,
    IsDischarge SMALLINT,
    DOD TIMESTAMP,
    SurgeryDateRequired SMALLINT,
    Surgerydate DATE,
    PRIMARY KEY (CompanyCode, Yearcode, Admission_No)
);

CREATE INDEX ix_ip_admission_shift ON IP_Admission (Shiftdate);
CREATE INDEX ix_ip_admission_ipno ON IP_Admission (IPNo);
CREATE INDEX ix_ip_admission_patient ON IP_Admission (PatientCode, AdmissionStatus);
