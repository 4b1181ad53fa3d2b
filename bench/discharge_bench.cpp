// A discharge and its summary, as the in-patient desk does them for every stay that ends.
// The discharge, one transaction under the admissions' lock: the live final bill and the
// open stay tested, the admission closed, its open bed row ended, every bed row of the
// stay ended (each stay holds two: its first bed, left by a transfer, and the open one)
// and the patient's beds freed. Then the summary: its template's header and lines read, and in one transaction
// the summary's number from the top of IP_DShdr's key under its lock, the stay's patient
// read under the stay's row, the patient and the template held, the header and six
// lines. Both sides run those statements, the suite through DischargeRecords (the
// entry points the window calls), the bare engine through statements prepared once; each side ends stays of
// its own, in alternated rounds. The ratio's goal is 0.5 or more.
//
//   tervian-bench-discharge [--discharges N] [--stays S]
//
// The database holds S open stays, each with its bed, its earlier bed row, its open bed
// row and its final bill. PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "runtime/Numbering.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::ip;

namespace {

constexpr int SummaryLines = 6;
const QDateTime Admitted(QDate(2024, 4, 1), QTime(9, 30));
const QDateTime Discharged = Admitted.addDays(5);
int nextStay = 1;

QString ipNo(int stay) { return QStringLiteral("%1/2024").arg(stay); }

void generate(db::Database& db, int stays) {
    db::Transaction unit(db);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    db.exec(QStringLiteral("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DR RAO')"));
    db.exec(QStringLiteral("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')"));
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) ") + numbers
                + QStringLiteral("SELECT i, 'PATIENT ' || i, 1 FROM n"),
            {stays});
    db.exec(QStringLiteral("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus, Patientcode) ")
                + numbers + QStringLiteral("SELECT i, 'B' || i, 1, 1, i FROM n"),
            {stays});
    db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, DOA, "
                           "Doctorcode, BedCode, AdmissionStatus, Activeflag) ")
                + numbers + QStringLiteral("SELECT 1, 1, i, i || '/2024', i, ?, 1, i, 1, 1 FROM n"),
            {stays, Admitted});
    // Each stay's first day in the admission ward's bed, ended by a transfer, then its open
    // bed row: the discharge ends both.
    db.exec(QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, IPno, Patientcode, "
                           "Tr_FromDate, Tr_ToDate, Bedcode, OccupiedStatus, AdmissionStatus, Activeflag) ")
                + numbers + QStringLiteral("SELECT 1, 1, ? + i, i || '/2024', i, ?, ?, i, 0, 1, 1 FROM n"),
            {stays, stays, Admitted, Admitted.addDays(1)});
    db.exec(QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, IPno, Patientcode, "
                           "Tr_FromDate, Bedcode, OccupiedStatus, AdmissionStatus, Activeflag) ")
                + numbers + QStringLiteral("SELECT 1, 1, i, i || '/2024', i, ?, i, 1, 1, 1 FROM n"),
            {stays, Admitted.addDays(1)});
    db.exec(QStringLiteral("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, Billdate, Patientcode, IPno, "
                           "BillAmount, Activeflag) ")
                + numbers + QStringLiteral("SELECT 1, 1, i, ?, i, i || '/2024', 5000, 1 FROM n"),
            {stays, Discharged.date()});
    db.exec(QStringLiteral("INSERT INTO IP_DischrgSmryhdr (CompanyCode, Yearcode, Headercode, HeaderType, Activeflag) "
                           "VALUES (1, 1, 1, 'GENERAL', 1)"));
    for (int s = 1; s <= SummaryLines; ++s)
        db.exec(QStringLiteral("INSERT INTO IP_DischrgSmrydtl (Companycode, Yearcode, Headercode, Sno, Headername, "
                               "SubHeader, HeaderDesc) VALUES (1, 1, 1, ?, ?, '', ?)"),
                {s, QStringLiteral("HEADING %1").arg(s),
                 QStringLiteral("{\\rtf1\\ansi Findings and advice of part %1 of the stay.\\par}").arg(s)});
    unit.commit();
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
}

