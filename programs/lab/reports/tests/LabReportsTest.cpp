/*
 * Runs the report window against a real database and checks the rows behind each report, not its
 * appearance. SetUp inserts a small set of invoices placed on, just inside and just outside one
 * date range. A test then drives the window by its menu items, pickers and keys. When the viewer
 * opens, the modal handler reads the current report's view with the bound parameters and adds the
 * keys it finds to `shown`. Expected lists follow from the `invoices` and `lines` members, so
 * changing a row there changes what several cases must expect.
 */
#include "programs/lab/reports/LabReportViews.h"
#include "programs/lab/reports/LabReports.h"
#include "programs/lab/reports/frmLabReports.h"

#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/ReportViewer.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QSqlRecord>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using tervian::runtime::loginContext;
namespace tt = tervian::testing;

namespace {

// Read once when the program starts; the range is counted back from it. From..To covers six days,
// from ten to five days ago, and leaves today outside.
const QDate Today = QDate::currentDate();
const QDate From = Today.addDays(-10);
const QDate To = Today.addDays(-5);

// Invoices of company 1, year 24, around the range From..To (both included), with
// their doctors, mobile numbers, dues and outside laboratories; one of company 2 and a
// cancelled one that no report lists.
class LabReportsTest : public tt::DatabaseTest {
protected:
    // One row of LABInvoice. `due` goes into BillDue as given and is not worked out from the
    // amounts, which are 500 net and 100 received for every invoice. A `lab` of 0 means no outside
    // laboratory.
    struct Inv {
        int no;
        QDate date;
        int doctor;
        const char* mobile;
        const char* due;
        int lab = 0;
        int resultRec = 0;
        int company = 1;
        int active = 1;
    };
    // One test line of an invoice. Its company is not held here: SetUp gives invoice 106 company 2
    // and the others company 1, in step with `invoices`.
    struct Line {
        int invoice;
        int test;
        int dept;
        int resultEntered;
    };

