#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <functional>

using namespace tervian;
using namespace tervian::runtime;
using db::Money;

namespace {

Money rupees(const char* text) { return Money::fromString(text); }

class VouchersTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        LoginContext& ctx = loginContext();
        ctx.YearCode = 24;
        ctx.UserCode = 3;
        ctx.ShiftDate = "31/03/2024";
    }
    // The out-patient bill's receipt: cash and discount against the bill income.
    static Voucher billReceipt(Money received, Money discount) {
        Voucher v{1, 24, "Receipt", "  OP Collection Entry - Bill Number : 17 ", received + discount, {}};
        v.lines.push_back(VoucherLine::debitTo(Ledger::Cash, received));
        if (!discount.isZero())
            v.lines.push_back(VoucherLine::debitTo(Ledger::Discount, discount));
        v.lines.push_back(VoucherLine::creditTo(Ledger::OPBillIncome, received + discount));
        return v;
    }
    static void insertLinesOf(const Voucher& v, qint32 number) {
        qint16 sno = 0;
        for (const VoucherLine& l : v.lines)
            Post_VoucherLine(v.companyCode, v.yearCode, number, ++sno, l.ledgerCode, l.lineType, l.debit, l.credit);
    }
    int count(const char* table) { return db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(VouchersTest, ABalancedVoucherIsWrittenWithItsLinesInTheWorkingDaysBooks) {
    const qint32 number = Post_BalancedVoucher(billReceipt(rupees("450.10"), rupees("0.20")));
    EXPECT_EQ(number, 1);
    QSqlQuery header = db().exec("SELECT CompanyCode, Yearcode, Vchdate, Vchtype, Narration, IssysPosted, Amount, "
                                 "Activeflag, Createdby, Createddt FROM Acc_Voucher WHERE VchNo = ?",
                                 {number});
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(0).toInt(), 1);
    EXPECT_EQ(header.value(1).toInt(), 24);
    EXPECT_EQ(header.value(2).toDate(), QDate(2024, 3, 31)) << "the working date, not the clock";
    EXPECT_EQ(header.value(3).toString(), "Receipt");
    EXPECT_EQ(header.value(4).toString(), "OP Collection Entry - Bill Number : 17");
    EXPECT_EQ(header.value(5).toInt(), 1);
    EXPECT_EQ(Money::fromVariant(header.value(6)), rupees("450.30"));
    EXPECT_EQ(header.value(7).toInt(), 1);
    EXPECT_EQ(header.value(8).toInt(), 3);
    EXPECT_EQ(header.value(9).toDate(), QDate::currentDate());

    QSqlQuery lines = db().exec("SELECT Sno, Ledgercode, Linetype, Debit, Credit FROM Acc_Voucherdtl "
                                "WHERE Vchno = ? AND Companycode = 1 AND Yearcode = 24 ORDER BY Sno",
                                {number});
    struct Line {
        int sno, ledger;
        QString type;
        const char *debit, *credit;
    };
    for (const Line& l : {Line{1, 8, "Dr.", "450.10", "0"}, Line{2, 11, "Dr.", "0.20", "0"},
                          Line{3, 13, "Cr.", "0", "450.30"}}) {
        ASSERT_TRUE(lines.next());
        EXPECT_EQ(lines.value(0).toInt(), l.sno);
        EXPECT_EQ(lines.value(1).toInt(), l.ledger);
        EXPECT_EQ(lines.value(2).toString(), l.type);
        EXPECT_EQ(Money::fromVariant(lines.value(3)), rupees(l.debit)) << "line " << l.sno;
        EXPECT_EQ(Money::fromVariant(lines.value(4)), rupees(l.credit)) << "line " << l.sno;
    }
    EXPECT_FALSE(lines.next());
}

