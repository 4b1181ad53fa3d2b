-- Names are matched in capitals by the full Unicode case mapping ("émile" begins with
-- "É", "ß" is "SS"), not only a to z: the name indexes are built on unicode_upper.
-- SQLite gets the function from the program at every connect; PostgreSQL has it here,
-- through ICU, and compares its result bytewise so that a range on it is a prefix.

@postgres CREATE OR REPLACE FUNCTION unicode_upper(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper($1 COLLATE "und-x-icu") COLLATE "C" $$;

DROP INDEX ix_gen_title_name;
CREATE INDEX ix_gen_title_name ON Gen_Title (unicode_upper(Titledesc));

DROP INDEX ix_gen_state_name;
CREATE INDEX ix_gen_state_name ON Gen_State (unicode_upper(Statename));

DROP INDEX ix_gen_city_name;
CREATE INDEX ix_gen_city_name ON Gen_City (unicode_upper(Cityname));

DROP INDEX ix_gen_area_name;
CREATE INDEX ix_gen_area_name ON Gen_Area (unicode_upper(Areaname));

DROP INDEX ix_gen_occupation_name;
CREATE INDEX ix_gen_occupation_name ON Gen_Occupation (unicode_upper(Occupation));

DROP INDEX ix_gen_bloodgroup_name;
CREATE INDEX ix_gen_bloodgroup_name ON Gen_BloodGroup (unicode_upper(BloodGroupDesc));

DROP INDEX ix_gen_patient_name;
CREATE INDEX ix_gen_patient_name ON Gen_Patient (unicode_upper(Patientname));

DROP INDEX ix_gen_doctor_name;
CREATE INDEX ix_gen_doctor_name ON Gen_Doctor (unicode_upper(Doctorname));

DROP INDEX ix_gen_drdept_name;
CREATE INDEX ix_gen_drdept_name ON Gen_DrDept (unicode_upper(DrDeptname));

DROP INDEX ix_ins_company_name;
CREATE INDEX ix_ins_company_name ON Ins_Company (unicode_upper(InsCmpname));

DROP INDEX ix_gen_diagnosis_name;
CREATE INDEX ix_gen_diagnosis_name ON Gen_Diagnosis (unicode_upper(Diagnosisname));

DROP INDEX ix_gen_department_name;
CREATE INDEX ix_gen_department_name ON Gen_Department (unicode_upper(Departmentname));
