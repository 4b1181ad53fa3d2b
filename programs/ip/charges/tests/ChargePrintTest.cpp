// The named queries behind the prints of an admission's bills and receipts read the
// rows of their document on both engines.
#include "AccountsFixture.h"

#include "platform/report/NamedQueries.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using ip::testing::rupees;

namespace {

class ChargePrintTest : public ip::testing::AccountsTest {};

TEST_F(ChargePrintTest, EachQueryReadsTheRowsOfItsDocument) {
    TERVIAN_REQUIRE_ENGINE();
    // The queries are run by name further down, so they are registered before the first run.
    registerIPPrintQueries();
    // The bill print reads its Companyname from this row, expected below as CITY HOSPITAL.
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname, Activeflag) VALUES (1, 'CITY HOSPITAL', 1)");
    IPReceipt r;
    r.receiptDate = QDate(2024, 6, 6);
    r.patientCode = 21;
    r.amount = rupees("5000");
    r.ipNo = ipNo;
    Save_NewIPReceipt(r);
    IPCharge b;
    b.billDate = QDate(2024, 6, 7);
    b.patientCode = 21;
    b.ipNo = ipNo;
    IPChargeLine a, c;
    a.chargesCode = 1;
    a.noOfTimes = rupees("2.5");  // at the master's 100
    a.lineAmount = rupees("250");
    // Service 3 is of type Input with a master amount of 0, so the line carries its amount
    // directly and no count.
    c.chargesCode = 3;
    c.lineAmount = rupees("75.25");
    b.lines = {a, c};
    Save_NewIPCharge(b);
    // The sale goes in as a plain row under the same IP number, with SalesCode 7 to tell it apart
    // from the bill and receipt, which are both number 1.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, Active, Billdate) "
              "VALUES (1, 2024, 7, 'IP', ?, 1000, 1, ?)",
              {ipNo, QDateTime({2024, 6, 7}, {11, 5})});

    // One set of parameters serves all the queries; Billno and Recno are both 1 because the test
    // saves one bill and one receipt.
    const QHash<QString, QVariant> stay{{"@Companycode", 1}, {"@IPNo", ipNo}, {"@Billno", 1}, {"@Recno", 1}};
    // Collects one column as text in the order the query returns its rows, so the comparisons
    // below check row order and row count as well as values.
    const auto rows = [&](const char* name, const char* column) {
        QSqlQuery q = report::NamedQueries::run(db(), name, stay);
        QStringList values;
        while (q.next())
            values << q.value(column).toString();
        return values;
    };
    EXPECT_EQ(rows("SP_RptIP_ChargesDetails", "ChargesDesc"), (QStringList{"DRESSING", "PROCEDURE"}));
    // The company name comes once per bill line, so the bill's two lines give it twice.
    EXPECT_EQ(rows("SP_RptIP_ChargesDetails_IPno", "Companyname"), (QStringList{"CITY HOSPITAL", "CITY HOSPITAL"}));
    EXPECT_EQ(rows("SP_RptIP_ReceiptDetails", "PatientName"), QStringList{"ASHA"});
    EXPECT_EQ(rows("SP_RptIP_ReceiptDetails_IPno", "IPNo"), QStringList{ipNo});
    // The status lists the stay's receipt, charge bill and pharmacy sale together, one row each,
    // with the document's number in the text.
    EXPECT_EQ(rows("SP_RptIP_BillStatus", "Description"),
              (QStringList{"Amount Received, Ref. Receipt no. : 1", "Bill amount, Refer Charges Bill no. : 1",
                           "Pharmacy : Details refer Bill no.: 7"}));
    EXPECT_EQ(rows("SP_RptIP_PhyDetails_IPno", "SalesCode"), QStringList{"7"});
    EXPECT_TRUE(rows("SP_RptIP_ReceiptDetails", "AmountinWords") == QStringList{""});
}

}  // namespace
