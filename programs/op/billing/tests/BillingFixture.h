/*
 * Gives the billing tests a common starting point: a logged-in user of company 1 and year 1, and a
 * small set of patients, visits and services in a test database. Tests derive from the fixture,
 * act on this data and read the results back through its helpers for row counts and voucher lines.
 * The separate voucher function plays another user who takes a freed voucher number.
 */
#pragma once

#include "platform/db/Money.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QDate>
#include <QSqlQuery>
#include <QTreeWidget>

namespace tervian::op::testing {

// The next receipt of company 1 and year 1, another document's, posted on the connection
// under the number given: the number a voucher just removed there had freed.
inline void postAnotherVoucher(db::Database& db, qint32 vchNo) {
    db.exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchtype, Narration, Amount) "
            "VALUES (1, 1, ?, 'Receipt', 'ANOTHER DOCUMENT', 75)",
            {vchNo});
    // Debit 75 on ledger 8 and credit 75 on ledger 13 balance each other and match the header
    // amount. vchNo is bound once for each line.
    db.exec("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, Debit, Credit) "
            "VALUES (1, 1, ?, 1, 8, 'Dr.', 75, 0), (1, 1, ?, 2, 13, 'Cr.', 0, 75)",
            {vchNo, vchNo});
}

// A day at the out-patient counter: three patients registered on the working date
// (one of them admitted), a patient registered yesterday, a doctor, and services of
// each charge type.
class BillingTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp leaves only that function, so it is tested here; otherwise the
        // inserts below would run without their database.
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.FinYearCode = 1;
        ctx.ShiftCode = 2;
        ctx.ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
        ctx.MsgTitle = "Tervian";
        ctx.DiscountSwitch = 1;
        const QDate today = QDate::currentDate();
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')");
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                  "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                  "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL), "
                  "(12, 'RAVI', '40', 'Male', 1, NULL, NULL, NULL, NULL), "
                  "(13, 'JOSÉ', '9', 'Male', 1, NULL, NULL, NULL, NULL), "
                  "(14, 'OLD VISIT', '70', 'Male', 1, NULL, NULL, NULL, NULL)");
        int visit = 0;
        // The visits are numbered 1 to 4 in list order, so patient 14 has visit 4, dated
        // yesterday, and falls outside the working date.
        for (const auto& [patient, day] : {std::pair{11, today}, {12, today}, {13, today}, {14, today.addDays(-1)}})
            db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                      "VALUES (1, 1, ?, ?, ?, 3)",
                      {++visit, patient, day});
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, AdmissionStatus) "
                  "VALUES (1, 1, 1, '1/2026-27', 12, 1)");
        // Input and Range services carry no amount of their own, and only X RAY has limits, 100 to
        // 500. WARD ROUND has the nature IP, unlike the four others, which are OP or Both.
        db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                  "MinRange, MaxRange) VALUES "
                  "(1, 'CONSULTATION', 'Fixed', 'OP', 300, 0, 0), "
                  "(2, 'NEBULISATION', 'Hourly', 'Both', 10.50, 0, 0), "
                  "(3, 'ECG', 'Input', 'Both', 0, 0, 0), "
                  "(4, 'X RAY', 'Range', 'Both', 0, 100, 500), "
                  "(5, 'WARD ROUND', 'Fixed', 'IP', 200, 0, 0)");
    }

    // A table name cannot be bound as a parameter, so it is joined into the statement.
    int count(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }

    // The voucher's lines as "ledger side debit credit", in line order.
    QStringList voucherLines(qint32 vchNo) {
        // Each line also begins with its serial number: the voucher posted above gives a first
        // line that starts "1:8 Dr. 75.00". A voucher without lines gives an empty list.
        QStringList lines;
        QSqlQuery q = db().exec("SELECT Sno, Ledgercode, Linetype, Debit, Credit FROM Acc_Voucherdtl WHERE Vchno = ? "
                                "AND Companycode = 1 AND Yearcode = 1 ORDER BY Sno",
                                {vchNo});
        while (q.next())
            lines << QString("%1:%2 %3 %4 %5")
                         .arg(q.value(0).toInt())
                         .arg(q.value(1).toInt())
                         .arg(q.value(2).toString(), db::Money::fromVariant(q.value(3)).toString(),
                              db::Money::fromVariant(q.value(4)).toString());
        return lines;
    }

    // Tests read the texts shown to the user from here and clear them between steps.
    tervian::testing::ScriptedMessages messages;
};

}  // namespace tervian::op::testing
