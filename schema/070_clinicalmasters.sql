-- The clinical masters: diagnoses for the consultation records, the hospital's
-- departments, and the doctor departments doctors belong to and visits are registered
-- under. None has a "Not Required" row or a company or year column.
CREATE TABLE Gen_Diagnosis (
    Diagnosiscode INTEGER NOT NULL PRIMARY KEY,
    Diagnosisname VARCHAR(50),
    ICDcode VARCHAR(50),
    Remarks VARCHAR(50),
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

CREATE TABLE Gen_Department (
    Departmentcode INTEGER NOT NULL PRIMARY KEY,
    Departmentname VARCHAR(30),
    Incharge VARCHAR(30),
    Contactperson VARCHAR(30),
    Contactno VARCHAR(30),
    Remarks VARCHAR(50),
    Createdby INTEGER,
    Createddt DATE,
    Modifiedby INTEGER,
    Modifieddt DATE
);

-- Searched and checked for duplicates by their name in capitals.
CREATE INDEX ix_gen_diagnosis_name ON Gen_Diagnosis (UPPER(Diagnosisname));
CREATE INDEX ix_gen_department_name ON Gen_Department (UPPER(Departmentname));
