/*
 * Runs the admission form through its pickers, search wizard, preview, printing and rights checks
 * against a seeded database. The seed holds patients who differ in one respect each, so that a
 * picker's list shows which condition let someone in or kept them out. Dialogs are modal, so a
 * test installs the handler that will answer one before it triggers the key or click that opens
 * it. Insurance mode and the current report are program-wide state, which TearDown puts back for
 * the next test.
 */
#include "programs/ip/wards/FrmIPAdmission.h"
#include "WardsFixture.h"

#include "platform/report/ReportViewer.h"
#include "platform/ui/FormRegistry.h"
#include "kit/forms/LookupField.h"
#include "runtime/ProgramShell.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QFile>
#include <QGroupBox>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Of the seeded patients, 11 has the hospital's own registration of the day, 12 one for insurance
// company 3, 13 one of the day before, 14 a current stay in bed 3 and 15 a closed stay. Beds 1 and
// 2 stay vacant for the tests to use.
class AdmissionSearchTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'G2', 1), "
                  "(3, 'G3', 1)");
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR RAVI')");
        db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname) VALUES (3, 'STAR HEALTH')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname) VALUES (2, 'PALAKKAD')");
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (7, 'OLAVAKKODE', '678002', 2)");
        db().exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (5, 'FARMER')");
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (6, 'B+')");
        registeredToday(11, QStringLiteral("RAMAN"));
        // Patient 11 points at the rows seeded above, so a name on the form proves that its code
        // was followed: area 7 gives OLAVAKKODE, and the area's city 2 gives PALAKKAD.
        db().exec("UPDATE Gen_Patient SET Areacode = 7, Occupationcode = 5, BloodGroupCode = 6, Mobileno = '9847000011', "
                  "Father_SpouseOccupation = 5 WHERE Patientcode = 11");
        registeredToday(12, QStringLiteral("SITA"), 3);  // for the insurance company
        // Registered yesterday, already admitted, and discharged without a visit since.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) VALUES (13, 'OLD VISIT', 1)");
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                  "VALUES (1, 2024, 13, 13, ?, 4)",
                  {QDate(2024, 6, 4)});
        registeredToday(14, QStringLiteral("IN BED"));
        // This stay takes number 1/2024-25, so the first admission a test makes afterwards becomes
        // 2/2024-25.
        admitted(14, 3);
        registeredToday(15, QStringLiteral("DISCHARGED"));
        // The closed stay is written straight into the table, which leaves bed 2 vacant in
        // IP_BedSetup. Patient 15 also has a registration of the day, so leaving them out of the
        // picker depends on the earlier stay.
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, BedCode, "
                  "AdmissionStatus, IsDischarge) VALUES (1, 2023, 1, '1/2023-24', 15, 2, 0, 1)");
        report::setCurrentReport(nullptr);
    }
    // GoogleTest runs TearDown even when SetUp skipped or the test failed, so the shared state is
    // reset on those paths too.
    void TearDown() override {
        runtime::programState().InsuranceMode = false;
        report::setCurrentReport(nullptr);
        WardsDatabaseTest::TearDown();
    }
    std::unique_ptr<QWidget> open() {
        return std::unique_ptr<QWidget>(ui::FormRegistry::create(QStringLiteral("FrmIPAdmission")));
    }
    // Return in the patient box has two effects: with a code it looks that patient up, with an
    // empty box it opens the picker.
    static void enterCode(tt::FormDriver& driver, const QString& code) {
        driver.type("TxtPatientID", code);
        driver.focus("TxtPatientID");
        driver.press(Qt::Key_Return);
    }
    // Sets ward and bed directly in the lookups, so no dialog opens and no handler is needed. The
    // ward is fixed at 1, which fits beds 1 to 3 alone.
    static void chooseBed(QWidget& form, int bed) {
        for (ui::LookupField* l : form.findChildren<ui::LookupField*>()) {
            if (l->spec().field == QLatin1String("txtWard"))
                l->setValue(1, QStringLiteral("GENERAL"));
            if (l->spec().field == QLatin1String("txtBed"))
                l->setValue(bed, QStringLiteral("G%1").arg(bed));
        }
    }
    // Answers the next one-column search by picking the value; keeps what it offered.
    void answerPick(QStringList& offered, const QString& value) {
        // The handler holds offered by reference, so the caller's list must outlive the dialog.
        // Values are appended and not cleared first, so a list used for two picks holds both.
        modals.setHandler([&offered, value](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
            // The loop goes on after the match, because offered has to hold the complete list for
            // the caller to compare.
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                offered << list->topLevelItem(i)->text(0);
                if (list->topLevelItem(i)->text(0) == value)
                    list->setCurrentItem(list->topLevelItem(i));
            }
            tt::FormDriver(dialog).focus("lstSearch");
            tt::FormDriver(dialog).press(Qt::Key_Return);
            return dialog.result();
        });
    }
    // Answers the next search wizard by accepting its first row; keeps the rows' first column.
    void answerWizard(QStringList& offered) {
        modals.setHandler([&offered](QDialog& dialog) {
            tt::FormDriver wizard(dialog);
            auto& list = wizard.find<QTableView>("FpsList");
            for (int r = 0; r < list.model()->rowCount(); ++r)
                offered << list.model()->index(r, 0).data().toString();
            // An empty list has no row for Return to accept, so the dialog is reported as
            // rejected. The cast to int is needed because both returns of the lambda must deduce
            // the same type as dialog.result().
            if (list.model()->rowCount() == 0)
                return int(QDialog::Rejected);
            wizard.focus("FpsList");
            wizard.press(Qt::Key_Return);
            return dialog.result();
        });
    }
};

