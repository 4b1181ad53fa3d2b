#include "programs/lab/invoice/InvoiceRecords.h"

#include "platform/db/Transaction.h"
#include "programs/lab/invoice/StayVouchers.h"
#include "shared/accounts/StayAccount.h"
#include "platform/report/NamedQueries.h"
#include "runtime/FormHelpers.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/registration/RegistrationPrint.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

namespace tervian::lab {

QString newInvoiceStatement(const QString& invoiceNo, const QString& patientId) {
    return QStringLiteral(
                "INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, Salutation, "
                "PatientID, Salutation1, PatientName, PatientAGE, PatientSex, Add1, Add2, city, state, Phone, MobileNo, "
                "DoctorID, DoctorName, Ref_DrId, LabCode, LabName, InvrateType, Concession, totalConcession, "
                "TotalAmount, Netamount, Rcvdamount, DueAmount, payMode, ChequeNo, ChequeDate, InvoiceResultDate, "
                "ChequeAmt, CreditCardNo, BillDue, TempInvoiceNo, TempInvoiceMonth, OtherCharge, Patienttype, Ipno, "
                "Activeflag, isNewpatient, Createdby, CreatedDate, ModifiedBy, ModifiedDate, duepayment, dueconcession) "
                "VALUES (?, ?, %1, %1, ?, 'Dr.', %2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 0, 0)")
        .arg(invoiceNo, patientId);
}

QString newPatientStatement(const QString& code) {
    return QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Age, Gender, Street, "
                          "Areacode, Phoneno, Mobileno, Activeflag, Createdby, Createddt, Modifiedby, "
                          "Modifieddt, MaritalStatus, IsFree) "
                          "VALUES (%1, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, '0', 0)")
        .arg(code);
}

QString newInvoiceLineHead() {
    return QStringLiteral("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, TestRate, Quantity, "
                          "Amount, SampleNo, DeptNo, ProfileNo, Activeflag, IsResultEntered, IsReady, Invoice_line_no, "
                          "profilerate, Rate1, rate2, modifyuser, modifydate, createuser, createdate) VALUES ");
}

QString newInvoiceLineRow(const QString& invoiceNo) {
    return QStringLiteral("(?, ?, %1, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)").arg(invoiceNo);
}

using db::Money;
using runtime::dbConn;
using runtime::loginContext;
using runtime::RowNumber;

namespace {

constexpr qint32 InvoiceSeries = 101;

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A text as stored: '' rather than NULL when empty.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)); }

// The invoice's own concession comes to the paisa, a half away from zero, before RS_ROUND
// takes it to the rupee: the two steps every invoice has been worked out by.
constexpr Money::Rounding ConcessionRounding{Money::Half::AwayFromZero, 1};

// A line beyond the range reads 0 here; checkInvoice refuses such an invoice.
Money lineAmount(const InvoiceLine& line) { return testAmount(line.TestRate, line.Quantity).value_or(Money()); }

bool saved(const InvoiceLine& line) { return line.Testcode > 0; }

// The whole number a text begins with (after blanks); 0 when it begins with none.
int leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t.at(n).isDigit() && n < 9)
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

// The values of newInvoiceStatement() for the invoice as worked out.
QVariantList newInvoiceValues(const Invoice& work, const QString& by, const QDate& today, const RowNumber& no,
                              const RowNumber& patient) {
    const auto& ctx = loginContext();
    return QVariantList{ctx.CompanyCode, ctx.YearCode} + no.values() + no.values()
           + QVariantList{dateOrNull(work.InvoiceDate)} + patient.values()
           + QVariantList{stored(work.Salutation1), stored(work.PatientName), stored(work.PatientAGE),
            stored(work.PatientSex), stored(work.Add1), stored(work.Add2), stored(work.city), stored(work.state),
            stored(work.Phone), stored(work.MobileNo), work.DoctorID, stored(work.DoctorName), work.DoctorID,
            work.LabCode, stored(work.LabName), work.Concession.toVariant(), work.totalConcession.toVariant(),
            work.TotalAmount.toVariant(), work.Netamount.toVariant(), work.Rcvdamount.toVariant(),
            work.DueAmount.toVariant(), stored(work.payMode), stored(work.ChequeNo), dateOrNull(work.ChequeDate),
            dateOrNull(work.InvoiceResultDate), work.Rcvdamount.toVariant(), stored(work.CreditCardNo),
            work.DueAmount.toVariant(), ctx.CompanyCode, today.month(), work.OtherCharge.toVariant(),
            stored(work.Patienttype), stored(work.Ipno), work.SavePatient ? QStringLiteral("Y") : QStringLiteral("N"),
            by, today, by, today};
}

// The stored values of an invoice line, under the invoice's number as given.
QVariantList lineRow(const InvoiceLine& line, qint32 lineNo, const RowNumber& invoiceNo) {
    const QString by = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    const bool profile = line.ProfileNo > 0;
    return QVariantList{loginContext().CompanyCode, loginContext().YearCode} + invoiceNo.values()
           + QVariantList{line.Testcode, (profile ? Money() : line.TestRate).toVariant(), line.Quantity,
                          (profile ? Money() : lineAmount(line)).toVariant(), line.SampleNo, line.DeptNo,
                          line.ProfileNo, lineNo, (profile ? line.Rate1 : Money()).toVariant(), line.Rate1.toVariant(),
                          line.rate2.toVariant(), by, today, by, today};
}

void addLines(std::vector<db::Database::Statement>& batch, const std::vector<QVariantList>& rows,
              const RowNumber& invoiceNo) {
    db::Database::addRows(batch, newInvoiceLineHead(), newInvoiceLineRow(invoiceNo.sql()), rows);
}

void insertLines(const std::vector<QVariantList>& rows, qint32 invoiceNo) {
    std::vector<db::Database::Statement> batch;
    addLines(batch, rows, {invoiceNo, {}});
    dbConn().execTogether(batch);
}

// A new patient's row (its code numbered under the patient table's lock) with the
// invoice's particulars.
db::Database::Statement patientRow(const Invoice& inv, const RowNumber& code) {
    const qint32 user = loginContext().UserCode;
    const QDate today = QDate::currentDate();
    return {newPatientStatement(code.sql()),
            code.values()
                + QVariantList{inv.TitleCode, inv.PatientName.trimmed(), inv.PatientAGE.trimmed(),
                               inv.PatientSex.trimmed(), inv.Add1.trimmed(), inv.AreaCode, inv.Phone.trimmed(),
                               inv.MobileNo.trimmed(), user, today, user, today}};
}

// The settings under which the server keeps a walk-in patient's invoice numbers.
const QString KeptPatientCode = QStringLiteral("tervian.labpatientcode");
const QString KeptInvoiceNo = QStringLiteral("tervian.labinvoiceno");

// What a change or removal of an invoice finds of it under its row's lock.
struct StoredInvoice {
    QString patientType;
    QString ipNo;
    Money duepayment;
    Money dueconcession;
    Money ownReceived;
    qint32 labCode = 0;
    qint32 doctorId = 0;
    QString doctorName;
    qint32 patientId = 0;
    QString patientName;
    QString patientAge;
    QString patientSex;
    QString phone;
    QString mobileNo;
    qint32 vchNo = 0;  // its voucher on the stay's ledger; 0 for none
};

