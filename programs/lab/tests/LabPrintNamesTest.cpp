// The laboratory's invoice and result prints name the patient as the registration holds
// the name, as the in-patient prints do: they used to print "Mrs. LAKSHMI" for LAKSHMI
// NAIR, the invoice keeping only the first name.
#include "programs/lab/tests/LabMoneyFixture.h"

#include "platform/report/NamedQueries.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using namespace tervian::lab::testing;

namespace {
class LabPrintNamesTest : public tervian::lab::testing::InvoiceTest {};
}  // namespace

TEST_F(LabPrintNamesTest, TheInvoiceAndResultPrintsNameThePatientAsRegistered) {
    registerInvoiceQueries();
    registerResultQueries();
    db().exec("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Lastname, Age, Gender, Activeflag) "
              "VALUES (41, 0, 'LAKSHMI', 'NAIR', '52', 'Female', 1)");
    struct Case {
        qint32 patient;  // 0: a walk-in the registration does not hold
        const char* printed;
    };
    for (const Case& c : {Case{41, "LAKSHMI NAIR"}, Case{0, "LAKSHMI"}}) {
        Invoice inv;
        inv.InvoiceDate = QDate(2024, 3, 5);
        inv.InvoiceResultDate = QDate(2024, 3, 6);
        inv.PatientID = c.patient;
        inv.Salutation1 = QStringLiteral("Mrs.");
        inv.PatientName = QStringLiteral("LAKSHMI");
        inv.PatientAGE = QStringLiteral("52");
        inv.PatientSex = QStringLiteral("Female");
        inv.DoctorName = QStringLiteral("DR RAO");
        inv.lines = {single(10, "100")};
        inv.Rcvdamount = db::Money::fromPaise(10000);
        saveNewInvoice(inv);
        ResultEntry e = glucoseResult(inv.InvoiceNo);
        saveNewResultEntry(e);

        QSqlQuery invoice = report::NamedQueries::run(db(), QStringLiteral("vw_Invoice_Rpt"),
                                                      {{QStringLiteral("@Companycode"), 1},
                                                       {QStringLiteral("@Yearcode"), 24},
                                                       {QStringLiteral("@InvoiceNo"), QString::number(inv.InvoiceNo)}});
        ASSERT_TRUE(invoice.next());
        EXPECT_EQ(invoice.value("PatientName").toString(), c.printed);
        QSqlQuery result = report::NamedQueries::run(
            db(), "SP_LabResultEntry_rpt", {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Entryno", e.EntryNo}});
        ASSERT_TRUE(result.next());
        EXPECT_EQ(result.value("PatientName").toString(), c.printed);
    }
}
