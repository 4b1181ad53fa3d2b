#pragma once

// An invoice of the laboratory that has been paid three ways, for the tests of the saves
// that move its money: made under outside laboratory 5 "CITY LAB" (which does Glucose at
// 100, Urea at 200 and TSH at 300) for Glucose 100 and Urea 200 (net 300, nothing received at the invoice), then a due receipt of 50 and the
// laboratory's payment of 50, so it owes 200.

#include "programs/lab/dues/DueRecords.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/invoice/tests/InvoiceFixture.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/results/ResultRecords.h"
#include "programs/lab/tests/LabBooks.h"

#include <QDate>

namespace tervian::lab::testing {

// A result of 12 for the Glucose line (line 1) of an invoice of the login's year, not yet saved.
inline ResultEntry glucoseResult(qint32 invoiceNo) {
    ResultEntry e;
    e.EntryDate = QDate(2024, 3, 6);
    e.InvoiceNo = invoiceNo;
    e.InvoiceYearCode = 24;
    ResultLine l;
    l.InvoiceLineNo = 1;
    l.Testcode = 10;
    l.SampleNo = 1;
    l.ValueEntered = "12";
    l.SlNo = 1;
    e.lines = {l};
    return e;
}

struct PaidInvoice {
    qint32 invoiceNo = 0;
    qint32 receiptNo = 0;  // the due receipt of 50
    qint32 paymentNo = 0;  // the outside laboratory's payment of 50
    qint32 paymentId = 0;
};

class LabMoneyTest : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (5, 'CITY LAB', 0)");
        // What the laboratory does, at the rates its invoices are made at.
        db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (5, 10, 100), (5, 11, 200), (5, 14, 300)");
    }

    static db::Money rs(const char* text) { return db::Money::fromString(QString::fromLatin1(text)); }

    static Invoice invoiceOf(std::initializer_list<InvoiceLine> lines, const char* received = "0") {
        Invoice inv;
        inv.InvoiceDate = QDate(2024, 3, 5);
        inv.InvoiceResultDate = QDate(2024, 3, 6);
        inv.PatientName = QStringLiteral("ASHA");
        inv.PatientAGE = QStringLiteral("34");
        inv.PatientSex = QStringLiteral("Female");
        inv.DoctorName = QStringLiteral("DR RAO");
        inv.LabCode = 5;
        inv.LabName = QStringLiteral("CITY LAB");
        inv.lines = lines;
        inv.Rcvdamount = rs(received);
        return inv;
    }

    static DueReceipt receiptOf(qint32 invoiceNo, const char* received, const char* shownDue,
                                const char* concession = "0") {
        DueReceipt r;
        r.RefLabInvoiceYearCode = 24;
        r.InvoiceNo = invoiceNo;
        r.EntryDate = QDate(2024, 3, 7);
        r.InvoiceDate = QDate(2024, 3, 5);
        r.DueAmount = rs(shownDue);
        r.Rcvdamount = rs(received);
        r.totalConcession = rs(concession);
        r.ChequeDate = QDate(2024, 3, 7);
        return r;
    }

    static Payment paymentOf(qint32 invoiceNo, const char* amount, qint32 labCode = 5) {
        Payment p;
        p.paymentDate = QDate(2024, 3, 8);
        p.chequeDate = p.paymentDate;
        p.labCode = labCode;
        p.billCount = 1;
        PaymentLine line;
        line.invoiceNo = invoiceNo;
        line.invoiceYear = 24;
        line.payAmount = rs(amount);
        p.lines.push_back(line);
        p.totalAmount = line.payAmount;
        return p;
    }

    PaidInvoice paidInvoice() {
        PaidInvoice out;
        Invoice inv = invoiceOf({single(10, "100"), single(11, "200")});
        saveNewInvoice(inv);
        out.invoiceNo = inv.InvoiceNo;
        DueReceipt r = receiptOf(inv.InvoiceNo, "50", "300");
        saveDueReceipt(r);
        out.receiptNo = r.EntryNo;
        Payment p = paymentOf(inv.InvoiceNo, "50");
        savePayment(p);
        out.paymentNo = p.paymentNo;
        out.paymentId = p.paymentId;
        return out;
    }

    db::Money stored(const char* column, qint32 invoiceNo) {
        return db::Money::fromVariant(db().scalar(
            QStringLiteral("SELECT %1 FROM LABInvoice WHERE Yearcode = 24 AND InvoiceNo = ?").arg(column), {invoiceNo}));
    }
    QString books() { return labBooksProblems(db()).join('\n'); }
};

}  // namespace tervian::lab::testing