// The stored invoice, its row taken for the change or removal first; nothing when there
// is no such invoice.
std::optional<StoredInvoice> takeStoredInvoice(db::Transaction& unit, qint32 invoiceNo) {
    const auto& ctx = loginContext();
    const QString key = QStringLiteral("CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?");
    const QVariantList values{ctx.CompanyCode, ctx.YearCode, invoiceNo};
    std::vector<QSqlQuery> taken = dbConn().execTogether(
        {unit.rowLock(QStringLiteral("LABInvoice"), key, values, db::Transaction::RowLock::Update),
         {QStringLiteral("SELECT Patienttype, Ipno, duepayment, dueconcession, Rcvdamount, LabCode, DoctorID, "
                         "DoctorName, PatientID, PatientName, PatientAGE, PatientSex, Phone, MobileNo, Vchno FROM LABInvoice "
                         "WHERE ")
              + key,
          values}});
    QSqlQuery& row = taken.back();
    if (!row.next())
        return std::nullopt;
    return StoredInvoice{textOf(row.value(0)), textOf(row.value(1)), Money::fromVariant(row.value(2)),
                         Money::fromVariant(row.value(3)), Money::fromVariant(row.value(4)), row.value(5).toInt(),
                         row.value(6).toInt(), textOf(row.value(7)), row.value(8).toInt(), textOf(row.value(9)),
                         textOf(row.value(10)), textOf(row.value(11)), textOf(row.value(12)), textOf(row.value(13)),
                         row.value(14).toInt()};
}

// Refused unless the lines the edit shows are the invoice's lines as they stand: a line
// it removes is stored in force without its result, a line it keeps in force is stored in
// force, and no line in force is stored that it does not show.
void checkEditedLines(const QList<StoredInvoiceLine>& stored, const Invoice& work) {
    QHash<qint32, const StoredInvoiceLine*> byNumber;
    for (const StoredInvoiceLine& line : stored)
        byNumber.insert(line.LineNo, &line);
    QSet<qint32> shown;
    for (const InvoiceLine& line : work.lines) {
        if (line.LineNo <= 0)
            continue;
        shown.insert(line.LineNo);
        const StoredInvoiceLine* now = byNumber.value(line.LineNo);
        if (!now)
            throw db::SaveRefused(InvoiceMessages::ChangedMeanwhile, QStringLiteral("fpsInvoiceGrid"));
        if (!line.Active && now->Active && now->ResultEntered)
            throw db::SaveRefused(InvoiceMessages::resultEntered(now->TestName.trimmed().isEmpty() ? line.TestName
                                                                                                : now->TestName),
                             QStringLiteral("fpsInvoiceGrid"));
        if (line.Active && !now->Active)
            throw db::SaveRefused(InvoiceMessages::ChangedMeanwhile, QStringLiteral("fpsInvoiceGrid"));
        // A line kept stays as it was saved, although repriced since; the total counts it so.
        if (line.Active && (line.Testcode != now->Testcode || line.ProfileNo != now->ProfileNo
                            || (line.ProfileNo > 0 ? line.Rate1 != now->Rate1
                                                   : line.TestRate != now->TestRate
                                                         || Money::fromDouble(line.Quantity) != Money::fromDouble(now->Quantity))))
            throw db::SaveRefused(InvoiceMessages::storedLineChanged(now->TestName.trimmed().isEmpty() ? line.TestName
                                                                                                    : now->TestName.trimmed()),
                                  QStringLiteral("fpsInvoiceGrid"));
    }
    for (const StoredInvoiceLine& line : stored)
        if (line.Active && !shown.contains(line.LineNo))
            throw db::SaveRefused(InvoiceMessages::ChangedMeanwhile, QStringLiteral("fpsInvoiceGrid"));
}

// What a save asks the database for besides the lines: where the rates of the lines it
// adds come from, and the referring doctor and the picked patient to take (0: none).
struct FactsAsked {
    QString patientType;
    QString ipNo;
    qint32 labCode = 0;
    qint32 doctorId = 0;
    qint32 patientId = 0;
};

