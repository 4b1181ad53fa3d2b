// A counter of the day: a process of its own with its own connection and user, playing
// its steps through the records code, or the same statements on the bare engine.

#include "bench/BareGathering.h"
#include "bench/BareLabInvoice.h"
#include "bench/BareResultEntry.h"
#include "bench/BenchSupport.h"
#include "bench/hospital_day/BareRegistration.h"
#include "bench/hospital_day/Day.h"

#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "shared/accounts/StayAccount.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "programs/ip/wards/StayRecords.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/results/ResultRecords.h"
#include "programs/op/billing/OPBillRecords.h"
#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "runtime/Dates.h"
#include "runtime/IniFile.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"
#include "shared/registration/PatientRecords.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <sys/resource.h>

namespace tervian::bench::day {

using db::Money;
using runtime::dbConn;
using runtime::loginContext;

namespace {

// What both sides save, built the same way for the same step.
registration::PatientParticulars newPatient(int counter, int index) {
    registration::PatientParticulars p;
    p.titleCode = 1;
    p.firstName = QStringLiteral("PATIENT %1-%2").arg(counter).arg(index);
    p.lastName = QStringLiteral("FAMILY");
    p.age = QString::number(20 + index % 60);
    p.dob = QDate::currentDate().addYears(-(20 + index % 60));
    p.gender = index % 2 ? QStringLiteral("MALE") : QStringLiteral("FEMALE");
    p.maritalStatus = QStringLiteral("Single");
    p.mobile = QStringLiteral("98%1").arg(index, 8, 10, QLatin1Char('0'));
    p.doctorCode = 1;
    p.drDeptCode = 1;
    p.fee = Money::fromPaise(5000);
    return p;
}

op::OPBill opBill(int patient) {
    op::OPBill b;
    b.billDate = QDate::currentDate();
    b.patientCode = patient;
    b.doctorCode = 1;
    const auto line = [](qint32 code, const char* type, Money rate, Money nos, Money amount) {
        op::OPBillLine l;
        l.chargesCode = code;
        l.chargesType = QString::fromLatin1(type);
        l.chargesAmt = rate;
        l.noOfTimes = nos;
        l.lineAmount = amount;
        return l;
    };
    b.lines = {line(1, "FIXED", Money::fromPaise(30000), Money::fromPaise(100), Money::fromPaise(30000)),
               line(2, "HOURLY", Money::fromPaise(1050), Money::fromPaise(200), Money::fromPaise(2100)),
               line(3, "INPUT", Money(), Money::fromPaise(100), Money::fromPaise(15050))};
    b.discountAmount = Money::fromPaise(5000);
    b.amountRecvd = Money::fromPaise(40000);
    b.remarks = QStringLiteral("");
    return b;
}

lab::Invoice labInvoice(int counter, int index) {
    lab::Invoice inv;
    inv.InvoiceDate = QDate::currentDate();
    inv.InvoiceResultDate = QDate::currentDate();
    inv.PatientName = QStringLiteral("LAB PATIENT %1-%2").arg(counter).arg(index);
    inv.PatientAGE = QStringLiteral("40");
    inv.PatientSex = QStringLiteral("Male");
    inv.DoctorName = QStringLiteral("DR RAO");
    inv.SavePatient = true;
    inv.Rcvdamount = Money::fromPaise(20000);
    for (int t = 1; t <= 5; ++t) {
        lab::InvoiceLine l;
        l.Testcode = t;
        l.DeptNo = 1;
        l.SampleNo = 1;
        l.TestRate = Money::fromPaise(10000);  // the catalogue's rate (Day.cpp)
        l.Rate1 = l.TestRate;
        inv.lines.append(l);
    }
    return inv;
}

lab::ResultEntry resultFor(int invoiceNo) {
    lab::ResultEntry e;
    e.EntryDate = QDate::currentDate();
    e.InvoiceNo = invoiceNo;
    e.InvoiceYearCode = static_cast<qint16>(currentYear());
    e.LabInchargeID = 199;
    for (int t = 1; t <= 5; ++t) {
        lab::ResultLine l;
        l.InvoiceLineNo = t;
        l.Testcode = t;
        l.SampleNo = 1;
        l.ValueEntered = QString::number(100 + t);
        l.SlNo = t;
        l.Remarkss = QStringLiteral("70 - 110 mg/dl");
        e.lines.append(l);
    }
    return e;
}

ip::IPCharge chargeBill(const QString& ipNo, int patient) {
    ip::IPCharge b;
    b.billDate = QDate::currentDate();
    b.patientCode = patient;
    b.doctorCode = 1;
    b.ipNo = ipNo;
    ip::IPChargeLine a, c;
    a.chargesCode = 1;
    a.chargesType = QStringLiteral("FIXED");
    a.chargesAmt = Money::fromPaise(30000);
    a.noOfTimes = Money::fromPaise(250);
    a.lineAmount = Money::fromPaise(75000);
    c.chargesCode = 3;
    c.chargesType = QStringLiteral("INPUT");
    c.lineAmount = Money::fromPaise(7525);
    b.lines = {a, c};
    return b;
}

struct Stay {
    QString ipNo;
    int patient = 0;
    int bed = 0;
    QDateTime admittedAt;
};

// The final bill of a stay: what the stay owes on it, and how far it is collected.
struct BillState {
    int billNo = 0;
    Money payable;        // billed less received on the bill
    bool collected = false;
    Money due;            // left at the collection
    Money dueReceived;
};

// The bill of a stay: everything gathered for it, bed days to now.
ip::FinalBill finalBillOf(const Stay& stay) {
    ip::FinalBill bill;
    bill.billDate = QDate::currentDate();
    bill.patientCode = stay.patient;
    bill.bedCode = stay.bed;
    bill.ipNo = stay.ipNo;
    bill.admittedAt = stay.admittedAt;
    bill.remarks = QStringLiteral("");
    const QDateTime now = QDateTime::currentDateTime();
    bill.lines = ip::gatherStay(stay.ipNo, true, ip::GatheringHost::FinalBill, now);
    bill.gathered = ip::StayGathering{true, now, bill.lines};  // as the window saves it
    return bill;
}

// The collection of a bill: a discount above a thousand, a quarter of the rest left due.
ip::FinalBillCollection collectionOf(const Stay& stay, const BillState& bill) {
    ip::FinalBillCollection c;
    c.billNo = bill.billNo;
    c.ipNo = stay.ipNo;
    c.payType = QStringLiteral("Cash");
    c.discount = bill.payable >= Money::fromPaise(100000) ? Money::fromPaise(5000) : Money();
    const Money net = bill.payable - c.discount;
    c.amountReceived = net > Money() ? net - Money::fromPaise(net.paise() / 4) : Money();
    return c;
}

ip::DueEntry dueEntryOf(const Stay& stay, const BillState& bill) {
    ip::DueEntry e;
    e.billNo = bill.billNo;
    e.ipNo = stay.ipNo;
    e.amount = bill.due - bill.dueReceived;
    e.payMode = QStringLiteral("Cash");
    return e;
}

// The operations of one step as one side saves them.
// A walk-in customer's bill of one unit from each of its batches, paid in cash.
pharma::PharmaSale saleOf(int index) {
    pharma::PharmaSale s;
    s.patientName = QStringLiteral("WALK IN");
    s.patientTypeCode = 3;
    for (int l = 0; l < SaleLines; ++l) {
        pharma::SaleLine line;
        line.stockCode = saleBatch(index, l);
        line.itemCode = saleDrug(line.stockCode);
        line.batch = QStringLiteral("B%1").arg(line.stockCode);
        line.qty = 1;
        line.mrp = line.amount = Money::fromPaise(1200);
        line.vat = Money::fromPaise(1250);
        line.vatAmount = pharma::vatOf(line.amount, line.vat);
        line.expiryDate = QDate::currentDate().addYears(1);
        s.lines.push_back(line);
    }
    s.totalAmt = s.netAmt = s.amountReceived = Money::fromPaise(1200 * SaleLines);
    return s;
}

class Saver {
public:
    virtual void sale(int index) = 0;
    virtual ~Saver() = default;
    virtual void registerNew(int counter, int index) = 0;
    virtual void followUp(int patient) = 0;
    virtual void opBill(int patient) = 0;
    virtual int labInvoice(int counter, int index) = 0;  // the invoice number
    virtual void resultEntry(int invoiceNo) = 0;
    virtual QString admit(int patient, int bed) = 0;  // the IP number
    virtual void transfer(const QString& ipNo, int patient, int bed) = 0;
    virtual void charge(const Stay& stay) = 0;
    virtual void receipt(const Stay& stay) = 0;
    virtual BillState finalBill(const Stay& stay) = 0;
    virtual Money collect(const Stay& stay, const BillState& bill) = 0;  // the due left
    virtual void dueEntry(const Stay& stay, const BillState& bill) = 0;
};

class SuiteSaver : public Saver {
public:
    void registerNew(int counter, int index) override {
        const registration::PatientParticulars p = newPatient(counter, index);
        const registration::SaveOutcome saved =
            registration::PatientRecords::saveNewPatient(p, false, registration::VisitDetails::of(p, false, false));
        if (saved.missing != registration::PickedMaster::None || saved.patientCode <= 0)
            throw std::runtime_error("the registration was refused: it saved nothing");
    }
    void followUp(int patient) override {
        registration::VisitDetails v;
        v.doctorCode = 1;
        v.drDeptCode = 1;
        v.fee = Money::fromPaise(5000);
        v.isFollowup = true;
        registration::PatientRecords::registerVisit(patient, v);  // a visit today already: nothing written
    }
    void opBill(int patient) override {
        op::OPBill b = day::opBill(patient);
        op::Save_NewOPBill(b);
    }
    int labInvoice(int counter, int index) override {
        lab::Invoice inv = day::labInvoice(counter, index);
        lab::saveNewInvoice(inv);
        return inv.InvoiceNo;
    }
    void resultEntry(int invoiceNo) override {
        lab::ResultEntry e = resultFor(invoiceNo);
        lab::saveNewResultEntry(e);
    }
    QString admit(int patient, int bed) override {
        ip::AdmissionEntry e;
        e.patientCode = patient;
        e.patientName = QStringLiteral("EARLIER PATIENT %1").arg(patient);
        e.doctorCode = 1;
        e.bedCode = bed;
        e.admittedAt = QDateTime::currentDateTime().addSecs(-120);
        return ip::StayRecords::admit(e).ipNo;
    }
    void transfer(const QString& ipNo, int patient, int bed) override {
        ip::TransferEntry t;
        t.ipNo = ipNo;
        t.patientCode = patient;
        t.newBed = bed;
        t.movedAt = QDateTime::currentDateTime();
        t.entryDate = QDate::currentDate();
        ip::StayRecords::transfer(t);
    }
    void charge(const Stay& stay) override {
        ip::IPCharge b = chargeBill(stay.ipNo, stay.patient);
        ip::Save_NewIPCharge(b);
    }
    void receipt(const Stay& stay) override {
        ip::IPReceipt r;
        r.receiptDate = QDate::currentDate();
        r.patientCode = stay.patient;
        r.amount = Money::fromPaise(200000);
        r.ipNo = stay.ipNo;
        ip::Save_NewIPReceipt(r);
    }
    BillState finalBill(const Stay& stay) override {
        ip::FinalBill bill = finalBillOf(stay);
        BillState state;
        state.billNo = ip::Save_NewFinalBill(bill);
        state.payable = bill.billAmount - bill.receivedAmt;
        return state;
    }
    Money collect(const Stay& stay, const BillState& bill) override {
        ip::FinalBillCollection c = collectionOf(stay, bill);
        ip::Save_Collection(c);
        return c.figures.due;
    }
    void dueEntry(const Stay& stay, const BillState& bill) override {
        ip::DueEntry e = dueEntryOf(stay, bill);
        ip::Save_DueEntry(e);
    }
    // The counter picks each line's batch (held under the stock locks), then saves.
    void sale(int index) override {
        pharma::PharmaSale s = saleOf(index);
        qint32 reservation = 0;
        for (const pharma::SaleLine& line : s.lines)
            if (pharma::HoldRecords::tmpStockUpdation(reservation, line.stockCode, line.itemCode, line.qty) != line.qty)
                throw std::runtime_error("a pharmacy batch ran out");
        // The save drops the bill's holds with its stock taken: nothing is left to cancel.
        pharma::Save_NewSale(s, reservation);
    }
};

// The same rows written straight against the engine, each text prepared once: the same
// table and row locks and numbering, the same tests and inserts, in the round trips the
// records code sends them (its batches, its last writes with the commit), each voucher the
// last work of its save (the document's row written first with voucher 0, then the
// voucher, then its number in the row).
class BareSaver : public Saver {
public:
    explicit BareSaver(db::Database& db) : db_(db) {
        const auto& d = db.dialect();
        for (const char* t : {"Gtr_Registration", "OP_Billing", "IP_Admission",
                              "Acc_Ledger", "IP_BedTransfer", "IP_Charges", "IP_Receipt",
                              "IP_FinalBill", "IP_FinalBillDueColl", "Phma_Serialkey", "Phtr_Sales", "Phtr_SalesDtl"})
            locks_[QString::fromLatin1(t)] = d.lockTable(QString::fromLatin1(t));
        // The patient series' numbering lets the patients' rows be shared meanwhile.
        locks_[QStringLiteral("Gen_Patient")] = d.lockTableSharingRows(QStringLiteral("Gen_Patient"));
        resultOpening_.check();
    }

