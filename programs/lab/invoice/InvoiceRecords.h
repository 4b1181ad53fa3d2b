#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"
#include "shared/accounts/StayAccount.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tervian::db {
class Transaction;
}

namespace tervian::lab {

// One test line of a laboratory invoice (labInvoiceDtl). A line of a profile carries the
// profile's code and its rates; its own rate and amount are 0.
struct InvoiceLine {
    qint32 LineNo = 0;  // Invoice_line_no; 0 for a line not yet stored
    qint32 Testcode = 0;
    qint32 SampleNo = 0;
    qint32 DeptNo = 0;
    qint32 ProfileNo = 0;
    db::Money TestRate;
    double Quantity = 1;
    db::Money Amount;
    db::Money Rate1;
    db::Money rate2;
    bool Active = true;           // false once removed in an edit
    bool ResultEntered = false;   // IsResultEntered, shown only
    QString TestName;             // shown only
    QString GroupName;            // the profile's name, or the department of a single test; shown only
};

// A laboratory invoice (LABInvoice) with its lines, as the invoice form fills it.
struct Invoice {
    qint32 InvoiceNo = 0;  // 0 until saved
    QDate InvoiceDate;
    qint32 PatientID = 0;
    QString Salutation1;
    qint32 TitleCode = 0;  // for a new patient row
    QString PatientName;
    QString PatientAGE;
    QString PatientSex;
    QString Add1;
    QString Add2;
    qint32 AreaCode = 0;   // for a new patient row
    QString city;
    QString state;
    QString Phone;
    QString MobileNo;
    qint32 DoctorID = 0;
    QString DoctorName;
    qint32 LabCode = 0;
    QString LabName;
    db::Money Concession;  // per cent, to the hundredth as stored
    db::Money totalConcession;
    db::Money TotalAmount;
    db::Money Netamount;
    db::Money Rcvdamount;
    db::Money DueAmount;
    db::Money OtherCharge;
    // What due collection took after the invoice; read only.
    db::Money duepayment;
    db::Money dueconcession;
    // The invoice's own received amount as loaded (Rcvdamount, which an outside
    // laboratory's payment raises too); read only. An update refuses an invoice whose
    // stored amount moved since.
    std::optional<db::Money> loadedOwnReceived;
    QString payMode = QStringLiteral("Cash");
    QString ChequeNo;
    QDate ChequeDate;
    QDate InvoiceResultDate;
    QString CreditCardNo;
    QString Patienttype;
    QString Ipno;
    bool Active = true;
    bool SavePatient = false;  // create the patient's Gen_Patient row at the first save
    QString Createdby;
    QDate CreatedDate;
    QDate ModifiedDate;
    QList<InvoiceLine> lines;
};

// Inside a save, for an in-patient's invoice (patient type "IP"): the stay's check that
// every document of the stay makes (accounts::StayAccounts::refuseClosedStay). Once the
// stay's final bill is made, no invoice of the stay is saved, changed or removed any
// more, nor a due receipt on one: db::SaveRefused with FinalBillMade. The final
// bill takes the stay's row first, so it waits for a save in progress and gathers what it
// wrote, and a save that comes after it waits for it and is refused. Taken after the
// document's own number.
void refuseBilledStay(const QString& patientType, const QString& ipNo);

// Half-to-even rounding to whole rupees.
db::Money RS_ROUND(db::Money amount);

// A single test's amount: its rate times its quantity (a whole number of the grid, stored
// with two decimals), to the paisa, a half away from zero; nothing beyond the range.
std::optional<db::Money> testAmount(db::Money rate, double quantity);

// The total of the lines in force: each single test's quantity times its rate, and each
// profile once at its first rate.
db::Money invoiceTotal(const QList<InvoiceLine>& lines);

// Fills the total, the concession of a percentage (rounded to whole rupees, never above
// the total for a percentage up to 100), the net amount and the balance from the lines
// and the amounts entered. The concession and the received amount shown include the due
// collections (a percentage's concession too); the net and the balance follow from them.
void computeAmounts(Invoice& invoice);

// What the invoice window's Qty cells and concession percentage take: a whole quantity
// of 1 to 999, a percentage of 0 to 100.
inline constexpr db::AmountRange InvoiceQuantities = db::wholeUpTo(999);
inline constexpr db::AmountRange InvoicePercents{db::Money(), db::Money::fromPaise(10000)};

// The first rule the entries break, with the control that holds the fault; empty when
// the invoice may be saved. A line's quantity, the concession (percentage and amount),
// the other charges and the received amount outside what their cells and boxes show are
// refused first, then a negative balance.
struct InvoiceCheck {
    QString message;
    QString field;
};
InvoiceCheck checkInvoice(const Invoice& invoice);

// What the laboratory's saves tell when they refuse a change made on a state that
// another counter changed meanwhile.
namespace InvoiceMessages {
inline const QString ChangedMeanwhile =
    QStringLiteral("This invoice was changed at another counter meanwhile: open it again. Nothing was saved.");
inline const QString Removed = QStringLiteral("This invoice was removed at another counter: nothing was saved.");
inline QString testRemovedFromCatalogue(const QString& test) {
    return QStringLiteral("The test %1 was removed from the catalogue meanwhile: take it off the invoice").arg(test);
}
inline QString profileRemovedFromCatalogue(const QString& profile) {
    return QStringLiteral("The profile %1 was removed from the catalogue meanwhile: take it off the invoice")
        .arg(profile);
}
// A line whose rate no longer is what the catalogue, the outside laboratory or the
// patient's insurance category asks for it.
inline QString changedMeanwhile(const QString& what) {
    return QStringLiteral("%1 changed meanwhile: pick it again").arg(what);
}
inline QString doctorRemoved(const QString& doctor) {
    return QStringLiteral("The doctor %1 was removed meanwhile: pick it again").arg(doctor);
}
inline QString doctorChanged(const QString& doctor) {
    return QStringLiteral("The doctor %1 changed meanwhile: pick it again").arg(doctor);
}
inline const QString PatientRemoved = QStringLiteral("The patient was removed meanwhile: pick it again");
// A stored line shown at another rate or quantity than it was saved with: an edit keeps
// a stored line as it is, or takes it off.
inline QString storedLineChanged(const QString& test) {
    return QStringLiteral("%1 is saved on the invoice at its rate and quantity: take it off and add it again to "
                          "change them. Nothing was saved.")
        .arg(test);
}
inline const QString OutsideLabRemoved =
    QStringLiteral("The outside laboratory was removed meanwhile: pick it again. Nothing was saved.");
inline QString resultEntered(const QString& test) {
    return QStringLiteral("The result of %1 has been entered: the test cannot be removed. Nothing was saved.").arg(test);
}
inline QString testRemoved(const QString& test) {
    return QStringLiteral("%1 was removed from the invoice at another counter: nothing was saved.").arg(test);
}
inline QString resultSaved(const QString& test) {
    return QStringLiteral("The result of %1 has already been saved at another station. Nothing was saved.").arg(test);
}
inline QString receivedBelowDues(db::Money dues) {
    return QStringLiteral("Received Amount must not be less than what the due collections received (%1)")
        .arg(dues.toString());
}
inline QString receivedBelowOutsideLab(db::Money paid) {
    return QStringLiteral("Received Amount must not be less than what the outside laboratory paid (%1)")
        .arg(paid.toString());
}
inline QString concessionBelowDues(db::Money dues) {
    return QStringLiteral("Concession must not be less than the concessions of the due collections (%1)")
        .arg(dues.toString());
}
}  // namespace InvoiceMessages

// Where the rates of an invoice's tests come from: an in-patient's stay billed to an
// insurance company prices every test at the company's category rate (Ins_TestMaster),
// an outside laboratory (LabCode) takes only the tests it does at a rate above 0, at
// that rate unless insured; else the test master's Rate1 and Rate2. A profile is always
// at its own Rate1 and Rate2.
struct RateSource {
    bool insured = false;
    qint32 category = 0;  // the insurance company's category, when insured
    qint32 outsideLab = 0;
};
// The rate source of an invoice of the patient type, stay and outside laboratory given,
// as the database holds the stay now (read outside a save, for the test picker).
RateSource invoiceRateSource(const QString& patientType, const QString& ipNo, qint32 labCode);

// The patient's name as the laboratory's prints show it: the whole name the registration
// holds for the invoice's patient (the Gen_Patient row aliased `patient`, joined on the
// invoice's PatientID), else the name the invoice holds (aliased `invoice`).
QString printedPatientName(const QString& invoice, const QString& patient);

// Saves a new invoice in one transaction: the invoice number (series 101), the patient's
// code and row when asked, the lines in force, the header and the counter. The number
// and the patient code go into the invoice. The save checks the entries' rules itself
// (checkInvoice: db::SaveRefused with its message and field) and stores the IP number only
// for patient type "IP". Its lines' departments and samples and its outside laboratory's
// name are the catalogue's, read under their rows' shared locks before the number: a test,
// a profile or an outside laboratory removed meanwhile is refused by name. A line's rates
// are those of the invoice's rate source (RateSource) read under the same locks: a shown
// rate (a test's TestRate, a profile's Rate1) that differs is refused
// (InvoiceMessages::changedMeanwhile), and the source's rates are stored. The referring
// doctor's name is the Gen_Doctor row's (a removed or renamed doctor refused), and a
// picked patient's name, age, sex, phone and mobile are the Gen_Patient row's, read under
// a share lock (a removed patient refused); a doctor or a patient without a code stays as
// typed. Any failure leaves nothing and reaches the caller; an in-patient's invoice on a
// finally billed stay throws db::SaveRefused. On PostgreSQL a new patient's invoice
// outside a stay is numbered by the server in the commit's round trip (the patient's code
// and the invoice's number kept in the save's settings, read once committed), so that
// the patient table is held for no round trip to the client.
void saveNewInvoice(Invoice& invoice);

// Updates a saved invoice in one transaction: its header, the removal of the lines
// marked removed and the insert of the lines added, numbered after the largest stored.
// The concession and received amount given include the due collections; the stored ones
// do not, and the stored net and balance take the due columns as they stand, so an edit
// changes the balance only by what it changes. The invoice's row and then all its lines
// are taken first, and the edit acts on them as they stand: false when the invoice is no
// longer there (nothing written); db::SaveRefused when a line it removes has its result, when
// the lines in force differ from those the edit shows (changed at another counter), when
// the entries break checkInvoice, or when the balance with the due collections as stored
// would fall below 0, or the received amount below what its outside laboratory paid. The
// lines it adds are checked against the catalogue as a new invoice's are, priced by the
// stored invoice's patient type, stay and outside laboratory. A line kept is kept as
// stored, although repriced since: one shown at another rate or quantity is refused. A
// doctor or patient kept as stored stays as stored; a changed one is checked as for a
// new invoice. The stored
// invoice of an in-patient whose stay is finally billed
// is refused (db::SaveRefused).
bool updateInvoice(Invoice& invoice);

// A stored line of an invoice, as a save that depends on it finds it.
struct StoredInvoiceLine {
    qint32 LineNo = 0;
    qint32 Testcode = 0;
    bool Active = false;
    bool ResultEntered = false;  // a Null mark counts as none
    QString TestName;
    qint32 SampleNo = 0;
    qint32 ProfileNo = 0;
    db::Money TestRate;
    double Quantity = 0;
    db::Money Rate1;
};
// Inside a save: every line of the invoice (the login's company, the invoice's own year)
// taken for update in line order, as the lines stand now. Every save that removes, marks
// or unmarks lines of an invoice takes them all so (after the invoice's own row where it
// takes that, before its number where it takes one), so two such saves wait for each
// other in one order and the later one sees what the first wrote.
QList<StoredInvoiceLine> takeInvoiceLines(db::Transaction& unit, qint16 invoiceYear, qint32 invoiceNo);
// The same as a statement of a save's batch (Database::execTogether), for a save that sends
// it in a round trip with what follows it, and the lines from its result.
db::Database::Statement invoiceLinesTaking(const db::Transaction& unit, qint16 invoiceYear, qint32 invoiceNo);
QList<StoredInvoiceLine> invoiceLinesOf(QSqlQuery& rows);
// Whether the invoice (the login's company, its own year) is stored.
bool invoiceStored(qint16 invoiceYear, qint32 invoiceNo);

// The invoice of the login's company and year with its lines in line order; nothing when
// there is no such invoice. The concession and received amount include the due
// collections, as the form shows them.
std::optional<Invoice> loadInvoice(qint32 invoiceNo);

// The largest line number stored for the invoice, removed lines included.
qint32 getMaxInvoiceLine(qint32 invoiceNo);

// Deletes the invoice with its lines in one transaction. Refused while results, due
// receipts, payments or deliveries refer to it, or while it is an in-patient's on a
// finally billed stay: the refusal's message is returned and nothing changes. Returns the
// number of lines removed otherwise.
struct InvoiceDelete {
    QString refused;
    int linesRemoved = 0;
};
InvoiceDelete deleteInvoice(qint32 invoiceNo);

// The statements of a new invoice's save that the benchmarks' bare side runs as well,
// their values bound in the order of their columns: the invoice's header, the new
// patient's row, and the lines' insert (its head, then one row's values). The invoice's
// number (header and lines) and the patient's code are the SQL given, a bound value by
// default, or a number the server keeps (runtime::keptNumber), their values then left out.
QString newInvoiceStatement(const QString& invoiceNo = QStringLiteral("?"), const QString& patientId = QStringLiteral("?"));
QString newPatientStatement(const QString& code = QStringLiteral("?"));
QString newInvoiceLineHead();
QString newInvoiceLineRow(const QString& invoiceNo = QStringLiteral("?"));

// The message of a refused delete.
QString integrityMessage();

// Registers the named query of the invoice's prints (vw_Invoice_Rpt): the lines in force
// of one invoice in line order, each with the header's and the company's columns; bound
// by "@Companycode", "@Yearcode" and "@InvoiceNo".
void registerInvoiceQueries();

}  // namespace tervian::lab