// The lines' tests and profiles and the invoice's outside laboratory as the catalogue
// holds them, their rows held (shared) to the commit so that a removal at another counter
// waits for the save or goes first and is told here, with the name the window showed.
// A line's department and sample are the test's, and the laboratory's name its row's,
// whatever the caller gave; a line's rates are its rate source's (RateSource), held the
// same way, and a shown rate that differs is refused. The doctor's name and the picked
// patient's particulars are their rows', held shared too. Only the lines the save adds
// are looked at: a stored line keeps what it was saved with. In two halves, so that the
// statements travel in the round trip the save makes anyway: their locks and reads, then
// what their results say.
class CatalogueFacts {
public:
    CatalogueFacts(db::Transaction& unit, const Invoice& work, const FactsAsked& asked,
                   std::function<bool(const InvoiceLine&)> adding)
        : adding_(std::move(adding)), asked_(asked) {
        QList<qint32> tests;
        QList<qint32> profiles;
        for (const InvoiceLine& line : work.lines) {
            if (!adding_(line))
                continue;
            if (!tests.contains(line.Testcode))
                tests.append(line.Testcode);
            if (line.ProfileNo > 0 && !profiles.contains(line.ProfileNo))
                profiles.append(line.ProfileNo);
        }
        QVariantList testCodes;
        const QString testList = listOf(tests, testCodes);
        QVariantList profileCodes;
        const QString profileList = listOf(profiles, profileCodes);
        const bool stay = asked.patientType.trimmed() == QLatin1String("IP") && !asked.ipNo.trimmed().isEmpty();
        const QString ipNo = asked.ipNo.trimmed();
        // The category of the stay's insurance company, for the stay's rates.
        const QString category = QStringLiteral(
            "(SELECT c.Categorycode FROM IP_Admission a JOIN Ins_Company c ON c.InsCmpcode = a.InscmpCode "
            "WHERE a.IPNo = ?)");
        const auto share = db::Transaction::RowLock::Share;
        if (!tests.isEmpty())
            statements_.push_back(unit.rowLock(QStringLiteral("LAB_TestMaster"),
                                               QStringLiteral("TestCode IN (%1) ORDER BY TestCode").arg(testList),
                                               testCodes, share));
        if (!profiles.isEmpty())
            statements_.push_back(unit.rowLock(QStringLiteral("LAB_PROFILE"),
                                               QStringLiteral("ProfileNo IN (%1) ORDER BY ProfileNo").arg(profileList),
                                               profileCodes, share));
        if (asked.labCode > 0) {
            statements_.push_back(
                unit.rowLock(QStringLiteral("LAB_OtherLab"), QStringLiteral("OLabcode = ?"), {asked.labCode}, share));
            if (!tests.isEmpty())
                statements_.push_back(unit.rowLock(
                    QStringLiteral("Lab_OLTest"),
                    QStringLiteral("OLabcode = ? AND Testcode IN (%1) ORDER BY Testcode").arg(testList),
                    QVariantList{asked.labCode} + testCodes, share));
        }
        if (stay && !tests.isEmpty()) {
            statements_.push_back(unit.rowLock(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {ipNo}, share));
            statements_.push_back(unit.rowLock(QStringLiteral("Ins_Company"),
                                               QStringLiteral("InsCmpcode = (SELECT a.InscmpCode FROM IP_Admission a "
                                                              "WHERE a.IPNo = ?)"),
                                               {ipNo}, share));
            statements_.push_back(unit.rowLock(
                QStringLiteral("Ins_TestMaster"),
                QStringLiteral("Testcode IN (%1) AND Categorycode = %2 ORDER BY Testcode").arg(testList, category),
                testCodes + QVariantList{ipNo}, share));
        }
        if (asked.doctorId > 0)
            statements_.push_back(
                unit.rowLock(QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode = ?"), {asked.doctorId}, share));
        if (asked.patientId > 0)
            statements_.push_back(
                unit.rowLock(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"), {asked.patientId}, share));
        reads_ = statements_.size();
        statements_.push_back({QStringLiteral("SELECT TestCode, DeptNo, SampleNo, Rate1, Rate2, TestName "
                                              "FROM LAB_TestMaster WHERE TestCode IN (%1)")
                                   .arg(testList),
                               testCodes});
        statements_.push_back(
            {QStringLiteral("SELECT ProfileNo, Rate1, Rate2, ProfileName FROM LAB_PROFILE WHERE ProfileNo IN (%1)")
                 .arg(profileList),
             profileCodes});
        statements_.push_back({QStringLiteral("SELECT OLabname FROM LAB_OtherLab WHERE OLabcode = ?"), {asked.labCode}});
        statements_.push_back(
            {QStringLiteral("SELECT Testcode, TestRate FROM Lab_OLTest WHERE OLabcode = ? AND Testcode IN (%1)")
                 .arg(testList),
             QVariantList{asked.labCode} + testCodes});
        statements_.push_back({QStringLiteral("SELECT a.Iscompany, COALESCE(c.Categorycode, 0) FROM IP_Admission a "
                                              "LEFT JOIN Ins_Company c ON c.InsCmpcode = a.InscmpCode WHERE a.IPNo = ?"),
                               {stay ? ipNo : QString()}});
        statements_.push_back(
            {QStringLiteral("SELECT Testcode, Testrate FROM Ins_TestMaster WHERE Testcode IN (%1) AND Categorycode = %2")
                 .arg(testList, category),
             testCodes + QVariantList{stay ? ipNo : QString()}});
        statements_.push_back({QStringLiteral("SELECT Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"), {asked.doctorId}});
        statements_.push_back({QStringLiteral("SELECT Patientname, Age, Gender, Phoneno, Mobileno FROM Gen_Patient "
                                              "WHERE Patientcode = ?"),
                               {asked.patientId}});
    }

    // The statements, to go in this order; their results go to apply() in the same order.
    const std::vector<db::Database::Statement>& statements() const { return statements_; }

    void apply(Invoice& work, std::vector<QSqlQuery>& results) const {
        const std::size_t reads = results.size() - (statements_.size() - reads_);
        struct TestFacts {
            qint32 dept = 0;
            qint32 sample = 0;
            Money rate1;
            Money rate2;
            QString name;
        };
        QHash<qint32, TestFacts> catalogue;
        for (QSqlQuery& q = results[reads]; q.next();)
            catalogue.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt(), Money::fromVariant(q.value(3)),
                                                  Money::fromVariant(q.value(4)), textOf(q.value(5)).trimmed()});
        struct ProfileFacts {
            Money rate1;
            Money rate2;
            QString name;
        };
        QHash<qint32, ProfileFacts> profiles;
        for (QSqlQuery& q = results[reads + 1]; q.next();)
            profiles.insert(q.value(0).toInt(),
                            {Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)), textOf(q.value(3)).trimmed()});
        if (asked_.labCode > 0) {
            QSqlQuery& lab = results[reads + 2];
            if (!lab.next())
                throw db::SaveRefused(InvoiceMessages::OutsideLabRemoved, QStringLiteral("txtLabname"));
            work.LabName = textOf(lab.value(0));
        }
        QHash<qint32, Money> outside;
        for (QSqlQuery& q = results[reads + 3]; q.next();)
            outside.insert(q.value(0).toInt(), Money::fromVariant(q.value(1)));
        QSqlQuery& stay = results[reads + 4];
        const bool insured = stay.next() && stay.value(0).toInt() == 1;
        QHash<qint32, Money> insurance;
        for (QSqlQuery& q = results[reads + 5]; q.next();)
            insurance.insert(q.value(0).toInt(), Money::fromVariant(q.value(1)));
        for (InvoiceLine& line : work.lines) {
            if (!adding_(line))
                continue;
            const QString shown = line.TestName.trimmed().isEmpty() ? QStringLiteral("of code %1").arg(line.Testcode)
                                                                    : line.TestName.trimmed();
            if (line.ProfileNo > 0 && !profiles.contains(line.ProfileNo))
                throw db::SaveRefused(InvoiceMessages::profileRemovedFromCatalogue(
                                          line.GroupName.trimmed().isEmpty() ? shown : line.GroupName.trimmed()),
                                      QStringLiteral("fpsInvoiceGrid"));
            const auto found = catalogue.constFind(line.Testcode);
            if (found == catalogue.constEnd())
                throw db::SaveRefused(InvoiceMessages::testRemovedFromCatalogue(shown), QStringLiteral("fpsInvoiceGrid"));
            line.DeptNo = found->dept;
            line.SampleNo = found->sample;
            if (line.ProfileNo > 0) {
                // Every line of a profile carries the profile's own rates; the total counts its first.
                const ProfileFacts& profile = profiles[line.ProfileNo];
                if (line.Rate1 != profile.rate1)
                    throw db::SaveRefused(InvoiceMessages::changedMeanwhile(profile.name.isEmpty() ? shown : profile.name),
                                          QStringLiteral("fpsInvoiceGrid"));
                line.TestRate = Money();
                line.Rate1 = profile.rate1;
                line.rate2 = profile.rate2;
                continue;
            }
            // The test's own two rates; an outside laboratory's one rate for what it does;
            // an insured stay's category rate, for what the laboratory doing it does.
            bool priced = true;
            Money first = found->rate1;
            Money second = found->rate2;
            if (asked_.labCode > 0) {
                const auto done = outside.constFind(line.Testcode);
                priced = done != outside.constEnd() && *done > Money();
                if (priced)
                    first = second = *done;
            }
            if (insured && priced) {
                const auto rate = insurance.constFind(line.Testcode);
                priced = rate != insurance.constEnd();
                if (priced)
                    first = second = *rate;
            }
            if (!priced || line.TestRate != first)
                throw db::SaveRefused(InvoiceMessages::changedMeanwhile(found->name.isEmpty() ? shown : found->name),
                                      QStringLiteral("fpsInvoiceGrid"));
            line.TestRate = first;
            line.Rate1 = first;
            line.rate2 = second;
        }
        if (asked_.doctorId > 0) {
            QSqlQuery& doctor = results[reads + 6];
            const QString shown = work.DoctorName.trimmed();
            if (!doctor.next())
                throw db::SaveRefused(InvoiceMessages::doctorRemoved(shown), QStringLiteral("txtreferedby"));
            const QString name = textOf(doctor.value(0));
            if (name.trimmed() != shown)
                throw db::SaveRefused(InvoiceMessages::doctorChanged(shown), QStringLiteral("txtreferedby"));
            work.DoctorName = name;
        }
        if (asked_.patientId > 0) {
            // A picked patient's particulars are the registration's, whatever the boxes held.
            QSqlQuery& patient = results[reads + 7];
            if (!patient.next())
                throw db::SaveRefused(InvoiceMessages::PatientRemoved, QStringLiteral("txtpatientname"));
            work.PatientName = textOf(patient.value(0));
            work.PatientAGE = textOf(patient.value(1));
            work.PatientSex = textOf(patient.value(2));
            work.Phone = textOf(patient.value(3));
            work.MobileNo = textOf(patient.value(4));
        }
    }

private:
    static QString listOf(const QList<qint32>& codes, QVariantList& values) {
        QStringList marks;
        for (qint32 code : codes) {
            marks << QStringLiteral("?");
            values << code;
        }
        return marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QStringLiteral(", "));
    }

    std::function<bool(const InvoiceLine&)> adding_;
    FactsAsked asked_;
    std::vector<db::Database::Statement> statements_;
    std::size_t reads_ = 0;
};

