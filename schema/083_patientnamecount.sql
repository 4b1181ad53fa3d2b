-- The patients' name index also carries the two marks every patient search filters on,
-- so that counting the patients a prefix of one letter matches (hundreds of thousands in a
-- large register) reads the index alone instead of fetching every patient's row.
DROP INDEX ix_gen_patient_name;
CREATE INDEX ix_gen_patient_name ON Gen_Patient (unicode_upper(Patientname), Patientcode, Activeflag, IsCompany);
