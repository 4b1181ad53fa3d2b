/*
 * Puts the same rows into the test database before each test and resets the shared pick records
 * and laboratory context around it. SetUp() sets company 1 and year 24 as the login, and fill()
 * then writes the master tables before the invoices, their lines and the result entries, using
 * small insert helpers. Counts and codes expected in the tests rest on these rows, so a row added
 * here can change what a dialog is expected to list.
 */
#pragma once

// One small laboratory for the pick dialogs' tests: two financial years, an outside
// laboratory's invoice, a cancelled one, a line whose result flag is Null, an invoice
// whose doctor has no row, and patient names holding "'", "%" and "_".

#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QTreeWidget>

namespace tervian::lab::testing {

namespace tt = tervian::testing;

class LabSearchTest : public tt::DatabaseTest {
protected:
    // Read once per test, so all its rows agree on the day. 400 days back is more than a year,
    // leap years included.
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    const QDate lastYear = today.addDays(-400);

    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base SetUp() only returns from that function, so it has to be asked for
        // here before the database is used.
        if (IsSkipped())
            return;
        resetLabPicks();
        resetLabContext();
        registerLabResultViews();
        runtime::loginContext().CompanyCode = 1;
        runtime::loginContext().YearCode = 24;
        runtime::loginContext().UserCode = 1;
        fill();
    }
    // gtest calls this after a skipped SetUp() too. The resets keep one test's picks and context
    // from reaching the next.
    void TearDown() override {
        resetLabPicks();
        resetLabContext();
        tt::DatabaseTest::TearDown();
    }

    void run(const QString& sql, const QVariantList& values = {}) { db().execute(sql, values); }

