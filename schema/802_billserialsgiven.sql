-- Bills saved before their serials were given get one now, above every serial given, in
-- the order of their keys, so that every document made on a bill finds it by its serial
-- alone: the pharmacy's bills on both engines, the out-patient bills on SQLite (their
-- identity column gave PostgreSQL's rows theirs). The serials' table then keeps the last
-- one given, so the next bill's serial is above them.
CREATE TABLE Phtr_SalesSerialGiven AS SELECT Companycode, Yearcode, SalesCode, (SELECT COALESCE(MAX(s), 0) FROM (SELECT BillSerial AS s FROM Phtr_SalesSerial UNION ALL SELECT BillSerial FROM Phtr_Sales) earlier) + ROW_NUMBER() OVER (ORDER BY Yearcode, Companycode, SalesCode) AS NewSerial FROM Phtr_Sales WHERE BillSerial IS NULL;
UPDATE Phtr_Sales SET BillSerial = (SELECT g.NewSerial FROM Phtr_SalesSerialGiven g WHERE g.Companycode = Phtr_Sales.Companycode AND g.Yearcode = Phtr_Sales.Yearcode AND g.SalesCode = Phtr_Sales.SalesCode) WHERE BillSerial IS NULL;
INSERT INTO Phtr_SalesSerial (BillSerial) SELECT g.NewSerial FROM Phtr_SalesSerialGiven g WHERE g.NewSerial = (SELECT MAX(NewSerial) FROM Phtr_SalesSerialGiven);
DELETE FROM Phtr_SalesSerial WHERE BillSerial < (SELECT MAX(BillSerial) FROM Phtr_SalesSerial);
@postgres SELECT setval(pg_get_serial_sequence('phtr_salesserial', 'billserial'), MAX(BillSerial)) FROM Phtr_SalesSerial HAVING COUNT(*) > 0;
DROP TABLE Phtr_SalesSerialGiven;
@sqlite CREATE TABLE OP_BillSerialGiven AS SELECT CompanyCode, Yearcode, Billno, (SELECT COALESCE(MAX(s), 0) FROM (SELECT BillSerial AS s FROM OP_BillSerial UNION ALL SELECT BillSerial FROM OP_Billing) earlier) + ROW_NUMBER() OVER (ORDER BY Yearcode, CompanyCode, Billno) AS NewSerial FROM OP_Billing WHERE BillSerial IS NULL;
@sqlite UPDATE OP_Billing SET BillSerial = (SELECT g.NewSerial FROM OP_BillSerialGiven g WHERE g.CompanyCode = OP_Billing.CompanyCode AND g.Yearcode = OP_Billing.Yearcode AND g.Billno = OP_Billing.Billno) WHERE BillSerial IS NULL;
@sqlite INSERT INTO OP_BillSerial (BillSerial) SELECT g.NewSerial FROM OP_BillSerialGiven g WHERE g.NewSerial = (SELECT MAX(NewSerial) FROM OP_BillSerialGiven);
@sqlite DELETE FROM OP_BillSerial WHERE BillSerial < (SELECT MAX(BillSerial) FROM OP_BillSerial);
@sqlite DROP TABLE OP_BillSerialGiven;
-- A due entry saved before keeps the serial of the one live bill of its number, date and
-- patient (one of several such bills keeps 0, found by those as before).
UPDATE OP_BillDueColl SET BillSerial = (SELECT MAX(b.BillSerial) FROM OP_Billing b WHERE b.Billno = OP_BillDueColl.Billno AND b.Billdate = OP_BillDueColl.Billdate AND b.Patientcode = OP_BillDueColl.PatientCode AND b.CompanyCode = OP_BillDueColl.Companycode AND b.Activeflag = 1) WHERE COALESCE(BillSerial, 0) = 0 AND (SELECT COUNT(*) FROM OP_Billing b WHERE b.Billno = OP_BillDueColl.Billno AND b.Billdate = OP_BillDueColl.Billdate AND b.Patientcode = OP_BillDueColl.PatientCode AND b.CompanyCode = OP_BillDueColl.Companycode AND b.Activeflag = 1) = 1;