TEST_F(AdmissionSearchTest, ThePickerOffersTodaysOwnRegistrationsAndShowsTheirContactDetails) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    tt::FormDriver driver(*form);
    // isHidden reads the group box's own flag; isVisible would also be false just because the
    // window is not shown.
    EXPECT_TRUE(driver.find<QGroupBox>("fraInsurance").isHidden());
    QStringList offered;
    answerPick(offered, "11");
    enterCode(driver, "");
    EXPECT_EQ(offered, QStringList{"11"});  // not the company's, yesterday's, the admitted or the discharged
    EXPECT_EQ(driver.text("TxtPatientID"), "11");
    // The company box is expected empty because patient 11 came on the hospital's own
    // registration.
    const struct {
        const char* box;
        const char* shown;
    } shown[] = {{"TxtFirstName", "RAMAN"},   {"TxtDoctor", "DR RAVI"},     {"txtArea", "OLAVAKKODE"},
                 {"txtCity", "PALAKKAD"},     {"txtPincode", "678002"},     {"txtOccup", "FARMER"},
                 {"txtBloodGrp", "B+"},       {"txtMobileno", "9847000011"}, {"txtInsCompany", ""}};
    for (const auto& s : shown)
        EXPECT_EQ(driver.text(s.box), s.shown) << s.box;

    // The ward picker offers each ward with a vacant bed once.
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (2, 'ICU'), (3, 'FULL')");
    // Ward 2 gets two vacant beds and must still be listed once, while the one bed of ward 3 is
    // occupied, so FULL must be missing. With ward 1 and its beds 1 and 2, that gives the expected
    // 1 and 2.
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus) VALUES (4, 'I1', 2, 0), "
              "(5, 'I2', 2, 0), (6, 'F1', 3, 1)");
    QStringList wards;
    answerPick(wards, "2");
    driver.click("cmdWard");
    wards.sort();
    EXPECT_EQ(wards, QStringList({"1", "2"}));
    EXPECT_EQ(driver.text("txtWard"), "ICU");

    // Typed: a visit of another day is not found and empties what was shown.
    enterCode(driver, "13");
    EXPECT_TRUE(messages.saw("Record not found"));
    EXPECT_EQ(driver.text("TxtFirstName"), "");
    EXPECT_EQ(driver.text("txtArea"), "");

    // With nobody left to offer, the picker says so and opens nothing.
    db().exec("UPDATE Gtr_Registration SET Regndate = ? WHERE Patientcode = 11", {QDate(2024, 6, 1)});
    modals.setHandler({});
    enterCode(driver, "");
    EXPECT_TRUE(messages.saw("No Records Found"));
    // The two dialogs are the patient picker and the ward picker from above; a third would mean
    // that the empty list was opened after all.
    EXPECT_EQ(modals.shown().size(), 2);
}

