/*
 * Checks how the arguments handed from one program to another become a signed-in login context.
 * Split_Para is run alone to show how far it gets through a tail, while Accept_CommandLine is run
 * against user rows from addUser and tickets from issueSignInTicket, which have to agree with the
 * tail. Both leave their results in the shared loginContext(), so a case that needs a clean start
 * resets it and then gives it a database connection again before anything else runs.
 */
#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;

namespace {

class CommandLineTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so it has to be asked for here
        // before the context is touched.
        if (IsSkipped())
            return;
        // The "1" doubles as a marker: a test that still finds it knows the name field was never
        // taken.
        loginContext().UserName = "1";  // as the set-up leaves it
    }
    // Split_Para reports a field it cannot read as a row in this table, not as a message to the
    // user.
    int errorRows() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
    tervian::testing::ScriptedMessages messages;
};

// The hand-over the tail "<user> 3 1 18/12/2026 <name>" describes.
HandOver handOver(qint32 user, const char* name = "X") { return {user, 3, 1, "18/12/2026", name}; }

// What the login context should hold after a tail: a field that was not reached keeps 0, an empty
// date or the name "1".
struct Fields {
    qint32 user;
    qint16 year;
    qint16 shift;
    const char* date;
    const char* name;
};

}  // namespace

// Fields are cut at single blanks and stored one by one, so those before a failure stay. In "5
// 70000 2 ..." user 5 is kept, 70000 does not fit a qint16, and year and shift both remain 0. A
// doubled blank makes an empty field: it fails as a number but passes as text, so in "5 3 2
// 18/12/2026 RAVI" the date is empty and the date text lands in the name.
TEST_F(CommandLineTest, SplitParaReadsTheFieldsUntilOneFails) {
    const struct {
        const char* tail;
        Fields expected;
        // True where a number cannot be read or the tail ends early; an empty or odd date is
        // stored without an error row.
        bool logged;
    } cases[] = {
        {"5 3 2 18/12/2026 RAVI", {5, 3, 2, "18/12/2026", "RAVI"}, false},
        {"5 3 2 18/12/2026 RAVI KUMAR", {5, 3, 2, "18/12/2026", "RAVI"}, false},
        {"5 3 2", {5, 3, 2, "", "1"}, true},
        {" 5 3 2 18/12/2026 RAVI", {0, 0, 0, "", "1"}, true},
        {"5  3 2 18/12/2026 RAVI", {5, 0, 0, "", "1"}, true},
        {"5 3  2 18/12/2026 RAVI", {5, 3, 0, "", "1"}, true},
        {"5 3 2  18/12/2026 RAVI", {5, 3, 2, "", "18/12/2026"}, false},
        {"5 3 2 18/12/2026  RAVI", {5, 3, 2, "18/12/2026", ""}, false},
        {"5 3 2 not-a-date RAVI", {5, 3, 2, "not-a-date", "RAVI"}, false},
        {"x 3 2 18/12/2026 RAVI", {0, 0, 0, "", "1"}, true},
        {"5 70000 2 18/12/2026 RAVI", {5, 0, 0, "", "1"}, true},
    };
    for (const auto& c : cases) {
        resetLoginContext();
        loginContext().DbConn = database().connect();
        loginContext().UserName = "1";
        // Emptied for each case so that the count below belongs to this tail alone.
        db().exec("DELETE FROM ERRENTRY");
        Split_Para(QString::fromLatin1(c.tail));
        const LoginContext& ctx = loginContext();
        EXPECT_EQ(ctx.UserCode, c.expected.user) << c.tail;
        EXPECT_EQ(ctx.YearCode, c.expected.year) << c.tail;
        EXPECT_EQ(ctx.ShiftCode, c.expected.shift) << c.tail;
        EXPECT_EQ(ctx.ShiftDate.toStdString(), c.expected.date) << c.tail;
        EXPECT_EQ(ctx.UserName.toStdString(), c.expected.name) << c.tail;
        EXPECT_EQ(errorRows(), c.logged ? 1 : 0) << c.tail;
    }
    // Reads the row left by the last case, so the table of cases has to end with one that logs.
    EXPECT_EQ(db().scalar("SELECT MIN(FormName) FROM ERRENTRY").toString(), "modCommandLine");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CommandLineTest, ShiftNames) {
    const struct {
        qint16 code;
        const char* name;
    } cases[] = {{0, "General Shift"}, {1, "First Shift"}, {2, "Second Shift"}, {3, "Third Shift"}, {7, ""}};
    for (const auto& c : cases) {
        // Cleared first, or the name from the previous case could hide that code 7 yields none.
        loginContext().ShiftName.clear();
        fngateShift(c.code);
        EXPECT_EQ(loginContext().ShiftName.toStdString(), c.name);
    }
}

