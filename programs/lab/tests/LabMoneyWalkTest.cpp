// Random sequences of the laboratory's saves and removals that move invoices' money: new
// invoices (some under the outside laboratory), their edits, due receipts and their
// removal, the outside laboratory's payments, their changes and removal, with amounts
// that now and then ask for more than is owed or give back what is no longer there, and
// what a window showed a while ago. After every step the laboratory's books hold, and a
// refused step leaves every row as it was. A failure names the seed, the step and the
// steps so far: run the seed again with the same count to replay it.
#include "programs/lab/tests/LabMoneyFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace tervian::lab {
namespace {

using db::Money;
using namespace tervian::lab::testing;

constexpr const char* Tables[] = {"LABInvoice", "labInvoiceDtl", "LABDUEENTY", "Lab_PaymentMaster", "Lab_PaymentDetail"};

class LabMoneyWalkTest : public LabMoneyTest {
protected:
    bool run(unsigned seed, int steps);

    std::mt19937 random_;
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(random_); }
    int below(int n) { return between(0, n - 1); }
    bool chance(int percent) { return below(100) < percent; }
    // One of the numbers the query lists; 0 when it lists none.
    qint32 anyOf(const QString& sql) {
        QSqlQuery rows = db().exec(sql);
        std::vector<qint32> found;
        while (rows.next())
            found.push_back(rows.value(0).toInt());
        return found.empty() ? 0 : found[std::size_t(below(int(found.size())))];
    }
    static QString changed(bool done, const QString& what) { return done ? what : what + QStringLiteral(" -> false"); }
    // Every row of the laboratory's money tables, in sorted order.
    QString rows() {
        QStringList out;
        for (const char* table : Tables) {
            QSqlQuery q = db().exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
            QStringList lines;
            while (q.next()) {
                QStringList values;
                for (int c = 0; c < q.record().count(); ++c)
                    values << q.value(c).toString();
                lines << values.join('|');
            }
            lines.sort();
            out << QLatin1String(table) << lines;
        }
        return out.join('\n');
    }

    Money someAmount(Money around) {
        // Up to a half above what is owed, in steps of 10, now and then nothing.
        const std::int64_t top = std::max<std::int64_t>(around.paise() * 3 / 2 / 1000, 1);
        return Money::fromPaise(std::int64_t(between(0, int(top))) * 1000);
    }
    qint32 anyInvoice(const char* where = "1 = 1") {
        return anyOf(QStringLiteral("SELECT InvoiceNo FROM LABInvoice WHERE Yearcode = 24 AND %1").arg(where));
    }

    QString newInvoice() {
        const qint32 tests[] = {10, 11, 14};
        const char* rates[] = {"100", "200", "300"};
        std::vector<InvoiceLine> lines;
        for (int i = 0; i < 3; ++i)
            if (chance(60) || (i == 2 && lines.empty()))
                lines.push_back(single(tests[i], rates[i]));
        Invoice inv = invoiceOf({});
        inv.lines = QList<InvoiceLine>(lines.begin(), lines.end());
        if (chance(30)) {
            inv.LabCode = 0;
            inv.LabName.clear();
        }
        Money total;
        for (const InvoiceLine& l : lines)
            total += l.TestRate;
        inv.Rcvdamount = chance(40) ? Money() : someAmount(total);
        saveNewInvoice(inv);
        return QStringLiteral("invoice %1 of %2 lines, received %3").arg(inv.InvoiceNo).arg(lines.size())
            .arg(inv.Rcvdamount.toString());
    }

    // An edit on what the window showed: a line taken off or the received amount moved.
    QString editInvoice() {
        const qint32 no = anyInvoice();
        if (no == 0)
            return QStringLiteral("no invoice to edit");
        std::optional<Invoice> shown = loadInvoice(no);
        if (!shown)
            return QStringLiteral("invoice %1 gone").arg(no);
        QString what;
        if (chance(50) && shown->lines.size() > 1) {
            shown->lines[below(int(shown->lines.size()))].Active = false;
            what = QStringLiteral("a line off");
        } else {
            shown->Rcvdamount = someAmount(shown->Netamount);
            what = QStringLiteral("received %1").arg(shown->Rcvdamount.toString());
        }
        return changed(updateInvoice(*shown), QStringLiteral("invoice %1 edited: %2").arg(no).arg(what));
    }