    void registerNew(int counter, int index) override {
        const registration::PatientParticulars p = newPatient(counter, index);
        bench::BareVisitValues v;
        v.company = 1;
        v.year = year();
        v.shift = loginContext().ShiftCode;
        v.user = user();
        v.shiftDate = shiftDate();
        v.today = today();
        v.fee = p.fee;
        registration_.saveNew(p, v);
    }
    void followUp(int patient) override {
        db::Transaction unit(db_);
        // The patient's row shared, the visits' lock, the numbers and the patient's tests in
        // one round trip, as the records send them.
        VisitNumbers numbers = numberVisit({{SharePatient, {patient}}}, {{VisitOrStay, {year(), patient, today(), year(), patient}},
                                                                         {DischargedStay, {patient}}});
        if (numbers.before[0].next() && !numbers.tests[0].next())
            writeVisit(patient, true, Money::fromPaise(5000), numbers.tests[1].next(), numbers);
        unit.commit();  // a visit today already: nothing written
    }
    void opBill(int patient) override {
        const op::OPBill b = day::opBill(patient);
        db::Transaction unit(db_);
        const int billNo = nextTogether({}, "OP_Billing", maxOPBill_, {year()});
        Money total;
        for (const op::OPBillLine& l : b.lines)
            total += l.lineAmount;
        const Money amount = b.amountRecvd + b.discountAmount;
        std::vector<db::Database::Statement> rows{
            {insertOPBill_, {year(), billNo, today(), b.patientCode, total.toVariant(), b.discountAmount.toVariant(),
                             (total - b.discountAmount).toVariant(), b.amountRecvd.toVariant(), shiftDate(), 0,
                             user(), today()}}};
        std::vector<QVariantList> lines;
        int sno = 0;
        for (const op::OPBillLine& l : b.lines)
            lines.push_back({year(), billNo, today(), ++sno, l.chargesCode, l.chargesType, l.chargesAmt.toVariant(),
                             l.noOfTimes.toVariant(), l.lineAmount.toVariant()});
        db::Database::addRows(rows, insertOPLineHead_, insertOPLineRow_, lines);
        // The bill's row and lines travel with the voucher's lock and number.
        documentVoucher(std::move(rows), QStringLiteral("Receipt"), op::receiptNarration(billNo), amount,
                        {debitTo(8, b.amountRecvd), debitTo(11, b.discountAmount), creditTo(13, amount)},
                        {opBillVoucher_, {billNo, 1, year()}});
        unit.commit();
    }
    int labInvoice(int counter, int index) override { return walkIn_.save(day::labInvoice(counter, index)); }
    void resultEntry(int invoiceNo) override {
        const lab::ResultEntry e = resultFor(invoiceNo);
        db::Transaction unit(db_);
        // The method-type switch, the invoice's lines taken and the number with the start, as
        // the records take them; the counter moved on as the number was taken, and the rows
        // travel with the commit.
        const bench::BareResultOpening::Opened opened = resultOpening_.open(e, 1, year());
        const int no = opened.entryNo;
        std::vector<db::Database::Statement> writes{
            {InsertResult, {year(), year(), no, e.EntryDate, e.InvoiceNo, opened.methodType, today(), today()}}};
        for (const lab::ResultLine& l : e.lines) {
            writes.push_back({MarkLine, {today(), year(), e.InvoiceNo, l.Testcode, l.InvoiceLineNo}});
            writes.push_back({InsertResultLine, {year(), no, e.InvoiceNo, l.InvoiceLineNo, l.Testcode, l.ValueEntered,
                                                 l.SlNo, l.Remarkss}});
        }
        db_.sendWithNext(writes);
        unit.commit();
    }
    QString admit(int patient, int bed) override {
        db::Transaction unit(db_);
        // Under the admissions' lock, in one round trip with the start, as the records send
        // them: the patient's current stay, the patient's name for the ledger, the doctor
        // (its table shared, as every save naming a doctor shares it) and the bed held to
        // the commit, the stay's number, the ledgers' lock with the ledger's number, the bed
        // taken, the history's lock with its number. The rows go with the commit.
        lockWithNext("IP_Admission");
        if (db_.engine() == db::Engine::Postgres)
            db_.shareWithNext(QStringLiteral("Gen_Doctor"));
        std::vector<db::Database::Statement> reads{
            {CurrentStay, {patient}}, {PatientName, {patient}}, {DoctorHeld, {1}}, {BedHeld, {bed}}};
        const size_t admission = addNext(reads, nullptr, maxAdmission_, {year()});
        const size_t ledger = addNext(reads, "Acc_Ledger", maxLedger_, {});
        reads.push_back({TakeBed, {patient, bed}});
        const size_t taken = reads.size() - 1;
        const size_t entry = addNext(reads, "IP_BedTransfer", maxEntry_, {year()});
        std::vector<QSqlQuery> read = db_.execTogether(reads);
        if (!read[0].next() || read[0].value(0).toInt() > 0)
            throw db::SaveRefused(ip::StayRecords::PatientAdmitted);
        const QString name = read[1].next() ? read[1].value(0).toString() : QString();
        if (!read[2].next())
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Gen_Doctor")));
        if (!read[3].next())
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("IP_BedSetup")));
        const int number = nextAt(read, admission);
        const QString ipNo = ip::ipNumber(number, year());
        const int ledgerCode = nextAt(read, ledger);
        if (read[taken].numRowsAffected() != 1)
            throw db::SaveRefused(ip::StayRecords::BedTaken);
        const int entryNo = nextAt(read, entry);
        const QDateTime at = QDateTime::currentDateTime().addSecs(-120);
        db_.sendWithNext(
            {{InsertLedger,
              {ledgerCode, name + QStringLiteral("-") + ipNo, QStringLiteral("Patient code: %1IP No %2").arg(patient).arg(ipNo),
               today()}},
             {InsertAdmission, {year(), number, at, ipNo, patient, bed, shiftDate(), ledgerCode, user(), today()}},
             {InsertHistory, {year(), entryNo, today(), patient, ipNo, at, bed, shiftDate(), user(), today()}}});
        unit.commit();
        return ipNo;
    }
    void transfer(const QString& ipNo, int patient, int bed) override {
        db::Transaction unit(db_);
        // Under the admissions' lock, in one round trip with the start: the stay's open bed
        // row, the patient held to the commit, the new bed taken, the history's lock with its
        // number; the old bed freed, the open period ended and the new row with the commit.
        lockWithNext("IP_Admission");
        std::vector<db::Database::Statement> reads{
            {OpenStay, {ipNo, patient}}, {PatientHeld, {patient}}, {TakeBed, {patient, bed}}};
        const size_t entry = addNext(reads, "IP_BedTransfer", maxEntry_, {year()});
        std::vector<QSqlQuery> read = db_.execTogether(reads);
        QSqlQuery& open = read[0];
        if (!open.next() || open.value(4).toInt() == 1)
            throw db::SaveRefused(ip::StayRecords::NoCurrentStay);
        if (!read[1].next())
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Gen_Patient")));
        const int openEntry = open.value(1).toInt();
        const int oldBed = open.value(3).toInt();
        if (bed == oldBed || read[2].numRowsAffected() != 1)
            throw db::SaveRefused(ip::StayRecords::BedTaken);
        const int entryNo = nextAt(read, entry);
        const QDateTime at = QDateTime::currentDateTime();
        db_.sendWithNext({{FreeBed, {oldBed}},
                          {CloseHistory, {at, year(), openEntry}},
                          {InsertHistory, {year(), entryNo, today(), patient, ipNo, at, bed, shiftDate(), user(), today()}}});
        unit.commit();
    }
    void charge(const Stay& stay) override {
        const ip::IPCharge b = chargeBill(stay.ipNo, stay.patient);
        db::Transaction unit(db_);
        // The stay met, the doctor held (its table shared) and the stay's kind with the
        // start; the lines' services shared and read, then the bills' lock with their
        // largest number; the bill, its lines and the journal with the commit: as the
        // records send them.
        if (db_.engine() == db::Engine::Postgres)
            db_.shareWithNext(QStringLiteral("Gen_Doctor"));
        StayMet met = meetStay(b.ipNo, {{DoctorHeld, {b.doctorCode}}, {CompanyStay, {b.ipNo}}});
        if (!met.read[3].next())
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Gen_Doctor")));
        if (met.read[4].next() && met.read[4].value(0).toInt() == 1)
            throw std::runtime_error("the day's stays are the hospital's own");
        if (db_.engine() == db::Engine::Postgres)
            db_.shareWithNext(QStringLiteral("Gen_Charges"));
        std::vector<db::Database::Statement> numbering{{Services, {b.lines[0].chargesCode, b.lines[1].chargesCode}}};
        const size_t number = addNext(numbering, "IP_Charges", maxCharge_, {year()});
        std::vector<QSqlQuery> numbered = db_.execTogether(numbering);
        int priced = 0;
        while (numbered[0].next())
            priced += Money::fromVariant(numbered[0].value(3)) >= Money() ? 1 : 0;
        if (priced != 2)
            throw db::SaveRefused(ip::ChargeRefusals::removed(QStringLiteral("a service")));
        const int billNo = nextAt(numbered, number);
        Money total;
        for (const ip::IPChargeLine& l : b.lines)
            total += l.lineAmount;
        std::vector<db::Database::Statement> rows{
            {InsertCharge, {year(), billNo, today(), b.patientCode, total.toVariant(), b.ipNo, shiftDate(), 0, user(),
                            today()}}};
        std::vector<QVariantList> lines;
        int sno = 0;
        for (const ip::IPChargeLine& l : b.lines)
            lines.push_back({year(), billNo, today(), ++sno, l.chargesCode, l.chargesType, l.chargesAmt.toVariant(),
                             l.noOfTimes.toVariant(), l.lineAmount.toVariant()});
        db::Database::addRows(rows, ChargeLineHead, ChargeLineRow, lines);
        documentVoucher(std::move(rows), QStringLiteral("Journal"), ip::chargeNarration(billNo, b.ipNo, b.remarks), total,
                        {debitTo(met.ledger, total), creditTo(14, total)}, {chargeVoucher_, {billNo, 1, year()}});
        unit.commit();
    }
    void receipt(const Stay& stay) override {
        const Money amount = Money::fromPaise(200000);
        db::Transaction unit(db_);
        // The stay met, its patient held and the receipts' lock with their largest number
        // with the start; the receipt's row and voucher with the commit, as the records
        // send them.
        std::vector<db::Database::Statement> more{{holdStayPatientSql_, {stay.ipNo}}};
        const size_t number = addNext(more, "IP_Receipt", maxReceipt_, {year()}) + 3;
        StayMet met = meetStay(stay.ipNo, std::move(more));
        if (!met.read[3].next())
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Gen_Patient")));
        const int receiptNo = nextAt(met.read, number);
        documentVoucher({{InsertReceipt, {year(), receiptNo, today(), stay.patient, amount.toVariant(), stay.ipNo,
                                          shiftDate(), 0, user(), today()}}},
                        QStringLiteral("Receipt"), QStringLiteral("IP Receipt - Receipt Number : %1").arg(receiptNo),
                        amount, {debitTo(8, amount), creditTo(met.ledger, amount)},
                        {receiptVoucher_, {receiptNo, 1, year()}});
        unit.commit();
    }
    BillState finalBill(const Stay& stay) override {
        const ip::FinalBill bill = finalBillOf(stay);
        db::Transaction unit(db_);
        // The stay's row for update with, in its round trip, every read and hold of the
        // stay the suite's save makes before the bills' numbering: the test for a live bill,
        // the stay's patient, admission and ledger, its bed in use, the ledger's, patient's
        // and bed's rows held to the commit, the laboratory's unposted balance and the stay
        // gathered again.
        std::vector<db::Database::Statement> reads{
            {takeStaySql_, {stay.ipNo}},
            {liveFinalBillSql_, {stay.ipNo}},
            {stayFactsSql_, {stay.ipNo}},
            {bedInUseSql_, {stay.ipNo}},
            {holdStayLedgerSql_, {stay.ipNo}},
            {holdStayPatientSql_, {stay.ipNo}},
            {holdStayBedSql_, {stay.ipNo, bill.bedCode}},
            {unpostedLabSql_, {stay.ipNo}}};
        const size_t gathering = reads.size();
        for (db::Database::Statement& read : ip::gatheringReads(stay.ipNo, true))
            reads.push_back(std::move(read));
        std::vector<QSqlQuery> read = db_.execTogether(reads);
        if (read[1].next())
            throw db::SaveRefused(ip::FinalBillRefusals::AlreadyBilled);
        const int ledger = read[2].next() ? read[2].value(3).toInt() : 0;
        if (ledger <= 0)
            throw db::SaveRefused(accounts::StayAccounts::NoLedger);
        const int bed = read[3].next() ? read[3].value(0).toInt() : bill.bedCode;
        if (!read[4].next() || !read[5].next() || (bed > 0 && !read[6].next()))
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Acc_Ledger")));
        Money unposted;
        while (read[7].next())
            unposted += Money::fromVariant(read[7].value(0)) - Money::fromVariant(read[7].value(1))
                        - Money::fromVariant(read[7].value(2));
        const std::vector<ip::FinalBillLine> again =
            ip::gatheredLinesOf(read, gathering, true, ip::GatheringHost::FinalBill, bill.gathered->at);
        if (again.size() != bill.lines.size() || ip::billTotals(again).balance != ip::billTotals(bill.lines).balance)
            throw db::SaveRefused(ip::FinalBillRefusals::GatherAgain);
        const ip::BillTotals totals = ip::billTotals(bill.lines);
        const Money journal = ip::journalAmount(bill.lines) + unposted;
        // The bills' lock with the read of their largest number, then the patient's
        // out-patient bills shared and their dues read, as Get_MaxNo sends them.
        std::vector<db::Database::Statement> numbering;
        if (const QString& sql = locks_[QStringLiteral("IP_FinalBill")]; !sql.isEmpty())
            numbering.push_back({sql, {}});
        numbering.push_back({maxFinalBill_, {1, year()}});
        numbering.push_back({shareOPBillsSql_, {bill.patientCode}});
        numbering.push_back({ip::opDuesStatement(), {bill.patientCode}});
        std::vector<QSqlQuery> numbered = db_.execTogether(numbering);
        QSqlQuery& largest = numbered[numbered.size() - 3];
        const int billNo = (largest.next() ? largest.value(0).toInt() : 0) + 1;
        if (QSqlQuery& dues = numbered.back(); dues.next()) {
            const Money owed = Money::fromVariant(dues.value(0)) - Money::fromVariant(dues.value(1))
                               - Money::fromVariant(dues.value(2));
            if (owed > Money())
                throw ip::OPDuesRefused(owed);
        }
        // The bill and its lines go with the journal, as the suite sends them.
        std::vector<db::Database::Statement> batch{
            {ip::newFinalBillStatement(),
             {1, year(), billNo, bill.billDate, bill.patientCode, bill.bedCode, bill.ipNo, bill.admittedAt,
              totals.billed.toVariant(), totals.received.toVariant(), bill.remarks, 1, shiftDate(), 0, user(),
              today()}}};
        std::vector<QVariantList> lines;
        int sno = 0;
        for (const ip::FinalBillLine& l : bill.lines) {
            const QString description = l.description.trimmed();
            if (description.isEmpty())
                continue;
            lines.push_back({1, year(), billNo, bill.billDate, ++sno,
                             l.transDate.isValid() ? l.transDate : QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                             std::max(l.kind, 0), description, l.amountDue.toVariant(), l.amountReceived.toVariant(),
                             std::min(l.kind, 0)});
        }
        ip::addFinalBillLines(batch, lines);
        const QString narration = ip::finalBillNarration(billNo, totals.billed - totals.received, bill.remarks);
        documentVoucher(std::move(batch), QStringLiteral("Journal"), narration, journal,
                        {debitTo(ledger, journal), creditTo(14, journal)},
                        {finalBillVoucher_, {billNo, 1, year(), bill.ipNo}});
        unit.commit();
        BillState state;
        state.billNo = billNo;
        state.payable = totals.billed - totals.received;
        return state;
    }
    Money collect(const Stay& stay, const BillState& state) override {
        ip::FinalBillCollection c = collectionOf(stay, state);
        db::Transaction unit(db_);
        lock("IP_FinalBill");
        QSqlQuery& figures = run(billFigures_, {c.billNo, 1, c.ipNo});
        if (!figures.next())
            throw db::SaveRefused(ip::FinalBillRefusals::Gone);
        const Money billed = Money::fromVariant(figures.value(0)), received = Money::fromVariant(figures.value(1));
        const bool collected = figures.value(3).toInt() > 0;
        const int billYear = figures.value(4).toInt();
        figures.finish();
        if (collected)
            throw db::SaveRefused(ip::FinalBillRefusals::AlreadyCollected);
        c.figures = ip::collectionFigures(billed, received, c.discountPercent, c.discount, c.amountReceived);
        const QString why = ip::collectionRefusal(c.figures, c.amountReceived);
        if (!why.isEmpty())
            throw std::runtime_error(why.toStdString());
        const int ledger = value(stayLedger_, {c.ipNo});
        holdLedger(unit, ledger);
        std::vector<runtime::VoucherLine> postings{debitTo(8, c.amountReceived)};
        if (c.figures.discount > Money())
            postings.push_back(debitTo(11, c.figures.discount));
        postings.push_back(creditTo(ledger, c.amountReceived + c.figures.discount));
        run(writeCollection_, {c.payType, QStringLiteral(""), QStringLiteral(""), c.discountPercent.toVariant(),
                               c.figures.discount.toVariant(), c.figures.net.toVariant(), c.amountReceived.toVariant(),
                               c.figures.due.toVariant(), QStringLiteral(""), user(), today(), c.billNo, 1, billYear,
                               c.ipNo});
        documentVoucher({}, QStringLiteral("Receipt"), ip::collectionNarration(c), c.amountReceived, postings,
                        {collectionVoucher_, {c.billNo, 1, billYear, c.ipNo}});
        unit.commit();
        return c.figures.due;
    }
    void dueEntry(const Stay& stay, const BillState& state) override {
        const ip::DueEntry e = dueEntryOf(stay, state);
        db::Transaction unit(db_);
        const int entryNo = nextTogether({}, "IP_FinalBillDueColl", maxDueEntry_, {});
        lock("IP_FinalBill");
        QSqlQuery& due = run(billDue_, {e.billNo, e.ipNo});
        if (!due.next())
            throw db::SaveRefused(ip::FinalBillRefusals::Gone);
        const QDate billDate = due.value(0).toDate();
        const Money left = Money::fromVariant(due.value(1));
        due.finish();
        if (e.amount <= Money() || e.amount > left)
            throw db::SaveRefused(ip::FinalBillRefusals::OverDue);
        const int ledger = value(stayLedger_, {e.ipNo});
        holdLedger(unit, ledger);
        const QString narration = QStringLiteral("Final bill due Entry no. -: %1-Bill no. %2,%3,,")
                                      .arg(entryNo)
                                      .arg(e.billNo)
                                      .arg(e.payMode);
        run(insertDueEntry_, {year(), entryNo, today(), e.billNo, billDate, e.ipNo, e.amount.toVariant(), e.payMode,
                              shiftDate(), 0, user(), today()});
        run(addDueReceived_, {e.amount.toVariant(), e.billNo, e.ipNo});
        documentVoucher({}, QStringLiteral("Receipt"), narration, e.amount,
                        {debitTo(8, e.amount), creditTo(ledger, e.amount)}, {dueEntryVoucher_, {entryNo}});
        unit.commit();
    }

private:
    static runtime::VoucherLine debitTo(int ledger, Money amount) {
        return runtime::VoucherLine::debitTo(ledger, amount);
    }
    static runtime::VoucherLine creditTo(int ledger, Money amount) {
        return runtime::VoucherLine::creditTo(ledger, amount);
    }