TEST_F(AdmissionSearchTest, InsuranceModeAdmitsOnlyCompanyRegistrationsAsCompanyStays) {
    TERVIAN_REQUIRE_ENGINE();
    // The mode is set before the form is created, because the check right after opening expects
    // the insurance box to be there already.
    runtime::programState().InsuranceMode = true;
    auto form = open();
    tt::FormDriver driver(*form);
    EXPECT_FALSE(driver.find<QGroupBox>("fraInsurance").isHidden());
    // The hospital's own registration is not taken as a company's.
    enterCode(driver, "11");
    EXPECT_TRUE(messages.saw("Record not found"));
    EXPECT_EQ(driver.text("TxtFirstName"), "");

    QStringList offered;
    answerPick(offered, "12");
    enterCode(driver, "");
    EXPECT_EQ(offered, QStringList{"12"});
    EXPECT_EQ(driver.text("txtInsCompany"), "STAR HEALTH");
    chooseBed(*form, 1);
    // The answer is queued before the click, since the print question comes up while the save is
    // still running.
    messages.answer(ui::Messages::Answer::No);  // no print
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join("|").toStdString();
    // The test enters no insurance company itself, so InsCmpCode = 3 must have been carried over
    // from the registration of patient 12.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = 12 AND IsCompany = 1 AND InsCmpCode = 3 "
                    "AND AdmissionStatus = 1"),
              1);
}

TEST_F(AdmissionSearchTest, TheSearchShowsAStayForItsSheetAndChangesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const QString own = admitted(11, 1);
    {
        // This stay is admitted through StayRecords and not through the form, which is not in
        // insurance mode here. It gives the search a company stay to leave out, and it fills the
        // last vacant bed.
        ip::AdmissionEntry company;
        company.patientCode = 12;
        company.patientName = QStringLiteral("SITA");
        company.bedCode = 2;
        company.admittedAt = QDateTime({2024, 6, 5}, {11, 0});
        company.company = true;
        company.insuranceCompany = 3;
        ip::StayRecords::admit(company);
    }
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) VALUES (7, 2, 1, 1)");
    // The search will show patient 14, whose seed has no occupation for the father or spouse. Code
    // 5 makes the report parameter checked below come out as FARMER.
    db().exec("UPDATE Gen_Patient SET Father_SpouseOccupation = 5 WHERE Patientcode = 14");
    auto form = open();
    tt::FormDriver driver(*form);
    EXPECT_FALSE(driver.find<QPushButton>("btnPreview").isEnabled());
    QStringList offered;
    answerWizard(offered);
    driver.press(Qt::Key_F7);
    // Sorting serves the comparison alone: the wizard has already accepted its first row, which
    // the next check expects to be 1/2024-25.
    offered.sort();
    EXPECT_EQ(offered, QStringList({"1/2024-25", own}));  // the hospital's own stays, not the company's
    ASSERT_EQ(driver.text("txtIPNo"), "1/2024-25");
    EXPECT_EQ(driver.text("TxtPatientID"), "14");
    EXPECT_EQ(driver.text("txtBed"), "G3");
    EXPECT_EQ(driver.find<QPushButton>("btnSave").text(), "&Update");

    QStringList viewers;
    acceptViewers(viewers);
    driver.click("btnPreview");
    ASSERT_EQ(viewers, QStringList{"Report Viewer"});
    // Keeps the part after the last dot, so a qualified location such as dbo.SP_RptIP_Admission
    // compares equal to the bare procedure name.
    EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), "SP_RptIP_Admission");
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@IPNo").currentValues(), QVariantList{"1/2024-25"});
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@Companycode").currentValues(), QVariantList{1});
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@FatherOccupation").currentValues(),
              QVariantList{"FARMER"});

    // A shown stay is not changed: its own patient has a current stay.
    messages.clear();
    driver.press(Qt::Key_F10);
    // Comparing the whole list shows that the check on the patient ends the update: no second
    // message about rights or editing may follow.
    EXPECT_EQ(messages.texts(), QStringList{"This patient is already registered"});
    // The three current stays are those of patients 14, 11 and 12, the same as before F10.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE AdmissionStatus = 1"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Update and Delete of a shown stay ask their rights and change nothing either way.
