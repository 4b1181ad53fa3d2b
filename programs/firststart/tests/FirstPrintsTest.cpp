// The documents of a fresh installation's first day, printed with the print settings the
// first start gave them: every print carries its heading (the hospital, the document's
// title, the patient, the document's number and date) and no placeholder of an empty
// master ("Not Required", a pin of "0"). The documents are handed to the print dispatch
// as their windows hand them: the registration, the out-patient bill, the stay's admission,
// advance receipt, charges bill, final bill, bill status and detail reports, case sheet,
// final diagnosis and discharge summary, bed transfer and bed status, the laboratory's
// invoice and result, the pharmacy's sale slip and receipt; the out-patient's diagnosis,
// case sheet, prescription and due receipt, the final bill's collection, and the bed
// status window's laboratory and pharmacy details of the stay, the stay's due receipt and
// medical certificate, the laboratory's due receipt, scan and X-ray results, and the
// pharmacy's supplier payment.
#include "programs/firststart/FirstDay.h"
#include "FirstStartSteps.h"

#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "kit/textprint/TextPreview.h"
#include "platform/db/Money.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/charges/StayForms.h"
#include "programs/ip/clinical/ClinicalRecords.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "programs/ip/finalbill/FinalBillPrint.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/WardReports.h"
#include "programs/lab/invoice/InvoicePrint.h"
#include "programs/lab/dues/DuePrint.h"
#include "programs/lab/dues/DueRecords.h"
#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/imaging/frmImagingResult.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/results/ResultRecords.h"
#include "programs/lab/results/ResultReport.h"
#include "programs/op/billing/OPBillPrint.h"
#include "programs/op/billing/OPBillRecords.h"
#include "programs/op/billing/OPDueRecords.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "programs/op/consultation/ConsultationRecords.h"
#include "programs/op/consultation/PrescriptionRecords.h"
#include "programs/pharmacy/accounts/PaymentPrint.h"
#include "programs/pharmacy/accounts/ReceiptPrint.h"
#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/sales/SalesPrint.h"
#include "runtime/DocumentPrint.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"
#include "shared/billing/DocumentReport.h"
#include "shared/printing/frmPrintSettings.h"
#include "shared/registration/RegistrationPrint.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QWidget>

using namespace tervian;
namespace tt = tervian::testing;
using db::Money;
using runtime::loginContext;

namespace {

// A total a print must show: its caption followed by the figure the document stored
// (other figures of the same row, such as a total's other columns, may stand between).
// A figure left to another desk is one its print does not show yet: the check then
// expects it missing, so mending the print fails here until the row is marked done.
struct Figure {
    // Searched for as plain text anywhere in the page. A short caption such as "Total" therefore
    // also matches the start of "Total Amount".
    QString caption;
    // Text with two decimals as `stored` returns it, sign included, because the page is compared
    // as text and not as a number.
    QString value;
    // Null means that the print must show the figure. Standing last with a default, it lets a row
    // give just its caption and value.
    const char* leftTo = nullptr;
};

// The caption and the value are escaped, so their dots and brackets are matched literally. Between
// them may stand words or spaces, then up to three other amounts, which puts the value among the
// first four amounts after its caption.
bool showsFigure(const QString& page, const Figure& figure) {
    // For the caption "Total" and the value "150.00", the page text "Total 1,250.00 150.00"
    // matches, with 1,250.00 taken as a column in between. "Total 1150.00" does not, because a
    // skipped amount must end in white space. "Total -150.00" does not either: the gap after the
    // caption stops at a minus sign, so a negative figure must carry its sign in the value.
    const QRegularExpression shown(QRegularExpression::escape(figure.caption) +
                                   QStringLiteral(R"([^0-9\-]*(?:-?[0-9][0-9,]*\.[0-9]{2}\s+){0,3})") +
                                   QRegularExpression::escape(figure.value) + QStringLiteral("(?![0-9])"));
    return shown.match(page).hasMatch();
}

// What a print shows beside its heading: the captions of its lines (in their order, on
// one line) and its totals.
struct Contents {
    // Joins the row to its document in the final loop. A row is read only when this equals a
    // document's `printCode`.
    qint16 printCode;
    // Joined with single spaces and looked for as one unbroken text, so order and wording must
    // follow the print's caption line exactly. An empty list joins to an empty text, which every
    // page contains, and so leaves just the figures to check.
    QStringList captions;
    QList<Figure> figures = {};
};

// A document as its window hands it to the print dispatch.
struct Printed {
    // Handed over as both the form's name and its caption, and shown in the trace of a failure.
    // Documents printed from the same window share it, so the print code is what tells them apart.
    const char* name;
    qint16 printCode;
    // Left empty for the documents that are handed over as a text request alone, such as the
    // out-patient bill. `print` fills in the form's name, caption and print code, so they need not
    // be set here.
    runtime::ReportRun run;
    // Absent for documents without a text format. Some documents carry both this and a run; the
    // print type in the stored settings, not this member, then decides how `print` collects the
    // page.
    std::optional<runtime::TextPrintRequest> text;
    // What its heading must show besides the hospital and the patient.
    QStringList heading;
    bool ofPatient = true;  // a supplier's payment names no patient
};

// The fixture turns each document into one text page, whichever way it is printed, so that the
// test can search them all alike.
class FirstPrintsTest : public tt::DatabaseTest {
protected:
    // Previews are top-level windows that outlive the print call, so they are deleted before the
    // base class tears the database down. Deleting inside the loop is sound because
    // `topLevelWidgets` returns its own list, which does not shrink as windows go.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<textprint::frmTextPreview*>(w))
                delete w;
        tt::DatabaseTest::TearDown();
    }

    // The print of one document: a text format's page as its preview writes it, a template's
    // as the printer gets it.
    QString print(Printed& document) {
        // The document is taken by non-const reference because these fields are written into its
        // run. Any form name, caption or print code that a run builder had set is replaced here.
        document.run.formName = QString::fromLatin1(document.name);
        document.run.formCaption = QString::fromLatin1(document.name);
        document.run.printCode = document.printCode;
        // The settings come from the database as the first start wrote them, so the test follows
        // whatever print type a document was given there. A document without settings fails here
        // but is still sent to the dispatch.
        const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(document.printCode);
        EXPECT_TRUE(settings.found) << document.name;
        if (settings.printType == 1) {
            // The preview file has one fixed path for all documents. Without this removal, a print
            // that wrote nothing would leave the previous document's page to be read as its own.
            QFile::remove(textprint::previewFilePath());
            textprint::forgetDocumentData();
            runtime::Print_Document(false, document.run, document.text);
            QFile page(textprint::previewFilePath());
            // A page that cannot be opened comes back as an empty text, which the caller reports
            // as "nothing was printed".
            if (!page.open(QIODevice::ReadOnly))
                return {};
            // Columns are padded with runs of spaces. `simplified` reduces each run and each line
            // break to one space, so that captions joined by single spaces, and texts such as "1
            // ECG 250.00", can be found.
            return QString::fromUtf8(page.readAll()).simplified();
        }
        tt::PdfPrinterStandIn printer(QDir(database().programFolder()).filePath("print.pdf"));
        runtime::Print_Document(true, document.run, document.text);
        return printer.takeText();
    }
    // Builds the request of a text format. The kind is turned to upper case, so "OP Billing" is
    // sent as "OP BILLING", and the admission number stays empty unless the document belongs to a
    // stay.
    static runtime::TextPrintRequest text(const QString& number, const char* kind, const QString& ipNo = {}) {
        runtime::TextPrintRequest request;
        request.documentNo = number;
        request.documentKind = QString::fromLatin1(kind).toUpper();
        request.admissionNo = ipNo;
        return request;
    }
    QStringList errors() { return firststart::testing::errorEntries(db()); }
    // A stored figure as the prints write it.
    QString stored(const QString& sql, const QVariantList& values = {}) {
        // Passing the scalar through `Money` gives every expected figure the same text form,
        // whatever numeric type the column or the SQL expression returns.
        return Money::fromVariant(db().scalar(sql, values)).toString();
    }

