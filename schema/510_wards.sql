-- Wards of the hospital, one row per ward.
CREATE TABLE IP_Wardsetup (
    Wardcode INTEGER NOT NULL PRIMARY KEY,
    Wardname VARCHAR(50) NOT NULL DEFAULT '',
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);
CREATE INDEX ix_ip_wardsetup_name ON IP_Wardsetup (unicode_upper(Wardname));

-- Beds, one row per bed: its ward, five charges per day and who lies in it.
CREATE TABLE IP_BedSetup (
    Bedcode INTEGER NOT NULL PRIMARY KEY,
    Bednumber VARCHAR(100) NOT NULL DEFAULT '',
    Wardcode INTEGER NOT NULL REFERENCES IP_Wardsetup (Wardcode),
    Bed_Charge NUMERIC(14, 2) NOT NULL DEFAULT 0,
    Dr_Charge NUMERIC(14, 2) NOT NULL DEFAULT 0,
    Nursing_Charge NUMERIC(14, 2) NOT NULL DEFAULT 0,
    Service_Charge NUMERIC(14, 2) NOT NULL DEFAULT 0,
    Amenities_Charge NUMERIC(14, 2) NOT NULL DEFAULT 0,
    OccupiedStatus SMALLINT NOT NULL DEFAULT 0,
    Patientcode INTEGER,
    Shift SMALLINT,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);
CREATE INDEX ix_ip_bedsetup_number ON IP_BedSetup (unicode_upper(Bednumber));
CREATE INDEX ix_ip_bedsetup_ward ON IP_BedSetup (Wardcode, OccupiedStatus, Bedcode);
CREATE INDEX ix_ip_bedsetup_patient ON IP_BedSetup (Patientcode, OccupiedStatus);

-- The bed occupation history: one row for each stay of an admission in one bed.
CREATE TABLE IP_BedTransfer (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate DATE,
    Patientcode INTEGER,
    IPno VARCHAR(30) NOT NULL DEFAULT '',
    Tr_FromDate TIMESTAMP,
    Tr_ToDate TIMESTAMP,
    Bedcode INTEGER NOT NULL REFERENCES IP_BedSetup (Bedcode),
    OccupiedStatus SMALLINT NOT NULL DEFAULT 0,
    AdmissionStatus SMALLINT,
    Remarks VARCHAR(250) NOT NULL DEFAULT '',
    Activeflag SMALLINT NOT NULL DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, Entryno)
);
CREATE INDEX ix_ip_bedtransfer_ipno ON IP_BedTransfer (IPno, Activeflag, Tr_FromDate);
CREATE INDEX ix_ip_bedtransfer_patient ON IP_BedTransfer (Patientcode, OccupiedStatus);
-- A bed holds one open stay at a time.
CREATE UNIQUE INDEX ux_ip_bedtransfer_openbed ON IP_BedTransfer (Bedcode) WHERE OccupiedStatus = 1;

-- An admission is found by its IP number, and a patient has one current stay.
CREATE UNIQUE INDEX ux_ip_admission_ipno ON IP_Admission (IPNo);
CREATE UNIQUE INDEX ux_ip_admission_current ON IP_Admission (PatientCode) WHERE AdmissionStatus = 1;