void refuseUnlessValid(const Invoice& work) {
    const InvoiceCheck check = checkInvoice(work);
    if (!check.message.isEmpty())
        throw db::SaveRefused(check.message, check.field);
}

}  // namespace

db::Database::Statement invoiceLinesTaking(const db::Transaction& unit, qint16 invoiceYear, qint32 invoiceNo) {
    // The lines taken and read by one statement, in line order.
    return {QStringLiteral("SELECT l.Invoice_line_no, l.Testcode, l.Activeflag, l.IsResultEntered, t.TestName, "
                           "l.SampleNo, l.ProfileNo, l.TestRate, l.Quantity, l.Rate1 FROM labInvoiceDtl l "
                           "LEFT JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
                           "WHERE l.CompanyCode = ? AND l.YearCode = ? AND l.InvoiceNo = ? ORDER BY l.Invoice_line_no")
                + unit.rowLockClause(QStringLiteral("l"), db::Transaction::RowLock::Update),
            {loginContext().CompanyCode, invoiceYear, invoiceNo}};
}

QList<StoredInvoiceLine> takeInvoiceLines(db::Transaction& unit, qint16 invoiceYear, qint32 invoiceNo) {
    const db::Database::Statement taking = invoiceLinesTaking(unit, invoiceYear, invoiceNo);
    QSqlQuery rows = dbConn().exec(taking.sql, taking.values);
    return invoiceLinesOf(rows);
}

QList<StoredInvoiceLine> invoiceLinesOf(QSqlQuery& rows) {
    QList<StoredInvoiceLine> lines;
    while (rows.next()) {
        StoredInvoiceLine line;
        line.LineNo = rows.value(0).toInt();
        line.Testcode = rows.value(1).toInt();
        line.Active = rows.value(2).toInt() == 1;
        line.ResultEntered = rows.value(3).toInt() == 1;
        line.TestName = textOf(rows.value(4));
        line.SampleNo = rows.value(5).toInt();
        line.ProfileNo = rows.value(6).toInt();
        line.TestRate = Money::fromVariant(rows.value(7));
        line.Quantity = rows.value(8).toDouble();
        line.Rate1 = Money::fromVariant(rows.value(9));
        lines.append(line);
    }
    return lines;
}

