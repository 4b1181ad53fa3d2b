#pragma once

#include "programs/ip/charges/tests/AccountsFixture.h"

#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/receipts/ReceiptRecords.h"

namespace tervian::ip::testing {

// The stay of the example bill: 2.5 days in G1 at 500 a day (1250), a day in G3 at 300,
// a receipt of 2000, a service bill of 800 and an unpaid pharmacy sale of 500, with the
// service 7 (200) to type below them. The bill is made at `Now`.
class FinalBillTest : public AccountsTest {
protected:
    inline static const QDateTime Now{QDate(2024, 6, 8), QTime(22, 15)};

    void SetUp() override {
        AccountsTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("UPDATE IP_BedSetup SET Dr_Charge = 0, Nursing_Charge = 0, Service_Charge = 0 WHERE Bedcode = 1");
        db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                  "MinRange, MaxRange) VALUES (7, 'PHYSIOTHERAPY', 'Fixed', 'IP', 200, 0, 0)");
        TransferEntry move;
        move.ipNo = ipNo;
        move.patientCode = 21;
        move.newBed = 3;
        move.movedAt = QDateTime({2024, 6, 7}, {22, 15});
        move.entryDate = QDate(2024, 6, 7);
        StayRecords::transfer(move);
        takeAdvance("2000", QDate(2024, 6, 6));
        IPCharge bill = serviceBill("800");
        Save_NewIPCharge(bill);
        db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, "
                  "AmountReceived, DueReceived, Active, Billdate) VALUES (1, 2024, 7, 'IP', ?, 500, 0, 0, 1, ?)",
                  {ipNo, QDateTime({2024, 6, 7}, {11, 5})});
    }

    // A service bill of the stay of 07/06/2024 with one line of the amount.
    IPCharge serviceBill(const char* amount) {
        IPCharge bill;
        bill.billDate = QDate(2024, 6, 7);
        bill.patientCode = 21;
        bill.ipNo = ipNo;
        IPChargeLine line;
        line.chargesCode = 3;
        line.lineAmount = rupees(amount);
        bill.lines = {line};
        return bill;
    }

    // An advance receipt of the stay.
    void takeAdvance(const char* amount, const QDate& day) {
        IPReceipt advance;
        advance.receiptDate = day;
        advance.patientCode = 21;
        advance.amount = rupees(amount);
        advance.ipNo = ipNo;
        Save_NewIPReceipt(advance);
    }

    // The bill as the window gathers it for a save, which gathers it again, with the typed
    // service line below.
    FinalBill exampleBill() {
        FinalBill bill;
        bill.patientCode = 21;
        bill.bedCode = 3;
        bill.ipNo = ipNo;
        bill.lines = gatherStay(ipNo, true, GatheringHost::FinalBill, Now);
        bill.gathered = StayGathering{true, Now, bill.lines};
        FinalBillLine typed;
        typed.transDate = Now;
        typed.description = QStringLiteral("PHYSIOTHERAPY");
        typed.amountDue = rupees("200");
        typed.kind = 7;
        bill.lines.push_back(typed);
        return bill;
    }

    FinalBill gatheredBill() { return exampleBill(); }

    // A saved and collected bill of the example: received 800 now, discount 50, due 200.
    FinalBillCollection collectExample(qint32 billNo) {
        FinalBillCollection c;
        c.billNo = billNo;
        c.ipNo = ipNo;
        c.discount = rupees("50");
        c.amountReceived = rupees("800");
        Save_Collection(c);
        return c;
    }

    int rows(const char* table) { return count(QString("SELECT COUNT(*) FROM %1").arg(table)); }
    QString money(const QString& sql, const QVariantList& values = {}) {
        return db::Money::fromVariant(db().scalar(sql, values)).toString();
    }
};

}  // namespace tervian::ip::testing