double recordsRate(int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const int stay = nextStay++;
        DischargeRecords::discharge(ipNo(stay), stay, Discharged);
        const std::optional<SummaryTemplate> chosen = DischargeRecords::loadTemplate(1);
        if (!chosen)
            throw std::runtime_error("no template");
        SummaryEntry entry;
        entry.yearCode = 1;
        entry.patientCode = stay;
        entry.ipNo = ipNo(stay);
        entry.headerCode = 1;
        entry.nextReview = Discharged.date().addDays(7);
        entry.lines = chosen->lines;
        DischargeRecords::saveNewSummary(entry);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count) {
    using bench::prepared;
    using bench::runBound;
    QSqlQuery finalBill = prepared(db, "SELECT COUNT(*) FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1");
    QSqlQuery stay = prepared(db, "SELECT a.DOA, t.Tr_FromDate FROM IP_Admission a LEFT JOIN IP_BedTransfer t ON "
                                  "t.IPno = a.IPNo AND t.OccupiedStatus = 1 AND t.AdmissionStatus = 1 WHERE a.IPNo = ? "
                                  "AND a.PatientCode = ? AND a.AdmissionStatus = 1");
    QSqlQuery close = prepared(db, "UPDATE IP_Admission SET AdmissionStatus = 0, DOD = ?, IsDischarge = 1 WHERE IPNo "
                                   "= ? AND AdmissionStatus = 1");
    // The open bed row ends at the discharge, then every bed row of the stay ends with it
    // (those of the beds it left by a transfer too), as the records end them.
    QSqlQuery endBed = prepared(db, "UPDATE IP_BedTransfer SET OccupiedStatus = 0, Tr_ToDate = COALESCE(Tr_ToDate, ?) "
                                    "WHERE IPno = ? AND AdmissionStatus = 1 AND OccupiedStatus = 1");
    QSqlQuery endStay = prepared(db, "UPDATE IP_BedTransfer SET AdmissionStatus = 0 WHERE IPno = ? AND AdmissionStatus = 1");
    QSqlQuery freeBeds = prepared(db, "UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL WHERE "
                                      "OccupiedStatus = 1 AND Patientcode = ?");
    QSqlQuery header = prepared(db, "SELECT HeaderType FROM IP_DischrgSmryhdr WHERE Headercode = ? AND Activeflag = 1");
    QSqlQuery lines = prepared(db, "SELECT Headername, SubHeader, HeaderDesc FROM IP_DischrgSmrydtl WHERE Headercode "
                                   "= ? ORDER BY Sno");
    const QString largestSummary = bench::largestNumberSql(db, "IP_DShdr", "Entryno", true);
    QSqlQuery stayPatient =
        prepared(db, "SELECT PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No");
    // The summary in the save's own texts, every value bound as the save binds it (the
    // company, year, template, shift and user come from the session and the entry).
    QSqlQuery insertHeader = prepared(
        db, "INSERT INTO IP_DShdr (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, IPno, Headercode, "
            "Activeflag, Shift, Shiftdate, Createdby, Createddt, NextReviewDate) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, "
            "?, ?, ?)");
    QSqlQuery insertLine = prepared(db, "INSERT INTO IP_DSdtl (Companycode, Yearcode, Entryno, Sno, Headername, "
                                        "SubHeader, HeaderDesc) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const int company = 1, year = 1, headerCode = 1, shift = 1, user = 1;
    const QString lockAdmissions = db.dialect().lockTable(QStringLiteral("IP_Admission"));
    const QString lockSummaries = db.dialect().lockTable(QStringLiteral("IP_DShdr"));
    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const int code = nextStay++;
        const QString ip = ipNo(code);
        {
            db::Transaction unit(db);
            if (!lockAdmissions.isEmpty())
                db.exec(lockAdmissions);
            runBound(finalBill, {ip});
            if (!finalBill.next() || finalBill.value(0).toInt() == 0)
                throw std::runtime_error("no final bill");
            finalBill.finish();
            runBound(stay, {ip, code});
            if (!stay.next() || Discharged < stay.value(0).toDateTime() || Discharged < stay.value(1).toDateTime())
                throw std::runtime_error("no open stay");
            stay.finish();
            runBound(close, {Discharged, ip});
            runBound(endBed, {Discharged, ip});
            runBound(endStay, {ip});
            runBound(freeBeds, {code});
            unit.commit();
        }
        runBound(header, {1});
        if (!header.next())
            throw std::runtime_error("no template");
        header.finish();
        runBound(lines, {1});
        QList<QStringList> read;
        while (lines.next())
            read.append({lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString()});
        lines.finish();
        db::Transaction unit(db);
        // The summaries' lock with their largest number, in one round trip; then the stay's
        // row shared and its patient read, the patient and the template held to the
        // commit, as the suite's save checks them.
        const int entry = bench::lockedNext(db, lockSummaries, largestSummary, {1, 1});
        const auto share = db::Transaction::RowLock::Share;
        unit.lockRows(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {ip}, share);
        runBound(stayPatient, {ip});
        if (!stayPatient.next() || stayPatient.value(0).toInt() != code)
            throw std::runtime_error("the stay's patient is not the one discharged");
        stayPatient.finish();
        if (!unit.lockRows(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"), {code}, share)
            || !unit.lockRows(QStringLiteral("IP_DischrgSmryhdr"), QStringLiteral("Headercode = ?"), {1}, share))
            throw std::runtime_error("the patient or the template is gone");
        runBound(insertHeader, {company, year, entry, today, code, ip, headerCode, shift, today, user, today,
                                Discharged.date().addDays(7)});
        int sno = 0;
        for (const QStringList& l : read)
            runBound(insertLine, {company, year, entry, ++sno, l[0], l[1], l[2]});
        unit.commit();
    }
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int discharges, int stays) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    nextStay = 1;
    runtime::Create_DefaultMasters();
    generate(db, std::max(stays, discharges));
    const bench::Rates rates = bench::alternatedRates(
        discharges, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); });
    // Every stay ended freed its bed, ended both its bed rows and has one summary of six lines.
    const int ended = nextStay - 1;
    const int held = std::max(stays, discharges);
    const bool books = bench::holds(
        QStringLiteral("discharge.%1.books").arg(QLatin1String(name)),
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE AdmissionStatus = 0")).toInt() == ended
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedSetup WHERE OccupiedStatus = 0")).toInt() == ended
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedTransfer WHERE AdmissionStatus = 1")).toInt()
                   == 2 * (held - ended)
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedTransfer WHERE OccupiedStatus = 1")).toInt()
                   == held - ended
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_DShdr")).toInt() == ended
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_DSdtl")).toInt() == ended * SummaryLines);
    runtime::loginContext().DbConn.reset();
    return bench::reportRates(name, "discharges with their summary", rates, 0.5, "discharge") && books;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int discharges = bench::option(app.arguments(), "--discharges", 1000);
    const int stays = bench::option(app.arguments(), "--stays", 20000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, discharges, stays); });
}
