-- A visit registration names an existing patient. Visits written earlier for a code
-- that no patient has keep their number and day count but name no patient.

UPDATE Gtr_Registration SET Patientcode = NULL
 WHERE Patientcode IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Gen_Patient p WHERE p.Patientcode = Gtr_Registration.Patientcode);

@postgres ALTER TABLE Gtr_Registration
    ADD CONSTRAINT fk_gtr_registration_patient FOREIGN KEY (Patientcode) REFERENCES Gen_Patient (Patientcode);

-- SQLite adds a reference only by building the table anew.
@sqlite CREATE TABLE Gtr_Registration_new (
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
    PRIMARY KEY (Companycode, Yearcode, Billno),
    FOREIGN KEY (Patientcode) REFERENCES Gen_Patient (Patientcode)
);
@sqlite INSERT INTO Gtr_Registration_new (Companycode, Yearcode, Billno, Patientcode, Regndate, RegnDayCount,
    Doctorcode, DrDeptcode, IsFree, Regnfees, Shift, Shiftdate, IsCompany, InsCmpCode, IsFollowup, Createdby, Createddt)
    SELECT Companycode, Yearcode, Billno, Patientcode, Regndate, RegnDayCount, Doctorcode, DrDeptcode, IsFree,
           Regnfees, Shift, Shiftdate, IsCompany, InsCmpCode, IsFollowup, Createdby, Createddt
      FROM Gtr_Registration;
@sqlite DROP TABLE Gtr_Registration;
@sqlite ALTER TABLE Gtr_Registration_new RENAME TO Gtr_Registration;
@sqlite CREATE INDEX ix_gtr_registration_shift ON Gtr_Registration (Shiftdate, IsFollowup);
@sqlite CREATE INDEX ix_gtr_registration_patient ON Gtr_Registration (Patientcode, Regndate);
@sqlite CREATE INDEX ix_gtr_registration_day ON Gtr_Registration (Regndate);
