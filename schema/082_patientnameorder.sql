-- The patients' name index carries the patient's code after the name. A search list is
-- ordered by the name's capitals and then by the code, so its first page is read straight
-- from the index, page by page, even where thousands of patients share a first name.
DROP INDEX ix_gen_patient_name;
CREATE INDEX ix_gen_patient_name ON Gen_Patient (unicode_upper(Patientname), Patientcode);
