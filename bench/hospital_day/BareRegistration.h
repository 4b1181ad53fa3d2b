#pragma once
// A new patient's registration straight against the engine, in the statements and round
// trips PatientRecords sends: on PostgreSQL the masters held alone (each row it names), then the patient
// table's lock (sharing its rows) with the code kept by the server, the visits' table's
// lock with the bill number and the day's count kept too, the patient's row and the
// visit's reading them, all with the commit; elsewhere the locks, the numbers and the
// check in one round trip, then the two rows with the commit. Every value is bound as the
// suite binds it; the texts are prepared once on the connection by the driver.

#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shared/registration/PatientRecords.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>
#include <utility>
#include <stdexcept>
#include <vector>

namespace tervian::bench {

// What a registration binds beside the patient's particulars.
struct BareVisitValues {
    int company = 1;
    int year = 1;
    int shift = 1;
    int user = 1;
    QDate shiftDate;
    QDate today;
    int doctor = 1;
    int dept = 1;
    db::Money fee;
};

class BareRegistration {
public:
    explicit BareRegistration(db::Database& db)
        : db_(db),
          lockPatient_(db.dialect().lockTableSharingRows(QStringLiteral("Gen_Patient"))),
          lockVisit_(db.dialect().lockTable(QStringLiteral("Gtr_Registration"))),
          maxPatient_(largestNumberSql(db, "Gen_Patient", "Patientcode", false)),
          maxBill_(largestNumberSql(db, "Gtr_Registration", "Billno", true)),
          maxDay_(QStringLiteral("SELECT RegnDayCount FROM Gtr_Registration WHERE Companycode = ? AND Yearcode = ? "
                                 "AND Regndate = ? AND RegnDayCount IS NOT NULL ORDER BY RegnDayCount DESC")
                  + db.dialect().limit(1)) {}

    // A new patient with the day's visit, in a transaction of its own: the patient's code.
    int saveNew(const registration::PatientParticulars& p, const BareVisitValues& v) {
        db::Transaction unit(db_);
        const std::vector<db::Database::Statement> masters = masterHolds(unit, p, v);
        const QVariantList year{v.company, v.year};
        const QVariantList day{v.company, v.year, v.today};
        const auto allThere = [](std::vector<QSqlQuery>& read, size_t from, size_t count) {
            for (size_t i = from; i < from + count; ++i)
                if (!read[i].next())
                    return false;
            return true;
        };
        if (db_.keepsForNextTrip()) {
            std::vector<QSqlQuery> there = db_.execTogether(masters);
            if (!allThere(there, 0, there.size()))
                throw std::runtime_error("a picked master is not there");
            there.clear();
            const db::Database::Answer code = db_.sendWithNextAnswering(
                {{lockPatient_, {}}, {kept(maxPatient_), {QStringLiteral("tervian.patientcode")}}}, 1);
            db_.sendWithNext({{lockVisit_, {}},
                              {kept(maxBill_), QVariantList{QStringLiteral("tervian.regnbillno")} + year},
                              {kept(maxDay_), QVariantList{QStringLiteral("tervian.regndaycount")} + day}});
            db_.sendWithNext({patientRow(p, v, Kept.arg(QStringLiteral("patientcode")), {}),
                              visitRow(v, Kept.arg(QStringLiteral("patientcode")), Kept.arg(QStringLiteral("regnbillno")),
                                       Kept.arg(QStringLiteral("regndaycount")), {})});
            unit.commit();
            return code.value().toInt();
        }
        std::vector<db::Database::Statement> batch;
        if (!lockPatient_.isEmpty())
            batch.push_back({lockPatient_, {}});
        const size_t patientRead = batch.size();
        batch.push_back({maxPatient_, {}});
        batch.insert(batch.end(), masters.begin(), masters.end());
        if (!lockVisit_.isEmpty())
            batch.push_back({lockVisit_, {}});
        batch.push_back({maxBill_, year});
        batch.push_back({maxDay_, day});
        std::vector<QSqlQuery> read = db_.execTogether(batch);
        if (!allThere(read, patientRead + 1, masters.size()))
            throw std::runtime_error("a picked master is not there");
        const auto first = [](QSqlQuery& q) { return q.next() ? q.value(0).toInt() : 0; };
        const int code = first(read[patientRead]) + 1;
        const int bill = first(read[read.size() - 2]) + 1;
        const int dayCount = first(read.back()) + 1;
        // The reads let go before the writes, as the suite's numbering lets go of its own:
        // on SQLite a read still open at the commit keeps the log from being written back,
        // which then falls to a later commit (the other side's).
        read.clear();
        const QString bound = QStringLiteral("?");
        db_.sendWithNext({patientRow(p, v, bound, {code}), visitRow(v, bound, bound, bound, {code, bill, dayCount})});
        unit.commit();
        return code;
    }

private:
    // The masters the patient's row and the visit name, each row held to the commit as the
    // suite's save holds it (on PostgreSQL their tables shared in one statement ahead of
    // the reads), each row once, in the suite's order.
    static std::vector<db::Database::Statement> masterHolds(const db::Transaction& unit,
                                                            const registration::PatientParticulars& p,
                                                            const BareVisitValues& v) {
        const std::pair<const char*, const char*> tables[] = {
            {"Gen_BloodGroup", "BloodGroupcode"}, {"Gen_Occupation", "Occupationcode"}, {"Gen_Doctor", "Doctorcode"},
            {"Gen_DrDept", "DrDeptcode"},         {"Gen_Title", "Titlecode"},           {"Gen_Area", "Areacode"},
            {"Gen_Occupation", "Occupationcode"}, {"Gen_Doctor", "Doctorcode"},         {"Gen_DrDept", "DrDeptcode"}};
        const qint32 codes[] = {p.bloodGroupCode, p.occupationCode, p.doctorCode, p.drDeptCode, p.titleCode,
                                p.areaCode,       p.fatherOccupationCode, v.doctor, v.dept};
        std::vector<db::Database::Statement> holds;
        std::vector<std::pair<QString, qint32>> seen;
        for (size_t i = 0; i < std::size(codes); ++i) {
            const std::pair<QString, qint32> row{QString::fromLatin1(tables[i].first), codes[i]};
            if (std::find(seen.begin(), seen.end(), row) != seen.end())
                continue;
            seen.push_back(row);
            holds.push_back(unit.rowLock(row.first, QString::fromLatin1(tables[i].second) + QStringLiteral(" = ?"),
                                         {codes[i]}, db::Transaction::RowLock::Share));
        }
        return holds;
    }
    static inline const QString Kept = QStringLiteral("current_setting('tervian.%1')::integer");

