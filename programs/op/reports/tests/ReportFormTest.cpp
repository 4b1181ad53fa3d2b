#include "programs/op/reports/OpReports.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportViewer.h"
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

using namespace tervian;
using namespace tervian::op;
using namespace tervian::reports;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;

namespace {

const QDate Day(2026, 3, 2);

// Two patients seen in the range and one outside it, with a visit, a bill, a due, a
// diagnosis and a booked slot each where the reports read them.
void addFixture(db::Database& db) {
    db.exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
    db.exec("INSERT INTO Gen_Area (Areacode, Areaname) VALUES (0, 'Not Required'), (3, 'ANNA NAGAR'), "
            "(4, 'T NAGAR')");
    db.exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (0, 'Not Required'), (2, 'O+')");
    db.exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (0, 'Not Required'), (5, 'TEACHER')");
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (12, 'DR. RAVI'), (13, 'DR. MEENA')");
    db.exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname) VALUES (7, 'FEVER')");
    const auto patient = [&](int code, const char* name, int area, int blood, int occupation, int shift,
                             const QDate& entered) {
        db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Areacode, BloodGroupCode, "
                "Occupationcode, Shift, Createddt, Activeflag) VALUES (?, ?, '30', 'Male', ?, ?, ?, ?, ?, 1)",
                {code, QString(name), area, blood, occupation, shift, entered});
    };
    patient(1, "ARUN KUMAR", 3, 2, 5, 1, Day);
    patient(2, "BEENA", 4, 0, 0, 2, Day.addDays(1));
    patient(3, "CHANDRAN", 3, 2, 5, 1, Day.addDays(-10));
    const auto visit = [&](int bill, int patient, int doctor, int shift, const QDate& day, const char* fee,
                           int followUp) {
        db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode, "
                "Regnfees, Shift, Shiftdate, IsFollowup) VALUES (1, 1, ?, ?, ?, ?, CAST(? AS NUMERIC(18,2)), ?, ?, ?)",
                {bill, patient, day, doctor, QString(fee), shift, day, followUp});
    };
    visit(1, 1, 12, 1, Day, "100.00", 0);
    visit(2, 2, 13, 2, Day.addDays(1), "150.00", 1);
    visit(3, 3, 12, 1, Day.addDays(-10), "175.00", 1);

    db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc) VALUES (1, 'X-RAY'), (2, 'ECG'), (3, 'MRI')");
    const auto bill = [&](int no, int patient, const QDate& day, const char* net, const char* received, int active) {
        db.exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                "NetAmount, AmountRecvd, DueRecvd, Activeflag, Shift) VALUES (1, 1, ?, ?, ?, 12, "
                "CAST(? AS NUMERIC(18,2)), CAST(? AS NUMERIC(18,2)), CAST(? AS NUMERIC(18,2)), 0, ?, 1)",
                {no, day, patient, QString(net), QString(net), QString(received), active});
    };
    const auto line = [&](int billNo, int sno, int charge, const char* amount) {
        db.exec("INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Sno, Chargescode, Nooftimes, LineAmount) "
                "VALUES (1, 1, ?, ?, ?, 1, CAST(? AS NUMERIC(18,2)))",
                {billNo, sno, charge, QString(amount)});
    };
    bill(1, 1, Day, "500.00", "400.00", 1);
    line(1, 1, 1, "300.00");
    line(1, 2, 2, "200.00");
    bill(2, 2, Day.addDays(1), "999.00", "999.00", 0);  // cancelled
    line(2, 1, 3, "999.00");
    db.exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, PatientCode, "
            "RecvAmount, ActiveFlag, Shift) VALUES (1, 1, 1, ?, 1, ?, 1, 100, 1, 2)",
            {Day.addDays(1), Day});

    db.exec("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, Doctorcode, Activeflag, "
            "Shift, Shiftdate, NextConsulatingDate) VALUES (1, 1, 1, ?, 1, 12, 1, 1, ?, ?)",
            {QDateTime(Day, QTime(10, 15)), Day, Day.addDays(7)});
    db.exec("INSERT INTO OP_Diagnosisdtl (Companycode, Yearcode, Entryno, Sno, Diagnosiscode) VALUES (1, 1, 1, 1, 7)");

    db.exec("INSERT INTO Gen_Appointment (Doctorcode, AppDate, AppSlot, Patientname, Mobileno, Bookingdate) VALUES "
            "(12, ?, '10:00:00', 'ASHA', '9840000001', ?)",
            {Day, Day.addDays(-1)});
    db.exec("INSERT INTO Gen_Appointment (Doctorcode, AppDate, AppSlot) VALUES (12, ?, '10:30:00')", {Day});
}

