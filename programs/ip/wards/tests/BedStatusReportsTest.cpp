/*
 * Checks the reports opened from the bed status board in two halves. The first test presses the
 * form's buttons and reads back, from the shared current report, which query each one chose and
 * which parameters it passed. The second leaves the form out, runs the named queries against
 * seeded rows and compares the result sets. Both start from the fixture's single stay, patient 11
 * in bed G2, and need the print queries that SetUp registers. Because the current report is state
 * outside the fixture, it is reset before and after each test.
 */
#include "programs/ip/wards/frmIPBedStatus.h"
#include "programs/ip/charges/ChargePrint.h"
#include "WardsFixture.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportViewer.h"
#include "runtime/DocumentPrint.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

class BedStatusReportsTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this check the
        // seeding below would still run with no usable database.
        if (IsSkipped())
            return;
        seedDoctor();
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL'), (2, 'ICU')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'G2', 1), "
                  "(3, 'I1', 2)");
        db().exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (5, 'FARMER')");
        registeredToday(11, QStringLiteral("RAMAN"));
        db().exec("UPDATE Gen_Patient SET Father_SpouseOccupation = 5 WHERE Patientcode = 11");
        // Bed 2 is G2, the later of the two GENERAL beds. G1 stays vacant, so finding the patient
        // on the first button shows that occupied beds are put ahead of vacant ones.
        ip = admitted(11, 2);
        ip::registerIPPrintQueries();  // the stay's account reports
        // A report left by an earlier test would otherwise let a value check pass although this
        // test's button opened nothing.
        report::setCurrentReport(nullptr);
    }
    void TearDown() override {
        report::setCurrentReport(nullptr);
        WardsDatabaseTest::TearDown();
    }
    // Gives one report code its print settings. With type 2 the report opens in a viewer; type 1
    // is the text format, which the end of the first test uses to provoke the refusal.
    void settings(int code, int type) {
        db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) "
                  "VALUES (?, ?, 1, 1)",
                  {code, type});
    }
    // The current report's values by short name.
    static QVariantList values(const char* name) {
        // Dereferences the current report, which is null after SetUp, so call this only once a
        // report has been opened.
        return report::currentReport()->parameterFieldByName(QString::fromLatin1(name)).currentValues();
    }
    int actions(int action) {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmIPBedStatus' AND UserAction = ?",
                     {action});
    }
    // The number of patient 11's stay, as returned by the admission; the reports take it as @IPNo.
    QString ip;
};

TEST_F(BedStatusReportsTest, EachReportButtonPassesItsParametersToItsQuery) {
    TERVIAN_REQUIRE_ENGINE();
    // Code 10 belongs to the bed transfer report, as the switch to the text format further down
    // relies on.
    for (int code : {1, 10, 11})
        settings(code, 2);
    QStringList viewers;
    acceptViewers(viewers);
    ip::frmIPBedStatus board;
    tt::FormDriver driver(board);

    // The bed status of every ward, whatever the board shows.
    driver.press(Qt::Key_F11);
    ASSERT_EQ(viewers.size(), 1);
    // The part after the last dot is compared, so a prefix such as a database or owner name in the
    // location does not matter; a location without a dot is compared whole.
    EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), "SP_Rpt_BedStatusDetails");
    EXPECT_EQ(values("@companycode"), QVariantList{1});
    EXPECT_EQ(actions(8), 1);

    // Before any pick the detail reports get the empty value, never 0 or "".
    driver.click("cmdBedTransfer");
    ASSERT_EQ(viewers.size(), 2);
    // An empty list means that no value was set. A 0 or an empty string would be a list of one
    // element and fail here.
    EXPECT_TRUE(values("@IPNo").isEmpty());

    // The buttons have to be laid out before a bed can be picked. The ward is the one preselected,
    // GENERAL, the first by name.
    driver.click("cmdBedstatus");
    board.optBed_Click(0);  // the occupied bed comes first
    ASSERT_EQ(board.selectedIPNo(), ip);
    driver.click("cmdBedTransfer");
    EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), "SP_RptIP_BedTransfer_IPno");
    EXPECT_EQ(values("@Companycode"), QVariantList{1});
    EXPECT_EQ(values("@IPNo"), QVariantList{ip});
    driver.click("cmdPatientDetails");
    EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), "SP_RptOP_PatientDetail");
    EXPECT_EQ(values("@companycode"), QVariantList{1});
    EXPECT_EQ(values("@Patientcode"), QVariantList{11});
    // The report receives the occupation's text, not its code: the patient row holds 5, which
    // Gen_Occupation resolves to FARMER.
    EXPECT_EQ(values("@FatherOccupation"), QVariantList{"FARMER"});
    // The four are the ward overview, the transfer report before the pick, the same report after
    // it, and the patient details. The action count matches, so the report opened without a pick
    // is recorded too.
    EXPECT_EQ(viewers.size(), 4);
    EXPECT_EQ(actions(8), 4);

    // The stay's account and laboratory reports: each its code's settings, its query, the
    // company and the stay.
    const struct {
        const char* button;
        int code;
        const char* procedure;
    } stayReports[] = {{"cmdBillStatus", 12, "SP_RptIP_BillStatus"},
                       {"cmdAdvanceAmount", 26, "SP_RptIP_ReceiptDetails_IPno"},
                       {"cmdServiceCharges", 27, "SP_RptIP_ChargesDetails_IPno"},
                       {"cmdPhyDetails", 29, "SP_RptIP_PhyDetails_IPno"},
                       {"cmdLabDetails", 28, "SP_RptIP_LabDetails_IPno"}};
    for (const auto& r : stayReports) {
        settings(r.code, 2);
        // The count is taken before the click, so each button must add exactly one viewer however
        // many came before.
        const auto shown = viewers.size();
        driver.click(r.button);
        ASSERT_EQ(viewers.size(), shown + 1) << r.button << messages.texts().join("|").toStdString();
        EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), r.procedure) << r.button;
        EXPECT_EQ(values("@Companycode"), QVariantList{1}) << r.button;
        EXPECT_EQ(values("@IPNo"), QVariantList{ip}) << r.button;
    }
    // Four earlier reports and the five of the loop make nine recorded actions.
    EXPECT_EQ(actions(8), 9);
    // Drops the five viewers of the loop, which brings the list back to four; the check after the
    // refused report then compares with that number.
    viewers.erase(viewers.end() - 5, viewers.end());

    // A detail report set to the text print format prints nothing and records nothing,
    // but says why.
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("|").toStdString();
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 1 WHERE PrintFormCode = 10");
    driver.click("cmdBedTransfer");
    EXPECT_EQ(viewers.size(), 4);
    EXPECT_EQ(actions(8), 9);
    // Compares the whole list, which works because no message had been shown up to the refusal.
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoTextPrintFormat});
    // The refusal is a message to the user and leaves no entry in the error table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