    static int year() { return loginContext().YearCode; }
    static int user() { return loginContext().UserCode; }
    static QDate today() { return QDate::currentDate(); }
    static QDate shiftDate() { return QDate::fromString(loginContext().ShiftDate, QStringLiteral("dd/MM/yyyy")); }

    // Every statement through the connection's counted path (on PostgreSQL its own
    // prepared statements), so the day's round trips count the bare side's too.
    bench::BareStatement prepare(const char* sql) { return bench::BareStatement(db_, sql); }
    // The stay's ledger held to the commit, as the suite's collection and due entry hold it.
    static void holdLedger(db::Transaction& unit, int ledger) {
        if (!unit.lockRows(QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode = ?"), {ledger},
                           db::Transaction::RowLock::Share))
            throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Acc_Ledger")));
    }
    void lock(const char* table) {
        const QString& sql = locks_[QString::fromLatin1(table)];
        if (!sql.isEmpty())
            db_.exec(sql);
    }
    // The table's lock leading the save's next round trip, as the records take the
    // admissions' lock ahead of the holds sent with it.
    void lockWithNext(const char* table) {
        const QString& sql = locks_[QString::fromLatin1(table)];
        if (!sql.isEmpty())
            db_.sendWithNext({{sql, {}}});
    }
    // A series' numbering added to a batch as the suite's maxNoTaking adds it: the table's
    // lock (none for a table the save holds already, `table` null) and the read of its
    // largest number, whose place in the batch it answers; nextAt reads the number.
    size_t addNext(std::vector<db::Database::Statement>& batch, const char* table, const QString& largest,
                   const QVariantList& values) {
        if (table && !locks_[QString::fromLatin1(table)].isEmpty())
            batch.push_back({locks_[QString::fromLatin1(table)], {}});
        batch.push_back({largest, values});
        return batch.size() - 1;
    }
    static int nextAt(std::vector<QSqlQuery>& read, size_t at) {
        return (read[at].next() ? read[at].value(0).toInt() : 0) + 1;
    }
    // The sale as the records write it: the reservation drawn, each line's batch held
    // after its free units are read under the batch's lock, then the bill, its batches
    // locked, its lines, each batch checked and lowered, its holds dropped, and last its voucher numbered over the
    // whole table.
    void sale(int index) override {
        const pharma::PharmaSale s = saleOf(index);
        qint32 reservation = 0;
        // Asked inside the transaction, as the records ask it: outside one nothing waits for
        // a next round trip, and the draw would take the series' lock with its read and its
        // update with the commit, a round trip more than the suite's.
        if (db::Transaction unit(db_); db_.keepsForNextTrip()) {
            // The series moved on and read with the commit, as the records draw it.
            db::Database::Answer drawn = db_.sendWithNextAnswering({{takeSerial_, {year(), 101, 2147483647}}}, 0);
            unit.commit();
            reservation = drawn.value().toInt();
        } else {
            // The series' lock with its read, and its update with the commit.
            std::vector<db::Database::Statement> read;
            if (const QString& sql = locks_[QStringLiteral("Phma_Serialkey")]; !sql.isEmpty())
                read.push_back({sql, {}});
            read.push_back({serial_, {year()}});
            QSqlQuery row = std::move(db_.execTogether(read).back());
            reservation = (row.next() ? row.value(0).toInt() : 0) + 1;
            row.finish();
            db_.sendWithNext({{serialUpdate_, {reservation, year()}}});
            unit.commit();
        }
        for (const pharma::SaleLine& l : s.lines) {
            // The batch's lock with the clock, the lapsed holds dropped with the free units'
            // read, and the hold with the commit, as the records pick.
            db::Transaction unit(db_);
            std::vector<db::Database::Statement> first = pharma::StockRecords::batchLock(unit, {l.stockCode});
            first.push_back({pharma::StockRecords::clockStatement(), {}});
            std::vector<QSqlQuery> taken = db_.execTogether(first);
            const qint64 now = pharma::StockRecords::secondsOf(taken.back());
            const qint64 since = now - pharma::StockRecords::HoldLapseSeconds;
            db_.sendWithNext({{dropLapsed_, {l.stockCode, since, reservation}}});
            QSqlQuery pickable = db_.exec(pickable_, {since, reservation, l.stockCode});
            if (!pickable.next() || pickable.value(0).toLongLong() - pickable.value(1).toLongLong() < l.qty)
                throw std::runtime_error("a pharmacy batch ran out");
            pickable.finish();
            db_.sendWithNext(
                {{hold_, {reservation, l.stockCode, l.itemCode, l.qty, now}}, {renew_, {now, reservation, since}}});
            unit.commit();
        }
        db::Transaction unit(db_);
        // The bills' lock, their largest number and the clock in one round trip, as the
        // suite numbers the bill.
        std::vector<db::Database::Statement> numbered;
        if (const QString& sql = locks_[QStringLiteral("Phtr_Sales")]; !sql.isEmpty())
            numbered.push_back({sql, {}});
        numbered.push_back({maxSale_, {1, year()}});
        numbered.push_back({pharma::StockRecords::clockStatement(), {}});
        std::vector<QSqlQuery> number = db_.execTogether(numbered);
        QSqlQuery& largestSale = number[number.size() - 2];
        const int billNo = (largestSale.next() ? largestSale.value(0).toInt() : 0) + 1;
        const qint64 since = pharma::StockRecords::secondsOf(number.back()) - pharma::StockRecords::HoldLapseSeconds;
        std::map<qint32, qint64> units;  // by batch, locked before the lines as the records take them
        for (const pharma::SaleLine& l : s.lines)
            units[l.stockCode] += l.qty;
        std::set<qint32> batches;
        for (const auto& [stockCode, taken] : units)
            batches.insert(stockCode);
        // The lines' table, their next code and the bill's batches in one round trip, as
        // the records take them.
        std::vector<db::Database::Statement> held;
        if (const QString& sql = locks_[QStringLiteral("Phtr_SalesDtl")]; !sql.isEmpty())
            held.push_back({sql, {}});
        const size_t largest = held.size();
        held.push_back({maxSaleLine_, {}});
        for (db::Database::Statement& batchLock : pharma::StockRecords::batchLock(unit, batches))
            held.push_back(std::move(batchLock));
        // The batches' facts (drug, name, batch, price, expiry, tax) read under their locks,
        // as the suite reads every fact of a line it stores.
        QStringList marks;
        QVariantList codes;
        for (const qint32 stockCode : batches) {
            marks << QStringLiteral("?");
            codes << stockCode;
        }
        held.push_back({batchFacts_.arg(marks.join(QStringLiteral(", "))), codes});
        std::vector<QSqlQuery> taken = db_.execTogether(held);
        int code = (taken[largest].next() ? taken[largest].value(0).toInt() : 0) + 1;
        int facts = 0;
        for (QSqlQuery& fact = taken.back(); fact.next();)
            facts += fact.value(0).toInt() > 0 ? 1 : 0;
        if (facts != int(batches.size()))
            throw std::runtime_error("a pharmacy batch is gone");
        // The bill, its lines, each batch read and lowered and the holds dropped in one batch,
        // as the suite sends them.
        const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
        // The bill takes a new serial first and the serials before it are dropped, as the
        // suite's bill does.
        std::vector<db::Database::Statement> batch{
            {pharma::newSerialStatement(), {}},
            {pharma::newSaleStatement(),
             {1, year(), billNo, text(s.patientType), s.patientCode, text(s.patientName), text(s.ipNo),
              text(s.doctorName), text(s.address), s.totalAmt.toVariant(), s.netAmt.toVariant(), s.dueAmt.toVariant(),
              s.disPrcnt.toVariant(), text(s.disType), s.discountAmount.toVariant(), text(s.salesType),
              s.amountReceived.toVariant(), s.patientTypeCode, user(), 0}},
            {pharma::oldSerialsStatement(), {}}};
        std::vector<QVariantList> lines;
        for (const pharma::SaleLine& l : s.lines)
            lines.push_back({1, year(), code++, billNo, l.itemCode, l.batch, l.qty, l.mrp.toVariant(),
                             l.amount.toVariant(), l.vat.toVariant(), l.vatAmount.toVariant(), l.expiryDate,
                             l.stockCode, QString::number(user())});
        pharma::addSaleLines(batch, lines);
        const size_t firstStock = batch.size();
        for (const auto& [stockCode, taken] : units)
            pharma::StockRecords::addTakeUnits(batch, stockCode, taken, reservation, since);
        batch.push_back({pharma::releaseHoldsStatement(), {reservation}});
        std::vector<QSqlQuery> done = db_.execTogether(batch);
        size_t read = firstStock;
        for (const auto& [stockCode, taken] : units) {
            QSqlQuery& free = done[read];
            if (!free.next() || free.value(0).toLongLong() - free.value(1).toLongLong() < taken)
                throw std::runtime_error("a pharmacy batch ran out");
            read += 2;
        }
        pharmaVouchers_.postTogether({}, 1, year(), QStringLiteral("Sales"), pharma::saleNarration(billNo),
                                     pharma::saleVoucherAmount(s), pharma::saleVoucherLines(s), shiftDate(), user(),
                                     {saleVoucher_, {billNo, year(), 1}});
        unit.commit();
    }