TEST_F(CommandLineTest, TheTailIsTakenOnlyWithAValidTicketForAnAllowedUser) {
    addUser(1, "ADMIN", "adminpw", {});
    addUser(7, "RAVI", "pw", {Module::OutPatient});
    addUser(8, "ASHA", "pw", {Module::Pharmacy});
    addUser(9, "GONE", "pw", {Module::OutPatient}, 0);
    const QString tail7 = "7 3 1 18/12/2026 RAVI";

    // A forged tail without a ticket opens the login: nothing of it stays.
    EXPECT_FALSE(Accept_CommandLine(tail7, Module::OutPatient, {}));
    // The refused tail named user 7, so 0 here and the untouched "1" show that its fields were not
    // left behind.
    EXPECT_EQ(loginContext().UserCode, 0);
    EXPECT_EQ(loginContext().UserName, "1");
    EXPECT_EQ(loginContext().ShiftDate, "");

    // A made-up ticket is refused too.
    EXPECT_FALSE(Accept_CommandLine(tail7, Module::OutPatient, QString(64, 'a')));

    const QString ticket = issueSignInTicket(handOver(7), Module::OutPatient);
    EXPECT_EQ(ticket.size(), 64);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_SignInTicket WHERE TicketHash = ?", {ticket}).toInt(), 0)
        << "the ticket itself is never stored";
    EXPECT_TRUE(Accept_CommandLine(tail7, Module::OutPatient, ticket));
    EXPECT_EQ(loginContext().UserCode, 7);
    EXPECT_EQ(loginContext().YearCode, 3);
    EXPECT_EQ(loginContext().ShiftCode, 1);
    EXPECT_EQ(loginContext().ShiftDate, "18/12/2026");
    EXPECT_EQ(loginContext().UserName, "RAVI");

    // A ticket serves one start only.
    resetLoginContext();
    loginContext().DbConn = database().connect();
    EXPECT_FALSE(Accept_CommandLine(tail7, Module::OutPatient, ticket));

    // A ticket of another user, or for another module, does not carry this tail.
    const QString forAsha = issueSignInTicket(handOver(8), Module::OutPatient);
    // The ticket is genuine but was issued for user 8, while the tail names user 7.
    EXPECT_FALSE(Accept_CommandLine(tail7, Module::OutPatient, forAsha));
    const QString otherModule = issueSignInTicket(handOver(7), Module::Pharmacy);
    EXPECT_FALSE(Accept_CommandLine(tail7, Module::OutPatient, otherModule));

    // A user without the module, or an inactive one, is refused even with a ticket.
    EXPECT_FALSE(Accept_CommandLine("8 3 1 18/12/2026 ASHA", Module::OutPatient, issueSignInTicket(handOver(8), Module::OutPatient)));
    // Ticket and tail agree and the module is granted, which leaves the inactive user row as the
    // ground for refusal.
    EXPECT_FALSE(Accept_CommandLine("9 3 1 18/12/2026 GONE", Module::OutPatient, issueSignInTicket(handOver(9), Module::OutPatient)));
    EXPECT_EQ(loginContext().UserCode, 0);
    // Used to let a user in whose module had been withdrawn (the row kept with Activeflag 0).
    db().exec("UPDATE Adm_UserModule SET Activeflag = 0 WHERE UserCode = 7");
    // A new ticket is issued because the first was used up; the refusal then rests on the
    // withdrawn module.
    EXPECT_FALSE(Accept_CommandLine(tail7, Module::OutPatient, issueSignInTicket(handOver(7), Module::OutPatient)));
    EXPECT_EQ(loginContext().UserCode, 0);

    // User 1 may open every program.
    EXPECT_TRUE(Accept_CommandLine("1 3 0 18/12/2026 ADMIN", Module::Insurance, issueSignInTicket({1, 3, 0, "18/12/2026", "ADMIN"}, Module::Insurance)));
}

