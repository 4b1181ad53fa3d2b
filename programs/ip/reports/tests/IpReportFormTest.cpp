/*
 * Drives the shared report form through the in-patient reports on a test database and compares the
 * values the form hands over with the texts the preview shows. addFixture() plants rows inside and
 * just outside a two-day range, with amounts such as 999.00 and 777.00 that turn up only when a
 * filter fails. The report number goes into programState().ReportType before a window is made,
 * because the form takes it from there. The cases cover the rows and filters of all eight reports,
 * a refused right, a failed run, and the template shared by number 22.
 */
#include "programs/ip/reports/IpReports.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/FormDriver.h"
#include "testing/ReportForms.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <iostream>

using namespace tervian;
using tervian::ip::ipReportBook;
using tervian::reports::frmReports;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;

namespace {

// First day of the range; the fixture class passes this day and the next, 2 and 3 March, as its
// bounds.
const QDate Day(2026, 3, 2);

// Three stays: one admitted and discharged on the first day of the range, one admitted
// late on its last day and still in, one admitted the day before; their bills, receipts
// (one deleted), a final bill, a discharge summary asking the patient back and, where
// the clinical records exist, diagnoses.
void addFixture(db::Database& db) {
    db.exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
    // The patients below carry code 0 for area, blood group and occupation, so these rows go in
    // first.
    db.exec("INSERT INTO Gen_Area (Areacode, Areaname) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (12, 'DR. RAVI'), (13, 'DR. MEENA')");
    db.exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname) VALUES (12, 'FEVER'), (13, 'ASTHMA')");
    db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc) VALUES (1, 'X-RAY'), (2, 'ECG')");
    const auto patient = [&](int code, const char* name) {
        db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Areacode, BloodGroupCode, "
                "Occupationcode, Father_SpouseOccupation, Activeflag) VALUES (?, ?, '40', 'Male', 0, 0, 0, 0, 1)",
                {code, QString(name)});
    };
    patient(1, "ARUN KUMAR");
    patient(2, "BEENA");
    patient(3, "CHANDRAN");
    // AdmissionStatus is written as the opposite of IsDischarge; the admission report reads only
    // IsDischarge.
    const auto stay = [&](int no, const char* ipNo, int patient, int doctor, int shift, const QDateTime& admitted,
                          int discharged) {
        db.exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, Doctorcode, "
                "Activeflag, AdmissionStatus, Shift, Shiftdate, IsDischarge) VALUES (1, 1, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
                {no, admitted, QString(ipNo), patient, doctor, discharged ? 0 : 1, shift, admitted.date(), discharged});
    };
    // The three moments probe the edges of the range: midnight of its first day, half past eleven
    // at night on its last, and one minute before it starts.
    stay(1, "IP/1", 1, 12, 1, QDateTime(Day, QTime(0, 0)), 1);
    stay(2, "IP/2", 2, 13, 2, QDateTime(Day.addDays(1), QTime(23, 30)), 0);
    stay(3, "IP/3", 3, 12, 1, QDateTime(Day.addDays(-1), QTime(23, 59)), 0);

    // Amounts are passed as text and cast to NUMERIC(18,2), so that no floating point rounding
    // gets into the stored value.
    const auto bill = [&](int no, const char* ipNo, int patient, const QDate& day, int shift, const char* total,
                          int active) {
        db.exec("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                "IPno, Activeflag, Shift) VALUES (1, 1, ?, ?, ?, 12, CAST(? AS NUMERIC(18,2)), ?, ?, ?)",
                {no, day, patient, QString(total), QString(ipNo), active, shift});
    };
    // A line has a quantity of 1 and gets no date or shift of its own; the segmentation report
    // takes those from the bill.
    const auto line = [&](int billNo, int sno, int charge, const char* amount) {
        db.exec("INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Sno, Chargescode, Nooftimes, LineAmount) "
                "VALUES (1, 1, ?, ?, ?, 1, CAST(? AS NUMERIC(18,2)))",
                {billNo, sno, charge, QString(amount)});
    };
    // Bills 1 and 2 are in the range and add up to 650.00; their ECG lines, 200.00 and 150.00,
    // make the 350.00 of the segmentation. Bill 3 lies a day too early.
    bill(1, "IP/1", 1, Day, 1, "500.00", 1);
    line(1, 1, 1, "300.00");
    line(1, 2, 2, "200.00");
    bill(2, "IP/2", 2, Day.addDays(1), 2, "150.00", 1);
    line(2, 1, 2, "150.00");
    bill(3, "IP/3", 3, Day.addDays(-1), 1, "999.00", 1);
    line(3, 1, 1, "999.00");
    bill(4, "IP/1", 1, Day, 1, "777.00", 0);  // cancelled
    line(4, 1, 1, "777.00");

    const auto receipt = [&](int no, const char* ipNo, int patient, const QDate& day, int shift, const char* amount,
                             int active) {
        db.exec("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, Patientcode, Paytype, Amount, "
                "IPno, Activeflag, Shift) VALUES (1, 1, ?, ?, ?, 'Cash', CAST(? AS NUMERIC(18,2)), ?, ?, ?)",
                {no, day, patient, QString(amount), QString(ipNo), active, shift});
    };
    // Receipts 1 and 2 make the list's total of 3,000.00. The deleted one and the one a day early
    // have amounts that no sum of the valid rows gives, so either is noticed if it is let in.
    receipt(1, "IP/1", 1, Day, 1, "1000.00", 1);
    receipt(2, "IP/2", 2, Day.addDays(1), 2, "2000.00", 1);
    receipt(3, "IP/1", 1, Day, 1, "4444.00", 0);  // deleted
    receipt(4, "IP/3", 3, Day.addDays(-1), 1, "888.00", 1);

    // Only the 300 received counts as collection, not the net amount of 500; with the later due of
    // 50 the last day takes 350 from final bills. Both have shift 2, so a first shift run must
    // show neither.
    db.exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, Billdate, Patientcode, IPno, NetAmount, "
            "AmountReceived, Activeflag, Shift) VALUES (1, 1, 1, ?, 1, 'IP/1', 500, 300, 1, 2)",
            {Day.addDays(1)});
    // A due collected later on that bill, and one taken back.
    db.exec("INSERT INTO IP_FinalBillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, IPno, RecvAmount, "
            "ActiveFlag, Shift) VALUES (1, 1, 1, ?, 1, 'IP/1', 50, 1, 2), (1, 1, 2, ?, 1, 'IP/1', 7777, 0, 2)",
            {Day.addDays(1), Day.addDays(1)});
    // Written on the last day of the range but asking the patient back on 9 March, so the cases of
    // report 53 bring their own dates to find it.
    db.exec("INSERT INTO IP_DShdr (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, IPno, Activeflag, Shift, "
            "NextReviewDate) VALUES (1, 1, 1, ?, 1, 'IP/1', 1, 1, ?)",
            {Day.addDays(1), Day.addDays(7)});

    // The clinical tables may be absent from the schema; the rows are then left out and the cases
    // of report 20 passed over.
    if (db.hasTable("IP_Diagnosis") && db.hasTable("IP_Diagnosisdtl")) {
        const auto diagnosis = [&](int no, const char* ipNo, int patient, int doctor, const QDateTime& when,
                                   int code) {
            db.exec("INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, Doctorcode, "
                    "IPno, Activeflag, Shift) VALUES (1, 1, ?, ?, ?, ?, ?, 1, 1)",
                    {no, when, patient, doctor, QString(ipNo)});
            db.exec("INSERT INTO IP_Diagnosisdtl (Companycode, Yearcode, Entryno, Entrydate, Sno, Diagnosiscode) "
                    "VALUES (1, 1, ?, ?, 1, ?)",
                    {no, when.date(), code});
        };
        // The 22:00 entry on the last day checks that the range covers that whole day.
        diagnosis(1, "IP/1", 1, 12, QDateTime(Day, QTime(11, 0)), 12);
        diagnosis(2, "IP/2", 2, 13, QDateTime(Day.addDays(1), QTime(22, 0)), 13);
        diagnosis(3, "IP/3", 3, 12, QDateTime(Day.addDays(-1), QTime(9, 0)), 12);
    }
}