    static QSqlQuery& run(bench::BareStatement& q, const QVariantList& values) { return q.run(values); }
    static int value(bench::BareStatement& q, const QVariantList& values) {
        QSqlQuery& r = run(q, values);
        const int v = r.next() ? r.value(0).toInt() : 0;
        r.finish();
        return v;
    }
    static int next(bench::BareStatement& q, const QVariantList& values) { return value(q, values) + 1; }
    // The next number as the suite's Get_MaxNo takes it inside a save: `before` (the
    // save's statements still to go), the table's lock (none for a table the save holds
    // already) and the read of its largest number, in one batch.
    int nextTogether(std::vector<db::Database::Statement> before, const char* table, const QString& largest,
                     const QVariantList& values) {
        if (table && !locks_[QString::fromLatin1(table)].isEmpty())
            before.push_back({locks_[QString::fromLatin1(table)], {}});
        before.push_back({largest, values});
        std::vector<QSqlQuery> read = db_.execTogether(before);
        return (read.back().next() ? read.back().value(0).toInt() : 0) + 1;
    }

    // A follow-up's numbers as the records code reads them: `before` (its patient's row
    // shared), the lock of Gtr_Registration, the largest bill number, `tests` and the day's
    // largest count, in one batch.
    struct VisitNumbers {
        int bill = 0;
        int dayCount = 0;
        std::vector<QSqlQuery> before;
        std::vector<QSqlQuery> tests;
    };
    VisitNumbers numberVisit(std::vector<db::Database::Statement> before,
                             const std::vector<db::Database::Statement>& tests) {
        if (const QString& sql = locks_[QStringLiteral("Gtr_Registration")]; !sql.isEmpty())
            before.push_back({sql, {}});
        const size_t read = before.size();
        before.push_back({maxVisit_, {year()}});
        before.insert(before.end(), tests.begin(), tests.end());
        before.push_back({MaxDay, {year(), today()}});
        std::vector<QSqlQuery> results = db_.execTogether(before);
        VisitNumbers numbers;
        numbers.bill = (results[read].next() ? results[read].value(0).toInt() : 0) + 1;
        numbers.dayCount = (results.back().next() ? results.back().value(0).toInt() : 0) + 1;
        for (size_t i = 0; i < results.size(); ++i)
            (i < read ? numbers.before : numbers.tests).push_back(std::move(results[i]));
        numbers.tests.erase(numbers.tests.begin());
        numbers.tests.pop_back();
        return numbers;
    }
    // The visit and, for a patient with a discharged stay, the admissions' discharged
    // mark: the save's last writes, sent with its commit as the records code sends them.
    void writeVisit(int patient, bool followUp, Money fee, bool readmit, const VisitNumbers& numbers) {
        std::vector<db::Database::Statement> writes;
        writes.push_back(
            {InsertVisit,
             {qint16(1), year(), patient, numbers.bill, today(), numbers.dayCount, 1, 1, Off, fee.toVariant(),
              loginContext().ShiftCode, shiftDate(), Off, 0, qint16(followUp ? 1 : 0), user(), today()}});
        if (readmit)
            writes.push_back({Readmissible, {patient}});
        db_.sendWithNext(writes);
    }
    // The voucher of a new suite document as Post_DocumentVoucher sends it, `before` (the
    // document's own statements still to go) first, the number then stored by `into` (its
    // first placeholder the number): on PostgreSQL all of it with the commit.
    void documentVoucher(std::vector<db::Database::Statement> before, const QString& type, const QString& narration,
                         Money amount, const std::vector<runtime::VoucherLine>& lines, db::Database::Statement into) {
        vouchers_.postTogether(std::move(before), 1, year(), type, narration, amount, lines, shiftDate(),
                                      user(), std::move(into));
    }
    // A stay's document: the stay's row shared, the stay still open (no live final bill)
    // and its ledger, then `more` (the document's own holds, reads and numbering, from
    // read[3] on), in one round trip, as the suite meets the stay.
    struct StayMet {
        int ledger = 0;
        std::vector<QSqlQuery> read;
    };
    StayMet meetStay(const QString& ipNo, std::vector<db::Database::Statement> more) {
        std::vector<db::Database::Statement> reads{
            {shareStaySql_, {ipNo}}, {liveFinalBillSql_, {ipNo}}, {stayLedgerSql_, {ipNo}}};
        std::move(more.begin(), more.end(), std::back_inserter(reads));
        StayMet met;
        met.read = db_.execTogether(reads);
        if (met.read[1].next())
            throw db::SaveRefused(accounts::StayAccounts::FinalBillMade);
        met.ledger = met.read[2].next() ? met.read[2].value(0).toInt() : 0;
        if (met.ledger <= 0)
            throw db::SaveRefused(accounts::StayAccounts::NoLedger);
        return met;
    }

