// Every built-in report template, read as the programs read it, against the layout it
// had when it was written: a moved section, a lost item or a changed font fails here.
// The expectations are the templates in their written-out form, so a difference names
// the line.
#include "platform/report/ReportDefinition.h"
#include "platform/report/builtin/StateList.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/finalbill/FinalBillPrint.h"
#include "programs/ip/wards/WardReports.h"
#include "programs/lab/dues/DuePrint.h"
#include "programs/lab/imaging/frmImagingResult.h"
#include "programs/lab/invoice/InvoicePrint.h"
#include "programs/lab/results/ResultReport.h"
#include "programs/op/billing/OPBillPrint.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "shared/masters/frmChargesSetup.h"
#include "shared/registration/RegistrationPrint.h"

#include "testing/TestMain.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace tervian;

namespace {

using Maker = std::function<report::ReportDefinition()>;

report::ReportDefinition of(const std::shared_ptr<report::Report>& made) { return made->definition(); }

struct Builtin {
    const char* name;
    Maker make;
};

const Builtin Builtins[] = {
    {"StateList", [] { return of(report::builtin::crpStatelistReport()); }},
    {"ChargesList", [] { return report::parseTemplate(masters::chargesListTemplate()); }},
    {"OPBill", [] { return of(op::crpOPBillingdetail()); }},
    {"OPDueReceipt", [] { return of(op::crpOPDueBillingdetail()); }},
    {"OPDiagnosis", [] { return of(op::crpOPDiagnosisdetail()); }},
    {"OPCasesheet", [] { return of(op::crpOPCasesheetdetail()); }},
    {"OPPrescription", [] { return of(op::crpOPPrescription()); }},
    {"OPPrescriptionProfile", [] { return of(op::crpOPPrescriptionProfile()); }},
    {"PatientDetail", [] { return of(registration::crpOPPatientDetail()); }},
    {"IPAdmission", [] { return of(ip::crpIPAddmission()); }},
    {"IPBedTransfer", [] { return of(ip::crpIPBedTransfer()); }},
    {"IPBedStatus", [] { return of(ip::crpIPBedStatusDetails()); }},
    {"IPLabDetails", [] { return of(ip::crpIPLabDetails()); }},
    {"IPDischargeSummary", [] { return of(ip::CrpIPDischargeSummary()); }},
    {"IPCasesheet", [] { return of(ip::crpIPCasesheetdetail()); }},
    {"IPDiagnosis", [] { return of(ip::crpIPDiagnosisdetail()); }},
    {"IPMedicalCertificate", [] { return of(ip::crpIPMedicalCertificate()); }},
    {"IPFinalBill", [] { return of(ip::crpIPFinalBill()); }},
    {"IPFinalBillDetails", [] { return of(ip::crpIPFinalBillDetails()); }},
    {"IPDueReceipt", [] { return of(ip::crpIPDueBillingdetail()); }},
    {"IPChargeDetail", [] { return of(ip::crpChargedetail()); }},
    {"IPReceiptDetails", [] { return of(ip::crpIPReceiptDetails()); }},
    {"IPBillStatus", [] { return of(ip::crpIPBillStatus()); }},
    {"IPReceiptDetailsByIPNo", [] { return of(ip::crpIPReceiptDetails_IPno()); }},
    {"IPChargeDetailByIPNo", [] { return of(ip::crpIPChargedetail_IPno()); }},
    {"IPPhysicianDetails", [] { return of(ip::crpIPPhyDetails()); }},
    {"LabInvoice", [] { return of(lab::crpInvoiceEntry()); }},
    {"LabDueReceipt", [] { return of(lab::crpDueEntry()); }},
    {"LabScanResult", [] { return of(lab::crpScanResult()); }},
    {"LabXrayResult", [] { return of(lab::crpXrayResult()); }},
    {"LabResultVerdana", [] { return of(lab::resultTemplate(QStringLiteral("crpVerdana_Report"))); }},
    {"LabResultCourier", [] { return of(lab::resultTemplate(QStringLiteral("crpCourier_Report"))); }},
    {"LabResultArial", [] { return of(lab::resultTemplate(QStringLiteral("crpArial_Report"))); }},
};

QString expectedFolder() { return QStringLiteral(TERVIAN_TEMPLATE_EXPECTATIONS); }

TEST(BuiltinTemplatesTest, EveryTemplateReadsAsItWasWritten) {
    const QByteArray record = qgetenv("TERVIAN_RECORD_TEMPLATES");
    for (const Builtin& builtin : Builtins) {
        SCOPED_TRACE(builtin.name);
        const QString written = report::writeTemplate(builtin.make());
        QFile file(QDir(expectedFolder()).filePath(QString::fromLatin1(builtin.name) + QStringLiteral(".txt")));
        if (!record.isEmpty()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(written.toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_EQ(written.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
    }
}

}  // namespace
