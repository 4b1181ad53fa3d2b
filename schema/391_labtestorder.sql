-- The test-order form numbers every test in turn: past 32,767 tests the numbers outgrow
-- a SMALLINT. SQLite keeps any integer in the column already.
@postgres ALTER TABLE LAB_TestMaster ALTER COLUMN temp_testcode TYPE INTEGER;