bool invoiceStored(qint16 invoiceYear, qint32 invoiceNo) {
    return runtime::Record_Exists(
        QStringLiteral("SELECT 1 FROM LABInvoice WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
        {loginContext().CompanyCode, invoiceYear, invoiceNo});
}

std::optional<Money> testAmount(Money rate, double quantity) {
    // The quantity's hundredths, exactly as they were stored or entered.
    return rate.timesQuantity(Money::fromDouble(quantity));
}

Money RS_ROUND(Money amount) { return amount.rounded(db::RupeeHalfToEven); }

namespace {

// The total of the lines in force, or nothing when a line or the sum leaves the range of
// an amount.
std::optional<Money> checkedTotal(const QList<InvoiceLine>& lines) {
    std::vector<Money> amounts;
    QSet<qint32> profiles;
    for (const InvoiceLine& line : lines) {
        if (!line.Active || !saved(line))
            continue;
        if (line.ProfileNo > 0) {
            if (!profiles.contains(line.ProfileNo)) {
                profiles.insert(line.ProfileNo);
                amounts.push_back(line.Rate1);
            }
        } else {
            const std::optional<Money> amount = testAmount(line.TestRate, line.Quantity);
            if (!amount)
                return std::nullopt;
            amounts.push_back(*amount);
        }
    }
    return Money::sum(amounts);
}

}  // namespace

// A total beyond the range reads 0 here; checkInvoice refuses such an invoice.
Money invoiceTotal(const QList<InvoiceLine>& lines) { return checkedTotal(lines).value_or(Money()); }

void computeAmounts(Invoice& inv) {
    for (InvoiceLine& line : inv.lines)
        line.Amount = line.ProfileNo > 0 ? Money() : lineAmount(line);
    inv.TotalAmount = invoiceTotal(inv.lines);
    if (inv.Concession > Money()) {
        // The invoice's own share: rounding never takes it above the total (100 % of
        // 507.50 is 507.50, not 508); a percentage above 100 stays above, for the save to
        // refuse. The concessions of due collections come on top, as the form shows them.
        Money own = RS_ROUND(
            inv.TotalAmount.scaled(inv.Concession.paise(), 10000, ConcessionRounding).value_or(Money::beyondRange()));
        if (inv.Concession <= Money::fromPaise(10000) && own > inv.TotalAmount)
            own = inv.TotalAmount;
        inv.totalConcession = own + inv.dueconcession;
    }
    inv.Netamount = inv.TotalAmount - inv.totalConcession + inv.OtherCharge;
    inv.DueAmount = inv.Netamount - inv.Rcvdamount;
}

InvoiceCheck checkInvoice(const Invoice& inv) {
    if (inv.PatientName.trimmed().isEmpty())
        return {QStringLiteral("Patient Name can't be Blank"), QStringLiteral("txtpatientname")};
    const int age = leadingNumber(inv.PatientAGE);
    if (age == 0)
        return {QStringLiteral("Age cannot be Empty"), QStringLiteral("txtage")};
    if (age > 200)
        return {QStringLiteral("Please Give proper Age"), QStringLiteral("txtage")};
    if (inv.PatientSex.trimmed().isEmpty())
        return {QStringLiteral("Sex can't be Blank"), QStringLiteral("cbosex")};
    if (inv.DoctorName.trimmed().isEmpty())
        return {QStringLiteral("Doctor Name can't be Blank"), QStringLiteral("txtreferedby")};
    if (!checkedTotal(inv.lines))
        return {Money::totalTooLargeMessage(), QStringLiteral("fpsInvoiceGrid")};
    // Each amount and quantity lies in what its box or Qty cell shows.
    int lineNo = 0;
    for (const InvoiceLine& line : inv.lines) {
        if (!line.Active || !saved(line))
            continue;
        const QString why =
            InvoiceQuantities.refusal(Money::fromDouble(line.Quantity), QStringLiteral("Line %1: the quantity").arg(++lineNo));
        if (!why.isEmpty())
            return {why, QStringLiteral("fpsInvoiceGrid")};
    }
    const struct {
        Money value;
        const db::AmountRange& range;
        const char* what;
        const char* field;
    } amounts[] = {
        {inv.Concession, InvoicePercents, "Concession %", "txtconcessionPercent"},
        {inv.totalConcession, db::BoxAmounts, "Concession", "txtconcession"},
        {inv.OtherCharge, db::BoxAmounts, "Other Charges", "txtOtherCharge"},
        {inv.Rcvdamount, db::BoxAmounts, "Received Amount", "txtRecdAmt"},
    };
    for (const auto& a : amounts)
        if (QString why = a.range.refusal(a.value, QLatin1String(a.what)); !why.isEmpty())
            return {why, QLatin1String(a.field)};
    if (inv.DueAmount < Money())
        return {QStringLiteral("Balance Amount must not negative"), QStringLiteral("txtRecdAmt")};
    if (inv.lines.isEmpty())
        return {QStringLiteral("Grid Can't be empty"), QStringLiteral("fpsInvoiceGrid")};
    bool anyTest = false;
    for (const InvoiceLine& line : inv.lines)
        anyTest = anyTest || (line.Active && saved(line));
    if (!anyTest)
        return {QStringLiteral("Atleast one test should be selected"), QStringLiteral("fpsInvoiceGrid")};
    if (inv.payMode == QStringLiteral("Cheque") && inv.ChequeNo.trimmed().isEmpty())
        return {QStringLiteral("Cheque No Is Empty"), QStringLiteral("txtChequeno")};
    return {};
}

void refuseBilledStay(const QString& patientType, const QString& ipNo) {
    if (patientType.trimmed() != QLatin1String("IP") || ipNo.trimmed().isEmpty())
        return;
    accounts::StayAccounts::refuseClosedStay(ipNo);
}

namespace {

// A new invoice's header and its lines in force, numbered from 1, under the invoice's
// number and the patient's code as given.
void addInvoiceRows(std::vector<db::Database::Statement>& rows, Invoice& work, const QString& by, const QDate& today,
                    const RowNumber& invoiceNo, const RowNumber& patient) {
    rows.push_back(
        {newInvoiceStatement(invoiceNo.sql(), patient.sql()), newInvoiceValues(work, by, today, invoiceNo, patient)});
    qint32 lineNo = 0;
    std::vector<QVariantList> lines;
    for (InvoiceLine& line : work.lines) {
        if (!line.Active || !saved(line))
            continue;
        line.LineNo = ++lineNo;
        lines.push_back(lineRow(line, line.LineNo, invoiceNo));
    }
    addLines(rows, lines, invoiceNo);
}

// The voucher of a stay's invoice, on its own figures (its net and what its counter took,
// before any due receipt's), in the login's company and year as the invoice.
runtime::Voucher invoiceVoucher(const Invoice& work, qint32 stayLedger, Money net, Money received) {
    const auto& ctx = loginContext();
    return {ctx.CompanyCode, ctx.YearCode, QStringLiteral("Journal"), invoiceNarration(work.InvoiceNo, work.Ipno),
            net, invoiceVoucherLines(stayLedger, net, received)};
}

runtime::VoucherColumn invoiceVoucherColumn(qint32 invoiceNo) {
    const auto& ctx = loginContext();
    return {QStringLiteral("LABInvoice"), QStringLiteral("Vchno"),
            QStringLiteral("CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
            {ctx.CompanyCode, ctx.YearCode, invoiceNo}};
}

// A walk-in patient's invoice on PostgreSQL (no stay): the catalogue's rows taken and
// read, with whether the series has its row this year; then, with the commit, the patient
// table's lock and the patient's code, the series' number, both kept by the server, and
// the patient's row, the invoice's and its lines, which read them. The patient table is
// held for the server's own work alone, however many registration and laboratory
// counters queue for it, and the series' row is not held while the save waits for it.
// The numbers are read once the commit is done. A year without the series' row takes
// its number (and makes the row) before, as any invoice does.
void keepWalkInInvoice(db::Database& db, db::Transaction& save, Invoice& work, const CatalogueFacts& catalogue,
                       const QString& by, const QDate& today) {
    std::vector<db::Database::Statement> facts{
        {QStringLiteral("SELECT 1 FROM Lab_Serialkey WHERE Yearcode = ? AND Formid = ?"),
         {loginContext().YearCode, InvoiceSeries}}};
    facts.insert(facts.end(), catalogue.statements().begin(), catalogue.statements().end());
    std::vector<QSqlQuery> taken = db.execTogether(facts);
    const bool seriesThere = taken.front().next();
    taken.erase(taken.begin());
    catalogue.apply(work, taken);
    taken.clear();
    const RowNumber invoiceNo = seriesThere ? RowNumber{0, KeptInvoiceNo} : RowNumber{Take_SerialKey(InvoiceSeries), {}};
    const RowNumber patient{0, KeptPatientCode};
    std::vector<db::Database::Statement> numbering =
        runtime::maxNoKeeping(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), runtime::WholeTable,
                              KeptPatientCode);
    db::Database::Answer code = db.sendWithNextAnswering(numbering, numbering.size() - 1);
    // Should the commit's answer be lost while it went through, the numbers are read from
    // the invoice's row this save wrote.
    const QString year = QStringLiteral("CompanyCode = ? AND Yearcode = ?");
    const QVariantList yearKey{loginContext().CompanyCode, loginContext().YearCode};
    code.readBackBy(QStringLiteral("LABInvoice"), QStringLiteral("PatientID"), year, yearKey);
    std::optional<db::Database::Answer> number;
    if (seriesThere) {
        number = db.sendWithNextAnswering({runtime::keepingTaken(serialKeyTaking(InvoiceSeries), KeptInvoiceNo)}, 0);
        number->readBackBy(QStringLiteral("LABInvoice"), QStringLiteral("InvoiceNo"), year, yearKey);
    }
    std::vector<db::Database::Statement> rows{patientRow(work, patient)};
    addInvoiceRows(rows, work, by, today, invoiceNo, patient);
    db.sendWithNext(rows);
    save.commit();
    work.PatientID = runtime::keptNumberOf(code.value());
    work.InvoiceNo = number ? runtime::keptNumberOf(number->value()) : invoiceNo.bound;
}

}  // namespace

void saveNewInvoice(Invoice& inv) {
    db::Database& db = dbConn();
    const QString by = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    Invoice work = inv;
    computeAmounts(work);
    refuseUnlessValid(work);
    // The stay's number belongs to an in-patient's invoice only.
    if (work.Patienttype.trimmed() != QLatin1String("IP"))
        work.Ipno.clear();
    db::Transaction save(db);
    const FactsAsked asked{work.Patienttype, work.Ipno, work.LabCode, work.DoctorID,
                           work.SavePatient ? 0 : work.PatientID};
    const CatalogueFacts catalogue(save, work, asked, [](const InvoiceLine& line) { return line.Active && saved(line); });
    if (work.SavePatient) {
        work.PatientID = 0;
        // A stay's invoice takes its number before the stay's row, as every document of
        // the stay does; the others number at the commit.
        if (db.keepsForNextTrip() && work.Ipno.trimmed().isEmpty()) {
            keepWalkInInvoice(db, save, work, catalogue, by, today);
            inv = work;
            return;
        }
    }
    // The numbers in one round trip and the rows with the commit. For a new patient the
    // patient table's numbering lock (which every registration counter needs) is asked for
    // first, with the series' number after it: no counter holds the series' row, which
    // every laboratory counter needs, while it queues behind the registrations. The
    // catalogue's rows of the lines are taken and read in the same trip, after the number.
    // A stay's invoice meets its stay in the same trip, after the number, as every
    // document of the stay does: the stay's row shared, its live final bill, its ledger.
    const bool ofStay = work.Patienttype.trimmed() == QLatin1String("IP") && !work.Ipno.trimmed().isEmpty();
    std::vector<db::Database::Statement> after{serialKeyTaking(InvoiceSeries)};
    if (ofStay)
        for (db::Database::Statement& read : accounts::StayAccounts::postingReads(save, work.Ipno))
            after.push_back(std::move(read));
    after.insert(after.end(), catalogue.statements().begin(), catalogue.statements().end());
    qint32 patientCode = 0;
    std::vector<QSqlQuery> taken;
    if (work.SavePatient)
        patientCode = runtime::Get_MaxNo({}, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"),
                                         runtime::WholeTable, after, taken);
    else
        taken = db.execTogether(after);
    work.InvoiceNo = Take_SerialKey(InvoiceSeries, taken.front());
    std::vector<QSqlQuery> stayRead;
    if (ofStay)
        std::move(taken.begin() + 1, taken.begin() + 1 + accounts::StayAccounts::PostingReadCount,
                  std::back_inserter(stayRead));
    taken.erase(taken.begin(), taken.begin() + 1 + std::ptrdiff_t(stayRead.size()));
    catalogue.apply(work, taken);
    const qint32 stayLedger = ofStay ? accounts::StayAccounts::postableStayFrom(stayRead, 0).ledgerCode : 0;
    const RowNumber invoiceNo{work.InvoiceNo, {}};
    std::vector<db::Database::Statement> rows;
    // The patient's row first, then the invoice's that names it.
    if (work.SavePatient) {
        work.PatientID = patientCode;
        rows.push_back(patientRow(work, {patientCode, {}}));
    }
    addInvoiceRows(rows, work, by, today, invoiceNo, {work.PatientID, {}});
    // The counter was moved on to the number as it was taken: nothing is left to set. A
    // stay's invoice posts its voucher last, after its rows.
    if (stayLedger > 0)
        runtime::Post_DocumentVoucher(invoiceVoucher(work, stayLedger, work.Netamount, work.Rcvdamount),
                             invoiceVoucherColumn(work.InvoiceNo), std::move(rows));
    else
        db.sendWithNext(rows);
    save.commit();
    inv = work;
}

qint32 getMaxInvoiceLine(qint32 invoiceNo) {
    return dbConn()
        .scalar(QStringLiteral("SELECT COALESCE(MAX(Invoice_line_no), 0) FROM labInvoiceDtl "
                               "WHERE CompanyCode = ? AND YearCode = ? AND InvoiceNo = ?"),
                {loginContext().CompanyCode, loginContext().YearCode, invoiceNo})
        .toInt();
}

bool updateInvoice(Invoice& inv) {
    db::Database& db = dbConn();
    const QString by = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    const auto& ctx = loginContext();
    Invoice work = inv;
    computeAmounts(work);
    refuseUnlessValid(work);
    db::Transaction save(db);
    // The invoice's row, then all its lines: a result saved, a due collected or the
    // invoice removed at another counter meanwhile is waited for and seen here.
    const std::optional<StoredInvoice> held = takeStoredInvoice(save, work.InvoiceNo);
    if (!held)
        return false;
    // The stay met and its ledger read in one round trip (refuseBilledStay, stayLedgerOf).
    const bool ofStay = held->patientType.trimmed() == QLatin1String("IP") && !held->ipNo.trimmed().isEmpty();
    const qint32 stayLedger = ofStay ? accounts::StayAccounts::postableStay(held->ipNo).ledgerCode : 0;
    checkEditedLines(takeInvoiceLines(save, ctx.YearCode, work.InvoiceNo), work);
    // The lines added are priced as the stored invoice is (its patient type, stay and
    // outside laboratory, which an edit does not change); a doctor and a patient kept as
    // stored stay as they are.
    const auto same = [](const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); };
    const bool doctorKept = work.DoctorID == held->doctorId && same(work.DoctorName, held->doctorName);
    const bool patientKept = work.PatientID == held->patientId && same(work.PatientName, held->patientName)
                             && same(work.PatientAGE, held->patientAge) && same(work.PatientSex, held->patientSex)
                             && same(work.Phone, held->phone) && same(work.MobileNo, held->mobileNo);
    const FactsAsked asked{held->patientType, held->ipNo, held->labCode, doctorKept ? 0 : work.DoctorID,
                           patientKept ? 0 : work.PatientID};
    const CatalogueFacts catalogue(save, work, asked,
                                   [](const InvoiceLine& line) { return line.LineNo == 0 && line.Active && saved(line); });
    std::vector<QSqlQuery> facts = db.execTogether(catalogue.statements());
    catalogue.apply(work, facts);
    // An outside laboratory's payment recorded meanwhile would be written over.
    if (work.loadedOwnReceived && *work.loadedOwnReceived != held->ownReceived)
        throw db::SaveRefused(InvoiceMessages::ChangedMeanwhile, QStringLiteral("txtRecdAmt"));
    // The invoice's own concession and received amount, without what due collections
    // took: those stay in their columns, and the net and the balance are worked out from
    // them as stored, in the statement, so a due receipt saved meanwhile still counts.
    const Money ownConcession = work.totalConcession - work.dueconcession;
    const Money ownReceived = work.Rcvdamount - work.duepayment;
    const Money beforeDues = work.TotalAmount - ownConcession + work.OtherCharge;
    const Money dueBeforeDues = beforeDues - ownReceived;
    if (ownReceived < Money())
        throw db::SaveRefused(InvoiceMessages::receivedBelowDues(work.duepayment), QStringLiteral("txtRecdAmt"));
    // What the invoice's outside laboratory paid is among its received amount: an edit
    // keeps at least that much received, so taking its payment back never leaves less
    // than nothing received at the invoice.
    const Money outsidePaid = Money::fromVariant(db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(Amountpaid), 0) FROM Lab_PaymentDetail WHERE Invoiceno = ? "
                       "AND RefLabInvoiceYearCode = ? AND Companycode = ?"),
        {QString::number(work.InvoiceNo), ctx.YearCode, ctx.CompanyCode}));
    if (ownReceived < outsidePaid)
        throw db::SaveRefused(InvoiceMessages::receivedBelowOutsideLab(outsidePaid), QStringLiteral("txtRecdAmt"));
    if (ownConcession < Money())
        throw db::SaveRefused(InvoiceMessages::concessionBelowDues(work.dueconcession), QStringLiteral("txtconcession"));
    if (dueBeforeDues - held->dueconcession - held->duepayment < Money()) {
        // The dues the window showed came to less than those stored now: a collection
        // at another counter took what this edit would take again.
        const bool duesMoved = held->duepayment != work.duepayment || held->dueconcession != work.dueconcession;
        throw db::SaveRefused(duesMoved ? InvoiceMessages::ChangedMeanwhile : QStringLiteral("Balance Amount must not negative"),
                         QStringLiteral("txtRecdAmt"));
    }
    db.exec(QStringLiteral("UPDATE LABInvoice SET PatientID = ?, Salutation1 = ?, PatientName = ?, PatientAGE = ?, "
                           "PatientSex = ?, Add1 = ?, Add2 = ?, city = ?, state = ?, Phone = ?, MobileNo = ?, "
                           "DoctorID = ?, DoctorName = ?, Ref_DrId = ?, Concession = ?, totalConcession = ?, "
                           "TotalAmount = ?, Netamount = ? - COALESCE(dueconcession, 0), Rcvdamount = ?, "
                           "DueAmount = ? - COALESCE(dueconcession, 0) - COALESCE(duepayment, 0), payMode = ?, "
                           "ChequeNo = ?, ChequeDate = ?, InvoiceResultDate = ?, "
                           "ChequeAmt = ? + COALESCE(duepayment, 0), CreditCardNo = ?, "
                           "BillDue = ? - COALESCE(dueconcession, 0) - COALESCE(duepayment, 0), "
                           "OtherCharge = ?, ModifiedBy = ?, ModifiedDate = ? "
                           "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
            {work.PatientID, stored(work.Salutation1), stored(work.PatientName), stored(work.PatientAGE),
             stored(work.PatientSex), stored(work.Add1), stored(work.Add2), stored(work.city), stored(work.state),
             stored(work.Phone), stored(work.MobileNo), work.DoctorID, stored(work.DoctorName), work.DoctorID,
             work.Concession.toVariant(), ownConcession.toVariant(), work.TotalAmount.toVariant(), beforeDues.toVariant(),
             ownReceived.toVariant(), dueBeforeDues.toVariant(), stored(work.payMode), stored(work.ChequeNo),
             dateOrNull(work.ChequeDate), dateOrNull(work.InvoiceResultDate), ownReceived.toVariant(),
             stored(work.CreditCardNo), dueBeforeDues.toVariant(), work.OtherCharge.toVariant(), by, today,
             ctx.CompanyCode, ctx.YearCode, work.InvoiceNo});
    qint32 next = getMaxInvoiceLine(work.InvoiceNo);
    std::vector<QVariantList> added;
    for (InvoiceLine& line : work.lines) {
        if (line.LineNo > 0 && !line.Active) {
            line.Rate1 = Money();
            // The line keeps the rate it was saved with; the quantity is the grid's.
            db.exec(QStringLiteral("UPDATE labInvoiceDtl SET Activeflag = 0, Rate1 = 0, Quantity = ?, "
                                   "modifyuser = ?, modifydate = ? WHERE CompanyCode = ? AND YearCode = ? "
                                   "AND InvoiceNo = ? AND Invoice_line_no = ? AND Activeflag = 1"),
                    {line.Quantity, by, today, ctx.CompanyCode, ctx.YearCode, work.InvoiceNo, line.LineNo});
        } else if (line.LineNo == 0 && line.Active && saved(line)) {
            line.LineNo = ++next;
            added.push_back(lineRow(line, line.LineNo, {work.InvoiceNo, {}}));
        }
    }
    insertLines(added, work.InvoiceNo);
    // The stay's voucher on the invoice's own figures, as its new save posted it. One saved
    // before the stays' vouchers gains none: its due receipts of then moved nothing off the
    // stay, and the final bill's journal carries what it leaves owed
    // (accounts::StayAccounts::unpostedLabBalance).
    if (stayLedger > 0 && held->vchNo > 0)
        repostStayVoucher(ctx.CompanyCode, ctx.YearCode, held->vchNo, invoiceNarration(work.InvoiceNo, held->ipNo),
                          beforeDues, invoiceVoucherLines(stayLedger, beforeDues, ownReceived));
    save.commit();
    work.loadedOwnReceived = ownReceived;
    inv = work;
    return true;
}

