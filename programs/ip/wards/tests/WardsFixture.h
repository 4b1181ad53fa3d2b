#pragma once

#include "programs/ip/wards/WardMasters.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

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

    tervian::testing::ScriptedMessages messages;
    tervian::testing::ScriptedModals modals;
};

}  // namespace tervian::ip::testing