    static QString kept(const QString& largest) {
        return QStringLiteral("SELECT set_config(?, (COALESCE((%1), 0)::bigint + 1)::integer::text, true)").arg(largest);
    }

    // `code` is the text of the patient's code, `numbers` its bound value if any.
    static db::Database::Statement patientRow(const registration::PatientParticulars& p, const BareVisitValues& v,
                                              const QString& code, const QVariantList& numbers) {
        return {QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Lastname, Age, Gender, "
                               "MaritalStatus, DOB, Occupationcode, Father_Spouse, Doorno, Street, Areacode, Phoneno, "
                               "Mobileno, Email, Doctorcode, DrDeptcode, IsFree, RegnFees, BloodGroupCode, "
                               "Father_SpouseOccupation, Shift, Shiftdate, IsCompany, InsCmpCode, Activeflag, "
                               "Pat_Category, Createdby, Createddt, AgeType) "
                               "VALUES (%1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "1, ?, ?, ?, ?)")
                    .arg(code),
                numbers
                    + QVariantList{p.titleCode, p.firstName, p.lastName, p.age, p.gender, p.maritalStatus, p.dob,
                                   p.occupationCode, p.fatherSpouse, p.doorNo, p.street, p.areaCode, p.phone,
                                   p.mobile, p.email, p.doctorCode, p.drDeptCode, Off, p.fee.toVariant(),
                                   p.bloodGroupCode, p.fatherOccupationCode, v.shift, v.shiftDate, Off, 0, p.category,
                                   v.user, v.today, p.ageType}};
    }

    // `numbers`: the bound values of those of the patient, bill and day count that are "?".
    static db::Database::Statement visitRow(const BareVisitValues& v, const QString& patient, const QString& bill,
                                            const QString& dayCount, const QVariantList& numbers) {
        QVariantList values{v.company, v.year};
        if (!numbers.isEmpty())
            values << numbers[0] << numbers[1];
        values << v.today;
        if (!numbers.isEmpty())
            values << numbers[2];
        values << v.doctor << v.dept << Off << v.fee.toVariant() << v.shift << v.shiftDate << Off << 0 << Off << v.user
               << v.today;
        return {QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Patientcode, Billno, Regndate, "
                               "RegnDayCount, Doctorcode, DrDeptcode, IsFree, Regnfees, Shift, Shiftdate, IsCompany, "
                               "InsCmpCode, IsFollowup, Createdby, Createddt) "
                               "VALUES (?, ?, %1, %2, ?, %3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(patient, bill, dayCount),
                values};
    }

    static inline const QVariant Off = qint16(0);  // the flags, as the suite binds them

    db::Database& db_;
    const QString lockPatient_;
    const QString lockVisit_;
    const QString maxPatient_;
    const QString maxBill_;
    const QString maxDay_;
};

}  // namespace tervian::bench