    // Resets the process-wide state first, since the selection and the laboratory context would
    // otherwise carry over from one test to the next. The edition is set to stand-alone so that
    // the reports offered only there can be chosen too.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        resetLabContext();
        labContext().StandAloneLab = true;
        ReportSelection() = {};
        runtime::LoginContext& ctx = loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = 24;
        ctx.UserCode = 1;
        ctx.MsgTitle = "Laboratory";
        ctx.DbName = "Lab";
        registerLabReportViews();

        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DR RAO'), (2, 'DR ÉLISE')");
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1), "
                  "(2, 'HAEMATOLOGY', 1)");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo, Activeflag) VALUES "
                  "(10, 'Glucose', 100, 1, 1, 1), (11, 'Haemoglobin', 80, 2, 1, 1)");
        db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (3, 'City Lab')");
        // Sets what test 10 costs at laboratory 3. Invoices 107 and 108 have one such line each,
        // which is where the 60 owed for each comes from.
        db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (3, 10, 60)");
        for (const Inv& i : invoices)
            db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, "
                      "PatientName, MobileNo, DoctorID, DoctorName, Netamount, Rcvdamount, BillDue, LabCode, "
                      "IsResultRec, Activeflag, CreatedDate, payMode) VALUES (?, 24, ?, ?, ?, ?, ?, ?, ?, 500, 100, "
                      "?, ?, ?, ?, ?, 'Cash')",
                      {i.company, i.no, i.no, i.date, QStringLiteral("Patient %1").arg(i.no), i.mobile, i.doctor,
                       i.doctor == 1 ? "DR RAO" : "DR ÉLISE", i.due, i.lab, i.resultRec, i.active, i.date});
        // Runs on through all invoices instead of starting again at 1 for each: the two lines of
        // 101 get 1 and 2, the line of 102 gets 3.
        int lineNo = 0;
        for (const Line& l : lines)
            db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, DeptNo, SampleNo, "
                      "Amount, Invoice_line_no, IsResultEntered, Activeflag) VALUES (?, 24, ?, ?, ?, 1, 100, ?, ?, 1)",
                      {l.invoice == 106 ? 2 : 1, l.invoice, l.test, l.dept, ++lineNo, l.resultEntered});
        // Due receipts: one inside the range and taken today, one after the range.
        db().exec("INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, "
                  "InvoiceNo, Rcvdamount, CreatedDate) VALUES (1, 24, 24, 1, ?, 101, 50, ?), "
                  "(1, 24, 24, 2, ?, 103, 20, ?)",
                  {From, Today, Today.addDays(-4), Today.addDays(-4)});
        // Invoice 108's outside laboratory is paid in full; 107 still owes 60.
        db().exec("INSERT INTO Lab_PaymentMaster (Paymentid, Companycode, Yearcode, Paymentno, OLabcode, TotalAmount, "
                  "Activeflag) VALUES (1, 1, 24, 1, 3, 60, 1)");
        // Ties the payment of 60 to invoice 108, whose number is passed as text here. 107 has no
        // such row and so remains the one payment due.
        db().exec("INSERT INTO Lab_PaymentDetail (Companycode, Yearcode, Paymentno, Paymentid, Sno, Invoiceno, "
                  "Amountpaid, RefLabInvoiceYearCode) VALUES (1, 24, 1, 1, 1, '108', 60, 24)");

        // Answers each modal dialog in place of a user. The rows are read while the viewer is up,
        // when the current report is the one being shown, and Rejected then closes it.
        modals.setHandler([this](QDialog& dialog) {
            if (dialog.objectName() == "frmReportViewer")
                shown.append(currentRows());
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        ReportSelection() = {};
        resetLabContext();
        DatabaseTest::TearDown();
    }

    // The rows the current report reads, by its key column, checked against the
    // count its layout reads.
    QStringList currentRows() {
        // Collects the parameter values the window bound, so the query below runs with the same
        // filter as the report. Parameter fields and tables are counted from 1.
        const auto report = report::currentReport();
        QHash<QString, QVariant> values;
        for (int i = 1; i <= report->parameterFieldCount(); ++i)
            values.insert(report->parameterField(i).shortName(), report->parameterField(i).value());
        const QString view = report::NamedQueries::nameOfLocation(report->table(1).location());
        QSqlQuery q = report::NamedQueries::run(db(), view, values);
        // Receipts are known by their entry number and the daily collection, which mixes invoices
        // and receipts, by its document number.
        const QString key = view == "rpt_labduereceived" ? "EntryNo"
                            : view == "rpt_dailyCollection" ? "DocumentNo"
                                                            : "InvoiceNo";
        QStringList rows;
        while (q.next())
            rows << q.value(q.record().indexOf(key)).toString();
        // The page count itself is not used; the call makes the layout run so that rowsRead() has
        // a figure. Only the number of rows is compared with the view, not their keys.
        report::ReportLayout layout(*report);
        layout.pageCount();
        EXPECT_EQ(layout.rowsRead(), rows.size()) << view.toStdString();
        return rows;
    }

    // Triggers the action directly, without opening the menu, which leads to chooseReport.
    void choose(tt::FormDriver& f, const char* menuItem) { f.find<QAction>(menuItem).trigger(); }
    void range(tt::FormDriver& f, const char* from, const char* to, QDate a = From, QDate b = To) {
        f.find<QDateEdit>(from).setDate(a);
        f.find<QDateEdit>(to).setDate(b);
    }

    // 101 and 103 lie on the two ends of the range, 104 and 105 one day beyond them. 106 (company
    // 2) and 110 (inactive) lie inside it with a due, so a view that ignored the company or the
    // active flag would list them. 102 has a blank number, 109 is today's invoice and 111 is a
    // month old.
    const std::vector<Inv> invoices{
        {101, From, 1, "98470", "100"},
        {102, Today.addDays(-7), 2, " ", "0"},
        {103, To, 1, "98470", "50"},
        {104, From.addDays(-1), 1, "98470", "20"},
        {105, To.addDays(1), 1, "98470", "30"},
        {106, Today.addDays(-7), 1, "98470", "40", 0, 0, 2},
        {107, Today.addDays(-7), 2, "1111", "0", 3, 0},
        {108, Today.addDays(-7), 2, "1111", "0", 3, 1},
        {109, Today, 1, "98470", "0"},
        {110, Today.addDays(-7), 1, "98470", "70", 0, 0, 1, 0},
        {111, Today.addMonths(-1), 1, "2222", "0"},
    };
    // 101 has a line in each department, so reports that go by line list it twice. Only its first
    // line still lacks a result, so the pending report lists it once; 107 and 108 have theirs and
    // are left out.
    const std::vector<Line> lines{{101, 10, 1, 0}, {101, 11, 2, 1}, {102, 11, 2, 0}, {103, 10, 1, 0},
                                  {104, 10, 1, 0}, {105, 10, 1, 0}, {106, 10, 1, 0}, {107, 10, 1, 1},
                                  {108, 10, 1, 1}, {109, 10, 1, 0}, {110, 10, 1, 0}, {111, 10, 1, 0}};

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
    QList<QStringList> shown;
};