TEST_F(VouchersTest, AVoucherThatDoesNotBalanceIsRefusedWhole) {
    Voucher unbalanced = billReceipt(rupees("100.00"), rupees("5.00"));
    unbalanced.lines.back().credit = rupees("104.99");
    Voucher wrongShape = billReceipt(rupees("100.00"), {});
    wrongShape.lines.front().credit = rupees("1.00");
    wrongShape.lines.back().credit = rupees("99.00");  // balances, but a debit line with a credit
    Voucher unknownType = billReceipt(rupees("100.00"), {});
    unknownType.lines.front().lineType = "Dr";
    Voucher empty = billReceipt({}, {});
    empty.lines.clear();

    for (const Voucher* v : {&unbalanced, &wrongShape, &unknownType, &empty}) {
        db::Transaction save(db());
        EXPECT_THROW(Post_BalancedVoucher(*v), AppError);
        save.commit();
    }
    EXPECT_EQ(count("Acc_Voucher"), 0);
    EXPECT_EQ(count("Acc_Voucherdtl"), 0);
    EXPECT_EQ(Post_BalancedVoucher(billReceipt(rupees("1.00"), {})), 1) << "no number was used up";
}

// The lines go with the save's commit on PostgreSQL: a failing one fails the save there.
TEST_F(VouchersTest, AFailingLineTakesTheWholeSaveBack) {
    db().exec("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno) VALUES (1, 24, 1, 2)");
    EXPECT_ANY_THROW({
        db::Transaction save(db());
        Post_BalancedVoucher(billReceipt(rupees("10.00"), {}));
        save.commit();
    });
    EXPECT_EQ(count("Acc_Voucher"), 0);
    EXPECT_EQ(count("Acc_Voucherdtl"), 1);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// The number goes into the document's row unanswered: a voucher for a document that is
// not there fails its save whole (on PostgreSQL in the save's last round trip, where the
// number is worked out).
TEST_F(VouchersTest, AVoucherForADocumentNotThereIsRefusedWhole) {
    const VoucherColumn missing{"OP_Billing", "Vchno", "Billno = ? AND CompanyCode = 1 AND Yearcode = 24", {77}};
    const db::Database::Statement otherRow{
        "INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Vchno) VALUES (1, 24, 78, 0)", {}};
    for (const bool withRows : {false, true}) {
        SCOPED_TRACE(withRows ? "with the document's rows" : "the document written before");
        QString why;
        try {
            db::Transaction save(db());
            if (withRows)
                Post_DocumentVoucher(billReceipt(rupees("10.00"), {}), missing, {otherRow});
            else
                Post_DocumentVoucher(billReceipt(rupees("10.00"), {}), missing);
            save.commit();
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        }
        EXPECT_FALSE(why.isEmpty()) << "the save went through";
        // SQLite looks for the row under the lock and says so; the server's refusal in the
        // commit's round trip tells its cast, the value in it withheld as every value is.
        if (db().engine() == db::Engine::Sqlite) {
            EXPECT_TRUE(why.contains("document of the voucher was not found in OP_Billing")) << why.toStdString();
        }
        EXPECT_EQ(count("Acc_Voucher"), 0);
        EXPECT_EQ(count("Acc_Voucherdtl"), 0);
        EXPECT_EQ(count("OP_Billing"), 0);
        EXPECT_EQ(db().transactionDepth(), 0);
    }
}

TEST_F(VouchersTest, NumbersRunPerCompanyAndYearOfTheLogin) {
    db().exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo) VALUES (1, 23, 90), (2, 24, 40)");
    EXPECT_EQ(Post_BalancedVoucher(billReceipt(rupees("1.00"), {})), 1) << "the first voucher of a new year";
    // The header takes the given codes but the number follows the login's company and year.
    Voucher other = billReceipt(rupees("1.00"), {});
    other.companyCode = 2;
    EXPECT_EQ(Post_BalancedVoucher(other), 2);
    // The lines go under their header's company and year.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = 2 AND Companycode = 2 AND Yearcode = 24")
                  .toInt(),
              2);
    Post_VoucherLine(5, 5, 2, 9, Ledger::Cash, Debit, rupees("1.00"), {});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = 2 AND Sno = 9 AND Companycode = 5 "
                          "AND Yearcode = 5").toInt(),
              1);
}

