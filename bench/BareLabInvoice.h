#pragma once

#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "runtime/LoginContext.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/Numbering.h"

#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

// A walk-in patient's laboratory invoice of tests (no profile, outside laboratory, stay,
// doctor or registered patient named) as the bare side saves it, in the statements and
// round trips of the suite's saveNewInvoice.
namespace tervian::bench {

class BareWalkInInvoice {
public:
    explicit BareWalkInInvoice(db::Database& db)
        : db_(db),
          lockPatients_(db.dialect().lockTableSharingRows(QStringLiteral("Gen_Patient"))),
          largestPatient_(largestNumberSql(db, "Gen_Patient", "Patientcode", false)),
          takeInvoiceNo_(labSeriesTakeSql(db, "LABInvoice", "InvoiceNo")) {}

    // Saves the invoice with its new patient; the invoice's number.
    int save(const lab::Invoice& inv) {
        const runtime::LoginContext& ctx = runtime::loginContext();
        const int year = ctx.YearCode;
        const int user = ctx.UserCode;
        const QDate today = QDate::currentDate();
        const QString by = lab::labContext().CreatedByText;
        db::Transaction unit(db_);
        const QVariantList takeValues{1, year, 1, year, year, 101};
        // On PostgreSQL the patient table's lock, the patient's code and the series' number
        // kept by the server, and the rows reading them, all with the commit, as the records
        // send a walk-in's invoice; elsewhere the lock and both numbers in one round trip,
        // then the rows with the commit.
        const bool keeping = db_.keepsForNextTrip();
        const QString code = keeping ? runtime::keptNumber(QStringLiteral("tervian.labpatientcode")) : QStringLiteral("?");
        const QString number = keeping ? runtime::keptNumber(QStringLiteral("tervian.labinvoiceno")) : QStringLiteral("?");
        int patient = 0;
        int no = 0;
        std::optional<db::Database::Answer> keptNo;
        QVariantList tests;
        for (const lab::InvoiceLine& l : inv.lines)
            if (!tests.contains(l.Testcode))
                tests << l.Testcode;
        const std::vector<db::Database::Statement> catalogue = catalogueFacts(unit, tests);
        // The catalogue's hold of the lines' tests found every one.
        const auto catalogueHolds = [&](QSqlQuery& rows) {
            int found = 0;
            while (rows.next())
                ++found;
            if (found != int(tests.size()))
                throw std::runtime_error("a test of the catalogue is gone");
        };
        if (keeping) {
            std::vector<db::Database::Statement> facts{
                {QStringLiteral("SELECT 1 FROM Lab_Serialkey WHERE Yearcode = ? AND Formid = ?"), {year, 101}}};
            facts.insert(facts.end(), catalogue.begin(), catalogue.end());
            std::vector<QSqlQuery> read = db_.execTogether(facts);
            if (!read.front().next())
                throw std::runtime_error("the invoice series has no row");
            catalogueHolds(read[1]);
            db_.sendWithNext({{lockPatients_, {}},
                              runtime::keepingNext({largestPatient_, {}}, QStringLiteral("tervian.labpatientcode"))});
            keptNo = db_.sendWithNextAnswering(
                {runtime::keepingTaken({takeInvoiceNo_, takeValues}, QStringLiteral("tervian.labinvoiceno"))}, 0);
        } else {
            std::vector<db::Database::Statement> numbered;
            if (!lockPatients_.isEmpty())
                numbered.push_back({lockPatients_, {}});
            const size_t largest = numbered.size();
            numbered.push_back({largestPatient_, {}});
            numbered.push_back({takeInvoiceNo_, takeValues});
            numbered.insert(numbered.end(), catalogue.begin(), catalogue.end());
            std::vector<QSqlQuery> read = db_.execTogether(numbered);
            patient = (read[largest].next() ? read[largest].value(0).toInt() : 0) + 1;
            if (!read[largest + 1].next())
                throw std::runtime_error("the invoice series has no row");
            no = read[largest + 1].value(0).toInt();
            catalogueHolds(read[largest + 2]);
        }
        const QVariantList codeValue = keeping ? QVariantList{} : QVariantList{patient};
        const QVariantList noValue = keeping ? QVariantList{} : QVariantList{no};
        db::Money total;
        for (const lab::InvoiceLine& l : inv.lines)
            total += lab::testAmount(l.TestRate, l.Quantity).value_or(db::Money());
        const db::Money net = total - inv.totalConcession + inv.OtherCharge;
        const db::Money due = net - inv.Rcvdamount;
        const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
        const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); };
        // The patient's row first, then the invoice's that names it.
        std::vector<db::Database::Statement> rows{
            {lab::newPatientStatement(code),
             codeValue + QVariantList{inv.TitleCode, inv.PatientName.trimmed(), inv.PatientAGE.trimmed(),
                                      inv.PatientSex.trimmed(), inv.Add1.trimmed(), inv.AreaCode, inv.Phone.trimmed(),
                                      inv.MobileNo.trimmed(), user, today, user, today}},
            {lab::newInvoiceStatement(number, code),
             QVariantList{1, year} + noValue + noValue + QVariantList{date(inv.InvoiceDate)} + codeValue
                 + QVariantList{text(inv.Salutation1), text(inv.PatientName), text(inv.PatientAGE), text(inv.PatientSex),
                                text(inv.Add1), text(inv.Add2), text(inv.city), text(inv.state), text(inv.Phone),
                                text(inv.MobileNo), inv.DoctorID, text(inv.DoctorName), inv.DoctorID, inv.LabCode,
                                text(inv.LabName), inv.Concession.toVariant(), inv.totalConcession.toVariant(),
                                total.toVariant(), net.toVariant(), inv.Rcvdamount.toVariant(), due.toVariant(),
                                text(inv.payMode), text(inv.ChequeNo), date(inv.ChequeDate), date(inv.InvoiceResultDate),
                                inv.Rcvdamount.toVariant(), text(inv.CreditCardNo), due.toVariant(), 1,
                                today.month(), inv.OtherCharge.toVariant(), text(inv.Patienttype), text(inv.Ipno),
                                QStringLiteral("Y"), by, today, by, today}}};
        std::vector<QVariantList> lines;
        int lineNo = 0;
        for (const lab::InvoiceLine& l : inv.lines) {
            const bool profile = l.ProfileNo > 0;
            lines.push_back(QVariantList{1, year} + noValue
                            + QVariantList{l.Testcode, (profile ? db::Money() : l.TestRate).toVariant(), l.Quantity,
                                           (profile ? db::Money()
                                                    : lab::testAmount(l.TestRate, l.Quantity).value_or(db::Money()))
                                               .toVariant(),
                                           l.SampleNo, l.DeptNo, l.ProfileNo, ++lineNo,
                                           (profile ? l.Rate1 : db::Money()).toVariant(), l.Rate1.toVariant(),
                                           l.rate2.toVariant(), by, today, by, today});
        }
        db::Database::addRows(rows, lab::newInvoiceLineHead(), lab::newInvoiceLineRow(number), lines);
        // The series' counter was moved on to the number as it was taken.
        db_.sendWithNext(rows);
        unit.commit();
        return keeping ? keptNo->value().toInt() : no;
    }

