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
        db().exec("UPDATE Gen_Patient SET Areacode = 7, Occupationcode = 5, BloodGroupCode = 6, Mobileno = '9847000011', "
                  "Father_SpouseOccupation = 5 WHERE Patientcode = 11");
        registeredToday(12, QStringLiteral("SITA"), 3);  // for the insurance company
        // Registered yesterday, already admitted, and discharged without a visit since.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) VALUES (13, 'OLD VISIT', 1)");
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                  "VALUES (1, 2024, 13, 13, ?, 4)",
                  {QDate(2024, 6, 4)});
        registeredToday(14, QStringLiteral("IN BED"));
        admitted(14, 3);
        registeredToday(15, QStringLiteral("DISCHARGED"));
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, BedCode, "
                  "AdmissionStatus, IsDischarge) VALUES (1, 2023, 1, '1/2023-24', 15, 2, 0, 1)");
        report::setCurrentReport(nullptr);
    }
    void TearDown() override {
        runtime::programState().InsuranceMode = false;
        report::setCurrentReport(nullptr);
        WardsDatabaseTest::TearDown();
    }
    std::unique_ptr<QWidget> open() {
        return std::unique_ptr<QWidget>(ui::FormRegistry::create(QStringLiteral("FrmIPAdmission")));
    }
    static void enterCode(tt::FormDriver& driver, const QString& code) {
        driver.type("TxtPatientID", code);
        driver.focus("TxtPatientID");
        driver.press(Qt::Key_Return);
    }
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
        modals.setHandler([&offered, value](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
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
    EXPECT_TRUE(driver.find<QGroupBox>("fraInsurance").isHidden());
    QStringList offered;
    answerPick(offered, "11");
    enterCode(driver, "");
    EXPECT_EQ(offered, QStringList{"11"});  // not the company's, yesterday's, the admitted or the discharged
    EXPECT_EQ(driver.text("TxtPatientID"), "11");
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
    EXPECT_EQ(modals.shown().size(), 2);
}

TEST_F(AdmissionSearchTest, InsuranceModeAdmitsOnlyCompanyRegistrationsAsCompanyStays) {
    TERVIAN_REQUIRE_ENGINE();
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
    messages.answer(ui::Messages::Answer::No);  // no print
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join("|").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = 12 AND IsCompany = 1 AND InsCmpCode = 3 "
                    "AND AdmissionStatus = 1"),
              1);
}

TEST_F(AdmissionSearchTest, TheSearchShowsAStayForItsSheetAndChangesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const QString own = admitted(11, 1);
    {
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
    db().exec("UPDATE Gen_Patient SET Father_SpouseOccupation = 5 WHERE Patientcode = 14");
    auto form = open();
    tt::FormDriver driver(*form);
    EXPECT_FALSE(driver.find<QPushButton>("btnPreview").isEnabled());
    QStringList offered;
    answerWizard(offered);
    driver.press(Qt::Key_F7);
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
    EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), "SP_RptIP_Admission");
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@IPNo").currentValues(), QVariantList{"1/2024-25"});
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@Companycode").currentValues(), QVariantList{1});
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@FatherOccupation").currentValues(),
              QVariantList{"FARMER"});

    // A shown stay is not changed.
    driver.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Edit Temporairly Disabled "));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE AdmissionStatus = 1"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

TEST_F(AdmissionSearchTest, YesToThePrintQuestionPrintsTheSheetOfTheNewStay) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    const QString path = dir.filePath("admission.pdf");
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
    driver.click("btnSave");  // Yes to "Do You Want Print"
    report::Report::setPrinterProvider({});
    EXPECT_TRUE(messages.saw("Do You Want Print"));
    ASSERT_TRUE(QFile::exists(path)) << messages.texts().join(" / ").toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"IP Admission", "2/2024-25", "RAMAN", "DR RAVI", "GENERAL", "G2", "OLAVAKKODE",
                                 "FARMER", "fever"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_EQ(driver.text("TxtPatientID"), "");  // then a new admission
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmIPAdmission' AND UserAction = 6"), 1);
}

}  // namespace