TEST_F(CommandLineTest, AnExpiredTicketIsRefused) {
    addUser(7, "RAVI", "pw", {Module::OutPatient});
    const QString ticket = issueSignInTicket(handOver(7), Module::OutPatient);
    // Moves the expiry back in the table instead of waiting; user, module and tail still match the
    // ticket.
    db().exec("UPDATE Adm_SignInTicket SET ExpiresAt = ExpiresAt - 1000");
    EXPECT_FALSE(Accept_CommandLine("7 3 1 18/12/2026 RAVI", Module::OutPatient, ticket));
}

TEST_F(CommandLineTest, TheHandOverTakesTheUserFromTheUserTableAndTheTicketsYearShiftAndDate) {
    addUser(5, "clerk", "pw", {Module::OutPatient});
    // Makes the display name differ from the login name "clerk" and from the "ADMIN" in the tail,
    // so the checks can tell which source each value came from.
    db().exec("UPDATE Adm_user SET Username = 'Clerk Five', Usertype = 2 WHERE Usercode = 5");

    // Used to sign user 5 in shown and recorded as whatever the name field said.
    const QString ticket = issueSignInTicket(handOver(5, "ADMIN"), Module::OutPatient);
    // Asserted, since the checks after it mean nothing if the hand-over was refused.
    ASSERT_TRUE(Accept_CommandLine("5 3 1 18/12/2026 ADMIN", Module::OutPatient, ticket));
    EXPECT_EQ(loginContext().UserName, "Clerk Five");
    EXPECT_EQ(loginContext().LoginName, "clerk");
    EXPECT_EQ(loginContext().UserType, 2);

    // A ticket carries only the year, shift and working date it was issued for.
    const struct {
        const char* tail;
        const char* what;
    } others[] = {
        {"5 4 1 18/12/2026 clerk", "another year"},
        {"5 3 2 18/12/2026 clerk", "another shift"},
        {"5 3 1 19/12/2026 clerk", "another working date"},
    };
    for (const auto& c : others) {
        resetLoginContext();
        loginContext().DbConn = database().connect();
        // Issued for year 3, shift 1 and 18/12/2026; each tail changes exactly one of these, and
        // the matching tail must then still be accepted with the same ticket.
        const QString issued = issueSignInTicket(handOver(5), Module::OutPatient);
        EXPECT_FALSE(Accept_CommandLine(c.tail, Module::OutPatient, issued)) << c.what;
        EXPECT_EQ(loginContext().UserCode, 0) << c.what;
        EXPECT_EQ(loginContext().LoginName, "") << c.what;
        // The refused tail did not use the ticket up.
        EXPECT_TRUE(Accept_CommandLine("5 3 1 18/12/2026 clerk", Module::OutPatient, issued)) << c.what;
    }

    // The launcher's arguments for a hand-over are the five fields, a name cut at its blank.
    EXPECT_EQ(handOverArguments({5, 3, 1, "18/12/2026", "Clerk Five"}),
              (QStringList{"5", "3", "1", "18/12/2026", "Clerk"}));
}
