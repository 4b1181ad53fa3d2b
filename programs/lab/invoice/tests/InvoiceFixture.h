#pragma once

#include "programs/lab/invoice/InvoiceRecords.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/TestDatabase.h"

namespace tervian::lab::testing {

// A line of one test at its own rate, of department and sample 1.
inline InvoiceLine single(qint32 test, const char* rate, double quantity = 1) {
    InvoiceLine l;
    l.Testcode = test;
    l.DeptNo = 1;
    l.SampleNo = 1;
    l.TestRate = db::Money::fromString(QString::fromLatin1(rate));
    l.Rate1 = l.TestRate;
    l.Quantity = quantity;
    return l;
}

// A line of a test of a profile, carrying the profile's first rate.
inline InvoiceLine ofProfile(qint32 test, qint32 profile, const char* rate) {
    InvoiceLine l = single(test, "0");
    l.ProfileNo = profile;
    l.Rate1 = db::Money::fromString(QString::fromLatin1(rate));
    return l;
}

// A fresh database signed in as user 1 of company 1, year 24, with the default masters
// a patient row names, one department and sample, five tests and two profiles.
class InvoiceTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        resetLabContext();
        labContext().CreatedByText = "3";
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = 24;
        ctx.UserCode = 1;
        ctx.MsgTitle = "Laboratory";
        runtime::Create_DefaultMasters();  // the code-0 area, occupation and blood group a patient row names
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag) VALUES "
                  "(10, 'Glucose', 100, 120, 1, 1, 1), (11, 'Urea', 200, 220, 1, 1, 1), "
                  "(12, 'Lipid', 0, 0, 1, 1, 1), (13, 'HDL', 0, 0, 1, 1, 1), (14, 'TSH', 300, 300, 1, 1, 1)");
        db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName, Rate1, Rate2, Activeflag) VALUES "
                  "(1, 'LIPID', 150.50, 160, 1), (2, 'THYROID', 150.50, 160, 1)");
    }
    void TearDown() override {
        resetLabContext();
        DatabaseTest::TearDown();
    }
};

}  // namespace tervian::lab::testing
