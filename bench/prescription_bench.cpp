// Saving a prescription of a day's visit: the header and four drug lines in one
// transaction, the number taken under the table lock as the form's Save does it. Both
// sides run the same statements in the same round trips (bench::sameRoundTrips): the
// prescriptions' lock with the number from the top of its key over the whole table, the
// patient's row shared and its name, sex and age read, the doctor held, the header, then
// its lines numbered 1 upward. The suite goes
// through Save_NewPrescription (the form's Save), the bare engine through statements
// prepared once, in alternated rounds. The ratio's goal is 0.5 or more.
//
//   tervian-bench-prescription [--prescriptions N] [--earlier E]
//
// The database first holds E earlier prescriptions. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "programs/op/consultation/PrescriptionRecords.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::op;

namespace {

constexpr int LinesEach = 4;

Prescription prescription(int i) {
    Prescription p;
    p.patientCode = 1 + i % 500;
    p.patientName = QStringLiteral("PATIENT %1").arg(p.patientCode);
    p.sex = QStringLiteral("Male");
    p.age = QStringLiteral("40");
    p.doctorCode = 1;
    for (int l = 0; l < LinesEach; ++l)
        p.lines.push_back({1 + (i + l) % 20, {}, 1 + (i + l) % 50, {}, QStringLiteral("1-0-1"), 10, 5,
                           QStringLiteral("After food")});
    return p;
}

void generate(db::Database& db, int earlier) {
    bench::seedDayMasters(db);
    bench::seedPatients(db, 500);
    // The generics and items the lines name.
    db.exec(QStringLiteral("INSERT INTO Phma_Generic (Genericcode, Genericname) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                           "SELECT i, 'GENERIC ' || i FROM n"));
    db.exec(QStringLiteral("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                           "SELECT i, 'ITEM ' || i, (i - 1) % 20 + 1 FROM n"));
    db.exec(QStringLiteral("INSERT INTO Phma_Prescription (Companycode, Yearcode, Entryno, Entrydate, Patienttype, "
                           "Patientcode, Patientname, Sex, Age, Doctorcode, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, i, ?, 'OP', i % 500 + 1, 'PATIENT', 'Male', '40', 1, 1 FROM n"),
            {earlier, QDate::currentDate().addDays(-200)});
}

double recordsRate(db::Database&, int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        Prescription p = prescription(i);
        Save_NewPrescription(p);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count) {
    const QString largest = bench::largestNumberSql(db, "Phma_Prescription", "Entryno", false);
    bench::BareStatement patient(db, "SELECT Patientname, Gender, Age FROM Gen_Patient WHERE Patientcode = ?");
    bench::BareStatement insertHeader(
        db, "INSERT INTO Phma_Prescription (Companycode, Yearcode, Entryno, Entrydate, Patienttype, Patientcode, "
            "Patientname, Sex, Age, Doctorcode, Shift, Shiftdate, Activeflag, Createdby, Createddt) "
            "VALUES (?, ?, ?, ?, 'OP', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
    bench::BareStatement insertLine(
        db, "INSERT INTO Phma_Prescriptiondtl (Companycode, Yearcode, Entryno, Entrydate, Sno, Genericcode, Itemcode, "
            "Qty, Dosage, days, timings) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString lock = db.dialect().lockTable(QStringLiteral("Phma_Prescription"));
    const auto share = db::Transaction::RowLock::Share;
    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        Prescription p = prescription(i);
        db::Transaction unit(db);
        // The lock with the number, then the patient's row shared and its name, sex and age
        // read, and the doctor held, as the suite's save takes them.
        const int number = bench::lockedNext(db, lock, largest, {});
        unit.lockRows(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"), {p.patientCode}, share);
        QSqlQuery& registered = patient.run({p.patientCode});
        if (!registered.next())
            throw std::runtime_error("the patient is gone");
        p.patientName = registered.value(0).toString();
        p.sex = registered.value(1).toString().trimmed().toUpper() == QLatin1String("MALE") ? QStringLiteral("Male")
                                                                                            : QStringLiteral("Female");
        p.age = registered.value(2).toString();
        registered.finish();
        if (!unit.lockRows(QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode = ?"), {p.doctorCode}, share))
            throw std::runtime_error("the doctor is gone");
        insertHeader.run({1, 1, number, today, p.patientCode, p.patientName, p.sex, p.age, p.doctorCode, 1, today, 1,
                          today});
        int sno = 0;
        for (const DrugLine& l : p.lines)
            insertLine.run({1, 1, number, today, ++sno, l.genericCode, l.itemCode, l.qty, l.dosage, l.days, l.timings});
        unit.commit();
    }
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int prescriptions, int earlier) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    generate(db, earlier);
    bench::sameRoundTrips(
        db, name, "a prescription", [&] { recordsRate(db, 1); }, [&] { bareRate(db, 1); });
    const bench::Rates rates = bench::alternatedRates(
        prescriptions, [&](int n) { return recordsRate(db, n); }, [&](int n) { return bareRate(db, n); });

    // Every new prescription has its own number after the earlier ones and all its lines,
    // numbered 1 to 4.
    const int saved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phma_Prescription WHERE Entryno > ?"),
                                {earlier}).toInt();
    const int largest = db.scalar(QStringLiteral("SELECT MAX(Entryno) FROM Phma_Prescription")).toInt();
    const int whole = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM Phma_Prescription h WHERE h.Entryno > ? AND (SELECT COUNT(*) FROM Phma_Prescriptiondtl l "
        "WHERE l.Entryno = h.Entryno AND l.Sno BETWEEN 1 AND ?) = ?"), {earlier, LinesEach, LinesEach}).toInt();
    const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phma_Prescriptiondtl")).toInt();
    const bool books = bench::holds(QStringLiteral("prescription.%1.books").arg(QLatin1String(name)),
                                    saved > 0 && largest == earlier + saved && whole == saved
                                        && lines == LinesEach * saved);
    runtime::loginContext().DbConn.reset();
    return bench::reportRates(name, "prescriptions", rates, 0.5, "prescription") && books;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int prescriptions = bench::option(app.arguments(), "--prescriptions", 2000);
    const int earlier = bench::option(app.arguments(), "--earlier", 20000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, prescriptions, earlier); });
}
