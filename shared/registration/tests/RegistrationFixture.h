#pragma once
// A fresh database with the start-up rows and a few masters: titles, one area with its
// city and state (the default), a default blood group, occupation and doctor with his
// department, and an insurance company; signed in as user 1 on shift 1.

#include "platform/db/Money.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/registration/PatientRecords.h"
#include "shared/registration/Registration.h"
#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tervian::registration::testing {

class RegistrationTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.FinYearCode = 1;
        ctx.ShiftCode = 1;
        ctx.ShiftDate = runtime::dateText(QDate::currentDate());
        ctx.MsgTitle = QStringLiteral("Tervian");
        ctx.DbName = QStringLiteral("Hospital");
        runtime::Get_RegConfig();
        runtime::Create_DefaultMasters();
        setRegistrationMode(false, false, false);
        PatientRecords::setClock({});
        const char* statements[] = {
            "INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')",
            "INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (1, 'Mrs.', 0), (2, 'Mr.', 1), "
            "(3, 'Baby', 0), (4, 'Master', 0)",
            "INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')",
            "INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (1, 'PALAKKAD', '0491', 1)",
            "INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (1, 'OLAVAKKODE', "
            "'678002', 1, 1)",
            "INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'O+', 1)",
            "INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault) VALUES (1, 'FARMER', 1), "
            "(2, 'TEACHER', 0)",
            "INSERT INTO Gen_Doctor (Doctorcode, Doctorname, IsDefault) VALUES (1, 'DR. MENON', 1), "
            "(2, 'DR. IYER', 0)",
            "INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'GENERAL MEDICINE'), (2, 'PAEDIATRICS')",
            "INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Activeflag) VALUES (1, 1, 1)",
            "INSERT INTO Ins_Company (InsCmpcode, InsCmpname) VALUES (1, 'SAFE LIFE')",
        };
        for (const char* sql : statements)
            db().exec(QString::fromLatin1(sql));
    }
    void TearDown() override {
        PatientRecords::setClock({});
        setRegistrationMode(false, false, false);
        DatabaseTest::TearDown();
    }

    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
    int rows(const QString& table) { return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }

    // One row as column name -> value.
    QVariantMap row(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query = db().exec(sql, values);
        QVariantMap result;
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                result.insert(query.record().fieldName(i).toLower(), query.value(i));
        return result;
    }

public:
    static PatientParticulars patient(const QString& name) {
        PatientParticulars p;
        p.titleCode = 2;
        p.firstName = name;
        p.age = QStringLiteral("30");
        p.dob = QDate::currentDate().addYears(-30);
        p.gender = QStringLiteral("MALE");
        p.maritalStatus = QStringLiteral("Single");
        p.occupationCode = 1;
        p.areaCode = 1;
        p.doctorCode = 1;
        p.drDeptCode = 1;
        p.bloodGroupCode = 1;
        p.fee = db::Money::fromPaise(5000);
        return p;
    }
protected:
    static VisitDetails visitOf(const PatientParticulars& p) { return VisitDetails::of(p, false, false); }

    void setConfig(const char* option, int value, const char* fee = nullptr) {
        db().exec(QStringLiteral("UPDATE Gen_RegConfig SET Option_Value = ?, RegistrationFees = ? WHERE Option_desc = ?"),
                  {value, fee ? QVariant(QString::fromLatin1(fee)) : QVariant(), QString::fromLatin1(option)});
    }
};

}  // namespace tervian::registration::testing