TEST_F(AdmissionSearchTest, UpdateAndDeleteOfAShownStayAskTheirRightsAndChangeNothing) {
    TERVIAN_REQUIRE_ENGINE();
    // Patient 16 has no current stay. With patient 14 the update would stop at the check for a
    // current stay and not reach the question of rights.
    registeredToday(16, QStringLiteral("NEW VISIT"));
    const auto actions = [this](int action) {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmIPAdmission' AND UserAction = ?",
                     {action});
    };
    // The texts are compared whole, trailing spaces included, so they must match the form's
    // messages character for character.
    const struct {
        bool granted;
        const char* deleteSays;
        const char* updateSays;
    } cases[] = {{true, "Delete Temporairly Disabled, Check with developer", "Edit Temporairly Disabled "},
                 {false, "Access Deneid ", "Access Deneid "}};
    for (const auto& c : cases) {
        runtime::loginContext().UserCode = c.granted ? 1 : 7;
        // The table is emptied first because the loop runs twice and would otherwise give user 7
        // the same row again. User 1 has no row here and is still expected to be granted, while
        // user 7 can open and search with DataAccess 1 but is refused both actions.
        db().exec("DELETE FROM FORMRIGHTS");
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (7, 'FrmIPAdmission', 1)");
        // The log rows of the first round are still there in the second, so the counts are
        // compared with these starting values.
        const int deletes = actions(4), updates = actions(3);
        auto form = open();
        tt::FormDriver driver(*form);
        QStringList offered;
        answerWizard(offered);
        driver.press(Qt::Key_F7);  // the stay of patient 14
        ASSERT_EQ(driver.text("txtIPNo"), "1/2024-25");
        ASSERT_TRUE(driver.find<QPushButton>("btnDelete").isEnabled());

        messages.clear();
        driver.click("btnDelete");
        ASSERT_EQ(messages.texts(), QStringList{c.deleteSays}) << c.granted;
        EXPECT_EQ(messages.last().icon, c.granted ? ui::Messages::Icon::Information : ui::Messages::Icon::Critical);
        EXPECT_EQ(messages.last().title, c.granted ? "Tervian" : "IP Admission");
        // A granted attempt is logged although nothing gets deleted; a refused one adds no row.
        EXPECT_EQ(actions(4), deletes + (c.granted ? 1 : 0));
        EXPECT_EQ(driver.text("txtIPNo"), "1/2024-25") << "the form does not change";
        EXPECT_EQ(driver.text("btnSave"), "&Update");

        // Another patient, without a current stay, passes the checks; right 3 decides.
        enterCode(driver, "16");
        chooseBed(*form, 2);
        messages.clear();
        driver.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{c.updateSays}) << c.granted;
        EXPECT_EQ(actions(3), updates + (c.granted ? 1 : 0));
        // Neither case may admit the patient or occupy the bed, so both counts stay at zero even
        // for the user who has the right.
        EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = 16"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 2 AND OccupiedStatus = 1"), 0);
        EXPECT_EQ(driver.text("btnSave"), "&Save") << "a new admission follows";
        EXPECT_EQ(driver.text("TxtPatientID"), "");
        EXPECT_FALSE(driver.find<QPushButton>("btnDelete").isEnabled());
    }
}

// The ward picker tells a ward whose last vacant bed went meanwhile; the bed picker wants
// a ward first; a bed stays only beside its own ward.
TEST_F(AdmissionSearchTest, TheWardAndBedPickersTellWhatIsMissing) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (2, 'ICU')");
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus) VALUES (4, 'I1', 2, 0)");
    auto form = open();
    tt::FormDriver driver(*form);
    enterCode(driver, "11");
    ASSERT_EQ(driver.text("TxtFirstName"), "RAMAN");

    messages.clear();
    driver.click("cmdBed");
    ASSERT_EQ(messages.texts(), QStringList{"First Choose Ward"});
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(messages.last().title, "IP Admission");
    // No handler was installed up to here, so the message has to come before a bed list is opened.
    EXPECT_TRUE(modals.shown().isEmpty()) << "no bed list opens";

    QStringList offered;
    answerPick(offered, "1");
    driver.click("cmdWard");
    EXPECT_EQ(driver.text("txtWard"), "GENERAL");
    answerPick(offered, "2");
    driver.click("cmdBed");
    ASSERT_EQ(driver.text("txtBed"), "G2");
    // Picking the same ward again keeps the bed; another ward drops it.
    answerPick(offered, "1");
    driver.click("cmdWard");
    EXPECT_EQ(driver.text("txtBed"), "G2");
    // The box still holds GENERAL, and a list starting from that name would not offer ward 2.
    driver.find<QLineEdit>("txtWard").clear();  // the list starts from the typed name
    answerPick(offered, "2");
    driver.click("cmdWard");
    EXPECT_EQ(driver.text("txtWard"), "ICU");
    EXPECT_EQ(driver.text("txtBed"), "");

    // The ICU's only bed is taken at another counter while the ward list is open.
    messages.clear();
    // The bed is taken inside the handler, after the list was filled with ward 2 but before it is
    // picked. The form therefore has to look for a vacant bed again once the choice is made, and
    // cannot rely on the list.
    modals.setHandler([this](QDialog& dialog) {
        db().exec("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = 14 WHERE Bedcode = 4");
        auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QLatin1String("2"))
                list->setCurrentItem(list->topLevelItem(i));
        tt::FormDriver(dialog).focus("lstSearch");
        tt::FormDriver(dialog).press(Qt::Key_Return);
        return dialog.result();
    });
    // Return in the ward box opens the same list as the cmdWard button.
    driver.focus("txtWard");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Bed is not vacant for the selected ward."});
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    EXPECT_EQ(driver.text("txtBed"), "");
    EXPECT_EQ(driver.focused()->objectName(), "txtWard") << "the focus does not move on";
}