TEST_F(VouchersTest, WholeTableNumbersRunOnAfterEveryYear) {
    db().exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo) VALUES (1, 23, 900), (1, 24, 12)");
    EXPECT_EQ(Post_BalancedVoucher(billReceipt(rupees("1.00"), {})), 13) << "the suite's documents number per year";
    Voucher pharmacy = billReceipt(rupees("1.00"), {});
    pharmacy.numbering = VoucherNumbering::WholeTable;
    EXPECT_EQ(Post_BalancedVoucher(pharmacy), 901);
}

TEST_F(VouchersTest, AChangedDocumentRepostsItsLines) {
    const qint32 number = Post_BalancedVoucher(billReceipt(rupees("100.00"), rupees("10.00")));
    EXPECT_THROW(Repost_VoucherLines(number, {VoucherLine::debitTo(Ledger::Cash, rupees("5.00"))}), AppError);
    EXPECT_EQ(count("Acc_Voucherdtl"), 3) << "a refused repost leaves the old lines";
    Repost_VoucherLines(number, billReceipt(rupees("80.00"), {}).lines);
    EXPECT_EQ(db().scalar("SELECT SUM(Debit) FROM Acc_Voucherdtl WHERE Vchno = ?", {number}).toDouble(), 80.0);
    EXPECT_EQ(count("Acc_Voucherdtl"), 2);
}

TEST_F(VouchersTest, AVoucherOfAnEarlierYearKeepsItsLinesThere) {
    // Last year's voucher 1 and this year's voucher 1 share their number.
    Voucher earlier = billReceipt(rupees("50.00"), {});
    earlier.yearCode = 23;
    db().exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo) VALUES (1, 23, 1)");
    insertLinesOf(earlier, 1);
    const qint32 current = Post_BalancedVoucher(billReceipt(rupees("70.00"), {}));
    ASSERT_EQ(current, 1);

    Repost_VoucherLines(1, 23, 1, billReceipt(rupees("60.00"), {}).lines);
    EXPECT_EQ(db().scalar("SELECT SUM(Debit) FROM Acc_Voucherdtl WHERE Vchno = 1 AND Yearcode = 23").toDouble(), 60.0);
    EXPECT_EQ(db().scalar("SELECT SUM(Debit) FROM Acc_Voucherdtl WHERE Vchno = 1 AND Yearcode = 24").toDouble(), 70.0)
        << "this year's voucher of the same number is left alone";
    EXPECT_EQ(count("Acc_Voucherdtl"), 4);
}

TEST_F(VouchersTest, LedgerCodesRunOverTheWholeTable) {
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (157, 'Round off', 5)");
    const qint32 code = Create_Ledger("Ravi-15/24-25", "Patient code: 9IP No 15/24-25", 27, "Dr.", {});
    EXPECT_EQ(code, 158);
    QSqlQuery row = db().exec("SELECT Ledgername, Remarks, Groupcode, OP_Type, OP_Balance, Activeflag, Createdby, "
                              "Createddt FROM Acc_Ledger WHERE Ledgercode = ?",
                              {code});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "Ravi-15/24-25");
    EXPECT_EQ(row.value(1).toString(), "Patient code: 9IP No 15/24-25");
    EXPECT_EQ(row.value(2).toInt(), 27);
    EXPECT_EQ(row.value(3).toString(), "Dr.");
    EXPECT_TRUE(Money::fromVariant(row.value(4)).isZero());
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_EQ(row.value(6).toInt(), 3);
    EXPECT_EQ(row.value(7).toDate(), QDate::currentDate());
    loginContext().YearCode = 25;
    EXPECT_EQ(Create_Ledger("Next", "", 26, "Cr.", {}), 159) << "ledger codes never restart";
}

