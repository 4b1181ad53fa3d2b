#pragma once
// A pharmacy database for the receipts: company 1, year 24 and these bills of year 24:
//   1  ÉLISE  credit, net 130.00, nothing received, 20.00 returned: 110.00 open
//   2  RAVI   cash, net 100.00, 40.00 paid at the counter: 60.00 open
//   3  GONE   credit, net 50.00, no longer active
// and two banks: 1 "STATE BANK" (account 1234, default) with its ledger 60, 2 "CITY BANK"
// without a ledger; the bank group's ledger 59.

#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/accounts/frmReceipt.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"
#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/SearchWizard.h"

#include <QApplication>
#include <QSqlQuery>
#include <memory>

namespace tervian::pharma::testing {

class ReceiptTest : public SalesTest {
protected:
    static constexpr int BankLedger = 60;
    static constexpr int BankGroupLedger = 59;  // the lowest of the bank groups

    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, PatientName, NetAmt, "
                  "AmountReceived, DueAmt, DueReceived, Active, Billdate, SalesType) VALUES "
                  "(1, 24, 1, 'General', '', 'ÉLISE', 130, 0, 130, 0, 1, ?, 'Credit'), "
                  "(1, 24, 2, 'OP', '', 'RAVI', 100, 40, 60, 0, 1, ?, 'Cash'), "
                  "(1, 24, 3, 'General', '', 'GONE', 50, 0, 50, 0, 0, ?, 'Credit')",
                  {QDateTime({2024, 6, 1}, {9, 0}), QDateTime({2024, 6, 2}, {10, 30}), QDateTime({2024, 6, 3}, {9, 0})});
        db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
                  "Returnvalue, Activeflag, Remarks) VALUES (1, 24, 1, 1, 24, 20, 1, '')");
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) VALUES "
                  "(?, 'STATE BANK A/C', 1, 'Dr.', 0, 1), (?, 'BANK ACCOUNTS', 2, 'Dr.', 0, 1)",
                  {BankLedger, BankGroupLedger});
        db().exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault, Ledgercode) VALUES "
                  "(1, 'STATE BANK', '1234', 1, ?), (2, 'CITY BANK', '5678', 0, 0)",
                  {BankLedger});
    }

    // A cash receipt of the amounts on bills of year 24.
    PharmaReceipt cashReceipt(std::vector<std::pair<qint32, const char*>> amounts) {
        PharmaReceipt r;
        r.remarks = QStringLiteral("PAID LATER");
        for (const auto& [bill, amount] : amounts)
            r.lines.push_back({bill, 24, rupees(amount)});
        return r;
    }
    PharmaReceipt chequeReceipt(std::vector<std::pair<qint32, const char*>> amounts, qint32 bank = 1) {
        PharmaReceipt r = cashReceipt(std::move(amounts));
        r.payMode = ChequeMode;
        r.bankCode = bank;
        r.chequeNo = QStringLiteral("004512");
        r.chequeDate = QDate(2024, 7, 1);
        r.debitLedgerCode = BankLedger;
        return r;
    }

    QString dueReceived(qint32 bill, qint16 year = 24) {
        return db::Money::fromVariant(
                   db().scalar("SELECT DueReceived FROM Phtr_Sales WHERE SalesCode = ? AND Yearcode = ?", {bill, year}))
            .toString();
    }
    qint32 voucherOf(qint32 receiptNo, qint16 year = 24) {
        return db().scalar("SELECT Vchno FROM Phtr_ReceiptMaster WHERE Receiptno = ? AND Yearcode = ?",
                           {receiptNo, year})
            .toInt();
    }
    // "bill/year amount" of each stored line of the receipt, by Sno.
    QStringList storedLines(qint32 receiptNo, qint16 year = 24) {
        QSqlQuery rows = db().exec("SELECT Sno, Salescode, SalesRefYearCode, AmountReceived FROM Phtr_ReceiptDetail "
                                   "WHERE Receiptno = ? AND Yearcode = ? ORDER BY Sno",
                                   {receiptNo, year});
        QStringList lines;
        while (rows.next())
            lines << QStringLiteral("%1:%2/%3 %4")
                         .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                              db::Money::fromVariant(rows.value(3)).toString());
        return lines;
    }
};

// The receipt window on that database, signed in as the administrator and driven by its
// controls; open() builds it after what a test puts in first.
class ReceiptWindowTest : public ReceiptTest {
protected:
    void SetUp() override {
        ReceiptTest::SetUp();
        if (IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
    }
    void TearDown() override {
        driver.reset();
        if (form)
            form->closeWithoutAsking();
        form.reset();
        ui::FormRegistry::clear();
        ReceiptTest::TearDown();
    }
    void open() {
        driver.reset();
        form = std::make_unique<frmReceipt>();
        form->show();
        QApplication::processEvents();
        driver = std::make_unique<tervian::testing::FormDriver>(*form);
    }
    // Shows the receipt of that number through the receipt search (F7).
    void findReceipt(qint32 receiptNo) {
        modals.setHandler(tervian::testing::wizardPicking(QString::number(receiptNo)));
        driver->press(Qt::Key_F7);
        modals.setHandler({});
    }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmReceipt> form;
    std::unique_ptr<tervian::testing::FormDriver> driver;
};

}  // namespace tervian::pharma::testing
