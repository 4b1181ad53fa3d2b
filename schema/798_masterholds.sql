-- The masters that nearly every save names (doctors, departments, services, the patient's
-- particulars, insurance companies and categories, the laboratory's catalogue and outside
-- rates, diagnoses, discharge summary templates) are held by a save as a whole table
-- (ROW SHARE) while it names their rows, instead of by a share lock on each row: a row that
-- hundreds of counters share at once keeps a list of its holders that the server makes
-- again at each new one. So every change and removal of their rows takes the table
-- EXCLUSIVE first and waits for the saves that hold it; the programs read which tables
-- have the trigger. SQLite lets one saver write at a time and needs none.
@postgres CREATE FUNCTION tervian_held_whole() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN EXECUTE format('LOCK TABLE %I.%I IN EXCLUSIVE MODE', TG_TABLE_SCHEMA, TG_TABLE_NAME); RETURN NULL; END $$;
@postgres CREATE TRIGGER gen_doctor_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_Doctor FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_drdept_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_DrDept FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_charges_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_Charges FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER ins_charges_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Ins_Charges FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_occupation_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_Occupation FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_title_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_Title FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_area_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_Area FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_bloodgroup_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_BloodGroup FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER ins_company_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Ins_Company FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER ins_cmpcategory_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Ins_CmpCategory FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER ins_testmaster_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Ins_TestMaster FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER lab_testmaster_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON LAB_TestMaster FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER lab_profile_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON LAB_PROFILE FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER lab_otherlab_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON LAB_OtherLab FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER lab_oltest_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Lab_OLTest FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER gen_diagnosis_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON Gen_Diagnosis FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
@postgres CREATE TRIGGER ip_dischrgsmryhdr_held_whole BEFORE UPDATE OR DELETE OR TRUNCATE ON IP_DischrgSmryhdr FOR EACH STATEMENT EXECUTE FUNCTION tervian_held_whole();