TEST_F(VouchersTest, BankLedgerFallsBackToCashAfterSayingSo) {
    EXPECT_EQ(Get_BankLedger(), Ledger::Cash);
    EXPECT_EQ(Get_BankLedger(), Ledger::Cash);
    ASSERT_EQ(messages.shown().size(), 2u) << "told at every call";
    // The usual words first, then where a bank is added.
    EXPECT_TRUE(messages.last().text.startsWith("No Bank ledger found, Entry posted as cash \n"))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains("in the pharmacy program, Master, Bank Master"));
    EXPECT_EQ(messages.last().title, ui::Messages::programTitle()) << "no title of its own";
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);

    messages.clear();
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'Bank', 2)");
    EXPECT_EQ(Get_BankLedger(), 60);
    EXPECT_TRUE(messages.shown().empty());
    // Used to take whichever bank ledger the engine met first: now always the lowest code.
    for (const char* ledger : {"(75, 'Bank C', 1)", "(42, 'Bank A', 2)", "(51, 'Bank B', 1)"}) {
        db().exec(QString("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES %1").arg(ledger));
        db().exec("UPDATE Acc_Ledger SET Ledgername = Ledgername WHERE Ledgercode = 42");  // move it on disk
    }
    EXPECT_EQ(Get_BankLedger(), 42);
}

// The voucher service answers and shows nothing: its window tells the fall-back to cash.
TEST_F(VouchersTest, BankLedgerOfTheServiceTellsNothing) {
    EXPECT_EQ(Find_BankLedger(), std::nullopt);
    EXPECT_TRUE(messages.shown().empty());
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (61, 'Bank', 1)");
    EXPECT_EQ(Find_BankLedger(), std::optional<qint32>(61));
    EXPECT_TRUE(messages.shown().empty());
}

// A save holds the bank ledger it posts to until its commit: a removal at another counter
// waits for it; one removed before is passed over for the next bank ledger, then cash.
TEST_F(VouchersTest, ASaveHoldsTheBankLedgerItPostsTo) {
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'Bank A', 2), (61, 'Bank B', 1)");
    {
        db::Transaction unit(db());
        EXPECT_EQ(Hold_BankLedger(unit), std::optional<qint32>(60));
        if (tervian::testing::testEngine() == db::Engine::Postgres) {
            auto other = database().connect(false);
            db::Transaction removal(*other);
            other->exec("SET LOCAL lock_timeout = '200ms'");
            EXPECT_THROW(other->exec("DELETE FROM Acc_Ledger WHERE Ledgercode = 60"), db::DbError)
                << "the held ledger cannot go under the save";
            removal.rollback();
        }
        unit.commit();
    }
    db().exec("DELETE FROM Acc_Ledger WHERE Ledgercode = 60");
    {
        db::Transaction unit(db());
        EXPECT_EQ(Hold_BankLedger(unit), std::optional<qint32>(61));
        unit.commit();
    }
    db().exec("DELETE FROM Acc_Ledger WHERE Ledgercode = 61");
    db::Transaction unit(db());
    EXPECT_EQ(Hold_BankLedger(unit), std::nullopt);
    unit.commit();
    EXPECT_TRUE(messages.shown().empty()) << "the save tells nothing: its window does";
}

