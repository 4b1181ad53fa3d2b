#pragma once

#include "testing/OtherDesk.h"

#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/tests/WardsFixture.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <functional>

namespace tervian::ip::testing {

inline db::Money rupees(const char* text) { return db::Money::fromString(QString::fromLatin1(text)); }

// A ward with two beds and their day rates, three patients (one named in Devanagari), a
// doctor, the services of each charge type, and patient 21 admitted into bed G1 on
// 05/06/2024 10:30 under IP number 1/2024-25 with a ledger of its own.
class AccountsTest : public WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname) VALUES (1, 'PALAYAM')");
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode) VALUES "
                  "(21, 'ASHA', '34', 'Female', 1, 1), (22, 'RAVI', '40', 'Male', 1, 1), "
                  "(23, 'देवदास', '61', 'Male', 1, 1)");
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, Bed_Charge, Dr_Charge, Nursing_Charge, "
                  "Service_Charge, Amenities_Charge) VALUES (1, 'G1', 1, 500, 100, 50, 25.50, 0), "
                  "(2, 'G2', 1, 300, 100, 50, 0, 0), (3, 'G3', 1, 300, 0, 0, 0, 0)");
        db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                  "MinRange, MaxRange) VALUES (1, 'DRESSING', 'Fixed', 'IP', 100, 0, 0), "
                  "(2, 'OXYGEN', 'Hourly', 'Both', 10.50, 0, 0), (3, 'PROCEDURE', 'Input', 'IP', 0, 0, 0), "
                  "(4, 'X RAY', 'Range', 'Both', 0, 100, 500), (5, 'CONSULTATION', 'Fixed', 'OP', 300, 0, 0)");
        const AdmissionSaved stay = admit(21, 1);
        ipNo = stay.ipNo;
        ledger = stay.ledgerCode;
    }

    AdmissionSaved admit(int patient, int bed, const QDateTime& at = QDateTime({2024, 6, 5}, {10, 30})) {
        AdmissionEntry entry;
        entry.patientCode = patient;
        entry.patientName = QStringLiteral("PATIENT");
        entry.doctorCode = 4;
        entry.bedCode = bed;
        entry.admittedAt = at;
        return StayRecords::admit(entry);
    }
    void discharge(const QString& stay) {
        db().exec("UPDATE IP_Admission SET AdmissionStatus = 0 WHERE IPNo = ?", {stay});
        db().exec("UPDATE IP_BedTransfer SET OccupiedStatus = 0, AdmissionStatus = 0, Tr_ToDate = ? WHERE IPno = ? "
                  "AND Tr_ToDate IS NULL",
                  {QDateTime({2024, 6, 9}, {9, 0}), stay});
        db().exec("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL WHERE Patientcode IN "
                  "(SELECT PatientCode FROM IP_Admission WHERE IPNo = ?)",
                  {stay});
    }
    void finalBill(const QString& stay) {
        db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 2024, "
                  "(SELECT COALESCE(MAX(Billno), 0) + 1 FROM IP_FinalBill), ?, 1)",
                  {stay});
    }

    // The voucher's lines as "ledger side debit credit", in line order.
    QStringList voucherLines(qint32 vchNo, int year = 2024) {
        QStringList lines;
        QSqlQuery q = db().exec("SELECT Ledgercode, Linetype, Debit, Credit FROM Acc_Voucherdtl WHERE Vchno = ? AND "
                                "Yearcode = ? ORDER BY Sno",
                                {vchNo, year});
        while (q.next())
            lines << QString("%1 %2 %3 %4")
                         .arg(q.value(0).toInt())
                         .arg(q.value(1).toString(), db::Money::fromVariant(q.value(2)).toString(),
                              db::Money::fromVariant(q.value(3)).toString());
        return lines;
    }
    QString refusal(const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    QString ipNo;
    qint32 ledger = 0;
};

// Another counter saving at the same moment (testing/OtherDesk.h).
using OtherCounter = tervian::testing::OtherDesk;

// Another counter's removal of a voucher, as a save does it last: the voucher table
// taken, then the lines and the header deleted.
inline void deleteVoucherAt(db::Database& connection, qint32 vchNo) {
    db::Transaction unit(connection);  // joins the counter's save
    unit.lockTable(QStringLiteral("Acc_Voucher"));
    connection.exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = ?", {vchNo});
    connection.exec("DELETE FROM Acc_Voucher WHERE VchNo = ?", {vchNo});
    unit.commit();
}

// Another counter's work on the stay as its save does it: the stay's admission row shared
// (a bill or receipt of the stay) or taken for update (its final bill), then the work.
inline std::function<void(db::Database&)> onTheStay(const QString& stay, db::Transaction::RowLock mode,
                                                   std::function<void(db::Database&)> work) {
    return [=](db::Database& connection) {
        db::Transaction unit(connection);  // joins the counter's save
        unit.lockRows(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {stay}, mode);
        unit.commit();
        work(connection);
    };
}

}  // namespace tervian::ip::testing