    // Age, sex and mobile number follow from the invoice number: 101 gives "11 Y", "Male" and
    // "98400101". The number is written to SortInvoiceNo as well.
    void invoice(int year, int no, const QDate& date, const QString& name, int doctorId, const QString& doctor,
                 int labCode = 0, int active = 1, const QString& due = QStringLiteral("0"),
                 const QString& type = QStringLiteral("OP"), const QString& ipno = QString()) {
        run(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, "
                           "PatientName, PatientAGE, PatientSex, MobileNo, DoctorID, DoctorName, LabCode, Activeflag, "
                           "BillDue, Patienttype, Ipno) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {year, no, no, date, name, QStringLiteral("%1 Y").arg(no % 90), no % 2 ? "Male" : "Female",
             QStringLiteral("98400%1").arg(no), doctorId, doctor, labCode, active, due, type, ipno});
    }
    // entered is a QVariant so that a line can hold 0, 1 or Null. The values are bound in column
    // order, which differs from the parameter order.
    void line(int year, int no, int lineNo, int test, int dept, const QVariant& entered) {
        run(QStringLiteral("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, DeptNo, "
                           "Invoice_line_no, IsResultEntered) VALUES (1, ?, ?, ?, ?, ?, ?)"),
            {year, no, test, dept, lineNo, entered});
    }
    // An entry has a year of its own beside that of its invoice. A test given twice makes two
    // detail rows, numbered 1 and 2, under one entry.
    void entry(int year, int entryNo, int invoiceYear, int invoiceNo, const QList<int>& tests) {
        run(QStringLiteral("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, "
                           "EntryDate, InvoiceNo, Activeflag) VALUES (1, ?, ?, ?, ?, ?, 1)"),
            {year, invoiceYear, entryNo, today, invoiceNo});
        int slNo = 0;
        for (int test : tests)
            run(QStringLiteral("INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, Testcode, "
                               "SlNo, ValueEntered) VALUES (1, ?, ?, ?, ?, ?, 'x')"),
                {year, entryNo, invoiceNo, test, ++slNo});
    }

    void fill() {
        run("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1), "
            "(2, 'ULTRASOUND', 2), (3, 'RADIOLOGY', 3)");
        run("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
        // The temp_testcode values cover each sorting case of the test picker: 12 (Null) comes
        // first, 11 (5) next, the zeros count as 1000, and 30 (2000) comes last. Samples 15 and 16
        // have no LAB_SAMPLE row, so tests 20 and 30 show an empty sample name there.
        run("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag, temp_testcode) "
            "VALUES (10, 'Glucose', 100, 120, 1, 1, 1, 0), (11, 'GLOBULIN', 200, 220, 1, 1, 1, 5), "
            "(12, 'Haemoglobin', 0.5, 60, 1, 1, 1, NULL), (13, 'GLUTEN', 10, 10, 1, 1, 0, 0), "
            "(20, 'USG ABDOMEN', 800, 900, 2, 15, 1, 0), (21, 'USG PELVIS', 700, 750, 2, 1, 1, 0), "
            "(30, 'CHEST PA', 300, 350, 3, 16, 1, 2000)");
        run("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName, Rate1, Rate2, Activeflag) VALUES "
            "(1, 'GLUCOSE PROFILE', 500, 550, 1), (2, 'LIPID', 700, 750, 1), (3, 'OLD PROFILE', 1, 1, 0)");
        run("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (7, 'GOLD'), (8, 'SILVER')");
        run("INSERT INTO Ins_TestMaster (Testcode, Categorycode, Testrate) VALUES (10, 7, 90), (12, 7, 45), (11, 8, 5)");
        run("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (5, 'CITY LAB')");
        // The rate of 0 keeps test 11 out of laboratory 5's list. With category 7 as well, 10 and
        // 12 remain, at the insurance rates 90 and 45.
        run("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (5, 10, 80), (5, 11, 0), (5, 12, 40)");
        run("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DR RAO')");

        invoice(24, 101, today, QStringLiteral("O'BRIEN"), 1, "DR RAO");
        line(24, 101, 1, 10, 1, 0);
        line(24, 101, 2, 20, 2, 0);
        line(24, 101, 3, 21, 2, 0);  // an ultrasound test on a blood sample: not imaging
        invoice(24, 102, today, QStringLiteral("100% PURE"), 99, "DR GHOST");  // no doctor row
        line(24, 102, 1, 11, 1, QVariant());
        line(24, 102, 2, 20, 2, QVariant());
        invoice(24, 103, yesterday, QStringLiteral("A_B"), 1, "DR RAO", 5);  // done outside
        line(24, 103, 1, 10, 1, 0);
        invoice(24, 104, today, QStringLiteral("ANAND"), 1, "DR RAO", 0, 0);  // cancelled
        line(24, 104, 1, 10, 1, 0);
        invoice(24, 150, yesterday, QStringLiteral("ABRAHAM"), 1, "DR RAO");
        line(24, 150, 1, 30, 3, 0);
        line(24, 150, 2, 10, 1, 1);
        // AXB would match a search for "A_B" if "_" worked as a wildcard.
        invoice(24, 250, today, QStringLiteral("AXB"), 1, "DR RAO", 0, 1, "50");
        line(24, 250, 1, 12, 1, 0);
        // Shares number 101 with an invoice of year 24, so a number alone does not identify an
        // invoice.
        invoice(23, 101, lastYear, QStringLiteral("ZED"), 1, "DR RAO", 0, 1, "75", "IP", "IP9");
        line(23, 101, 1, 10, 1, 0);
        invoice(23, 7, lastYear, QStringLiteral("OLD DUE"), 1, "DR RAO", 0, 1, "20.5");
        run("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno) VALUES (1, 23, 1, 'IP9')");

        entry(24, 1, 24, 150, {10, 10});  // two test rows, one entry
        entry(24, 2, 24, 150, {30});
        entry(23, 9, 23, 101, {10});  // another year's entry
    }

    // The list's rows as "invoice/year" (or the first column alone without a year column).
    static QStringList rows(const QWidget& dialog, int second = -1, const QString& list = "lvwInvoiceList") {
        // The list must be a QTreeWidget of that name, as the pointer is used unchecked;
        // frmTestList has a plain QTreeView and cannot be read this way.
        const auto* tree = dialog.findChild<QTreeWidget*>(list);
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << (second < 0 ? tree->topLevelItem(i)->text(0)
                               : tree->topLevelItem(i)->text(0) + "/" + tree->topLevelItem(i)->text(second));
        return out;
    }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace tervian::lab::testing