std::optional<Invoice> loadInvoice(qint32 invoiceNo) {
    const auto& ctx = loginContext();
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT InvoiceNo, InvoiceDate, PatientID, Salutation1, PatientName, PatientAGE, PatientSex, "
                       "Add1, Add2, city, state, Phone, MobileNo, DoctorID, DoctorName, LabCode, LabName, Concession, "
                       "totalConcession, TotalAmount, Netamount, Rcvdamount, DueAmount, OtherCharge, duepayment, "
                       "dueconcession, payMode, ChequeNo, ChequeDate, InvoiceResultDate, CreditCardNo, Patienttype, "
                       "Ipno, Activeflag, Createdby, CreatedDate, ModifiedDate, BillDue "
                       "FROM LABInvoice WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
        {ctx.CompanyCode, ctx.YearCode, invoiceNo});
    if (!row.next())
        return std::nullopt;
    Invoice inv;
    int i = 0;
    auto next = [&]() { return row.value(i++); };
    inv.InvoiceNo = next().toInt();
    inv.InvoiceDate = next().toDate();
    inv.PatientID = next().toInt();
    inv.Salutation1 = textOf(next());
    inv.PatientName = textOf(next());
    inv.PatientAGE = textOf(next());
    inv.PatientSex = textOf(next());
    inv.Add1 = textOf(next());
    inv.Add2 = textOf(next());
    inv.city = textOf(next());
    inv.state = textOf(next());
    inv.Phone = textOf(next());
    inv.MobileNo = textOf(next());
    inv.DoctorID = next().toInt();
    inv.DoctorName = textOf(next());
    inv.LabCode = next().toInt();
    inv.LabName = textOf(next());
    inv.Concession = Money::fromVariant(next());
    const Money concession = Money::fromVariant(next());
    inv.TotalAmount = Money::fromVariant(next());
    inv.Netamount = Money::fromVariant(next());
    const Money received = Money::fromVariant(next());
    inv.DueAmount = Money::fromVariant(next());
    inv.OtherCharge = Money::fromVariant(next());
    inv.duepayment = Money::fromVariant(next());
    inv.dueconcession = Money::fromVariant(next());
    inv.totalConcession = concession + inv.dueconcession;
    inv.Rcvdamount = received + inv.duepayment;
    inv.loadedOwnReceived = received;
    inv.payMode = textOf(next());
    inv.ChequeNo = textOf(next());
    inv.ChequeDate = next().toDate();
    inv.InvoiceResultDate = next().toDate();
    inv.CreditCardNo = textOf(next());
    inv.Patienttype = textOf(next());
    inv.Ipno = textOf(next());
    inv.Active = next().toInt() == 1;
    inv.Createdby = textOf(next());
    inv.CreatedDate = next().toDate();
    inv.ModifiedDate = next().toDate();
    // The balance as it stands after due collections.
    inv.DueAmount = Money::fromVariant(next());
    QSqlQuery lines = dbConn().exec(
        QStringLiteral("SELECT d.Invoice_line_no, d.Testcode, d.SampleNo, d.DeptNo, d.ProfileNo, d.TestRate, "
                       "d.Quantity, d.Amount, d.Rate1, d.rate2, d.Activeflag, d.IsResultEntered, t.TestName, "
                       "p.ProfileName, dp.DeptName FROM labInvoiceDtl d "
                       "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                       "LEFT JOIN LAB_PROFILE p ON p.ProfileNo = d.ProfileNo "
                       "LEFT JOIN LAB_depart dp ON dp.DeptCode = d.DeptNo "
                       "WHERE d.CompanyCode = ? AND d.YearCode = ? AND d.InvoiceNo = ? ORDER BY d.Invoice_line_no"),
        {ctx.CompanyCode, ctx.YearCode, invoiceNo});
    while (lines.next()) {
        InvoiceLine l;
        l.LineNo = lines.value(0).toInt();
        l.Testcode = lines.value(1).toInt();
        l.SampleNo = lines.value(2).toInt();
        l.DeptNo = lines.value(3).toInt();
        l.ProfileNo = lines.value(4).toInt();
        l.TestRate = Money::fromVariant(lines.value(5));
        l.Quantity = lines.value(6).toDouble();
        l.Amount = Money::fromVariant(lines.value(7));
        l.Rate1 = Money::fromVariant(lines.value(8));
        l.rate2 = Money::fromVariant(lines.value(9));
        l.Active = lines.value(10).toInt() == 1;
        l.ResultEntered = lines.value(11).toInt() == 1;
        l.TestName = textOf(lines.value(12));
        l.GroupName = textOf(l.ProfileNo > 0 ? lines.value(13) : lines.value(14));
        inv.lines.append(l);
    }
    return inv;
}

