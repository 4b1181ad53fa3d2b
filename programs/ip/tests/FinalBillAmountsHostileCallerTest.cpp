// The final bill's own amounts called as a hostile caller would: the amount of a line the
// user types into the bill's own rows, tried outside what the bill grid's cells show, is
// refused with nothing stored. (The lines the save gathers itself are the stay's facts,
// which the final bill's hostile-caller test holds it to.)
//
// The final bill's save is being changed to store its own gathering and take from its
// caller only the rows the user types, within their rules; until that change is in, the
// save stores a typed line of any amount, and this table waits for it (skipped, saying so).
#include "programs/ip/finalbill/tests/FinalBillFixture.h"

#include "shared/billing/tests/HostileCalls.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using db::Money;

namespace {

using FinalBillAmountsHostileCallerTest = ip::testing::FinalBillTest;

TEST_F(FinalBillAmountsHostileCallerTest, ATypedLinesAmountOutsideItsCellIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountField;
    using billing::testing::AmountTable;
    // The typed service line is the example bill's last.
    const auto typed = [this](Money v) {
        FinalBill bill = gatheredBill();
        bill.lines.back().amountDue = v;
        return bill;
    };
    // The stay's one live final bill, taken off before each call.
    const auto noFinalBill = [this] {
        const QVariant live = db().scalar("SELECT Billno FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1", {ipNo});
        if (!live.isNull())
            Delete_FinalBill(live.toInt(), ipNo);
    };
    const auto save = [&](Money v) {
        FinalBill bill = typed(v);
        Save_NewFinalBill(bill);
    };
    // The stay's live bill, saved before each call when there is none: the change alone
    // is the call.
    const auto liveBill = [this] {
        const QVariant live = db().scalar("SELECT Billno FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1", {ipNo});
        if (!live.isNull())
            return live.toInt();
        FinalBill first = gatheredBill();
        return Save_NewFinalBill(first);
    };
    const auto withLiveBill = [&] { liveBill(); };
    const auto change = [&](Money v) {
        FinalBill bill = typed(v);
        bill.billNo = liveBill();
        EXPECT_TRUE(Update_FinalBill(bill));
    };
    const std::vector<AmountTable> tables{
        {.amountsOf = "Save_NewFinalBill",
         .fields = {{"a typed line's amountDue", db::GridAmounts, save, "", true, noFinalBill}}},
        {.amountsOf = "Update_FinalBill",
         .fields = {{"a typed line's amountDue", db::GridAmounts, change, "", true, withLiveBill}}},
    };
    const auto stored = [&] {
        return billing::testing::rowsOf(db(), {"IP_FinalBill", "IP_FinalBilldtl", "Acc_Voucher", "Acc_Voucherdtl"});
    };
    for (const AmountTable& table : tables)
        billing::testing::runAmountTable(table, stored);
}

}  // namespace