// A document's voucher number is the one its document holds, whether it is asked for
// before the save's commit (which sends the save's writes at once) or after it; a second
// voucher in the same save takes the next number. A save undone has no number to give.
TEST_F(VouchersTest, ADocumentsVoucherNumberIsTheOneItsDocumentHolds) {
    const auto row = [](int billNo) {
        return db::Database::Statement{"INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Vchno) VALUES (1, 24, ?, 0)",
                                       {billNo}};
    };
    const auto into = [](int billNo) {
        return VoucherColumn{"OP_Billing", "Vchno", "Billno = ? AND CompanyCode = 1 AND Yearcode = 24", {billNo}};
    };
    const auto heldBy = [&](int billNo) {
        return db().scalar("SELECT Vchno FROM OP_Billing WHERE Billno = ? AND CompanyCode = 1 AND Yearcode = 24", {billNo})
            .toInt();
    };
    Post_BalancedVoucher(billReceipt(rupees("5.00"), {}));  // number 1
    qint32 first = 0;
    std::optional<PostedVoucher> second;
    {
        db::Transaction save(db());
        first = Post_DocumentVoucher(billReceipt(rupees("10.00"), {}), into(1), {row(1)}).number();
        second = Post_DocumentVoucher(billReceipt(rupees("20.00"), {}), into(2), {row(2)});
        save.commit();
    }
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second->number(), 3);
    EXPECT_EQ(heldBy(1), 2);
    EXPECT_EQ(heldBy(2), 3);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = 3")), rupees("20.00"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = 3").toInt(), 2);
    std::optional<PostedVoucher> undone;
    {
        db::Transaction save(db());
        undone = Post_DocumentVoucher(billReceipt(rupees("30.00"), {}), into(3), {row(3)});
    }
    if (db().engine() == db::Engine::Postgres) {
        EXPECT_ANY_THROW(undone->number());
    }
    EXPECT_EQ(count("Acc_Voucher"), 3);
    EXPECT_EQ(count("OP_Billing"), 2);
}

// The voucher table is held by every billing counter: under its lock a voucher costs two
// round trips, the lock with the read of the number, then the header and the lines with
// the save's commit; a document's voucher one, as the server keeps its number and the
// lock, the number, the voucher, the document's number and the commit travel together.
// Measured over the caller's save from its first statement to its commit, on the second
// save of each kind (the first prepares the statements).
TEST_F(VouchersTest, UnderTheVoucherLockAVoucherWaitsForItsClientAtMostOnce) {
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    const auto documentRow = [](int billNo) {
        return db::Database::Statement{"INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Vchno) VALUES (1, 24, ?, 0)",
                                       {billNo}};
    };
    const auto into = [](int billNo) {
        return VoucherColumn{"OP_Billing", "Vchno", "Billno = ? AND CompanyCode = 1 AND Yearcode = 24", {billNo}};
    };
    int billNo = 0;
    const std::function<void()> nothing = [] {};
    const std::function<void()> writeDocument = [&] {
        const db::Database::Statement row = documentRow(++billNo);
        db().exec(row.sql, row.values);
    };
    const struct {
        const char* what;
        qint64 trips;
        const std::function<void()>& before;  // in the save, not counted
        std::function<void()> save;
    } saves[] = {
        {"a number alone", 2, nothing, [] { Get_MaxNo("Acc_Voucher", "VchNo", 0); }},
        {"a balanced voucher", 2, nothing,
         [&] { Post_BalancedVoucher(billReceipt(rupees("10.00"), rupees("1.00"))); }},
        {"a document's voucher", 1, writeDocument,
         [&] { Post_DocumentVoucher(billReceipt(rupees("10.00"), {}), into(billNo)); }},
        {"a document's voucher with the document's rows", 1, nothing,
         [&] {
             ++billNo;
             Post_DocumentVoucher(billReceipt(rupees("10.00"), rupees("2.00")), into(billNo), {documentRow(billNo)});
         }},
    };
    for (const auto& s : saves) {
        for (int round = 0; round < 2; ++round) {
            db::Transaction save(db());
            s.before();
            const qint64 before = db().roundTrips();
            s.save();
            save.commit();
            if (round == 1) {
                EXPECT_EQ(db().roundTrips() - before, s.trips) << s.what;
            }
        }
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Billing b JOIN Acc_Voucher v ON v.VchNo = b.Vchno AND "
                          "v.CompanyCode = 1 AND v.Yearcode = 24")
                  .toInt(),
              4)
        << "every document holds its own voucher's number";
    EXPECT_EQ(count("Acc_Voucher"), 6);
}