QString integrityMessage() {
    return QStringLiteral("Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
}

InvoiceDelete deleteInvoice(qint32 invoiceNo) {
    db::Database& db = dbConn();
    const auto& ctx = loginContext();
    db::Transaction del(db);
    const QString asText = QString::number(invoiceNo);
    struct Ref {
        const char* sql;
        QVariant number;
    };
    const Ref refs[] = {
        {"SELECT 1 FROM lab_ResultEntry WHERE CompanyCode = ? AND RefLabInvoiceYearCode = ? AND InvoiceNo = ?",
         invoiceNo},
        {"SELECT 1 FROM labInvoiceDtl WHERE CompanyCode = ? AND YearCode = ? AND InvoiceNo = ? AND IsResultEntered = 1",
         invoiceNo},
        {"SELECT 1 FROM LABDUEENTY WHERE CompanyCode = ? AND RefLabInvoiceYearCode = ? AND InvoiceNo = ?", invoiceNo},
        {"SELECT 1 FROM Lab_PaymentDetail WHERE Companycode = ? AND RefLabInvoiceYearCode = ? AND Invoiceno = ?",
         asText},
        {"SELECT 1 FROM LAB_DELIVERYDTL WHERE CompanyCode = ? AND RefInvoiceYearCode = ? AND InvoiceNo = ?", asText},
    };
    const std::optional<StoredInvoice> held = takeStoredInvoice(del, invoiceNo);
    if (held) {
        try {
            refuseBilledStay(held->patientType, held->ipNo);
        } catch (const db::SaveRefused& refused) {
            return {refused.text(), 0};
        }
    }
    // Its lines in line order, as a result's save takes them, so a result being saved is
    // waited for and found below.
    takeInvoiceLines(del, ctx.YearCode, invoiceNo);
    for (const Ref& ref : refs)
        if (runtime::Record_Exists(QString::fromLatin1(ref.sql), {ctx.CompanyCode, ctx.YearCode, ref.number}))
            return {integrityMessage(), 0};
    // The lines first: they refer to the header.
    QSqlQuery lines = db.exec(
        QStringLiteral("DELETE FROM labInvoiceDtl WHERE CompanyCode = ? AND YearCode = ? AND InvoiceNo = ?"),
        {ctx.CompanyCode, ctx.YearCode, invoiceNo});
    const int removed = lines.numRowsAffected();
    db.exec(QStringLiteral("DELETE FROM LABInvoice WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
            {ctx.CompanyCode, ctx.YearCode, invoiceNo});
    if (held)
        removeStayVoucher(ctx.CompanyCode, ctx.YearCode, held->vchNo);
    del.commit();
    return {QString(), removed};
}

RateSource invoiceRateSource(const QString& patientType, const QString& ipNo, qint32 labCode) {
    RateSource source;
    source.outsideLab = labCode > 0 ? labCode : 0;
    if (patientType.trimmed() != QLatin1String("IP") || ipNo.trimmed().isEmpty())
        return source;
    QSqlQuery stay = dbConn().read(QStringLiteral("SELECT a.Iscompany, COALESCE(c.Categorycode, 0) FROM IP_Admission a "
                                                  "LEFT JOIN Ins_Company c ON c.InsCmpcode = a.InscmpCode "
                                                  "WHERE a.IPNo = ?"),
                                   {ipNo.trimmed()});
    if (stay.next() && stay.value(0).toInt() == 1) {
        source.insured = true;
        source.category = stay.value(1).toInt();
    }
    return source;
}

QString printedPatientName(const QString& invoice, const QString& patient) {
    return QStringLiteral("COALESCE(NULLIF(%1, ''), %2.PatientName)")
        .arg(registration::patientNameSql(patient), invoice);
}

void registerInvoiceQueries() {
    report::NamedQueries::add(
        {QStringLiteral("vw_Invoice_Rpt"),
         {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@InvoiceNo")},
         QStringLiteral(
             "SELECT h.CompanyCode, h.Yearcode, h.InvoiceNo, h.InvoiceDate, h.Salutation, h.Salutation1, ")
             + printedPatientName(QStringLiteral("h"), QStringLiteral("g"))
             + QStringLiteral(" AS PatientName, h.PatientAGE AS PatientAge, h.PatientSex, h.DoctorName, h.totalConcession AS Concession, "
             "h.TotalAmount, h.Netamount AS NetAmount, h.Rcvdamount AS RcvdAmount, h.DueAmount, h.BillDue, "
             "h.OtherCharge, h.payMode AS PayMode, h.ChequeNo, h.CreditCardNo, h.MobileNo, h.Patienttype, h.Ipno, "
             "h.InvoiceResultDate, h.LabName, d.Invoice_line_no, d.Testcode, d.ProfileNo, d.TestRate, d.Quantity, "
             "d.Amount, d.Rate1, t.TestName, p.ProfileName, c.Companyname AS c_CompanyName, c.Doorno AS c_DoorNo, "
             "c.Street AS c_Street, c.Pincode AS c_PinCode, c.Area AS c_Area, c.City AS c_City, "
             "c.Phoneno AS c_PhoneNo "
             "FROM LABInvoice h JOIN labInvoiceDtl d ON d.CompanyCode = h.CompanyCode AND d.YearCode = h.Yearcode "
             "AND d.InvoiceNo = h.InvoiceNo AND d.Activeflag = 1 "
             "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
             "LEFT JOIN LAB_PROFILE p ON p.ProfileNo = d.ProfileNo "
             "LEFT JOIN Gen_Company c ON c.Companycode = h.CompanyCode "
             "LEFT JOIN Gen_Patient g ON g.Patientcode = h.PatientID AND h.PatientID > 0 "
             "WHERE h.CompanyCode = CAST(? AS INTEGER) AND h.Yearcode = CAST(? AS INTEGER) "
             "AND h.InvoiceNo = CAST(? AS INTEGER) ORDER BY d.Invoice_line_no")});
}

}  // namespace tervian::lab
