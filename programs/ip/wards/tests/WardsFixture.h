#pragma once

#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QDialog>
#include <QStringList>

namespace tervian::ip::testing {

// A fresh database with the start-up rows, signed in as user 1 of company 1 in year
// 2024 on the working day 05/06/2024, with the ward windows registered.
class WardsDatabaseTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 2024;
        ctx.ShiftCode = 1;
        ctx.ShiftDate = QStringLiteral("05/06/2024");
        ctx.MsgTitle = QStringLiteral("Tervian");
        runtime::Create_DefaultMasters();
        registerWardForms();
    }
    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
    // Doctor 4, whom the stays the fixtures admit name.
    void seedDoctor() { db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')"); }

    // A patient with a visit on the working day, optionally for an insurance company.
    void registeredToday(int patient, const QString& name, int insuranceCompany = 0) {
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) VALUES (?, ?, 1)", {patient, name});
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode, "
                  "IsCompany, InsCmpCode) VALUES (1, 2024, ?, ?, ?, 4, ?, ?)",
                  {patient, patient, QDate(2024, 6, 5), insuranceCompany > 0 ? 1 : 0, insuranceCompany});
    }
    // Admits the patient into the bed through the records code; its IP number.
    QString admitted(int patient, int bed, const QDateTime& at = QDateTime({2024, 6, 5}, {10, 30})) {
        AdmissionEntry e;
        e.patientCode = patient;
        e.patientName = QStringLiteral("PATIENT %1").arg(patient);
        e.doctorCode = 4;
        e.bedCode = bed;
        e.admittedAt = at;
        return StayRecords::admit(e).ipNo;
    }

    // Accepts every report viewer that opens, keeping their titles.
    void acceptViewers(QStringList& titles) {
        modals.setHandler([&titles](QDialog& dialog) {
            titles << dialog.windowTitle();
            return int(QDialog::Accepted);
        });
    }

    tervian::testing::ScriptedMessages messages;
    tervian::testing::ScriptedModals modals;
};

}  // namespace tervian::ip::testing
