/*
 * Prepares a laboratory database for tests that save results, and builds the entries they save.
 * SetUp reworks the inherited catalogue and adds one invoice, line and entryOf assemble a matching
 * entry in memory, and mark and count read back what a save left in the tables. The two builders
 * store nothing, so a test can still change the entry before it saves it.
 */
#pragma once

#include "programs/lab/invoice/tests/InvoiceFixture.h"
#include "programs/lab/results/ResultRecords.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::lab::testing {

// The invoice fixture's catalogue with entry kinds: Glucose (10) a number between 10
// and 20, Urea (11) a number between 3.5 and 5.5, TSH (14) a text, and the glucose
// tolerance test (15). Invoice 7 of year 23 (another year than the login's 24) carries
// the four tests on lines 1 to 4.
class ResultTest : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // statements below would still run.
        if (IsSkipped())
            return;
        registerResultQueries();
        db().exec("UPDATE LAB_TestMaster SET InputType = 'Only Numbers', MinValue = 10, MaxValue = 20, Fldlength = 10, "
                  "normalvalue = '10 - 20 mg/dl' WHERE TestCode = 10");
        db().exec("UPDATE LAB_TestMaster SET InputType = 'Only Numbers', MinValue = 3.5, MaxValue = 5.5, "
                  "Fldlength = 0 WHERE TestCode = 11");
        db().exec("UPDATE LAB_TestMaster SET InputType = 'Only Texts' WHERE TestCode = 14");
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag, "
                  "InputType) VALUES (15, 'GLUCOSE TOLERANCE TEST', 400, 400, 1, 1, 1, 'Only Texts')");
        addInvoice(7, 23, {10, 11, 14, 15});
    }

    // Lines are numbered from 1 in the order of tests, and each starts active, with mark 0 and an
    // empty remark.
    void addInvoice(int invoiceNo, int year, std::initializer_list<int> tests, const QString& mobile = "9876543210") {
        db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientID, "
                  "Salutation1, PatientName, PatientAGE, PatientSex, DoctorName, MobileNo, LabCode, Activeflag) "
                  "VALUES (1, ?, ?, ?, ?, 5, 'Mr.', 'Ānand Rao', '40', 'Male', 'DR RAO', ?, 0, 1)",
                  {year, invoiceNo, invoiceNo, QDate(2024, 3, 5), mobile});
        int line = 0;
        for (int test : tests)
            db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, SampleNo, DeptNo, "
                      "Activeflag, IsResultEntered, Invoice_line_no, remarks) VALUES (1, ?, ?, ?, 1, 1, 1, 0, ?, '')",
                      {year, invoiceNo, test, ++line});
    }

    // Returned as a QVariant, so a caller can tell a Null mark from 0; toInt gives 0 for both.
    QVariant mark(int line, int invoiceNo = 7, int year = 23) {
        return db().scalar("SELECT IsResultEntered FROM labInvoiceDtl WHERE CompanyCode = 1 AND YearCode = ? "
                           "AND InvoiceNo = ? AND Invoice_line_no = ?",
                           {year, invoiceNo, line});
    }
    int count(const char* sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    // lineNo is the line on the invoice, slNo the place within the entry; the two may differ.
    static ResultLine line(int lineNo, int test, const QString& value, int slNo, int property = 0) {
        ResultLine l;
        l.InvoiceLineNo = lineNo;
        l.Testcode = test;
        l.SampleNo = 1;
        l.PropertyNo = property;
        l.ValueEntered = value;
        l.SlNo = slNo;
        return l;
    }
    // EntryNo is left alone, as saving a new entry fills it in.
    static ResultEntry entryOf(std::initializer_list<ResultLine> lines) {
        ResultEntry e;
        e.EntryDate = QDate(2024, 3, 6);
        e.InvoiceNo = 7;
        e.InvoiceYearCode = 23;
        e.LabInchargeID = 199;
        e.lines = lines;
        return e;
    }
};

}  // namespace tervian::lab::testing