// Leaving the patient box with another code shows that patient, never the earlier one's
// details beside the new code.
TEST_F(AdmissionSearchTest, LeavingThePatientBoxWithAnotherCodeShowsThatPatient) {
    TERVIAN_REQUIRE_ENGINE();
    registeredToday(16, QStringLiteral("NEW VISIT"));
    auto form = open();
    tt::FormDriver driver(*form);
    enterCode(driver, "11");
    chooseBed(*form, 2);
    // The remark and the bed stand for entries made for patient 11, which must not pass to another
    // patient.
    driver.find<QLineEdit>("txtRemarks").setText(QStringLiteral("fever"));
    // Back to the box and out again unchanged: the entry stays.
    driver.focus("TxtPatientID");
    driver.focus("txtRemarks");
    EXPECT_EQ(driver.text("txtBed"), "G2");
    // No Return is pressed here: leaving the box is what has to load patient 16. Compared with the
    // unchanged visit above, the differing code decides whether the entry is kept or emptied.
    driver.type("TxtPatientID", "16");
    driver.focus("txtRemarks");
    EXPECT_EQ(driver.text("TxtFirstName"), "NEW VISIT");
    EXPECT_EQ(driver.text("txtBed"), "");
    EXPECT_EQ(driver.text("txtRemarks"), "");
}

TEST_F(AdmissionSearchTest, YesToThePrintQuestionPrintsTheSheetOfTheNewStay) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    const QString path = dir.filePath("admission.pdf");
    // The provider makes the report print into a PDF that the test can read. It is called later,
    // during the save, so it holds its own copy of the path.
    report::Report::setPrinterProvider([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) VALUES (7, 2, 1, 1)");
    auto form = open();
    tt::FormDriver driver(*form);
    enterCode(driver, "11");
    chooseBed(*form, 2);
    driver.find<QLineEdit>("txtRemarks").setText(QStringLiteral("fever"));
    // No answer is queued, so the question gets the default answer of the scripted messages.
    driver.click("btnSave");  // Yes to "Do You Want Print"
    // The provider is reset before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would let later tests print to a path in a removed folder.
    report::Report::setPrinterProvider({});
    EXPECT_TRUE(messages.saw("Do You Want Print"));
    ASSERT_TRUE(QFile::exists(path)) << messages.texts().join(" / ").toStdString();
    QProcess text;
    // The final dash sends the text to standard output, and -layout keeps the arrangement of the
    // page. The pdftotext program must be installed, otherwise waitForFinished returns false and
    // the test fails.
    text.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The number is 2/2024-25 because the seeded stay of patient 14 already took 1. The other
    // values come from the patient's linked rows, the chosen bed and the remark typed above.
    for (const char* expected : {"IP Admission", "2/2024-25", "RAMAN", "DR RAVI", "GENERAL", "G2", "OLAVAKKODE",
                                 "FARMER", "fever"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_EQ(driver.text("TxtPatientID"), "");  // then a new admission
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmIPAdmission' AND UserAction = 6"), 1);
}

}  // namespace
