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

#include "platform/report/Templates.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>
#include <functional>

using namespace tervian;

namespace {

using Maker = std::function<report::ReportDefinition()>;

// The definition is returned by value, so it stays usable after the report behind the temporary
// pointer is gone. The pointer is dereferenced unchecked and must not be null.
report::ReportDefinition of(const std::shared_ptr<report::Report>& made) { return made->definition(); }

// One row ties a template to its expectation: the name picks the file, and the maker supplies the
// definition that is written out and compared with it.
struct Builtin {
    // Also the stem of the expectation file, so "OPBill" is compared with OPBill.txt. Renaming a
    // row means renaming its file.
    const char* name;
    // A callable rather than a finished definition, so a template is built inside the test loop,
    // under its own trace, and not while static objects are initialised.
    Maker make;
};

// Most rows unwrap a finished report through of(). ChargesList starts from template text instead
// and has to be parsed first. A new row needs an expectation file before the comparing run can
// pass.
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

// The macro must expand to a string literal, since QStringLiteral accepts nothing else. The folder
// is therefore fixed when the tests are built.
QString expectedFolder() { return QStringLiteral(TERVIAN_TEMPLATE_EXPECTATIONS); }

// Works in two modes. Normally each template is written out and compared with its file; when
// recording, the files are overwritten with the present output and nothing is compared, so a
// recording run says nothing about correctness.
TEST(BuiltinTemplatesTest, EveryTemplateReadsAsItWasWritten) {
    // An unset variable and one set to an empty value both read as empty and leave the test
    // comparing. Any other value, even "0", switches to recording.
    const QByteArray record = qgetenv("TERVIAN_RECORD_TEMPLATES");
    for (const Builtin& builtin : Builtins) {
        SCOPED_TRACE(builtin.name);
        const QString written = report::writeTemplate(builtin.make());
        QFile file(QDir(expectedFolder()).filePath(QString::fromLatin1(builtin.name) + QStringLiteral(".txt")));
        if (!record.isEmpty()) {
            // Truncating matters when the new text is shorter than the old, whose tail would
            // otherwise remain. A failed open ends the whole test, leaving the later templates
            // unrecorded.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(written.toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        // Both sides become std::string so that a failure prints readable text. The file is opened
        // without text translation, so line endings count too. A difference does not stop the
        // loop, and one run reports every template that changed.
        EXPECT_EQ(written.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
    }
}

// "Father/Spouse Occupation" was cut at its box, or broken into a second line that ran into
// the row below: every static caption of every template compiled into the programs fits
// its box, in the face, size and weight the template gives it, on the page (the box's own
// twips) and in the preview at each of its usual zooms, where the font's size is rounded
// to whole pixels.
TEST(BuiltinTemplatesTest, EveryCaptionFitsItsBox) {
    QStringList names;
    for (const QFileInfo& file : QDir(QStringLiteral(":/templates")).entryInfoList({QStringLiteral("*.tvr")}, QDir::Files))
        names << file.completeBaseName();
    // The table has 33 rows, so at least 37 resources are required. Without this floor an empty
    // resource folder would give no names, and the loop below would pass having measured nothing.
    EXPECT_GE(names.size(), qsizetype(std::size(Builtins)) + 4) << "the pharmacy's templates are read too";
    // Dots per inch: the page's twips, then the preview's 96 at 50% to 200%.
    const double resolutions[] = {double(report::TwipsPerInch), 48, 72, 96, 120, 144, 192};
    QStringList faults;
    for (const QString& name : names) {
        const report::ReportDefinition definition = report::builtinTemplate(name);
        for (const report::SectionDefinition& section : definition.sections) {
            for (const report::ReportItem& item : section.items) {
                if (item.kind != report::ReportItem::Kind::Text || item.value.trimmed().isEmpty())
                    continue;
                const report::FontSpec& spec = item.hasFont ? item.font : definition.font;
                for (const double dpi : resolutions) {
                    QFont font(spec.family);
                    // A 10 point font at 48 dpi is 6.67 pixels and rounds up to 7, while its box
                    // shrinks exactly; a caption that fits on the page can therefore overflow in
                    // the preview. The minimum of 1 is there because Qt requires a pixel size
                    // above zero.
                    font.setPixelSize(qMax(1, qRound(spec.points * dpi / 72.0)));
                    font.setBold(spec.bold);
                    font.setItalic(spec.italic);
                    const QFontMetricsF metrics(font);
                    const double wide = metrics.horizontalAdvance(item.value);
                    const double room = item.width * dpi / report::TwipsPerInch;
                    const double tall = item.height * dpi / report::TwipsPerInch;
                    // The width must fit exactly, but the line height may exceed the box by one
                    // dot.
                    if (wide <= room && metrics.height() <= tall + 1)
                        continue;
                    faults << QStringLiteral("%1 %2: \"%3\" at %4 dpi needs %5 x %6 dots, its box is %7 x %8 (%9 x %10 twips)")
                                  .arg(name, report::ReportDefinition::defaultName(section.kind, section.group),
                                       item.value)
                                  .arg(dpi)
                                  .arg(wide, 0, 'f', 1)
                                  .arg(metrics.height(), 0, 'f', 1)
                                  .arg(room, 0, 'f', 1)
                                  .arg(tall, 0, 'f', 1)
                                  .arg(item.width)
                                  .arg(item.height);
                    // Leaves only the loop over resolutions, so a caption is listed once, at the
                    // first resolution where it fails, with the page's own tried first.
                    break;
                }
            }
        }
    }
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
