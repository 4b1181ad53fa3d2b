-- In-patient case sheets and final diagnoses: one header table and one line table, one
-- entry-number series per company and year. IsCasesheet 1 marks a case sheet; a final
-- diagnosis leaves it empty.
CREATE TABLE IP_Diagnosis (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate TIMESTAMP,
    Patientcode INTEGER,
    Doctorcode INTEGER,
    IPno VARCHAR(50) NOT NULL DEFAULT '',
    BP VARCHAR(30) NOT NULL DEFAULT '',
    Weight VARCHAR(15) NOT NULL DEFAULT '',
    Height VARCHAR(15) NOT NULL DEFAULT '',
    ComplaintHistory TEXT NOT NULL DEFAULT '',
    Investigationdone TEXT NOT NULL DEFAULT '',
    Treatmentgiven TEXT NOT NULL DEFAULT '',
    IsCasesheet SMALLINT,
    Activeflag SMALLINT DEFAULT 1,
    filepath TEXT NOT NULL DEFAULT '',
    Shift SMALLINT,
    Shiftdate DATE,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, Entryno)
);

CREATE INDEX ix_ip_diagnosis_ipno ON IP_Diagnosis (IPno);
CREATE INDEX ix_ip_diagnosis_patient ON IP_Diagnosis (Patientcode);

CREATE TABLE IP_Diagnosisdtl (
    Companycode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate DATE,
    Sno SMALLINT NOT NULL,
    Diagnosiscode INTEGER NOT NULL,
    PRIMARY KEY (Companycode, Yearcode, Entryno, Sno)
);

CREATE INDEX ix_ip_diagnosisdtl_diagnosis ON IP_Diagnosisdtl (Diagnosiscode);

-- Medical certificates of discharged patients, one per patient; FullDetails holds the
-- certificate as RTF.
CREATE TABLE IP_MedicalCertificate (
    CompanyCode SMALLINT NOT NULL,
    Yearcode SMALLINT NOT NULL,
    Entryno INTEGER NOT NULL,
    Entrydate DATE,
    Patientcode INTEGER NOT NULL,
    IPno VARCHAR(50) NOT NULL DEFAULT '',
    Details1 TEXT NOT NULL DEFAULT '',
    Details2 TEXT NOT NULL DEFAULT '',
    FullDetails TEXT NOT NULL DEFAULT '',
    Activeflag SMALLINT DEFAULT 1,
    Shift SMALLINT,
    Shiftdate DATE,
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE,
    PRIMARY KEY (CompanyCode, Yearcode, Entryno)
);

CREATE INDEX ix_ip_medicalcertificate_patient ON IP_MedicalCertificate (Patientcode);