class ReportFormTest : public tervian::testing::ReportFormFixture {
protected:
    ReportFormTest() : ReportFormFixture({"frmReports", "Tervian OP", Day, Day.addDays(1)}) {}
    void SetUp() override {
        ReportFormFixture::SetUp();
        if (IsSkipped())
            return;
        registerReportForm();
        addFixture(db());
    }

    // What one run showed: the parameter values and the preview's text.
    using Shown = tervian::testing::ShownReport;
    Shown run(FormDriver& form) { return tervian::testing::runByF5(form); }
    static void choose(FormDriver& form, qint32 code) { tervian::testing::chooseListEntry(form, code); }
};

QStringList standard(const QString& from, const QString& to, qint16 shift = 4) {
    return {"{?@Companycode}=[1]", "{?@Shift}=[" + QString::number(shift) + "]", "{?@Fromdate}=[" + from + "]",
            "{?@Todate}=[" + to + "]"};
}

}  // namespace

TEST_F(ReportFormTest, EachReportTypeGetsItsValuesAndPreviewsItsRows) {
    const QString d0 = Day.toString("yyyy-MM-dd"), d1 = Day.addDays(1).toString("yyyy-MM-dd");
    const QString d7 = Day.addDays(7).toString("yyyy-MM-dd");
    const QStringList both = standard(d0, d1);
    const struct {
        qint16 type;
        qint32 code;  // the entry chosen in the list, 0 for none
        QStringList values;
        QStringList shows;
        QStringList hides;
        QDate from, to;
    } cases[] = {
        {1, 0, both, {"Registration Collection Report - Datewise", "CITY HOSPITAL", "ARUN KUMAR", "BEENA", "250.00"},
         {"CHANDRAN", "175.00"}},
        {2, 0, both, {"ARUN KUMAR", "500.00", "100.00"}, {"999.00", "BEENA"}},
        {3, 0, both, {"ARUN KUMAR", "BEENA", "Follow-up", "New"}, {"CHANDRAN"}},
        {4, 0, both + QStringList{"{?@Areacode}=<empty>"}, {"ARUN KUMAR", "BEENA", "ANNA NAGAR", "T NAGAR"},
         {"CHANDRAN"}},
        {4, 3, both + QStringList{"{?@Areacode}=[3]"}, {"ARUN KUMAR", "ANNA NAGAR"}, {"BEENA", "T NAGAR"}},
        {5, 13, both + QStringList{"{?@Doctorcode}=[13]"}, {"BEENA", "DR. MEENA"}, {"ARUN KUMAR"}},
        {6, 0, both, {"Patient List Report - Datewise", "ARUN KUMAR", "BEENA"}, {"CHANDRAN"}},
        {7, 4, both + QStringList{"{?@Areacode}=[4]"}, {"Patient List Report - Areawise", "BEENA"}, {"ARUN KUMAR"}},
        {8, 2, both + QStringList{"{?@BloodGroupcode}=[2]"}, {"ARUN KUMAR", "O+"}, {"BEENA", "CHANDRAN"}},
        // The "Not Required" entry has code 0, so it reads every occupation, as no choice does.
        {9, 0, both + QStringList{"{?@Occupationcode}=<empty>"}, {"ARUN KUMAR", "BEENA", "TEACHER"}, {"CHANDRAN"}},
        {12, 0, both, {"X-RAY", "300.00", "ECG", "500.00"}, {"MRI", "999.00"}},
        {16, 0, both, {"Follow-up Registration Report - Datewise", "BEENA"}, {"ARUN KUMAR", "CHANDRAN"}},
        {17, 3, both + QStringList{"{?@Areacode}=[3]"}, {"No Records Found"}, {"BEENA", "ARUN KUMAR"}},
        {18, 13, both + QStringList{"{?@Doctorcode}=[13]"}, {"BEENA"}, {"ARUN KUMAR"}},
        {19, 7,
         {"{?@companycode}=[1]", "{?@Fromdate}=[" + d0 + "]", "{?@Todate}=[" + d1 + "]", "{?@Diagcode}=[7]",
          "{?@Shift}=[4]"},
         {"OP Diagnosis", "FEVER", "ARUN KUMAR"},
         {"BEENA"}},
        {21, 12, {"{?@Fromdate}=[" + d0 + "]", "{?@Todate}=[" + d1 + "]", "{?@DoctorCode}=[ 12]"},
         {"Appointment Report - Datewise", "ASHA", "10:00:00", "DR. RAVI"},
         {"10:30:00"}},
        {50, 12,
         {"{?@Companycode}=[1]", "{?@Fromdate}=[" + d7 + "]", "{?@Todate}=[" + d7 + "]", "{?@Doctorcode}=[ 12]",
          "{?@Shift}=[4]"},
         {"Patient Next Consulting Reports", "ARUN KUMAR", Day.toString("dd/MM/yyyy")},
         {"BEENA"},
         Day.addDays(7), Day.addDays(7)},
        {51, 0, both, {"Consolidated Collection Report (OP) - Datewise", "500.00", "250.00", "750.00"}, {"999.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        runtime::programState().ReportType = c.type;
        frmReports window(opReportBook());
        FormDriver form(window);
        fill(form, {.from = c.from, .to = c.to, .code = c.code});
        if (c.type == 9)
            choose(form, 0);
        expectPreview(form, {c.values, c.shows, c.hides});
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_F(ReportFormTest, TheShiftListGivesItsCodeAndTheAppointmentReportReadsNone) {
    runtime::programState().ReportType = 1;
    frmReports window(opReportBook());
    FormDriver form(window);
    form.find<QDateEdit>("dtpFromdate").setDate(Day);
    form.find<QDateEdit>("dtpTodate").setDate(Day.addDays(1));
    auto& shift = form.find<QComboBox>("cboDateShift");
    EXPECT_FALSE(shift.isEditable()) << "the list takes no typed text";
    EXPECT_EQ(shift.currentText(), "All");
    EXPECT_EQ(window.reportShift(), 0);

    shift.setCurrentText("First Shift");
    Shown first = run(form);
    EXPECT_EQ(first.values, standard(Day.toString("yyyy-MM-dd"), Day.addDays(1).toString("yyyy-MM-dd"), 1));
    EXPECT_TRUE(first.text.contains("ARUN KUMAR"));
    EXPECT_FALSE(first.text.contains("BEENA")) << "a visit of the second shift";

    shift.setCurrentText("General Shift");
    Shown general = run(form);
    EXPECT_TRUE(general.values.contains("{?@Shift}=[0]")) << "general shift goes as the number 0";
    EXPECT_TRUE(general.text.contains("No Records Found")) << general.text.toStdString();
    EXPECT_FALSE(general.text.contains("ARUN KUMAR")) << "the second run's values replace the first's";

    runtime::programState().ReportType = 21;
    frmReports appointments(opReportBook());
    FormDriver second(appointments);
    EXPECT_TRUE(second.find<QComboBox>("cboDateShift").isHidden());
    EXPECT_TRUE(second.find<QLabel>("lblShift").isHidden());
    const Shown shown = run(second);
    EXPECT_EQ(shown.modals, QStringList{"Report Viewer"});
    EXPECT_EQ(appointments.reportShift(), 0) << "the shift list is not read";
    EXPECT_EQ(shown.values.size(), 3);
}

TEST_F(ReportFormTest, TheSetUpShowsTheHeadingAndOnlyTheFiltersOfTheReport) {
    const struct {
        qint16 type;
        const char* heading;
        const char* dateCaption;
        const char* listLabel;  // nullptr: no list
        int entries;
    } cases[] = {
        {1, "Registration Collection Report - Datewise", "Registration Date", nullptr, 0},
        {4, "Patient Registration Report - Areawise", "Registration Date", "Area Name", 3},
        {8, "Patient List Report - BloodGroupwise", "Entry Date", "BloodGroup", 2},
        {18, "Follow-Up Registration Report - Doctorwise", "Registration Date", "Doctor Name", 2},
        {19, "OP Diagnosis", "Registration Date", "Diagnosis Name", 1},
        {21, "Appointment Report - Datewise", "Appointment Date", "Doctor Name", 2},
        {50, "Patient Next Consulting Reports", "Consulating Date", "Doctor name", 2},
        {51, "Consolidated Collection Report (OP) - Datewise", "OP Billing Date", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        runtime::programState().ReportType = c.type;
        frmReports window(opReportBook());
        FormDriver form(window);
        EXPECT_EQ(window.windowTitle(), "Report");
        EXPECT_EQ(form.text("lblHeading"), c.heading);
        auto& dates = form.find<QGroupBox>("fraDate");
        EXPECT_FALSE(dates.isHidden());
        EXPECT_EQ(dates.title(), c.dateCaption);
        EXPECT_EQ(form.find<QDateEdit>("dtpFromdate").date(), QDate::currentDate());
        EXPECT_EQ(form.find<QDateEdit>("dtpTodate").date(), QDate::currentDate());
        EXPECT_EQ(form.find<QComboBox>("cboDateShift").isHidden(), c.type == 21);
        EXPECT_EQ(form.find<QGroupBox>("fraType").isHidden(), c.listLabel == nullptr);
        auto& list = form.find<QComboBox>("cboType");
        EXPECT_FALSE(list.isEditable());
        EXPECT_EQ(list.count(), c.entries);
        EXPECT_EQ(list.currentIndex(), -1) << "no entry chosen";
        EXPECT_EQ(window.chosenCode(), 0);
        if (c.listLabel) {
            EXPECT_EQ(form.text("lblType"), c.listLabel);
        }
    }
    // The doctors of the appointment report come by name.
    runtime::programState().ReportType = 21;
    frmReports doctors(opReportBook());
    EXPECT_EQ(doctors.findChild<QComboBox*>("cboType")->itemText(0), "DR. MEENA");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmReports' AND UserAction = 1").toInt(),
              int(std::size(cases)) + 1);
}

TEST_F(ReportFormTest, AnUnknownTypeOrARefusedRightRunsNothing) {
    runtime::programState().ReportType = 0;
    {
        frmReports window(opReportBook());
        FormDriver form(window);
        EXPECT_EQ(form.text("lblHeading"), "Heading");
        EXPECT_TRUE(form.find<QWidget>("fraDate").isHidden());
        EXPECT_TRUE(form.find<QWidget>("fraType").isHidden());
        const Shown shown = run(form);
        EXPECT_TRUE(shown.modals.isEmpty());
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(previews(), 0);
    }

    addUser(5, "clerk", "secret", {1});
    runtime::loginContext().UserCode = 5;
    runtime::programState().ReportType = 1;
    frmReports window(opReportBook());
    FormDriver form(window);
    const Shown shown = run(form);
    EXPECT_TRUE(shown.modals.isEmpty());
    ASSERT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().title, "Report");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(previews(), 0);
}

TEST_F(ReportFormTest, AFailedRunIsShownAndLoggedAndRecordsNoPreview) {
    runtime::programState().ReportType = 2;
    frmReports window(opReportBook());
    FormDriver form(window);
    ScriptedModals modals([](QDialog&) -> int { throw std::runtime_error("The viewer could not be opened"); });
    form.click("cmdExecute");
    ASSERT_EQ(messages.texts(), QStringList{"The viewer could not be opened"});
    EXPECT_EQ(messages.last().title, "Tervian OP");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 1) << "told and logged";
    EXPECT_EQ(previews(), 0);
    EXPECT_TRUE(window.isVisible()) << "the form stays open for another run";
}

TEST_F(ReportFormTest, TheListFollowsTheChoiceAndEscapeClosesAtOnce) {
    runtime::programState().ReportType = 4;
    frmReports window(opReportBook());
    FormDriver form(window);
    choose(form, 3);
    EXPECT_EQ(window.chosenCode(), 3);
    choose(form, 0);
    EXPECT_EQ(window.chosenCode(), 0) << "the Not Required entry";
    form.find<QComboBox>("cboType").setCurrentIndex(-1);
    EXPECT_EQ(window.chosenCode(), 0);
    form.press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(messages.shown().empty()) << "no question";
    EXPECT_EQ(runtime::programState().ReportType, 0);
}

TEST(ReportTemplates, EachTypeReadsARegisteredQueryAndDeclaresItsCatalogueNames) {
    registerReportForm();
    for (qint16 type : opReportTypes()) {
        SCOPED_TRACE(type);
        const report::ReportDefinition definition = opReportDefinition(type);
        const std::optional<CatalogueEntry> entry = catalogueEntry(type, {});
        ASSERT_TRUE(entry);
        ASSERT_EQ(definition.tables.size(), 1);
        EXPECT_EQ(definition.tables.first(), entry->procedure);
        EXPECT_TRUE(report::NamedQueries::find(entry->procedure));
        QStringList declared, named;
        for (const auto& p : definition.parameters)
            declared << p.name;
        for (const auto& p : entry->parameters)
            named << p.formulaName;
        EXPECT_EQ(declared, named);
        EXPECT_EQ(opReport(type), opReport(type)) << "one template a type, reused";
    }
    EXPECT_EQ(opReportTypes().size(), 17);
}