TEST_F(BedStatusReportsTest, TheQueriesGiveTheStayTheTransfersAndEveryBedOnce) {
    TERVIAN_REQUIRE_ENGINE();
    // Moves the stay from G2 to I1, so that the queries below must tell the admission bed, the
    // history and the present bed apart.
    ip::TransferEntry move;
    move.ipNo = ip;
    move.patientCode = 11;
    move.newBed = 3;
    move.movedAt = QDateTime({2024, 6, 6}, {9, 0});
    ip::StayRecords::transfer(move);
    // An ended stay of the same patient must not add a row to the bed status.
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, BedCode, "
              "AdmissionStatus) VALUES (1, 2023, 1, '1/2023-24', 11, 3, 0)");

    QSqlQuery sheet = report::NamedQueries::run(
        db(), "SP_RptIP_Admission", {{"@Companycode", 1}, {"@IPNo", ip}, {"@FatherOccupation", "FARMER"}});
    ASSERT_TRUE(sheet.next());
    EXPECT_EQ(sheet.value("Patientname").toString(), "RAMAN");
    EXPECT_EQ(sheet.value("Bednumber").toString(), "G2");  // the bed given at admission
    EXPECT_EQ(sheet.value("Wardname").toString(), "GENERAL");
    EXPECT_EQ(sheet.value("FatherOccupation").toString(), "FARMER");
    // One row only, although the stay now has two rows in its transfer history.
    EXPECT_FALSE(sheet.next());

    QSqlQuery moves = report::NamedQueries::run(db(), "SP_RptIP_BedTransfer_IPno", {{"@Companycode", 1}, {"@IPNo", ip}});
    QStringList beds;
    while (moves.next())
        beds << moves.value("Bednumber").toString() + (moves.value("Tr_ToDate").isNull() ? "" : " closed");
    // The history comes oldest first. The transfer gave the G2 row an end date, while the I1 row
    // has none because the patient still lies there.
    EXPECT_EQ(beds, QStringList({"G2 closed", "I1"}));

    QSqlQuery status = report::NamedQueries::run(db(), "SP_Rpt_BedStatusDetails", {{"@companycode", 1}});
    QStringList rows;
    while (status.next())
        rows << status.value("Wardname").toString() + " " + status.value("Bednumber").toString() + " " +
                    status.value("BedStatus").toString() + " " + status.value("IPNo").toString();
    // A vacant bed has no stay number, hence the trailing space in its row. I1 appears once
    // although the ended stay names the same bed and the same patient.
    EXPECT_EQ(rows, QStringList({"GENERAL G1 Vacant ", "GENERAL G2 Vacant ", "ICU I1 Occupied " + ip}));

    // The stay's laboratory tests: the live lines of its in-patient invoices only.
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, 'HAEMATOLOGY')");
    db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
    db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, DeptNo, SampleNo) VALUES (1, 'HAEMOGRAM', 1, 1), "
              "(2, 'LIPID PROFILE', 1, 1)");
    // Three invoices for the same stay, of which one qualifies: 7 is in-patient and active, 8 is
    // out-patient, and 9 is in-patient but inactive.
    db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, InvoiceDate, Patienttype, Ipno, Activeflag) "
              "VALUES (1, 2024, 7, '2024-06-06', 'IP', ?, 1), (1, 2024, 8, '2024-06-06', 'OP', ?, 1), "
              "(1, 2024, 9, '2024-06-07', 'IP', ?, 0)",
              {ip, ip, ip});
    db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Invoice_line_no, Testcode, Amount, "
              "Activeflag, IsResultEntered) VALUES (1, 2024, 7, 1, 1, 250, 1, 1), (1, 2024, 7, 2, 2, 400, 0, 0), "
              "(1, 2024, 8, 1, 2, 400, 1, 0), (1, 2024, 9, 1, 2, 400, 1, 0)");
    QSqlQuery lab = report::NamedQueries::run(db(), "SP_RptIP_LabDetails_IPno", {{"@Companycode", 1}, {"@IPNo", ip}});
    QStringList tests;
    while (lab.next())
        tests << lab.value("TestName").toString() + " " + lab.value("ResultStatus").toString();
    EXPECT_EQ(tests, QStringList{"HAEMOGRAM Ready"});
}

}  // namespace