    QString newReceipt() {
        const qint32 no = anyInvoice();
        if (no == 0)
            return QStringLiteral("no invoice to collect");
        const Money due = stored("BillDue", no);
        DueReceipt r = receiptOf(no, "0", "0");
        r.DueAmount = chance(80) ? due : someAmount(due);  // now and then a due shown long ago
        r.Rcvdamount = someAmount(due);
        if (chance(25))
            r.totalConcession = Money::fromPaise(std::int64_t(between(0, 5)) * 1000);
        saveDueReceipt(r);
        return QStringLiteral("receipt %1 on %2: %3 received, %4 concession")
            .arg(r.EntryNo)
            .arg(no)
            .arg(r.Rcvdamount.toString(), r.totalConcession.toString());
    }

    QString removeReceipt() {
        const qint32 entry = anyOf(QStringLiteral("SELECT EntryNo FROM LABDUEENTY WHERE Yearcode = 24"));
        return changed(deleteDueReceipt(entry > 0 ? entry : 9999, 24), QStringLiteral("receipt %1 removed").arg(entry));
    }

    QString newPayment() {
        const qint32 no = anyInvoice("LabCode = 5");
        if (no == 0)
            return QStringLiteral("no invoice of the outside laboratory");
        const Money owed = stored("BillDue", no);
        Payment p = paymentOf(no, "0");
        p.lines[0].payAmount = someAmount(owed);
        if (p.lines[0].payAmount.isZero())
            p.lines[0].payAmount = Money::fromPaise(1000);
        savePayment(p);
        return QStringLiteral("payment %1 on %2: %3").arg(p.paymentNo).arg(no).arg(p.lines[0].payAmount.toString());
    }

    QString changeOrRemovePayment() {
        const qint32 id = anyOf(QStringLiteral("SELECT Paymentid FROM Lab_PaymentMaster"));
        if (id == 0)
            return QStringLiteral("no payment");
        std::optional<Payment> p =
            loadPayment(db().scalar("SELECT Paymentno FROM Lab_PaymentMaster WHERE Paymentid = ?", {id}).toInt(), id);
        if (!p || p->lines.empty())
            return QStringLiteral("payment %1 without lines").arg(id);
        if (chance(50))
            return changed(deletePayment(p->paymentNo, p->paymentId), QStringLiteral("payment %1 removed").arg(id));
        p->lines[0].payAmount = someAmount(p->lines[0].payAmount + stored("BillDue", p->lines[0].invoiceNo));
        if (p->lines[0].payAmount.isZero())
            p->lines[0].payAmount = Money::fromPaise(1000);
        updatePayment(*p);
        return QStringLiteral("payment %1 changed to %2").arg(id).arg(p->lines[0].payAmount.toString());
    }

    QStringList log_;
};

bool LabMoneyWalkTest::run(unsigned seed, int steps) {
    random_.seed(seed);
    log_.clear();
    using Step = QString (LabMoneyWalkTest::*)();
    // Weighted by repeating: the new documents most, then their changes and removals.
    const Step Steps[] = {&LabMoneyWalkTest::newInvoice, &LabMoneyWalkTest::newInvoice,
                          &LabMoneyWalkTest::editInvoice, &LabMoneyWalkTest::editInvoice,
                          &LabMoneyWalkTest::newReceipt, &LabMoneyWalkTest::newReceipt,
                          &LabMoneyWalkTest::removeReceipt, &LabMoneyWalkTest::newPayment,
                          &LabMoneyWalkTest::newPayment, &LabMoneyWalkTest::changeOrRemovePayment};
    QString before = rows();
    for (int n = 1; n <= steps; ++n) {
        QString what;
        bool refused = false;
        try {
            what = (this->*Steps[below(int(std::size(Steps)))])();
            refused = what.endsWith(QLatin1String(" -> false"));
        } catch (const std::exception& e) {
            refused = true;
            what = QStringLiteral("refused: ") + QString::fromUtf8(e.what());
        }
        log_ << QStringLiteral("%1. %2").arg(n).arg(what);
        QStringList wrong = labBooksProblems(db());
        const QString after = rows();
        if (refused && after != before)
            wrong << QStringLiteral("the refused step changed the database");
        if (!wrong.isEmpty()) {
            ADD_FAILURE() << "seed " << seed << ", step " << n << ":\n  " << wrong.join("\n  ").toStdString()
                          << "\nsteps:\n" << log_.join('\n').toStdString();
            return false;
        }
        before = after;
    }
    return true;
}

class LabMoneyWalk : public LabMoneyWalkTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LabMoneyWalk, KeepsEveryInvoicesMoneyEqualToItsNet) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_TRUE(run(GetParam(), 150));
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabMoneyWalk, ::testing::Values(3u, 41u, 2025u));

}  // namespace
}  // namespace tervian::lab