class IpReportFormTest : public tervian::testing::ReportFormFixture {
protected:
    IpReportFormTest() : ReportFormFixture({"frmReports", "Tervian IP", Day, Day.addDays(1)}) {}
    // The base set-up comes first because it provides the database. A skip there does not stop
    // this method, so IsSkipped() has to be asked before db() is used.
    void SetUp() override {
        ReportFormFixture::SetUp();
        if (IsSkipped())
            return;
        ip::registerIPReportForm();
        addFixture(db());
    }

    using Shown = tervian::testing::ShownReport;
    Shown run(FormDriver& form) { return tervian::testing::runByF5(form, true); }
};

// Expected values carry their type, so a date or number that arrives as text fails even if it
// reads the same.
const QString D0 = "[2026-03-02:QDate]", D1 = "[2026-03-03:QDate]", D7 = "[2026-03-09:QDate]";
const QString Company = "[1:int]";

// The four values that reports 10, 11, 14 and 52 share, in the order of their catalogue rows; 4
// stands for all shifts, and report 11 adds its detail value.
QStringList standard(const QString& shift = "4") {
    return {"{?@Companycode}=" + Company, "{?@Shift}=[" + shift + ":int]", "{?@Fromdate}=" + D0,
            "{?@Todate}=" + D1};
}

}  // namespace

