-- A patient's visits of a day in a company and year, read at every registration to
-- refuse a second visit. It starts with the patient so that the check reads that
-- patient's few rows, not the whole day's visits; it serves every look-up by patient
-- (and date) that the two-column index served, which it replaces.
CREATE INDEX ix_gtr_registration_patientday ON Gtr_Registration (Patientcode, Regndate, Companycode, Yearcode);
DROP INDEX ix_gtr_registration_patient;