// Puts both sides in one order, so the tests compare which keys appear and how often, not the
// order of the view.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

TEST_F(LabReportsTest, EachReportReadsItsRows) {
    TERVIAN_REQUIRE_ENGINE();
    // The consolidated tests are this month's lines, whichever day the test runs.
    QStringList thisMonth;
    // Adds one entry per line, so 101 counts twice when its date falls in this month. Run on the
    // 3rd, the whole range lies in the previous month and only 109 remains.
    for (const Line& l : lines)
        for (const Inv& i : invoices)
            if (i.no == l.invoice && i.company == 1 && i.active && i.date.month() == Today.month()
                && i.date.year() == Today.year())
                thisMonth << QString::number(i.no);

    struct Case {
        const char* menuItem;
        const char* from;  // the frame's pickers; empty for no dates
        const char* to;
        int listEntry;     // the doctor or department chosen; -1 none
        QString mobile;
        QStringList rows;
    };
    // Covers the twelve reports, the patient report twice. The daily collection expects invoice
    // 109 and receipt 1: that receipt is dated From but was created today. The receipts report
    // goes by the entry date instead, so it finds receipt 1 and not receipt 2, which is dated one
    // day after To.
    const std::vector<Case> cases{
        {"mnuCollectionDaily", "", "", -1, "", {"109", "1"}},
        {"mnucollectionrange", "dtpFromdate", "dtpTodate", -1, "", {"101", "102", "103", "107", "108"}},
        {"mnurefdrwise", "dtpfromdatefilter", "dtptodatefilter", 0, "", {"101", "103"}},
        {"mnupendingReport", "dtpFromdate", "dtpTodate", -1, "", {"101", "102", "103"}},
        {"mnutestdeptwise", "dtpfromdatefilter", "dtptodatefilter", 0, "", {"101", "103"}},
        {"mnuduercvd", "dtpFromdate", "dtpTodate", -1, "", {"1"}},
        {"mnudueneedrecover", "dtpFromdate", "dtpTodate", -1, "", {"101", "103"}},
        {"mnuconsolidatedtest", "", "", -1, "", thisMonth},
        {"mnudeptwiseoper", "dtpFromdate", "dtpTodate", -1, "", {"101", "101", "102", "103", "107", "108"}},
        {"mnupatientrpt", "patientfromdate", "patienttodate", -1, "98470", {"101", "101", "103"}},
        {"mnupatientrpt", "patientfromdate", "patienttodate", -1, "", {"102"}},  // no number: invoices without one
        {"mnuOtherLabPendingInvoiceList", "dtpFromdate", "dtpTodate", -1, "", {"107"}},
        {"mnuOtherLabPaymentDue", "", "", -1, "", {"107"}},
    };
    // One window serves all the cases, so each choice also has to clear away the filter of the
    // case before it.
    frmLabReports form;
    tt::FormDriver f(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menuItem) + " " + c.mobile.toStdString());
        // Comes before the dates and the list entry, because choosing puts the pickers back on
        // today and refills the list.
        choose(f, c.menuItem);
        if (*c.from)
            range(f, c.from, c.to);
        if (c.listEntry >= 0)
            f.find<QComboBox>("cmbFilter").setCurrentIndex(c.listEntry);
        // On a list that cannot be edited this selects a matching entry and does nothing when
        // there is none. For an empty text the index therefore stays at the -1 that Mobileno set,
        // even though the case before had chosen 98470.
        f.find<QComboBox>("cmbpatientID").setCurrentText(c.mobile);
        shown.clear();
        f.click("cmdExecute");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(sorted(shown[0]), sorted(c.rows));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    // Each run must leave exactly one usage row with action 8. Opening the window records action
    // 1, which is not counted.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmLabReports' AND UserAction = 8")
                  .toInt(),
              int(cases.size()));
}