// Each case runs one report with one choice and checks three things: the parameter values sent,
// the texts that must be in the preview and the texts that must not.
TEST_F(IpReportFormTest, EachReportGetsItsValuesAndPreviewsItsRows) {
    const bool clinical = db().hasTable("IP_Diagnosis") && db().hasTable("IP_Diagnosisdtl");
    const QString detail = "{?@Detail}=[1:int]";
    // Report 52 shows 1,000.00 for the first day and 2,000.00 + 350.00 = 2,350.00 for the second,
    // 3,350.00 together. General Shift sends 0, which no fixture row has, so nothing is found; an
    // empty IP number in report 22 likewise finds nothing instead of every admission. A list code
    // of 0 is sent empty and brings all doctors or diagnoses. Cases without dates of their own
    // expect the fixture's range.
    const struct {
        qint16 type;
        const char* shift;   // the shift list's text
        qint32 code;         // the entry chosen in the list, 0 for none
        const char* typed;   // text typed into the list, nullptr for none
        QStringList values;
        QStringList shows;
        QStringList hides;
        QDate from, to;
    } cases[] = {
        // Both bounds: the first day at midnight and the last day late in the evening.
        {10, "All", 0, nullptr, standard(),
         {"IP Admission Report - Datewise", "CITY HOSPITAL", "ARUN KUMAR", "BEENA", "Discharged", "Admitted"},
         {"CHANDRAN"}},
        {10, "First Shift", 0, nullptr, standard("1"), {"ARUN KUMAR"}, {"BEENA", "CHANDRAN"}},
        {10, "General Shift", 0, nullptr, standard("0"), {"No Records Found"}, {"ARUN KUMAR", "BEENA"}},
        {11, "All", 0, nullptr, standard() << detail, {"500.00", "150.00", "650.00", "IP/2"}, {"999.00", "777.00"}},
        {11, "Second Shift", 0, nullptr, standard("2") << detail, {"150.00", "BEENA"}, {"500.00", "ARUN KUMAR"}},
        {13, "All", 0, nullptr,
         {"{?@Companycode}=" + Company, "{?@shift}=[4:int]", "{?@Fromdate}=" + D0, "{?@Todate}=" + D1, detail},
         {"1,000.00", "2,000.00", "3,000.00"},
         {"4,444.00", "888.00"}},
        {14, "All", 0, nullptr, standard(), {"IP Segmentation Report - Datewise", "X-RAY", "300.00", "ECG", "350.00"},
         {"999.00", "777.00"}},
        {22, "All", 0, nullptr, {"{?@Companycode}=" + Company, "{?@IPNo}=[:QString]"}, {"No Records Found"}, {"X-RAY"}},
        {22, "First Shift", 0, "IP/1", {"{?@Companycode}=" + Company, "{?@IPNo}=[IP/1:QString]"},
         {"ARUN KUMAR", "X-RAY", "300.00", "200.00"},
         {"150.00", "777.00"}},
        {22, "All", 0, "IP/99", {"{?@Companycode}=" + Company, "{?@IPNo}=[IP/99:QString]"}, {"No Records Found"},
         {"X-RAY"}},
        {52, "All", 0, nullptr, standard(),
         {"Consolidated Collection Report (IP) - Datewise", "1,000.00", "350.00", "2,350.00", "3,350.00"},
         {"4,444.00", "888.00", "7,777.00"}},
        {52, "First Shift", 0, nullptr, standard("1"), {"1,000.00"}, {"2,300.00", "300.00"}},
        {53, "All", 12, nullptr,
         {"{?@Companycode}=" + Company, "{?@Fromdate}=" + D7, "{?@Todate}=" + D7, "{?@Doctorcode}=[12:int]",
          "{?@Shift}=[4:int]"},
         {"Patient Next Consulting Reports", "ARUN KUMAR", "DR. RAVI", "IP/1"},
         {"BEENA"},
         Day.addDays(7), Day.addDays(7)},
        {53, "All", 13, nullptr,
         {"{?@Companycode}=" + Company, "{?@Fromdate}=" + D7, "{?@Todate}=" + D7, "{?@Doctorcode}=[13:int]",
          "{?@Shift}=[4:int]"},
         {"No Records Found"},
         {"ARUN KUMAR"},
         Day.addDays(7), Day.addDays(7)},
        {53, "All", 0, nullptr,
         {"{?@Companycode}=" + Company, "{?@Fromdate}=" + D7, "{?@Todate}=" + D7, "{?@Doctorcode}=<empty>",
          "{?@Shift}=[4:int]"},
         {"ARUN KUMAR"},
         {},
         Day.addDays(7), Day.addDays(7)},
        {20, "All", 0, nullptr,
         {"{?@companycode}=" + Company, "{?@Fromdate}=" + D0, "{?@Todate}=" + D1, "{?@Diagcode}=<empty>",
          "{?@Shift}=[4:int]"},
         {"IP Diagnosis", "FEVER", "ASTHMA", "ARUN KUMAR", "BEENA"},
         {"CHANDRAN"}},
        {20, "All", 12, nullptr,
         {"{?@companycode}=" + Company, "{?@Fromdate}=" + D0, "{?@Todate}=" + D1, "{?@Diagcode}=[12:int]",
          "{?@Shift}=[4:int]"},
         {"FEVER", "ARUN KUMAR"},
         {"BEENA", "ASTHMA", "CHANDRAN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("type %1, %2, code %3, typed %4")
                         .arg(c.type)
                         .arg(c.shift)
                         .arg(c.code)
                         .arg(c.typed ? c.typed : "-")
                         .toStdString());
        // Passes over this case only; GTEST_SKIP() would leave the whole test, the check of the
        // error log included.
        if (c.type == 20 && !clinical) {
            std::cout << "[ SKIPPED  ] report 20: the clinical records (IP_Diagnosis) are not in this schema\n";
            continue;
        }
        // Has to be set before the window is made; each case gets a new window so that no choice
        // carries over.
        runtime::programState().ReportType = c.type;
        frmReports window(ipReportBook());
        FormDriver form(window);
        fill(form, {.from = c.from, .to = c.to, .code = c.code, .shift = c.shift, .typed = c.typed});
        expectPreview(form, {c.values, c.shows, c.hides}, {.withTypes = true, .wholeTexts = false});
    }
    // A failed run leaves a row in ERRENTRY, so none may be there after all the cases.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

// Opens the form for each number and compares its captions, filters and defaults with the setups
// table, then checks that closing leaves no choice behind.
TEST_F(IpReportFormTest, TheSetUpShowsTheFiltersOfTheNumberAndAReopenedFormStartsAfresh) {
    // The entries count fixture rows: two diagnoses, three admissions, two doctors.
    const struct {
        qint16 type;
        const char* heading;
        const char* dateCaption;  // nullptr: no date frame
        const char* listLabel;    // nullptr: no list
        int entries;
    } cases[] = {
        {10, "IP Admission Report - Datewise", "Admission Date", nullptr, 0},
        {11, "IP Service Charges List Report - Datewise", "Service Charges Date", nullptr, 0},
        {13, "IP Advance Receipt list Report - Datewise", "IP Receipt Date", nullptr, 0},
        {14, "IP Segmentation Report - Datewise", "IP Billing Date", nullptr, 0},
        {20, "IP Diagnosis", "Registration Date", "Diagnosis Name", 2},
        {22, "Service Charges Report for a IPno. ", nullptr, "IP Number : ", 3},
        {52, "Consolidated Collection Report (IP) - Datewise", "OP Billing Date", nullptr, 0},
        {53, "Patient Next Consulting Reports", "Consulating Date", "Doctor name", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        runtime::programState().ReportType = c.type;
        frmReports window(ipReportBook());
        FormDriver form(window);
        EXPECT_EQ(window.windowTitle(), "Report");
        EXPECT_EQ(form.text("lblHeading"), c.heading);
        auto& dates = form.find<QGroupBox>("fraDate");
        // isHidden() tells the widget's own state; isVisible() would also depend on the window
        // being shown.
        EXPECT_EQ(dates.isHidden(), c.dateCaption == nullptr);
        if (c.dateCaption) {
            EXPECT_EQ(dates.title(), c.dateCaption);
        }
        EXPECT_EQ(form.find<QDateEdit>("dtpFromdate").date(), QDate::currentDate());
        EXPECT_EQ(form.find<QGroupBox>("fraType").isHidden(), c.listLabel == nullptr);
        // The detail box is hidden for every number, although reports 11 and 13 still send a
        // detail value of 1.
        EXPECT_TRUE(form.find<QWidget>("chkDetail").isHidden());
        auto& list = form.find<QComboBox>("cboType");
        EXPECT_EQ(list.count(), c.entries);
        EXPECT_EQ(list.currentIndex(), -1) << "no entry chosen";
        EXPECT_EQ(list.currentText(), "");
        if (c.listLabel) {
            EXPECT_EQ(form.text("lblType"), c.listLabel);
        }
    }
    // The admissions by IP number, of every year.
    runtime::programState().ReportType = 22;
    {
        frmReports window(ipReportBook());
        auto* list = window.findChild<QComboBox*>("cboType");
        // The list is sorted by IP number, so index 2 below is IP/3. Its code is the year 1, which
        // could not tell one admission from another; report 22 therefore sends the text.
        EXPECT_EQ(list->itemText(0), "IP/1");
        EXPECT_EQ(list->itemData(2).toInt(), 1) << "the entry's code is the admission's year";
    }

    // A chosen entry and then typed text keep the entry's code; closing sets the number
    // back to 0 and the next opening starts with "All", no entry and code 0.
    runtime::programState().ReportType = 53;
    {
        frmReports window(ipReportBook());
        FormDriver form(window);
        auto& list = form.find<QComboBox>("cboType");
        list.setCurrentIndex(list.findData(12));
        // Typing over the entry changes the text alone, so code 12 stays.
        list.setEditText("DR. SOMEONE");
        EXPECT_EQ(window.chosenCode(), 12);
        form.find<QComboBox>("cboDateShift").setCurrentText("Third Shift");
        form.click("cmdExit");
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(runtime::programState().ReportType, 0);
    }
    // Closing set the number to 0, so it is given again. The third shift and doctor 12 chosen
    // before must not show in the new form.
    runtime::programState().ReportType = 53;
    frmReports again(ipReportBook());
    FormDriver form(again);
    EXPECT_EQ(form.find<QComboBox>("cboDateShift").currentText(), "All");
    EXPECT_EQ(form.find<QComboBox>("cboType").currentIndex(), -1);
    EXPECT_EQ(again.chosenCode(), 0);
}

// Puts user 5 into the login context and expects the run to stop at the refusal: one message, no
// dialog and no preview.
TEST_F(IpReportFormTest, ARefusedRightRunsNothing) {
    addUser(5, "clerk", "secret", {1});
    runtime::loginContext().UserCode = 5;
    runtime::programState().ReportType = 10;
    frmReports window(ipReportBook());
    FormDriver form(window);
    const Shown shown = run(form);
    EXPECT_TRUE(shown.modals.isEmpty());
    ASSERT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().title, "Report");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(previews(), 0);
}

// A run that throws must end as one message with the exception's text and one logged error, while
// the form stays open.
TEST_F(IpReportFormTest, AFailedRunIsShownWithoutAPreview) {
    runtime::programState().ReportType = 10;
    frmReports window(ipReportBook());
    FormDriver form(window);
    ScriptedModals modals([](QDialog&) -> int { throw std::runtime_error("The viewer could not be opened"); });
    form.click("cmdExecute");
    ASSERT_EQ(messages.texts(), QStringList{"The viewer could not be opened"});
    EXPECT_EQ(messages.last().title, "Tervian IP");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 1) << "told and logged";
    EXPECT_EQ(previews(), 0);
    EXPECT_TRUE(window.isVisible());
}

// The frame fills a field only under the exact name the catalogue gives; the charges of
// one admission are pointed at their query on every run, whatever another form left.
TEST_F(IpReportFormTest, FieldsMatchByExactNameAndTheSharedTemplateIsRepointed) {
    // A copy, so the report kept for number 20 stays as it is. The four names differ only in their
    // capitals; the catalogue row of number 20 uses {?@companycode} and {?@Shift}, so the other
    // two must stay empty.
    report::ReportDefinition definition = ip::ipReport(20)->definition();
    definition.parameters = {{"{?@Companycode}", report::ParameterType::Number},
                             {"{?@companycode}", report::ParameterType::Number},
                             {"{?@shift}", report::ParameterType::Number},
                             {"{?@Shift}", report::ParameterType::Number}};
    auto odd = std::make_shared<report::Report>(definition);
    reports::ReportChoice choice;
    choice.shift = 2;
    choice.from = choice.to = Day;
    // The run is put together by hand, without the form: builtin hands out the altered report, and
    // deliver reports success without opening a viewer.
    runtime::ReportRun run;
    run.formName = "frmReports";
    run.builtin = [odd] { return odd; };
    run.procedure = ip::ipCatalogueEntry(20, choice)->procedure;
    run.parameters = ip::ipCatalogueEntry(20, choice)->parameters;
    run.deliver = [] { return true; };
    ASSERT_TRUE(runtime::runReport(false, run));
    EXPECT_EQ(tervian::testing::fieldValues(*odd, true), (QStringList{"{?@Companycode}=<empty>", "{?@companycode}=" + Company,
                                              "{?@shift}=<empty>", "{?@Shift}=[2:int]"}));

    // The same object the form will use, so the changes below play the part of another form that
    // pointed the template elsewhere and resized it.
    std::shared_ptr<report::Report> shared = ip::ipReport(22);
    shared->table(1).setLocation("Hospital.dbo.SP_RptIP_ReceiptDetails_IPno");
    shared->section("TervianHeader").height = 111;
    // Code 27 is IPChargesDetailPrintCode. The heights expected below are 200 times these sizes:
    // 10 gives 2000 and 3 gives 600.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PageHeaderSize, PageFooterSize) VALUES (27, 10, 3)");
    runtime::programState().ReportType = 22;
    frmReports window(ipReportBook());
    FormDriver form(window);
    form.find<QComboBox>("cboType").setEditText("IP/1");
    // The local variable run hides the method of that name, hence this->.
    const Shown shown = this->run(form);
    EXPECT_TRUE(shown.text.contains("X-RAY")) << shown.text.toStdString();
    EXPECT_EQ(report::NamedQueries::nameOfLocation(shared->table(1).location()), "SP_RptIP_ChargesDetails_IPno");
    EXPECT_EQ(shared->section("TervianHeader").height, 2000);
    EXPECT_EQ(shared->section("TervianFooter").height, 600);
    // The template is the program's own: the other prints of this run expect it as made.
    shared->section("TervianHeader").height = 1800;
    shared->section("TervianFooter").height = 400;
}