    // Emptied before each print in the loop, so that a message found afterwards belongs to the
    // document just printed.
    tt::ScriptedMessages messages;
};

}  // namespace

// One long day in a fixed order: set up the session and masters, save the records, register the
// report queries, list the documents, compare their codes with the known ones, then print and
// check each page. The records depend on one another: the dues need their bills, the final bill
// needs the stay's charges and advance, and the reports need the numbers that the saves return.
TEST_F(FirstPrintsTest, EveryDocumentOfTheFirstDayPrintsItsHeadingAndNoPlaceholder) {
    TERVIAN_REQUIRE_ENGINE();
    // A reference to the shared session, not a copy: what is set below is what other code reading
    // `loginContext` sees.
    runtime::LoginContext& ctx = loginContext();
    // The first start, and a program's start with the "Not Required" rows of the masters.
    firststart::testing::startFresh(db());
    // These follow `startFresh` because the financial year is copied from `YearCode`, which the
    // test reads but does not set itself.
    ctx.UserCode = 1;
    ctx.MsgTitle = "Tervian";
    ctx.FinYearCode = ctx.YearCode;
    // Taken once and used for the stored dates as well as for the expected date text, so both name
    // the same day.
    const QDate today = QDate::currentDate();
    ctx.ShiftDate = today.toString("dd/MM/yyyy");
    const QString year = QString::number(ctx.YearCode);
    // The year code serves as a key in the rows below and also as a calendar year in the expected
    // IP number. If it were not today's financial year, later failures would be misleading, so the
    // test stops here.
    ASSERT_EQ(ctx.YearCode, runtime::financialYearOf(today));

    // The administrator fills the company information and the general company master.
    for (const char* table : {"lab_Company", "Gen_Company"})
        db().exec(QString("UPDATE %1 SET Companyname = 'SUNRISE HOSPITAL', DLNO = 'TN-20B-1234', Doorno = '12', "
                          "Street = 'MAIN ROAD', Area = 'RS PURAM', City = 'COIMBATORE', Pincode = '641002', "
                          "Phoneno = '0422 2551234' WHERE Companycode = 1")
                      .arg(table));
    // The pharmacy's start takes its firm from the company information.
    EXPECT_TRUE(runtime::fillPharmacyCompany());
    // The pharmacy's company table is not among those updated above. The name found here shows
    // that `fillPharmacyCompany` carried it over, which is why that call has to follow the
    // updates.
    EXPECT_EQ(db().scalar("SELECT Companyname FROM Pharma_Company WHERE Companycode = 1").toString(),
              "SUNRISE HOSPITAL");

    // A patient registered with nothing but a name: area, blood group and occupations are
    // the "Not Required" rows.
    db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DR. MEERA')");
    // The name is split over two columns, and some prints show both parts while others may show
    // one. The check common to all patient documents therefore looks for "RAJAN", and a document
    // that must show the full name lists "RAJAN KUMAR" in its own heading.
    db().exec("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Lastname, Age, Gender, Areacode, "
              "BloodGroupCode, Occupationcode, Father_SpouseOccupation, Doctorcode, Activeflag) "
              "VALUES (1, 1, 'RAJAN', 'KUMAR', '42', 'Male', 0, 0, 0, 0, 1, 1)");
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, RegnDayCount) "
              "VALUES (1, ?, 1, 1, ?, 1)",
              {ctx.YearCode, today});

    // A fixed service once, as a bill's line (the out-patient's and the stay's alike).
    const auto onceAt = [](auto line, qint32 chargesCode, const char* amount) {
        // The parameter is `auto`, so the same code fills an out-patient line and a stay's line,
        // provided both have these field names. The line is taken by value and the filled copy
        // returned. With a count of 1 the rate and the line amount are equal: 100 x 1 = 100.
        line.chargesCode = chargesCode;
        line.chargesType = "FIXED";
        line.chargesAmt = Money::fromString(amount);
        line.noOfTimes = Money::fromString("1");
        line.lineAmount = Money::fromString(amount);
        return line;
    };
    // The out-patient bill of the visit.
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount) "
              "VALUES (2, 'CONSULTATION', 'Fixed', 'OP', 100)");
    // The bill comes to 100 with 60 received, which leaves the 40 that the due entry below
    // collects. Changing either amount means changing the due entry and the "40.00" expected on
    // its receipt.
    op::OPBill opBill;
    opBill.billDate = today;
    opBill.patientCode = 1;
    opBill.doctorCode = 1;
    opBill.lines = {onceAt(op::OPBillLine{}, 2, "100")};
    opBill.amountRecvd = Money::fromString("60");
    const qint32 opBillNo = op::Save_NewOPBill(opBill);
    // Its due, paid at the counter the same day.
    const qint32 opDueNo = [&] {
        // The entry points to its bill by year, number and date, so the bill has to be saved
        // first. The lambda is called on the spot and keeps just the entry's number, which the
        // receipt's print needs.
        op::OPDueEntry due;
        due.entryDate = today;
        due.yearCode = ctx.YearCode;
        due.billNo = opBillNo;
        due.billDate = today;
        due.patientCode = 1;
        due.recvAmount = Money::fromString("40");
        return op::Save_NewOPDue(due);
    }();
    // The visit's diagnosis entry, case sheet and prescription.
    db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'GENERAL MEDICINE')");
    db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES (1, 'TYPHOID FEVER', 'A01')");
    // Diagnosis and case sheet are saved through the same call and differ in `isCasesheet` and in
    // the department, which the case sheet leaves at 0. The two numbers returned are kept apart
    // because each is printed under its own print code.
    const auto consultation = [&](bool casesheet) {
        op::ConsultationEntry e;
        e.entryDate = QDateTime(today, QTime(9, 10));
        e.patientCode = 1;
        e.doctorCode = 1;
        e.drDeptCode = casesheet ? 0 : 1;
        e.isCasesheet = casesheet;
        e.nextDays = 5;
        // Kept in step with `nextDays`: both say five days from today.
        e.nextDate = today.addDays(5);
        e.bp = "120/80";
        // Refers to diagnosis code 1, TYPHOID FEVER, inserted just above. That name, not the code,
        // is what the prints must show.
        e.lines.push_back({1, {}, {}});
        return op::Save_NewConsultation(e);
    };
    const qint32 opDiagnosisNo = consultation(false);
    const qint32 opCasesheetNo = consultation(true);
    // Item 1 is used twice: by the prescription below and by the first pharmacy sale further down,
    // whose slip must show PARACETAMOL.
    db().exec("INSERT INTO Phma_Item (Itemcode, Itemname) VALUES (1, 'PARACETAMOL 500')");
    db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
    const qint32 prescriptionNo = [&] {
        op::Prescription p;
        p.entryDate = today;
        p.patientCode = 1;
        p.patientName = "RAJAN KUMAR";
        p.sex = "Male";
        p.age = "42";
        p.doctorCode = 1;
        op::DrugLine drug;
        drug.genericCode = 1;
        drug.itemCode = 1;
        drug.dosage = "1-0-1";
        // Fits the dosage and the days: "1-0-1" is two a day, and 2 x 5 days = 10.
        drug.qty = 10;
        drug.days = 5;
        p.lines = {drug};
        return op::Save_NewPrescription(p);
    }();

    // The stay: admitted, an advance, a service bill and the final bill.
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    // Bed 1 is where the patient is admitted and what the final bill names. Its number "G1" is
    // looked for in the bed transfer and bed status prints.
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, Bed_Charge) VALUES (1, 'G1', 1, 500)");
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount) "
              "VALUES (1, 'DRESSING', 'Fixed', 'IP', 150)");
    ip::AdmissionEntry entry;
    entry.patientCode = 1;
    entry.patientName = "RAJAN";
    entry.doctorCode = 1;
    entry.bedCode = 1;
    // The time matters as well as the date: the admission print must show 09:30, and the bed's
    // period on the final bill runs from here.
    entry.admittedAt = QDateTime(today, QTime(9, 30));
    const QString ipNo = ip::StayRecords::admit(entry).ipNo;
    // Builds the year part of the IP number from the year code and the last two digits of the next
    // year. For 2024 the next year is "2025", `mid(2, 2)` gives "25", and the IP number expected
    // below is "1/2024-25".
    const QString yearText = year + "-" + QString::number(ctx.YearCode + 1).mid(2, 2);
    EXPECT_EQ(ipNo, "1/" + yearText) << "the IP number carries the financial year";
    // The advance of 1000 is checked three ways: as "1000.00" and in words on its receipt, as the
    // total of the stay's advances, and as part of what the stay has paid in the bill status.
    ip::IPReceipt advance;
    advance.receiptDate = today;
    advance.patientCode = 1;
    advance.amount = Money::fromString("1000");
    advance.ipNo = ipNo;
    const qint32 advanceNo = ip::Save_NewIPReceipt(advance);
    ip::IPCharge charge;
    charge.billDate = today;
    charge.patientCode = 1;
    charge.doctorCode = 1;
    charge.ipNo = ipNo;
    // A service priced by its amount has no count.
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount) "
              "VALUES (3, 'ECG', 'Input', 'Both', 0)");
    // The count is left unset on purpose of the check: the charges bill must show "1 ECG 250.00"
    // with nothing between name and amount, while the counted DRESSING shows "2 DRESSING 1.00
    // 150.00".
    ip::IPChargeLine ecg;
    ecg.chargesCode = 3;
    ecg.chargesType = "INPUT";
    ecg.lineAmount = Money::fromString("250");
    // The order gives the serial numbers expected on the print, ECG first and DRESSING second.
    // Together the lines come to 250 + 150 = 400.
    charge.lines = {ecg, onceAt(ip::IPChargeLine{}, 1, "150")};
    const qint32 chargeNo = ip::Save_NewIPCharge(charge);
    // The stay's case sheet, its final diagnosis and its discharge summary.
    const auto clinicalEntry = [&](bool casesheet) {
        // Case sheet and final diagnosis differ in `isCasesheet` alone and share one save call.
        // Their numbers are kept, since each print asks for its entry by number.
        ip::DiagnosisEntry e;
        e.entryDate = QDateTime(today, QTime(9, 45));
        e.patientCode = 1;
        e.doctorCode = 1;
        e.ipNo = ipNo;
        e.isCasesheet = casesheet;
        e.bp = "120/80";
        e.diagnoses = {1};
        return ip::ClinicalRecords::saveNewEntry(e);
    };
    const qint32 casesheetNo = clinicalEntry(true);
    const qint32 diagnosisNo = clinicalEntry(false);
    {
        // The heading and its text are saved as a template first, because the summary needs the
        // header code that this save returns. The summary then takes the template's lines
        // unchanged. The text is stored as RTF, while the print is searched for its plain words,
        // "Recovered well.".
        ip::SummaryTemplate general{0, "GENERAL", {{"COURSE", "", "{\\rtf1 Recovered well.}"}}};
        ip::SummaryEntry summary;
        summary.headerCode = ip::DischargeRecords::saveNewTemplate(general);
        summary.patientCode = 1;
        summary.ipNo = ipNo;
        summary.nextReview = today.addDays(7);
        summary.lines = general.lines;
        ip::DischargeRecords::saveNewSummary(summary);
    }

    // A laboratory invoice of the stay, before its final bill.
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, 'HAEMATOLOGY')");
    db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
    db().exec("INSERT INTO LAB_TestMaster (TestCode, DeptNo, SampleNo, TestName, Rate1) "
              "VALUES (1, 1, 1, 'HAEMOGRAM', 250)");
    // An invoice of the patient, referred by the doctor: each test (code, department) at 250.
    using Tests = std::vector<std::pair<qint32, qint32>>;
    // Saves an invoice and returns it. Callers that print or refer to it later read `InvoiceNo`
    // from the returned object. Without a list of tests it holds the one HAEMOGRAM, test 1 of
    // department 1.
    const auto labInvoice = [&](const QString& type, const QString& stay, const char* received,
                                const Tests& tests = {{1, 1}}) {
        lab::Invoice invoice;
        invoice.InvoiceDate = today;
        invoice.PatientID = 1;
        invoice.Salutation1 = "Mr.";
        invoice.PatientName = "RAJAN KUMAR";
        invoice.PatientAGE = "42";
        invoice.PatientSex = "Male";
        invoice.DoctorID = 1;
        invoice.DoctorName = "DR. MEERA";
        invoice.Patienttype = type;
        invoice.Ipno = stay;
        for (const auto& [code, department] : tests) {
            lab::InvoiceLine test;
            test.Testcode = code;
            test.DeptNo = department;
            test.SampleNo = 1;
            test.TestRate = Money::fromString("250");
            test.Amount = Money::fromString("250");
            invoice.lines.append(test);
        }
        invoice.Rcvdamount = Money::fromString(received);
        // Comes after the lines and the received amount are set and before the save, so that the
        // amounts are worked out from the complete invoice. With one test at 250 and 200 received,
        // 50 remains due.
        lab::computeAmounts(invoice);
        lab::saveNewInvoice(invoice);
        return invoice;
    };
    // Received in full, 250 for one test at 250, so this invoice leaves nothing due of its own. It
    // is the one that the stay's laboratory details must list.
    labInvoice("IP", ipNo, "250");

    ip::FinalBill bill;
    bill.billDate = today;
    bill.patientCode = 1;
    bill.bedCode = 1;
    bill.ipNo = ipNo;
    bill.admittedAt = entry.admittedAt;
    // The stay gathered at 12:00 (its bed's period, half a day, names both its times), and
    // a typed DRESSING row that leaves 150 to pay.
    const QDateTime billedAt(today, QTime(12, 0));
    // Takes up what the stay has at this point of the test. The pharmacy sale to the stay is
    // inserted later, so it is not among these lines, although the bill status printed afterwards
    // counts it.
    bill.lines = ip::gatherStay(ipNo, true, ip::GatheringHost::FinalBill, billedAt);
    // The gathered lines are copied into the bill before the typed row is added, so `gathered`
    // holds only what came from the stay. Moving this below the `push_back` would pass the typed
    // row off as gathered.
    bill.gathered = ip::StayGathering{true, billedAt, bill.lines};
    // The balance of the gathered lines is not written down as a number here. The typed row is
    // worked out from it, so the bill ends at 150 even when the gathered charges change.
    const ip::BillTotals gathered = ip::billTotals(bill.lines);
    ip::FinalBillLine line;
    line.transDate = billedAt;
    line.description = "DRESSING";
    // One of the two amounts is always zero. With a gathered balance of -350, the due is 150 + 350
    // = 500 and the received amount is 0, and -350 + 500 = 150. With a balance of 400, the due is
    // 0 and the received amount is 250, and 400 - 250 = 150.
    line.amountDue = std::max(Money::fromString("150") - gathered.balance, Money());
    line.amountReceived = std::max(gathered.balance - Money::fromString("150"), Money());
    line.kind = 1;  // the DRESSING of the charges master
    bill.lines.push_back(line);
    const qint32 finalNo = ip::Save_NewFinalBill(bill);
    // Collected but for 50, which is paid a day's due entry later.
    ip::FinalBillCollection collection;
    // Refers to the saved final bill, so it must follow that save. Of the 150 to pay it takes 100,
    // and the remaining 50 goes to the due entry below.
    collection.billNo = finalNo;
    collection.ipNo = ipNo;
    collection.amountReceived = Money::fromString("100");
    ip::Save_Collection(collection);
    ip::DueEntry ipDue;
    ipDue.entryDate = today;
    ipDue.billNo = finalNo;
    ipDue.billDate = today;
    ipDue.ipNo = ipNo;
    ipDue.amount = Money::fromString("50");
    // The number is kept because the due receipt is printed by its entry number, not by the number
    // of the final bill.
    const qint32 ipDueNo = ip::Save_DueEntry(ipDue);
    // The stay's medical certificate.
    {
        // The first certificate in a fresh database, which is why its print further down asks for
        // entry 1. The wording of `fullDetails` is what that print must show.
        ip::Certificate certificate;
        certificate.entryDate = today;
        certificate.patientCode = 1;
        certificate.ipNo = ipNo;
        certificate.details1 = "TYPHOID FEVER";
        certificate.fullDetails = "{\\rtf1 Certified fit to resume work.}";
        ip::ClinicalRecords::saveNewCertificate(certificate);
    }

    // A laboratory invoice of the patient, referred by the doctor.
    const lab::Invoice invoice = labInvoice("OP", {}, "200");
    // Its due, paid later.
    lab::DueReceipt labDue;
    // The receipt names its invoice by year, number and date. The amount is what the invoice left
    // open: 250 - 200 = 50. The same object is read after the save for its `EntryNo`.
    labDue.RefLabInvoiceYearCode = ctx.YearCode;
    labDue.EntryDate = today;
    labDue.InvoiceNo = invoice.InvoiceNo;
    labDue.InvoiceDate = today;
    labDue.DueAmount = Money::fromString("50");
    labDue.Rcvdamount = Money::fromString("50");
    lab::saveDueReceipt(labDue);
    // A scan and an X-ray of the patient, each reported with its template's heading.
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (2, 'ULTRASOUND', 2), (3, 'RADIOLOGY', 3)");
    // Each test sits in its own department, 2 for the ultrasound and 3 for the radiology, and the
    // invoice below repeats these pairs. The rate of 250 equals the one that `labInvoice` puts on
    // every line.
    db().exec("INSERT INTO LAB_TestMaster (TestCode, DeptNo, SampleNo, TestName, Rate1) "
              "VALUES (2, 2, 1, 'USG ABDOMEN', 250), (3, 3, 1, 'CHEST PA VIEW', 250)");
    // Two rows in one statement, one for each test, so the year is bound twice.
    db().exec("INSERT INTO lab_xrayscansetup (Companycode, Yearcode, Testcode) VALUES (1, ?, 2), (1, ?, 3)",
              {ctx.YearCode, ctx.YearCode});
    db().exec("INSERT INTO lab_xrayscansetupdtl (Companycode, Yearcode, TestCode, Sno, Headername, HeaderDesc) "
              "VALUES (1, ?, 2, 1, 'LIVER', 'Normal in size.'), (1, ?, 3, 1, 'LUNG FIELDS', 'Clear.')",
              {ctx.YearCode, ctx.YearCode});
    const lab::Invoice imaging = labInvoice("OP", {}, "500", {{2, 2}, {3, 3}});
    // The line number and the test code must name the same line of the `imaging` invoice. The
    // number returned is read from the report after the save, and both the print parameters and
    // the expected "Result No" use it.
    const auto imagingReport = [&](qint32 line, qint32 testCode, const char* heading, const char* text) {
        lab::ImagingReport report;
        report.entryDate = today;
        report.invoiceNo = imaging.InvoiceNo;
        report.invoiceYear = ctx.YearCode;
        report.testCode = testCode;
        report.invoiceLineNo = line;
        report.sampleNo = 1;
        report.paragraphs = {lab::ImagingParagraph{1, heading, text, {}}};
        lab::saveImagingReport(report);
        return report.entryNo;
    };
    const qint32 scanNo = imagingReport(1, 2, "LIVER", "Normal in size.");
    const qint32 xrayNo = imagingReport(2, 3, "LUNG FIELDS", "Clear.");

    // A payment to a supplier for a purchase.
    db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDIC DISTRIBUTORS')");
    // Purchase and payment are written straight into their tables, so nothing here works out
    // totals. The payment's 500 must equal the sum of its detail rows, here a single one that
    // refers to purchase 1.
    db().exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Invoiceno, Entrydate, Suppliercode, "
              "Activeflag) VALUES (1, ?, 1, 'INV-7', ?, 1, 1)",
              {ctx.YearCode, today});
    db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Paymentdt, Suppliercode, Paymode, "
              "TotalAmount, Activeflag) VALUES (1, ?, 1, ?, 1, 2, 500, 1)",
              {ctx.YearCode, today});
    db().exec("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, Ptype, "
              "RefPurchaseYearCode) VALUES (1, ?, 1, 1, 1, 500, 'Direct', ?)",
              {ctx.YearCode, ctx.YearCode});
    // Its result.
    db().exec("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname, uom) VALUES (1, 1, 'HAEMOGLOBIN', 'g/dL')");
    // Belongs to the out-patient's invoice, not to the stay's, and has to name both its number and
    // its year. The object is read again after the save, when the report needs its `EntryNo`.
    lab::ResultEntry result;
    result.EntryDate = today;
    result.InvoiceNo = invoice.InvoiceNo;
    result.InvoiceYearCode = ctx.YearCode;
    result.LabInchargeName = "DR. MEERA";
    lab::ResultLine haemoglobin;
    // Uses the line number that the invoice carries after its save, or 1 when it holds none. There
    // is always a first line, because the invoice was made with the default test.
    haemoglobin.InvoiceLineNo = invoice.lines[0].LineNo > 0 ? invoice.lines[0].LineNo : 1;
    haemoglobin.Testcode = 1;
    haemoglobin.SampleNo = 1;
    haemoglobin.PropertyNo = 1;
    haemoglobin.ValueEntered = "13.5";
    haemoglobin.SlNo = 1;
    haemoglobin.Remarkss = "12 - 16";
    result.lines = {haemoglobin};
    lab::saveNewResultEntry(result);

    // A pharmacy sale of the patient.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, PatientName, DoctorName, NetAmt, "
              "DicountAmount, AmountReceived, DueAmt, DueReceived, SalesType, Billdate, Active) "
              "VALUES (1, ?, 1, 'OP', 'RAJAN KUMAR', 'DR. MEERA', 12, 0, 0, 12, 0, 'Credit', ?, 1)",
              {ctx.YearCode, QDateTime(today, QTime(11, 0))});
    // The single line of sale 1. Its amount of 12 equals the sale's net amount, and the whole of
    // it is still due, since it is a credit sale with nothing received.
    db().exec("INSERT INTO Phtr_SalesDtl (Companycode, Yearcode, SalesDtlCode, SalesCode, ItemCode, Batch, Qty, MRP, "
              "Amount, ExpiryDate, Activeflag) VALUES (1, ?, 1, 1, 1, 'PB001', 4, 30, 12, ?, 1)",
              {ctx.YearCode, today.addYears(2)});

    // A sale to the stay.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, PatientCode, PatientName, IPno, "
              "DoctorName, NetAmt, DicountAmount, AmountReceived, DueAmt, DueReceived, SalesType, Billdate, Active) "
              "VALUES (1, ?, 2, 'IP', 1, 'RAJAN KUMAR', ?, 'DR. MEERA', 45, 0, 45, 0, 0, 'Cash', ?, 1)",
              {ctx.YearCode, ipNo, QDateTime(today, QTime(11, 30))});

    // The sale's due, paid at the pharmacy's counter.
    pharma::PharmaReceipt paid;
    // Pays sale 1 of this year in full, 12 of 12. It names the sale by its code, so the sale must
    // already be in the table. The second sale was paid in cash and needs no receipt.
    paid.lines.push_back({1, ctx.YearCode, Money::fromString("12")});
    const qint32 pharmacyReceiptNo = pharma::Save_NewReceipt(paid);

    // The reports name their queries as text, and the modules make them known through these calls.
    // They have to run before the first print, and a document added from another module needs that
    // module's call here as well.
    registration::registerPatientDetailQuery();
    pharma::registerReceiptQueries();
    op::registerOPPrintQueries();
    ip::registerClinicalQueries();
    lab::registerResultQueries();
    ip::registerWardReportQueries();
    ip::registerIPPrintQueries();
    ip::registerFinalBillPrintQueries();
    lab::registerInvoiceQueries();
    op::registerConsultationQueries();
    lab::registerImagingReportQueries();
    pharma::registerPaymentQuery();
    pharma::registerSalesBillQuery();
    textprint::installTextPrintFormat();
    // Set before any print, because `print` takes a text format's page from the preview file.
    textprint::PortMode() = false;

    const QString dateText = today.toString("dd/MM/yyyy");
    // Gives a parameter in both of its written forms: "@IPNo" becomes the placeholder "{?@IPNo}"
    // and the short name "@IPNo". An empty value, as for "@ReportFooter", also goes through
    // `reportValue`.
    const auto param = [](const char* name, const QVariant& value) {
        const QString shortName = QString::fromLatin1(name);
        return runtime::ReportParameter{"{?" + shortName + "}", shortName, runtime::reportValue(value)};
    };
    // Documents are printed in this order, but nothing looks them up by position, so a new one may
    // be added anywhere before the comparison of codes.
    std::vector<Printed> documents;
    {
        runtime::ReportRun run;
        run.builtin = [] { return registration::crpOPPatientDetail(); };
        run.procedure = "SP_RptOP_PatientDetail";
        run.parameters = {param("@companycode", 1), param("@Patientcode", 1), param("@FatherOccupation", {})};
        // The expected "Father/Spouse Occupation" is the caption alone. Its value comes from a
        // "Not Required" row, and that text must not appear on the page.
        documents.push_back({"FrmRegistration", 1, run, {}, {"Patient Registration", dateText, "Father/Spouse Occupation"}});
    }
    // Has no run, just a text request, so it depends on its settings choosing the text format.
    documents.push_back({"frmOPBilling", 5, {}, text(QString::number(opBillNo), "OP Billing"),
                         {"OP BILL", "Bill No : " + QString::number(opBillNo), dateText, "CONSULTATION", "100.00"}});
    {
        runtime::ReportRun run;
        run.builtin = [] { return ip::crpIPAddmission(); };
        run.procedure = "SP_RptIP_Admission";
        run.parameters = {param("@Companycode", 1), param("@IPNo", ipNo),
                          param("@FatherOccupation", ip::fatherOccupationOf(1))};
        documents.push_back({"FrmIPAdmission", 7, run, {}, {"IP Admission", ipNo, dateText + " 09:30", "Father/Spouse Occupation"}});
    }
    {
        runtime::ReportRun run;
        run.builtin = [] { return ip::crpIPReceiptDetails(); };
        run.procedure = "SP_RptIP_ReceiptDetails";
        run.parameters = ip::stayReportParameters(ipNo, "@Recno", advanceNo);
        // Carries both a run and a text request, so it can be printed whichever print type its
        // settings hold.
        documents.push_back({"frmIPReceipt", 8, run, text(QString::number(advanceNo), "IP Advanced Receipt", ipNo),
                             {"ADVANCE RECEIPT", "RAJAN KUMAR", ipNo, dateText, "1000.00",
                              "Rupees One Thousand Only"}});
    }
    {
        runtime::ReportRun run;
        run.builtin = [] { return ip::crpChargedetail(); };
        run.procedure = "SP_RptIP_ChargesDetails";
        run.parameters = ip::stayReportParameters(ipNo, "@Billno", chargeNo);
        documents.push_back({"frmIPChargesEntry", 9, run, {}, {"IP CHARGES BILL", ipNo, "DR. MEERA", dateText, "1 ECG 250.00", "2 DRESSING 1.00 150.00"}});
    }
    {
        runtime::ReportRun run;
        run.builtin = [] { return ip::crpIPFinalBill(); };
        run.procedure = "SP_RptIP_FinalBill";
        run.parameters = ip::stayReportParameters(ipNo, "@Billno", finalNo);
        // "12:00" is the time at which the stay was gathered, which the line for the bed's period
        // must name.
        documents.push_back({"frmIPFinalBill", 13, run, {},
                             {"IP FINAL BILL", ipNo, dateText, "DRESSING", "12:00"}});
    }
    // The stay's own reports of the bed status and bill status windows.
    const struct {
        // These reports need nothing but the IP number, so a table holds what differs: the window,
        // the print code, the report's maker, its query, its title and one text from its body.
        const char* window;
        qint16 code;
        std::shared_ptr<report::Report> (*made)();
        const char* procedure;
        const char* title;
        const char* line;
    } stayReports[] = {
        {"frmIPBillStatus", ip::IPBillStatusPrintCode, ip::crpIPBillStatus, "SP_RptIP_BillStatus", "IP BILL STATUS",
         "Charges Bill no. : 1"},
        {"frmIPBedStatus", 26, ip::crpIPReceiptDetails_IPno, "SP_RptIP_ReceiptDetails_IPno", "IP ADVANCE AMOUNT",
         "1000.00"},
        {"frmIPBedStatus", 27, ip::crpIPChargedetail_IPno, "SP_RptIP_ChargesDetails_IPno", "IP SERVICE CHARGES",
         "DRESSING"},
        {"frmIPBedStatus", ip::LabDetailsPrintCode, ip::crpIPLabDetails, "SP_RptIP_LabDetails_IPno", "IP Lab Details",
         "HAEMOGRAM"},
        {"frmIPBedStatus", 29, ip::crpIPPhyDetails, "SP_RptIP_PhyDetails_IPno", "IP PHARMACY DETAILS", "45.00"},
    };
    // The maker is a plain function pointer, which can be stored in the run directly. The numbered
    // charges bill expected in the bill status is the first one saved in this fresh database.
    for (const auto& report : stayReports) {
        runtime::ReportRun run;
        run.builtin = report.made;
        run.procedure = QString::fromLatin1(report.procedure);
        run.parameters = ip::stayReportParameters(ipNo);
        documents.push_back({report.window, report.code, run, {}, {report.title, ipNo, report.line}});
    }
    {
        runtime::ReportRun run;
        run.builtin = [] { return ip::crpIPBedTransfer(); };
        run.procedure = "SP_RptIP_BedTransfer_IPno";
        run.parameters = {param("@Companycode", 1), param("@IPNo", ipNo)};
        // The test enters no transfer. The row with bed G1 that the print must show comes from the
        // stay's own records.
        documents.push_back({"frmIPBedTransfer", 10, run, {}, {"IP Bed Transfer", "RAJAN KUMAR", ipNo, dateText, "G1"}});
    }
    {
        runtime::ReportRun run;
        run.builtin = [] { return ip::crpIPBedStatusDetails(); };
        run.procedure = "SP_Rpt_BedStatusDetails";
        run.parameters = {param("@companycode", 1)};
        documents.push_back({"frmIPBedStatus", 11, run, {}, {"IP Bed Status", "RAJAN KUMAR", ipNo, dateText, "G1"}});
    }
    // The print code stands twice, for the document and for the builder of its run, and both must
    // name the same report. The same holds for the other clinical documents.
    documents.push_back({"frmIPCasesheet", 17,
                         ip::clinicalReportRun(17, ip::entryReportParameters(ctx.YearCode, casesheetNo)), {},
                         {"IP Case Sheet", "RAJAN KUMAR", ipNo, dateText, "TYPHOID FEVER"}});
    documents.push_back({"frmIPDiagnosis", 18,
                         ip::clinicalReportRun(18, ip::entryReportParameters(ctx.YearCode, diagnosisNo)), {},
                         {"IP Diagnosis", "RAJAN KUMAR", ipNo, dateText, "TYPHOID FEVER"}});
    // Asks for entry 1, the stay's first summary. "Date " in front of the date ties the check to
    // the document's own date line, so the same date elsewhere on the page does not satisfy it.
    documents.push_back({"frmIPDischargeSmry", 16,
                         ip::clinicalReportRun(16, {param("@Companycode", 1), param("@IPNo", ipNo), param("@Entryno", 1)}),
                         {}, {"Discharge Summary", "RAJAN KUMAR", ipNo, "Date " + dateText, "COURSE", "Recovered well."}});
    {
        runtime::ReportRun run;
        run.builtin = [] { return lab::resultTemplate(QStringLiteral("crpArial_Report")); };
        run.procedure = "SP_LabResultEntry_rpt";
        run.parameters = {param("@Companycode", 1), param("@Yearcode", ctx.YearCode), param("@Entryno", result.EntryNo),
                          param("@ReportFooter", {})};
        documents.push_back({"frmResultEntry", 22, run, {},
                             {"LABORATORY REPORT", "Mr. RAJAN KUMAR", "Result No " + QString::number(result.EntryNo), dateText,
                              "HAEMOGLOBIN", "13.5"}});
    }
    {
        runtime::ReportRun run;
        run.builtin = [] { return lab::crpInvoiceEntry(); };
        run.procedure = "vw_Invoice_Rpt";
        run.parameters = {param("@Companycode", 1), param("@Yearcode", ctx.YearCode),
                          param("@InvoiceNo", invoice.InvoiceNo)};
        documents.push_back({"frmInvoice", 20, run, text(QString::number(invoice.InvoiceNo), "LAB INVOICE"),
                             {"LAB INVOICE", "Mr. RAJAN KUMAR", "DR. MEERA", dateText, "HAEMOGRAM"}});
    }
    {
        runtime::ReportRun run = pharma::salesBillReportRun("1", ctx.YearCode);
        // The licence number, the telephone number and the street reach this slip from the company
        // data entered at the start, by way of the pharmacy's own company row.
        documents.push_back({"frmSales", 25, run, text("1", "PHARMA SALES"),
                             {"SALES BILL", "TN-20B-1234", "0422 2551234", "MAIN ROAD", dateText, "PARACETAMOL"}});
    }

    // The out-patient's documents of the visit, as their windows print them.
    documents.push_back({"frmOPDue", 6,
                         billing::documentRun([] { return op::crpOPDueBillingdetail(); }, "SP_RptOP_DueBillingdetail",
                                              opDueNo),
                         text(QString::number(opDueNo), "OP Receipt"),
                         {"DUE RECEIPT", "Entry No : " + QString::number(opDueNo), dateText, "40.00"}});
    // `documentRun` is given the template's maker, the query and the document's number. It serves
    // the out-patient's documents, which are asked for by their number and not by an IP number.
    documents.push_back({"frmOPDiagnosis", 2,
                         billing::documentRun([] { return op::crpOPDiagnosisdetail(); }, "SP_RptOP_Diagnosisdetail",
                                              opDiagnosisNo),
                         {}, {"OP Diagnosis", dateText, "TYPHOID FEVER"}});
    documents.push_back({"frmOPCasesheet", 3,
                         billing::documentRun([] { return op::crpOPCasesheetdetail(); }, "SP_RptOP_Casesheetdetail",
                                              opCasesheetNo),
                         {}, {"OP Case Sheet", dateText, "120/80", "TYPHOID FEVER"}});
    documents.push_back({"frmPrescription", 4,
                         billing::documentRun([] { return op::crpOPPrescription(); }, "SP_RptOP_Prescription",
                                              prescriptionNo),
                         {}, {"Prescription Details", dateText, "PARACETAMOL 500", "1-0-1"}});
    // The final bill's collection, a text format of the stay's bill.
    documents.push_back({"frmIPFinalBillCollection", 14, {},
                         text(QString::number(finalNo), "IP FinalBill Collection", ipNo),
                         {"FINAL BILL", "Bill No : " + QString::number(finalNo), ipNo, dateText, "DRESSING",
                          "150.00"}});

    // The stay's due receipt and medical certificate.
    documents.push_back({"frmIPFinalBillDue", 15, {}, text(QString::number(ipDueNo), "IP Receipt"),
                         {"IP DUE RECEIPT", "Entry No : " + QString::number(ipDueNo), ipNo, dateText, "50.00"}});
    documents.push_back({"frmMedicalCertificate", 19,
                         ip::clinicalReportRun(19, ip::entryReportParameters(ctx.YearCode, 1)), {},
                         {"Medical Certificate", "RAJAN KUMAR", ipNo, dateText, "Certified fit to resume work."}});
    // The laboratory's due receipt and its scan and X-ray results.
    documents.push_back({"frmDueEntry", lab::DueReceiptPrintCode, lab::dueReceiptRun(ctx.YearCode, labDue.EntryNo),
                         text(QString::number(labDue.EntryNo), "LAB Receipt"),
                         {"LAB DUE RECEIPT", "Entry No : " + QString::number(labDue.EntryNo), dateText, "50.00"}});
    // Both results come from the same invoice, so the entry number is what tells them apart.
    // `kind` supplies the query and decides which of the two templates is used.
    const auto imagingRun = [&](const lab::ImagingResultKind& kind, qint32 entryNo) {
        runtime::ReportRun run;
        run.builtin = kind.xray ? lab::crpXrayResult : lab::crpScanResult;
        run.procedure = kind.reportQuery;
        run.parameters = {param("@Companycode", 1), param("@Yearcode", ctx.YearCode),
                          param("@InvoiceNo", imaging.InvoiceNo), param("@EntryNo", entryNo)};
        return run;
    };
    documents.push_back({"frmScanResult", lab::scanResultKind().printCode, imagingRun(lab::scanResultKind(), scanNo), {},
                         {"Scan Result", "Result No " + QString::number(scanNo), dateText, "USG ABDOMEN", "LIVER",
                          "Normal in size."}});
    documents.push_back({"frmXrayResult", lab::xrayResultKind().printCode, imagingRun(lab::xrayResultKind(), xrayNo), {},
                         {"X-Ray Result", "Result No " + QString::number(xrayNo), dateText, "CHEST PA VIEW",
                          "LUNG FIELDS", "Clear."}});
    // The pharmacy's payment to its supplier: no patient, the supplier in its place.
    documents.push_back({"frmPayment", 31, pharma::paymentReportRun("1"), text("1", "Pharma Payment"),
                         {"SUPPLIER PAYMENT", "MEDIC DISTRIBUTORS", "Payment No: 1", dateText, "500.00",
                          "Rupees Five Hundred Only"},
                         false});

    // The number comes from the save of the receipt. The amount is expected in figures and in
    // words, like the advance's.
    documents.push_back({"frmReceipt", 30, pharma::receiptReportRun(pharmacyReceiptNo, ctx.YearCode),
                         text(QString::number(pharmacyReceiptNo), "PHARMA RECEIPT"),
                         {"RECEIPT", "Receipt No: " + QString::number(pharmacyReceiptNo), dateText, "12.00",
                          "Rupees Twelve Only"}});

    // Every document the print settings know is printed here; one missing is named with
    // where it goes.
    QSet<qint16> printed, known;
    // The two sets are compared both ways: a known code that is not printed is missing, and a
    // printed code that is not known is a stranger. Codes are cast to the type that `Printed`
    // uses, so that they compare as equals.
    for (const Printed& document : documents)
        printed << document.printCode;
    QStringList missing, strangers;
    for (const printing::PrintFormCode& code : printing::printFormCodes()) {
        // Filled while the missing codes are sought, so this loop has to finish before the next
        // one can look for strangers.
        known << qint16(code.code);
        if (!printed.contains(qint16(code.code)))
            missing << QStringLiteral("print code %1 (%2, \"%3\")").arg(code.code).arg(QString::fromLatin1(code.formName), QString::fromLatin1(code.formatName));
    }
    for (const Printed& document : documents)
        if (!known.contains(document.printCode))
            strangers << QStringLiteral("print code %1 (%2)").arg(document.printCode).arg(QString::fromLatin1(document.name));
    // Does not stop the test: the documents that are listed are still printed and checked below.
    EXPECT_TRUE(missing.isEmpty())
        << "Not printed by this test: " << missing.join("; ").toStdString()
        << ". Save one such document above, register its named query with the others (the register...Queries() "
           "calls near the top of this test) and add it to `documents` with the texts its print must show "
           "(docs/adding.md, A print).";
    EXPECT_TRUE(strangers.isEmpty()) << "Printed here but not in printing::printFormCodes() "
                                        "(shared/printing/DefaultPrintSettings.cpp): "
                                     << strangers.join("; ").toStdString();

    // The captions and totals of each print, the totals as the documents stored them.
    const auto finalBillFigure = [&](const char* column) {
        // The column text goes into the SQL as it is, so it may be an expression such as
        // "BillAmount - ReceivedAmt". The bill's number is bound as a value.
        return stored(QString("SELECT %1 FROM IP_FinalBill WHERE Billno = ?").arg(column), {finalNo});
    };
    // The stay's figures are summed from the stored rows and not typed in. The entries above give
    // 400 of charges, 1000 of advances, and 45 of sales with 45 received.
    const QString stayCharges = stored("SELECT SUM(TotalAmt) FROM IP_Charges WHERE IPno = ?", {ipNo});
    const QString stayAdvances = stored("SELECT SUM(Amount) FROM IP_Receipt WHERE IPno = ?", {ipNo});
    const QString staySales = stored("SELECT SUM(NetAmt) FROM Phtr_Sales WHERE IPno = ?", {ipNo});
    const QString staySalesPaid = stored("SELECT SUM(AmountReceived) FROM Phtr_Sales WHERE IPno = ?", {ipNo});
    const QString stayBilled =
        stored("SELECT (SELECT SUM(TotalAmt) FROM IP_Charges WHERE IPno = ?) + "
               "(SELECT SUM(NetAmt) FROM Phtr_Sales WHERE IPno = ?)",
               {ipNo, ipNo});
    const QString stayPaid =
        stored("SELECT (SELECT SUM(Amount) FROM IP_Receipt WHERE IPno = ?) + "
               "(SELECT SUM(AmountReceived) FROM Phtr_Sales WHERE IPno = ?)",
               {ipNo, ipNo});
    // With 400 + 45 = 445 billed and 1000 + 45 = 1045 paid, the balance is 445 - 1045 = -600. The
    // minus sign is part of the expected text, as `showsFigure` requires.
    const QString stayBalance = (Money::fromString(stayBilled) - Money::fromString(stayPaid)).toString();
    // A document without a row here, such as print code 1 or 7, is checked by its heading texts
    // alone. Where one caption stands twice, as "Total" does in the bill status, each entry looks
    // for another column of the same total row.
    const QList<Contents> contents{
        {5, {"Sno", "Description", "Amount"},
         {{"Net Amount", stored("SELECT NetAmount FROM OP_Billing WHERE Billno = ?", {opBillNo})},
          {"Amount Received", stored("SELECT AmountRecvd FROM OP_Billing WHERE Billno = ?", {opBillNo})},
          {"Due Amount", stored("SELECT NetAmount - AmountRecvd FROM OP_Billing WHERE Billno = ?", {opBillNo})}}},
        {6, {}, {{"Received", stored("SELECT RecvAmount FROM OP_BillDueColl WHERE Entryno = ?", {opDueNo})}}},
        {8, {}, {{"Amount", stored("SELECT Amount FROM IP_Receipt WHERE ReceiptNo = ?", {advanceNo})}}},
        {9, {"Sno", "Service charges desc", "Nos./Hourly", "Amount"},
         {{"Total Amount", stored("SELECT TotalAmt FROM IP_Charges WHERE Billno = ?", {chargeNo})}}},
        {12, {"Date", "Description", "Bill Amount", "Amount Recvd"},
         {{"Total", stayBilled}, {"Total", stayPaid}, {"Balance", stayBalance}}},
        {13, {"Date", "Description", "Bill Amount", "Amount Recvd"},
         {{"Total", finalBillFigure("BillAmount")},
          {"Total", finalBillFigure("ReceivedAmt")},
          {"Balance", finalBillFigure("BillAmount - ReceivedAmt")}}},
        {14, {"Sno", "Description", "Due", "Received"},
         {{"Net Amount", finalBillFigure("NetAmount")},
          {"Amount Received", finalBillFigure("AmountReceived")},
          {"Due Amount", finalBillFigure("DueAmount")}}},
        {15, {}, {{"Received", stored("SELECT RecvAmount FROM IP_FinalBillDueColl WHERE Entryno = ?", {ipDueNo})}}},
        {26, {"Receipt No", "Date", "Pay Mode", "Remarks", "Amount"}, {{"Total", stayAdvances}}},
        {27, {"Bill No", "Date", "Service charges desc", "Nos./Hourly", "Amount"}, {{"Total", stayCharges}}},
        {28, {"Invoice", "Date", "Test", "Result", "Amount"},
         {{"Total", stored("SELECT SUM(Netamount) FROM LABInvoice WHERE Ipno = ?", {ipNo})}}},
        {29, {"Bill No", "Date", "Net Amount", "Returned", "Received"}, {{"Total", staySales}, {"Total", staySalesPaid}}},
        {10, {"Entry", "Ward", "Bed", "From", "To", "Remarks"}},
        {11, {"Ward", "Bed", "Status", "IP No", "Patient Name", "Date of Admn"}},
        {17, {"Sno", "ICD Code", "Diagnosis"}},
        {18, {"Sno", "ICD Code", "Diagnosis"}},
        {2, {"Sno", "ICD Code", "Diagnosis"}},
        {3, {"Sno", "ICD Code", "Diagnosis"}},
        {4, {"Sno", "Generic Name", "Item Name", "Dosage", "Qty", "Days", "Timing"}},
        {22, {"TEST", "VALUE", "NORMAL VALUE"}},
        {20, {"Sno", "Test", "Qty", "Rate", "Amount"},
         {{"Total Amount", stored("SELECT Netamount FROM LABInvoice WHERE InvoiceNo = ?", {invoice.InvoiceNo})},
          {"Received", stored("SELECT Rcvdamount FROM LABInvoice WHERE InvoiceNo = ?", {invoice.InvoiceNo})},
          {"Due", stored("SELECT DueAmount FROM LABInvoice WHERE InvoiceNo = ?", {invoice.InvoiceNo})}}},
        {lab::DueReceiptPrintCode, {"Invoice No", "Date", "Due", "Received"}},
        {25, {"Sno", "Item", "Batch", "Expiry", "Qty", "MRP", "Amount"},
         {{"Net Amount", stored("SELECT NetAmt FROM Phtr_Sales WHERE SalesCode = 1")},
          // The sale window shows what was received and what is due; its slip's format
          // and data do not carry them yet.
          {"Received", stored("SELECT AmountReceived FROM Phtr_Sales WHERE SalesCode = 1")},
          {"Due", stored("SELECT DueAmt FROM Phtr_Sales WHERE SalesCode = 1")}}},
        {30, {"Bill No", "Bill Date", "Patient", "Amount"}},
        {31, {"Sno", "Purchase No", "Entry Date", "Amount"},
         {{"Total Amount", stored("SELECT TotalAmount FROM Phtr_Paymentmaster WHERE Paymentno = 1")}}},
    };

    // The loop needs the documents by non-const reference, since `print` completes their runs.
    for (Printed& document : documents) {
        SCOPED_TRACE(document.name);
        messages.clear();
        const QString page = print(document);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        // An empty page ends the whole test, so the documents after it are not printed. The checks
        // below do not, and one run can report several faults of the same page.
        ASSERT_FALSE(page.isEmpty()) << "nothing was printed";
        QStringList heading{"SUNRISE HOSPITAL"};
        if (document.ofPatient)
            heading << "RAJAN";
        // The document's own texts are added to the common ones. Each is looked for by itself
        // anywhere on the page, so their order does not matter, unlike that of the captions.
        heading += document.heading;
        for (const QString& field : heading)
            EXPECT_TRUE(page.contains(field)) << field.toStdString() << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains("Not Required")) << page.toStdString();
        // Finds a zero standing alone between two spaces. Amounts such as "0.00" and a dosage such
        // as "1-0-1" do not match, but a count printed as a bare 0 would.
        EXPECT_FALSE(page.contains(" 0 ")) << "a placeholder pin\n" << page.toStdString();
        // A proper IP number such as "1/2024-25" does not contain this text. A year code of 1 in
        // its place would give "1/1-" and be caught.
        EXPECT_FALSE(page.contains("/1-")) << "a year code that is no year\n" << page.toStdString();
        for (const Contents& shown : contents) {
            if (shown.printCode != document.printCode)
                continue;
            const QString captions = shown.captions.join(' ');
            EXPECT_TRUE(page.contains(captions)) << "captions " << captions.toStdString() << "\n" << page.toStdString();
            for (const Figure& figure : shown.figures) {
                // Turns the check round for a figure marked as left to another desk: its absence
                // is then expected, and its appearance is the failure.
                if (figure.leftTo)
                    EXPECT_FALSE(showsFigure(page, figure))
                        << figure.caption.toStdString() << " is shown now: the row need not be left to "
                        << figure.leftTo;
                else
                    EXPECT_TRUE(showsFigure(page, figure)) << figure.caption.toStdString() << " "
                                                            << figure.value.toStdString() << "\n"
                                                            << page.toStdString();
            }
        }
    }
    // Read once at the end. The test does not clear the entries in between, so one left by a save
    // or by any of the prints fails here, even if the page looked right.
    EXPECT_EQ(errors(), QStringList{});
}
