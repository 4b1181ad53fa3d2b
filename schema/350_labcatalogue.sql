-- A test method that tests use cannot be removed. A test without a method holds 0, so
-- the reference is kept by a trigger that refuses the delete as a foreign key does.
CREATE INDEX ix_lab_testmaster_method ON LAB_TestMaster (MethodType);
@sqlite CREATE TRIGGER lab_testmethod_in_use BEFORE DELETE ON LAB_TestMethod WHEN EXISTS (SELECT 1 FROM LAB_TestMaster WHERE MethodType = OLD.MethodCode) BEGIN SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: tests use the method'); END;
@postgres CREATE FUNCTION lab_testmethod_in_use() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF EXISTS (SELECT 1 FROM LAB_TestMaster WHERE MethodType = OLD.MethodCode) THEN RAISE EXCEPTION 'tests use the method' USING ERRCODE = 'foreign_key_violation'; END IF; RETURN OLD; END $$;
@postgres CREATE TRIGGER lab_testmethod_in_use BEFORE DELETE ON LAB_TestMethod FOR EACH ROW EXECUTE FUNCTION lab_testmethod_in_use();