TEST_F(LabReportsTest, FiltersAreCheckedAndDescribed) {
    TERVIAN_REQUIRE_ENGINE();
    frmLabReports form;
    tt::FormDriver f(form);
    // SetUp emptied the selection, so F5 must end in the message and open no viewer.
    f.press(Qt::Key_F5);
    EXPECT_EQ(messages.texts(), QStringList{"Select Report(From menu) to View"});
    EXPECT_TRUE(shown.isEmpty());

    choose(f, "mnucollectionrange");
    EXPECT_EQ(f.find<QLabel>("lblHeading").text(), "Collection Report");
    EXPECT_TRUE(f.find<QGroupBox>("fraDate").isVisible());
    EXPECT_FALSE(f.find<QGroupBox>("fraFilter").isVisible());
    // The dates are passed the wrong way round: from five days ago to ten days ago.
    range(f, "dtpFromdate", "dtpTodate", To, From);
    messages.clear();
    f.click("cmdExecute");
    EXPECT_EQ(messages.texts(), QStringList{"From date must be Lesser than Todate"});
    EXPECT_EQ(f.focused()->objectName(), "dtpTodate");
    EXPECT_TRUE(shown.isEmpty());

    // Fixed dates make the sub-heading a constant text. It is checked in the window and again in
    // the report's parameter, including the leading space and the double space.
    range(f, "dtpFromdate", "dtpTodate", QDate(2026, 12, 1), QDate(2026, 12, 17));
    f.click("cmdExecute");
    EXPECT_EQ(form.subHeading(), " From Date  01/12/2026 To 17/12/2026");
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@ReportSubHeading").value().toString(),
              " From Date  01/12/2026 To 17/12/2026");
    // A report without a filter must not keep the range of the run before it.
    choose(f, "mnuOtherLabPaymentDue");
    f.click("cmdExecute");
    EXPECT_EQ(form.subHeading(), "");

    choose(f, "mnupatientrpt");
    EXPECT_EQ(f.find<QLabel>("lblpatientID").text(), "Mobile No");
    choose(f, "mnupatientrpt");  // chosen twice, each number is listed once
    auto& numbers = f.find<QComboBox>("cmbpatientID");
    // Six invoices of company 1 share 98470 and two share 1111, yet each number is listed once.
    // The blank number of 102 does not appear.
    EXPECT_EQ(numbers.count(), 3);  // 1111, 2222, 98470
    numbers.setCurrentText("98470");
    // The same day on both sides must pass as a range of one day.
    range(f, "patientfromdate", "patienttodate", QDate(2026, 12, 1), QDate(2026, 12, 1));
    f.click("cmdExecute");
    EXPECT_EQ(form.subHeading(), " Patient # 98470 From Date  01/12/2026 To 01/12/2026");

    // Choosing a report again puts every picker back on today.
    choose(f, "mnupatientrpt");
    EXPECT_EQ(f.find<QDateEdit>("patientfromdate").date(), Today);

    // Without right 8 the filters work but nothing runs.
    loginContext().UserCode = 7;
    // Gives user 7 access to the window but not the preview, so only Execute is refused. The
    // patient report chosen above is still selected.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataPreview) "
              "VALUES (7, 'frmLabReports', 1, 0)");
    shown.clear();
    messages.clear();
    f.click("cmdExecute");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(LabReportsTest, TheSuiteEditionHidesTheStandAloneReports) {
    TERVIAN_REQUIRE_ENGINE();
    for (const bool standAlone : {true, false}) {
        // Has to be set before the window is built, because Form_Load reads it once to show or
        // hide the items.
        labContext().StandAloneLab = standAlone;
        frmLabReports form;
        tt::FormDriver f(form);
        for (const char* item : {"mnurefdrwise", "mnuOtherLabPendingInvoiceList", "mnuOtherLabPaymentDue"})
            EXPECT_EQ(f.find<QAction>(item).isVisible(), standAlone) << item;
        EXPECT_TRUE(f.find<QAction>("mnucollectionrange").isVisible());
    }
}

// A doctor report chosen before the window was closed runs again after it is opened.
TEST_F(LabReportsTest, AReopenedFormRunsTheReportStillChosen) {
    TERVIAN_REQUIRE_ENGINE();
    {
        // The block destroys the first window, so the second can only learn of the report from
        // ReportSelection().
        frmLabReports form;
        tt::FormDriver f(form);
        choose(f, "mnurefdrwise");
        form.close();
    }
    frmLabReports again;
    tt::FormDriver f(again);
    // Both doctors are back without a menu choice, so Form_Load has refilled the list. The first
    // entry is current again, and ordering by code makes that DR RAO.
    EXPECT_EQ(f.find<QComboBox>("cmbFilter").count(), 2);
    EXPECT_EQ(f.find<QComboBox>("cmbFilter").currentText(), "DR RAO");
    // The reopened window starts with today in its pickers, so the range must be entered again
    // before F5 can find 101 and 103.
    range(f, "dtpfromdatefilter", "dtptodatefilter");
    f.press(Qt::Key_F5);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(sorted(shown[0]), (QStringList{"101", "103"}));
}

}  // namespace