private:
    // The catalogue's facts the suite reads for the invoice's lines, in its order: the
    // tests' rows held (the table shared where its writers wait for the saves), then the
    // reads of the tests, profiles, outside laboratory and its rates, stay and its
    // insurance rates, doctor and registered patient, those the invoice does not name
    // asked of nothing (an empty list, code 0, no stay).
    static std::vector<db::Database::Statement> catalogueFacts(db::Transaction& unit, const QVariantList& tests) {
        const QString list = QStringLiteral("?, ").repeated(int(tests.size()) - 1) + QStringLiteral("?");
        const QString category = QStringLiteral(
            "(SELECT c.Categorycode FROM IP_Admission a JOIN Ins_Company c ON c.InsCmpcode = a.InscmpCode "
            "WHERE a.IPNo = ?)");
        const QString noStay;  // bound as the suite binds a stay it does not have
        return {
            unit.rowLock(QStringLiteral("LAB_TestMaster"), QStringLiteral("TestCode IN (%1) ORDER BY TestCode").arg(list),
                         tests, db::Transaction::RowLock::Share),
            {QStringLiteral("SELECT TestCode, DeptNo, SampleNo, Rate1, Rate2, TestName FROM LAB_TestMaster WHERE "
                            "TestCode IN (%1)")
                 .arg(list),
             tests},
            {QStringLiteral("SELECT ProfileNo, Rate1, Rate2, ProfileName FROM LAB_PROFILE WHERE ProfileNo IN (NULL)"), {}},
            {QStringLiteral("SELECT OLabname FROM LAB_OtherLab WHERE OLabcode = ?"), {0}},
            {QStringLiteral("SELECT Testcode, TestRate FROM Lab_OLTest WHERE OLabcode = ? AND Testcode IN (%1)").arg(list),
             QVariantList{0} + tests},
            {QStringLiteral("SELECT a.Iscompany, COALESCE(c.Categorycode, 0) FROM IP_Admission a "
                            "LEFT JOIN Ins_Company c ON c.InsCmpcode = a.InscmpCode WHERE a.IPNo = ?"),
             {noStay}},
            {QStringLiteral("SELECT Testcode, Testrate FROM Ins_TestMaster WHERE Testcode IN (%1) AND Categorycode = %2")
                 .arg(list, category),
             tests + QVariantList{noStay}},
            {QStringLiteral("SELECT Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"), {0}},
            {QStringLiteral("SELECT Patientname, Age, Gender, Phoneno, Mobileno FROM Gen_Patient WHERE Patientcode = ?"),
             {0}}};
    }

    db::Database& db_;
    QString lockPatients_;
    QString largestPatient_;
    QString takeInvoiceNo_;
};

}  // namespace tervian::bench