    db::Database& db_;
    QHash<QString, QString> locks_;
    // The rows the suite writes in its own statement texts, every value bound as it binds
    // them: constants written into a bare text would do less work than the suite may.
    static inline const QVariant Off = qint16(0);  // the flags, as the suite binds them
    bench::BareRegistration registration_{db_};
    // The follow-up's patient row, shared (SQLite, one writer at a time, only reads it).
    const QString SharePatient = db_.engine() == db::Engine::Postgres
                                     ? QStringLiteral("SELECT 1 FROM Gen_Patient WHERE Patientcode = ? FOR SHARE")
                                     : QStringLiteral("SELECT 1 FROM Gen_Patient WHERE Patientcode = ?");
    static inline const QString VisitOrStay = QStringLiteral(
        "SELECT Billno FROM Gtr_Registration WHERE Companycode = 1 AND Yearcode = ? AND Patientcode = ? AND "
        "Regndate = ? UNION ALL SELECT Admission_no FROM IP_Admission WHERE CompanyCode = 1 AND Yearcode = ? AND "
        "PatientCode = ? AND AdmissionStatus = 1");
    static inline const QString DischargedStay = QStringLiteral(
        "SELECT 1 FROM IP_Admission WHERE PatientCode = ? AND COALESCE(IsDischarge, 1) <> 0 LIMIT 1");
    static inline const QString Readmissible = QStringLiteral("UPDATE IP_Admission SET IsDischarge = 0 WHERE PatientCode = ?");
    const QString maxVisit_ = QStringLiteral(
        "SELECT Billno FROM Gtr_Registration "
        "WHERE Billno IS NOT NULL AND Yearcode = ? AND Companycode = 1 ORDER BY Billno DESC LIMIT 1");
    static inline const QString MaxDay = QStringLiteral(
        "SELECT RegnDayCount FROM Gtr_Registration WHERE RegnDayCount IS NOT NULL AND Companycode = 1 AND "
        "Yearcode = ? AND Regndate = ? ORDER BY RegnDayCount DESC LIMIT 1");
    static inline const QString InsertVisit = QStringLiteral(
        "INSERT INTO Gtr_Registration (Companycode, Yearcode, Patientcode, Billno, Regndate, RegnDayCount, "
        "Doctorcode, DrDeptcode, IsFree, Regnfees, Shift, Shiftdate, IsCompany, InsCmpCode, IsFollowup, Createdby, "
        "Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString maxOPBill_ = QStringLiteral(
        "SELECT Billno FROM OP_Billing "
        "WHERE Billno IS NOT NULL AND Yearcode = ? AND Companycode = 1 ORDER BY Billno DESC LIMIT 1");
    bench::BareVoucher vouchers_{db_, false};
    bench::BareVoucher pharmaVouchers_{db_, true};
    const QString shareStaySql_ =
        QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?")
        + (db_.engine() == db::Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString());
    const QString stayLedgerSql_ =
        QStringLiteral("SELECT Ledgercode, PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No");
    const QString insertOPBill_ = QStringLiteral(
        "INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, Discount, "
        "DiscountAmount, NetAmount, AmountRecvd, DueRecvd, PayType, Cheque_Cardno, OtherDetails, Remarks, Activeflag, "
        "Shift, Shiftdate, Vchno, Createdby, Createddt) VALUES (1, ?, ?, ?, ?, 1, ?, 0, ?, ?, ?, 0, 0, '', '', '', 1, "
        "1, ?, ?, ?, ?)");
    const QString opBillVoucher_ =
        QStringLiteral("UPDATE OP_Billing SET Vchno = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ?");
    const QString insertOPLineHead_ = QStringLiteral(
        "INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, Chargestype, Chargesamt, "
        "Nooftimes, LineAmount, MinAmount) VALUES ");
    const QString insertOPLineRow_ = QStringLiteral("(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    // The series' numbers as the laboratory's Take_SerialKey and Update_SerialKey take and set them.
    bench::BareWalkInInvoice walkIn_{db_};
    bench::BareResultOpening resultOpening_{db_};
    static inline const QString InsertResult = QStringLiteral(
        "INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, InvoiceNo, "
        "LabInchargeID, LabInchargeName, Activeflag, MethodTypeRequired, CreatedBy, CreatedDate, ModifiedBy, "
        "ModifiedDate) VALUES (1, ?, ?, ?, ?, ?, 199, ' ', 1, ?, '3', ?, '3', ?)");
    static inline const QString MarkLine = QStringLiteral(
        "UPDATE labInvoiceDtl SET IsResultEntered = 1, modifyuser = '3', modifydate = ? WHERE CompanyCode = 1 "
        "AND YearCode = ? AND InvoiceNo = ? AND Testcode = ? AND Invoice_line_no = ? "
        "AND COALESCE(IsResultEntered, 0) <> 1");
    static inline const QString InsertResultLine = QStringLiteral(
        "INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, invoice_line_no, Testcode, "
        "SampleNo, PropertyNo, ValueEntered, SlNo, Remarkss) VALUES (1, ?, ?, ?, ?, ?, 1, 0, ?, ?, ?)");
    static inline const QString CurrentStay =
        QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND AdmissionStatus = 1");
    static inline const QString PatientName = QStringLiteral("SELECT Patientname FROM Gen_Patient WHERE Patientcode = ?");
    // The doctor's table is shared whole (Database::shareWithNext) before its row is read;
    // the bed's and the patient's rows are held themselves (SQLite, one writer at a time,
    // only reads them).
    static inline const QString DoctorHeld = QStringLiteral("SELECT 1 FROM Gen_Doctor WHERE Doctorcode = ?");
    const QString BedHeld = QStringLiteral("SELECT 1 FROM IP_BedSetup WHERE Bedcode = ?")
                            + (db_.engine() == db::Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString());
    const QString PatientHeld = QStringLiteral("SELECT 1 FROM Gen_Patient WHERE Patientcode = ?")
                                + (db_.engine() == db::Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString());
    const QString maxAdmission_ = QStringLiteral(
        "SELECT Admission_No FROM IP_Admission WHERE Admission_No IS NOT NULL AND Yearcode = ? AND CompanyCode = 1 "
        "ORDER BY Admission_No DESC LIMIT 1");
    const QString maxLedger_ = QStringLiteral(
        "SELECT Ledgercode FROM Acc_Ledger "
        "WHERE Ledgercode IS NOT NULL ORDER BY Ledgercode DESC LIMIT 1");
    static inline const QString InsertLedger = QStringLiteral(
        "INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, Groupcode, OP_Type, OP_Balance, Activeflag, "
        "Createdby, Createddt) VALUES (?, ?, ?, 27, 'Dr.', 0, 1, 1, ?)");
    static inline const QString InsertAdmission = QStringLiteral(
        "INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, Doctorcode, BedCode, "
        "Remarks, Activeflag, IsCompany, InsCmpCode, AdmissionStatus, Shift, Shiftdate, Ledgercode, Createdby, "
        "Createddt) VALUES (1, ?, ?, ?, ?, ?, 1, ?, '', 1, 0, 0, 1, 1, ?, ?, ?, ?)");
    static inline const QString TakeBed =
        QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = ? WHERE Bedcode = ? AND OccupiedStatus = 0");
    static inline const QString FreeBed =
        QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL WHERE Bedcode = ?");
    // The stay's open bed row and whether its final bill is made.
    static inline const QString OpenStay = QStringLiteral(
        "SELECT a.DOA, t.Entryno, t.Tr_FromDate, t.Bedcode, CASE WHEN NOT EXISTS (SELECT f.IPno FROM IP_FinalBill f "
        "WHERE f.IPno = a.IPNo AND f.Activeflag = 1) THEN 0 ELSE 1 END FROM IP_Admission a INNER JOIN IP_BedTransfer t "
        "ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 WHERE a.IPNo = ? AND a.PatientCode = ? AND a.AdmissionStatus = 1");
    static inline const QString CloseHistory = QStringLiteral(
        "UPDATE IP_BedTransfer SET OccupiedStatus = 0, Tr_ToDate = ? WHERE CompanyCode = 1 AND Yearcode = ? AND "
        "Entryno = ?");
    const QString maxEntry_ = QStringLiteral(
        "SELECT Entryno FROM IP_BedTransfer "
        "WHERE Entryno IS NOT NULL AND Yearcode = ? AND CompanyCode = 1 ORDER BY Entryno DESC LIMIT 1");
    static inline const QString InsertHistory = QStringLiteral(
        "INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, IPno, Tr_FromDate, "
        "Bedcode, OccupiedStatus, AdmissionStatus, Remarks, Activeflag, Shift, Shiftdate, Createdby, Createddt) "
        "VALUES (1, ?, ?, ?, ?, ?, ?, ?, 1, 1, '', 1, 1, ?, ?, ?)");
    const QString maxCharge_ = QStringLiteral(
        "SELECT Billno FROM IP_Charges "
        "WHERE Billno IS NOT NULL AND Yearcode = ? AND Companycode = 1 ORDER BY Billno DESC LIMIT 1");
    bench::BareStatement stayLedger_ = prepare("SELECT Ledgercode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No");
    static inline const QString CompanyStay = QStringLiteral(
        "SELECT COALESCE(IsCompany, 0) FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No");
    static inline const QString Services = QStringLiteral(
        "SELECT ChargesCode, ChargesDesc, Chargestype, Chargesamount, MinRange, MaxRange FROM Gen_Charges "
        "WHERE ChargesCode IN (?,?) ORDER BY ChargesCode");
    static inline const QString InsertCharge = QStringLiteral(
        "INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, IPno, "
        "Remarks, Activeflag, Shift, Shiftdate, Vchno, Createdby, Createddt) VALUES (1, ?, ?, ?, ?, 1, ?, ?, '', 1, 1, "
        "?, ?, ?, ?)");
    const QString chargeVoucher_ =
        QStringLiteral("UPDATE IP_Charges SET Vchno = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ?");
    static inline const QString ChargeLineHead = QStringLiteral(
        "INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, Chargestype, Chargesamt, "
        "Nooftimes, LineAmount, MinAmount) VALUES ");
    static inline const QString ChargeLineRow = QStringLiteral("(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    const QString maxFinalBill_ = bench::largestNumberSql(db_, "IP_FinalBill", "Billno", true);
    // A final bill's reads of its stay, as the suite's save sends them in one round trip
    // (PostgreSQL takes and shares the rows; SQLite, one writer at a time, only reads them).
    const QString shareClause_ = db_.engine() == db::Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString();
    const QString takeStaySql_ = QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?")
                                 + (db_.engine() == db::Engine::Postgres ? QStringLiteral(" FOR UPDATE") : QString());
    const QString liveFinalBillSql_ = QStringLiteral("SELECT 1 FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1");
    const QString stayFactsSql_ = QStringLiteral(
        "SELECT PatientCode, DOA, COALESCE(IsCompany, 0), Ledgercode FROM IP_Admission WHERE IPNo = ? "
        "ORDER BY Yearcode, Admission_No");
    const QString bedInUseSql_ = QStringLiteral(
        "SELECT Bedcode FROM IP_BedTransfer WHERE IPno = ? AND OccupiedStatus = 1 ORDER BY Tr_FromDate DESC, Entryno DESC");
    const QString holdStayLedgerSql_ =
        QStringLiteral("SELECT 1 FROM Acc_Ledger WHERE Ledgercode = (SELECT Ledgercode FROM IP_Admission WHERE IPNo = ? "
                       "ORDER BY Yearcode, Admission_No LIMIT 1)")
        + shareClause_;
    const QString holdStayPatientSql_ =
        QStringLiteral("SELECT 1 FROM Gen_Patient WHERE Patientcode = (SELECT PatientCode FROM IP_Admission WHERE "
                       "IPNo = ? ORDER BY Yearcode, Admission_No LIMIT 1)")
        + shareClause_;
    const QString holdStayBedSql_ = QStringLiteral("SELECT 1 FROM IP_BedSetup WHERE Bedcode = COALESCE((") + bedInUseSql_
                                    + QStringLiteral(" LIMIT 1), ?)") + shareClause_;
    const QString unpostedLabSql_ = bench::checkedUnpostedLabSql();
    const QString shareOPBillsSql_ = QStringLiteral("SELECT 1 FROM OP_Billing WHERE PatientCode = ?") + shareClause_;
    const QString finalBillVoucher_ = QStringLiteral(
        "UPDATE IP_FinalBill SET Vchno1 = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? AND IPno = ?");
    bench::BareStatement billFigures_ = prepare(
        "SELECT BillAmount, ReceivedAmt, DueReceived, Vchno2, Yearcode, COALESCE(BillSerial, 0) FROM IP_FinalBill "
        "WHERE Billno = ? AND CompanyCode = ? AND IPno = ? AND Activeflag = 1 ORDER BY Yearcode DESC");
    // The collection's columns; the voucher's number marks the bill collected (Vchno2).
    bench::BareStatement writeCollection_ = prepare(
        "UPDATE IP_FinalBill SET BillType = ?, CC_Chq_DD = ?, OtherInfo = ?, DiscountPercent = ?, Discount = ?, "
        "NetAmount = ?, AmountReceived = ?, DueAmount = ?, Remarks = ?, Modifiedby = ?, Modifieddt = ? "
        "WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? AND IPno = ?");
    const QString collectionVoucher_ = QStringLiteral(
        "UPDATE IP_FinalBill SET Vchno2 = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? AND IPno = ?");
    const QString maxDueEntry_ = QStringLiteral(
        "SELECT Entryno FROM IP_FinalBillDueColl "
        "WHERE Entryno IS NOT NULL ORDER BY Entryno DESC LIMIT 1");
    bench::BareStatement billDue_ = prepare(
        "SELECT Billdate, COALESCE(DueAmount, 0) - COALESCE(DueReceived, 0) FROM IP_FinalBill WHERE Billno = ? AND "
        "IPno = ? AND Activeflag = 1 ORDER BY Yearcode DESC");
    bench::BareStatement insertDueEntry_ = prepare(
        "INSERT INTO IP_FinalBillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, IPno, "
        "RecvAmount, Paymode, Chequeno, Chequedt, Bankname, ActiveFlag, Shift, Shiftdate, Remarks, Vchno, Createdby, "
        "Createddt) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '', 1, 1, ?, '', ?, ?, ?)");
    const QString dueEntryVoucher_ = QStringLiteral("UPDATE IP_FinalBillDueColl SET Vchno = ? WHERE Entryno = ?");
    // Added in the statement and stored to the paisa, as the suite's due entry adds it.
    bench::BareStatement addDueReceived_{
        db_, QStringLiteral("UPDATE IP_FinalBill SET DueReceived = %1 WHERE Billno = ? AND IPno = ? AND Activeflag = 1")
                 .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueReceived, 0) + CAST(? AS NUMERIC(18,2))")))};
    const QString serial_ = QStringLiteral("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = 101");
    static inline const QString takeSerial_ = QStringLiteral(
        "INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, 1) ON CONFLICT (Yearcode, Formid) DO "
        "UPDATE SET Currentvalue = COALESCE(Phma_Serialkey.Currentvalue, 0) + 1 WHERE Phma_Serialkey.Currentvalue IS "
        "NULL OR Phma_Serialkey.Currentvalue < ? RETURNING Currentvalue");
    const QString serialUpdate_ =
        QStringLiteral("UPDATE Phma_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND Formid = 101");
    const QString dropLapsed_ = QStringLiteral("DELETE FROM tmp_stock WHERE StockCode = ? AND Heldat < ? AND System <> ?");
    const QString pickable_ = QStringLiteral(
        "SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = s.StockCode AND h.Heldat >= ?), "
        "(SELECT COUNT(*) FROM tmp_stock o WHERE o.StockCode = s.StockCode AND o.System = ?) FROM Phtr_Stock s "
        "WHERE s.StockCode = ?");
    const QString hold_ =
        QStringLiteral("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (?, ?, ?, ?, ?)");
    const QString renew_ = QStringLiteral("UPDATE tmp_stock SET Heldat = ? WHERE System = ? AND Heldat >= ?");
    const QString maxSale_ = bench::largestNumberSql(db_, "Phtr_Sales", "SalesCode", true);
    static inline const QString batchFacts_ = QStringLiteral(
        "SELECT s.StockCode, s.Itemcode, i.Itemname, s.Batch, s.MRP, s.Expirydate, t.TaxPercentage FROM Phtr_Stock s "
        "LEFT JOIN Phma_Item i ON i.Itemcode = s.Itemcode LEFT JOIN Phma_Tax t ON t.Taxcode = i.Taxcode "
        "WHERE s.StockCode IN (%1)");
    const QString saleVoucher_ =
        QStringLiteral("UPDATE Phtr_Sales SET Vchno = ? WHERE SalesCode = ? AND Yearcode = ? AND Companycode = ?");
    const QString maxSaleLine_ = bench::largestNumberSql(db_, "Phtr_SalesDtl", "SalesDtlCode", false);
    const QString maxReceipt_ = QStringLiteral(
        "SELECT ReceiptNo FROM IP_Receipt "
        "WHERE ReceiptNo IS NOT NULL AND Yearcode = ? AND CompanyCode = 1 ORDER BY ReceiptNo DESC LIMIT 1");
    static inline const QString InsertReceipt = QStringLiteral(
        "INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, Patientcode, Paytype, Amount, IPno, "
        "Card_Chequeno, Chequedate, Issuedby, Remarks, Activeflag, Shift, Shiftdate, Vchno, Createdby, Createddt) "
        "VALUES (1, ?, ?, ?, ?, 'Cash', ?, ?, '', '', '', '', 1, 1, ?, ?, ?, ?)");
    const QString receiptVoucher_ =
        QStringLiteral("UPDATE IP_Receipt SET Vchno = ? WHERE ReceiptNo = ? AND CompanyCode = ? AND Yearcode = ?");
};

// The live final bill of a stay as it stands: what a restarted counter finds of the
// final bill it was saving when it was killed.
BillState billOfStay(const Stay& stay) {
    BillState state;
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT Billno, BillAmount, ReceivedAmt, Vchno2, DueAmount, DueReceived "
                                               "FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1"),
                                {stay.ipNo});
    if (!q.next())
        return state;
    state.billNo = q.value(0).toInt();
    state.payable = Money::fromVariant(q.value(1)) - Money::fromVariant(q.value(2));
    state.collected = q.value(3).toInt() > 0;
    state.due = Money::fromVariant(q.value(4));
    state.dueReceived = Money::fromVariant(q.value(5));
    return state;
}

double ownCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool waitForGo() {
    std::cout << "ready" << std::endl;
    std::string line;
    return static_cast<bool>(std::getline(std::cin, line)) && line == "go";
}

// The stays in force when the day opened, in admission order.
std::vector<Stay> staysInForce() {
    std::vector<Stay> out;
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT IPNo, PatientCode, BedCode, DOA FROM IP_Admission WHERE Remarks = "
                                               "'IN FORCE' AND AdmissionStatus = 1 ORDER BY Admission_No"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDateTime()});
    return out;
}

// The current stay of a patient admitted today and whether it already lies in `bed`:
// what a restarted counter finds of the admission it was saving when it was killed.
std::optional<std::pair<QString, bool>> admittedToday(int patient, int bed) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT a.IPNo, t.Bedcode FROM IP_Admission a LEFT JOIN IP_BedTransfer t "
                                               "ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 AND t.Activeflag = 1 WHERE "
                                               "a.PatientCode = ? AND a.AdmissionStatus = 1"),
                                {patient});
    if (!q.next())
        return std::nullopt;
    return std::make_pair(q.value(0).toString(), q.value(1).toInt() == bed);
}

}  // namespace

int runCounter(Side side, const Options& o, int counter, int from, bool restarted, const QString& log) {
    // What the counter is doing, told when it fails: the operation and its step.
    std::string doing = "starting";
    try {
        runtime::Get_IniValue(QStringLiteral("dbconfig.ini"));
        runtime::LoginContext& ctx = loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = static_cast<qint16>(currentYear());
        ctx.UserCode = 100 + counter;  // each counter its own user
        ctx.ShiftCode = 1;
        ctx.ShiftDate = runtime::dateText(QDate::currentDate());
        ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
        ctx.DbConn->open();
        lab::resetLabContext();
        lab::labContext().CreatedByText = QString::number(ctx.UserCode);
        lab::registerResultQueries();

        const std::vector<Task> steps = plan(o)[counter];
        const std::vector<Stay> stays = staysInForce();
        std::unique_ptr<Saver> saver;
        if (side == Side::Suite)
            saver = std::make_unique<SuiteSaver>();
        else
            saver = std::make_unique<BareSaver>(*ctx.DbConn);

        std::FILE* out = std::fopen(log.toLocal8Bit().constData(), "a");
        if (!out)
            throw std::runtime_error("cannot write the counter's log");
        QElapsedTimer day;
        day.start();
        qint64 stepStartNs = 0;  // the first operation of a step is timed from when it was due
        std::string lines;
        // A save's line: its step, operation, microseconds and the round trips it made to
        // the server (those through the suite's connection: every one of the records code).
        const auto timed = [&](int step, Op op, const std::function<void()>& save) {
            const qint64 startNs = stepStartNs >= 0 ? stepStartNs : day.nsecsElapsed();
            stepStartNs = -1;
            const qint64 tripsBefore = ctx.DbConn->roundTrips();
            doing = std::string(opName(int(op))) + " (step " + std::to_string(step) + ")";
            save();
            lines += std::to_string(step) + ' ' + std::to_string(int(op)) + ' '
                     + std::to_string((day.nsecsElapsed() - startNs) / 1000) + ' '
                     + std::to_string(ctx.DbConn->roundTrips() - tripsBefore) + '\n';
        };
        // One step of the list; `resumed`: the step a killed counter was in.
        const auto play = [&](int s, const Task& t, bool resumed) {
            switch (t.op) {
            case NewRegistration:
                timed(s, t.op, [&] { saver->registerNew(counter, t.index); });
                break;
            case FollowUp:
                timed(s, t.op, [&] { saver->followUp(t.patient); });
                break;
            case OPBillOp:
                timed(s, t.op, [&] { saver->opBill(t.patient); });
                break;
            case LabInvoiceOp: {
                int invoiceNo = 0;
                timed(s, LabInvoiceOp, [&] { invoiceNo = saver->labInvoice(counter, t.index); });
                timed(s, ResultEntryOp, [&] { saver->resultEntry(invoiceNo); });
                break;
            }
            case AdmissionOp: {
                QString ipNo;
                bool moved = false;
                if (resumed)  // killed in this step: its admission may stand already
                    if (const auto found = admittedToday(t.patient, t.bedMoved)) {
                        ipNo = found->first;
                        moved = found->second;
                    }
                if (ipNo.isEmpty())
                    timed(s, AdmissionOp, [&] { ipNo = saver->admit(t.patient, t.bedIn); });
                if (!moved)
                    timed(s, TransferOp, [&] { saver->transfer(ipNo, t.patient, t.bedMoved); });
                break;
            }
            case ChargeOp:
                timed(s, t.op, [&] { saver->charge(stays.at(t.stay)); });
                break;
            case ReceiptOp:
                timed(s, t.op, [&] { saver->receipt(stays.at(t.stay)); });
                break;
            case FinalBillOp: {
                const Stay& stay = stays.at(t.stay);
                BillState bill;
                if (resumed)  // killed in this step: its bill may stand already, collected or not
                    bill = billOfStay(stay);
                if (bill.billNo == 0)
                    timed(s, FinalBillOp, [&] { bill = saver->finalBill(stay); });
                if (!bill.collected) {
                    timed(s, CollectionOp, [&] { bill.due = saver->collect(stay, bill); });
                    bill.collected = true;
                }
                if (bill.due > bill.dueReceived)
                    timed(s, DueEntryOp, [&] { saver->dueEntry(stay, bill); });
                break;
            }
            case SaleOp:
                timed(s, t.op, [&] { saver->sale(t.index); });
                break;
            default:
                break;
            }
        };
        // A counter's program has been open since the shift began: before the day, each
        // kind of step of its list is played once and rolled back, so that the day's first
        // saves find the statements prepared and the server's and the program's caches
        // filled, as on any later save. The bare side does the same.
        if (!restarted && !o.cold) {
            std::set<int> played;
            for (const Task& t : steps) {
                if (!played.insert(int(t.op)).second)
                    continue;
                try {
                    db::Transaction rehearsal(*ctx.DbConn);
                    play(-1, t, false);
                    // The step's last writes sent before it is taken back, as asking the
                    // suite's voucher number sends the suite's: a statement a connection
                    // sends for the first time after a table lock in its round trip takes a
                    // round trip of its own, so a side whose commits the rehearsal never
                    // sent would pay one more in its first save of each kind.
                    if (ctx.DbConn->keepsForNextTrip())
                        ctx.DbConn->execTogether({{QStringLiteral("SELECT 1"), {}}});
                } catch (const std::exception& e) {
                    // Told, as that kind of step then makes its first save cold in the day.
                    std::cerr << "counter " << counter << ": the rehearsal of " << opName(int(t.op))
                              << " failed: " << e.what() << std::endl;
                }
                lines.clear();
            }
        }
        if (!restarted && !waitForGo()) {
            std::fclose(out);
            runtime::resetLoginContext();
            return 2;
        }
        // A step's lines are written at once when the whole step is saved, so that a
        // killed counter restarts after the last step its log holds.
        day.start();
        const double cpuAtGo = ownCpuSeconds();
        // The counters' phases spread their steps evenly over each pace.
        const qint64 paceNs = qint64(o.paceMs) * 1000000, phaseNs = paceNs * counter / o.counters;
        for (int s = from; s < int(steps.size()); ++s) {
            const Task& t = steps[s];
            stepStartNs = -1;
            if (paceNs > 0) {
                const qint64 dueNs = phaseNs + qint64(s - from) * paceNs;
                if (const qint64 early = dueNs - day.nsecsElapsed(); early > 0)
                    std::this_thread::sleep_for(std::chrono::nanoseconds(early));
                stepStartNs = dueNs;
            }
            play(s, t, s == from && restarted);
            std::fputs(lines.c_str(), out);
            std::fflush(out);
            lines.clear();
        }
        // The counter's own processor time over the day, start-up and rehearsal left out.
        std::fprintf(out, "cpu %lld\n", static_cast<long long>((ownCpuSeconds() - cpuAtGo) * 1e6));
        std::fclose(out);
    } catch (const std::exception& e) {
        std::cerr << "counter " << counter << " (" << (side == Side::Suite ? "records code" : "bare engine")
                  << ") failed in " << doing << ": " << e.what() << std::endl;
        runtime::resetLoginContext();
        return 1;
    }
    runtime::resetLoginContext();
    return 0;
}

}  // namespace tervian::bench::day
