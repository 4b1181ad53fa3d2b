#pragma once
// A pharmacy database for the supplier payment tests: the sales fixture's company 1 and
// year 24, supplier 1 "MEDS" with its ledger, supplier 2 without one, a bank with a
// ledger and one without, and helpers that store the supplier's bills, returns and
// earlier payments as the purchase windows leave them.

#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include <QSqlQuery>

namespace tervian::pharma::testing {

class PaymentTest : public SalesTest {
protected:
    static constexpr qint32 Supplier = 1;
    static constexpr qint32 NoLedgerSupplier = 2;
    static constexpr qint32 SupplierLedger = 70;
    static constexpr qint32 Bank = 1;            // "CANARA BANK", ledger 60
    static constexpr qint32 NoLedgerBank = 2;    // "STATE BANK", no ledger
    static constexpr qint32 BankLedger = 60;

    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) VALUES "
                  "(?, 'MEDS', 26, 'Cr.', 0, 1), (?, 'CANARA BANK', 1, 'Dr.', 0, 1)",
                  {SupplierLedger, BankLedger});
        db().exec("UPDATE Phma_Supplier SET Ledgercode = ? WHERE Suppliercode = 1", {SupplierLedger});
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (2, 'NEW AGENCY')");
        db().exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault, Ledgercode) VALUES "
                  "(1, 'CANARA BANK', '0042', 1, ?), (2, 'STATE BANK', '7781', 0, 0)",
                  {BankLedger});
    }

    // A credit purchase of the supplier: direct, or against an order ("PO").
    void bill(const QString& kind, qint32 number, qint16 year, const char* net, const QString& invoice,
              QDate invoiceDate = QDate(2024, 6, 1), qint32 supplier = Supplier, int payStatus = 1) {
        if (kind == OrderBill)
            db().exec("INSERT INTO Phtr_POPurchaseMaster (Companycode, Yearcode, POPurchaseno, OrderCompanycode, "
                      "OrderYearcode, Orderno, Invoiceno, Invoicedt, Entrydate, Suppliercode, Netamount, Paystatus, "
                      "Activeflag) VALUES (1, ?, ?, 1, ?, 1, ?, ?, ?, ?, ?, ?, 1)",
                      {year, number, year, invoice, invoiceDate, invoiceDate, supplier, rupees(net).toVariant(),
                       payStatus});
        else
            db().exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Invoiceno, Invoicedt, "
                      "Entrydate, Suppliercode, Netamount, Paystatus, Activeflag) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
                      {year, number, invoice, invoiceDate, invoiceDate, supplier, rupees(net).toVariant(), payStatus});
    }
    // A return of goods against a direct purchase.
    void returned(qint32 returnNo, qint32 purchaseNo, qint16 purchaseYear, const char* value, int active = 1) {
        db().exec("INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Purchaseno, "
                  "RefPurchaseYearCode, Suppliercode, Returnvalue, Ptype, Activeflag) VALUES (1, 24, ?, ?, ?, 1, ?, "
                  "'Direct', ?)",
                  {returnNo, purchaseNo, purchaseYear, rupees(value).toVariant(), active});
    }
    // A payment of the login's year stored as the window stores it, with one line.
    void paidBefore(qint32 paymentNo, const QString& kind, qint32 billNo, qint16 billYear, const char* amount,
                    int active = 1) {
        db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, "
                  "TotalAmount, Activeflag, Vchno) VALUES (1, 24, ?, 1, 2, ?, ?, 0)",
                  {paymentNo, rupees(amount).toVariant(), active});
        db().exec("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, "
                  "Ptype, RefPurchaseYearCode) VALUES (1, 24, ?, 1, ?, ?, ?, ?)",
                  {paymentNo, billNo, rupees(amount).toVariant(), kind, billYear});
    }

    // A payment of the supplier with amounts against its open bills, by invoice number.
    SupplierPayment paying(std::initializer_list<std::pair<const char*, const char*>> amounts,
                           qint16 mode = PayMode::Cash, qint32 bank = 0) {
        SupplierPayment p;
        p.paymentDate = p.chequeDate = QDate(2024, 7, 1);
        p.supplierCode = Supplier;
        p.payMode = mode;
        p.bankCode = bank;
        p.chequeNo = mode == PayMode::Cheque ? QStringLiteral("445566") : QString();
        p.remarks = QStringLiteral("JUNE BILLS");
        p.lines = openBills(Supplier);
        p.billsListed = static_cast<qint32>(p.lines.size());
        for (const auto& [invoice, amount] : amounts)
            for (PaymentBill& b : p.lines)
                if (b.invoiceNo == QLatin1String(invoice))
                    b.amount = rupees(amount);
        return p;
    }
    // "kind number/year net returned paid balance" of each bill.
    static QStringList figures(const std::vector<PaymentBill>& bills) {
        QStringList out;
        for (const PaymentBill& b : bills)
            out << QStringLiteral("%1 %2/%3 %4 %5 %6 %7")
                       .arg(b.kind)
                       .arg(b.billNo)
                       .arg(b.yearCode)
                       .arg(b.netAmount.toString(), b.returned.toString(), b.paid.toString(), b.balance().toString());
        return out;
    }
    int everything() {
        return count("SELECT COUNT(*) FROM Phtr_Paymentmaster") + count("SELECT COUNT(*) FROM Phtr_PaymentDetail") +
               count("SELECT COUNT(*) FROM Acc_Voucher") + count("SELECT COUNT(*) FROM Acc_Voucherdtl");
    }
};

}  // namespace tervian::pharma::testing
