/*
 * Drives the launcher's splash, sign-in and chooser against a test database, with shell scripts in
 * place of the module programs. A script logs the arguments and ticket it was given, and the tests
 * read that log back to see what the chooser handed over. Chooser tests fill the login context
 * first, because the constructor reads it and may start a program at once.
 */
#include "programs/gateway/frmLoginTervian.h"
#include "programs/gateway/frmSplashTervian.h"
#include "programs/gateway/frmTervianGateway.h"

#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QThread>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// What one start of a stand-in program recorded.
struct Start {
    // Empty when the variable was not set for the program.
    QString ticket;
    QStringList arguments;
};

class GatewayTest : public tt::DatabaseTest {
protected:
    // A stand-in program in the program folder that appends its arguments and the
    // ticket it found in its environment to <program>.log, in one write.
    void writeStandIn(const QString& program) {
        const QString path = database().programFolder() + "/" + program;
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The \n inside the loop is a real line break within the shell string, so r grows by one
        // arg= line per argument. $0 is the script's own path, which puts the log beside it. The
        // closing "end" line marks a complete record.
        script.write("#!/bin/sh\n"
                     "r=\"ticket=$TERVIAN_SIGNIN_TICKET\"\n"
                     "for a in \"$@\"; do r=\"$r\narg=$a\"; done\n"
                     "printf '%s\\nend\\n' \"$r\" >> \"$0.log\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The starts recorded so far, waiting until there are at least that many.
    std::vector<Start> starts(const QString& program, size_t atLeast) {
        // Polls because the programs run detached and write their logs in their own time. After
        // ten seconds it returns whatever it has, so callers must check the size themselves.
        std::vector<Start> found;
        QDeadlineTimer deadline(10000);
        do {
            // The whole log is read again on each pass; without this, earlier records would be
            // counted twice.
            found.clear();
            QFile log(database().programFolder() + "/" + program + ".log");
            if (log.open(QIODevice::ReadOnly)) {
                // Lives for one pass, so a record whose "end" has not been written yet is dropped
                // and picked up by a later read.
                Start start;
                for (const QString& line : QString::fromUtf8(log.readAll()).split('\n')) {
                    if (line.startsWith("ticket="))
                        start.ticket = line.mid(7);
                    else if (line.startsWith("arg="))
                        start.arguments << line.mid(4);
                    else if (line == "end")
                        found.push_back(std::exchange(start, Start{}));
                }
            }
            if (found.size() >= atLeast)
                break;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return found;
    }
    // Fills the login context as a sign-in would, without the login window. Call it before the
    // chooser is constructed.
    void signedInAs(qint32 user, const QString& name) {
        runtime::LoginContext& ctx = loginContext();
        ctx.UserCode = user;
        ctx.UserName = name;
        ctx.YearCode = 3;
        ctx.ShiftCode = 1;
        ctx.ShiftDate = "01/08/2013";
    }
    // Lists names in the order of gatewayModules(), not in screen order, so expected lists must
    // follow that table: cmdOP comes before cmdLab.
    QStringList enabledButtons(const gateway::frmTervianGateway& chooser) {
        QStringList enabled;
        for (const gateway::GatewayModule& module : gateway::gatewayModules())
            if (chooser.findChild<QPushButton*>(module.button)->isEnabled())
                enabled << module.button;
        return enabled;
    }
    // Counts the error-log rows of one click procedure; a start made without a click is logged
    // under the button's name as well.
    int logged(const QString& procedure) {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmTervianGateway' AND ModuleName = ?",
                           {procedure})
            .toInt();
    }

    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(GatewayTest, SplashShowsTheVersion) {
    gateway::frmSplashTervian splash;
    EXPECT_EQ(tt::FormDriver(splash).find<QLabel>("lblVersion").text(), gateway::frmSplashTervian::versionText());
    // Requires three numbers joined by dots, so a build's version text with a suffix would fail
    // here.
    EXPECT_TRUE(gateway::frmSplashTervian::versionText().contains(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$")));
}

TEST_F(GatewayTest, ThreeRefusedTriesEndTheLauncherAndNoModuleIsAsked) {
    addUser(5, "clerk", "pass5", {});  // no module: the chooser decides, not the sign-in
    {
        gateway::frmLoginTervian login;
        // Neither Rejected (0) nor Accepted (1), so -1 means that the window has not finished.
        int result = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { result = r; });
        tt::FormDriver form(login);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            // Checked before the tries, so the window must survive the first two refusals and end
            // on the third.
            EXPECT_EQ(result, -1) << "still open before attempt " << attempt;
            form.type("Txt_User", "clerk");
            form.type("Txt_Pass", "wrong");
            form.click("cmdLogin");
            EXPECT_TRUE(form.text("Txt_Pass").isEmpty());
        }
        EXPECT_EQ(result, int(QDialog::Rejected));
        // Compares the full list: the third refusal shows the same message as the others and
        // nothing more.
        EXPECT_EQ(messages.texts(), QStringList(3, "Invalid login and password "));
    }
    for (const char* field : {"Txt_User", "Txt_Pass", "cboShift"}) {  // Esc anywhere ends the launcher
        gateway::frmLoginTervian login;
        login.show();
        int result = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { result = r; });
        tt::FormDriver form(login);
        form.focus(field);
        form.press(Qt::Key_Escape);
        EXPECT_EQ(result, int(QDialog::Rejected)) << field;
    }
    messages.clear();
    gateway::frmLoginTervian login;
    int result = -1;
    QObject::connect(&login, &QDialog::finished, [&](int r) { result = r; });
    tt::FormDriver form(login);
    // The name differs from the stored "clerk" in case and the password has spaces around it; the
    // sign-in must accept both.
    form.type("Txt_User", "CLERK");
    form.type("Txt_Pass", " pass5 ");
    form.find<QComboBox>("cboShift").setCurrentText("Second Shift");
    // 1 August 2013 has to reach the context as "01/08/2013", day first.
    form.find<QDateEdit>("dtpDate").setDate(QDate(2013, 8, 1));
    form.click("cmdLogin");
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(loginContext().UserCode, 5);
    EXPECT_EQ(loginContext().ShiftCode, 2);
    EXPECT_EQ(loginContext().ShiftDate, "01/08/2013");
}

TEST_F(GatewayTest, UserOneGetsEveryModuleWithoutRows) {
    signedInAs(1, "admin");
    gateway::frmTervianGateway chooser;
    // The size of gatewayModules(); it changes when a module is added there.
    EXPECT_EQ(enabledButtons(chooser).size(), 6);
    EXPECT_FALSE(chooser.endsAtOnce());
}

TEST_F(GatewayTest, TheModulesOfTheUserEnableTheirButtons) {
    // In the second case code 7 has no program and code 4 is inactive, so the result equals the
    // first. The last case has exactly one active row, which takes the single-module path but
    // finds no module and returns.
    const struct {
        std::vector<std::pair<int, int>> rows;  // module, Activeflag
        QStringList enabled;
    } cases[] = {
        {{{3, 1}, {5, 1}}, {"cmdOP", "cmdLab"}},
        {{{3, 1}, {5, 1}, {7, 1}, {4, 0}}, {"cmdOP", "cmdLab"}},
        {{{3, 0}, {9, 0}}, {}},
        {{}, {}},
        {{{7, 1}}, {}},  // one row of a module without a program: nothing starts
    };
    addUser(5, "clerk", "pass5", {});
    for (const auto& c : cases) {
        // Clears the previous case's rows, which would otherwise add to this one's grants.
        db().exec("DELETE FROM Adm_UserModule");
        for (const auto& [module, active] : c.rows)
            db().exec("INSERT INTO Adm_UserModule (UserCode, ModuleCode, Activeflag) VALUES (5, ?, ?)",
                      {module, active});
        signedInAs(5, "clerk");
        gateway::frmTervianGateway chooser;
        EXPECT_EQ(enabledButtons(chooser), c.enabled) << c.rows.size();
        EXPECT_FALSE(chooser.endsAtOnce());
    }
    // Checked once for all the cases: having no modules, or one without a program, is passed over
    // silently.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(GatewayTest, OneModuleStartsAtOnceWithTheFiveFieldsAndATicketOfItsOwn) {
    addUser(5, "ram", "pass5", {3});
    // Gives the user table the same two-word name as the context, so the full name can be checked
    // after the hand-over.
    db().exec("UPDATE Adm_user SET Username = 'Ram Kumar' WHERE Usercode = 5");
    writeStandIn("TervianOP");
    signedInAs(5, "Ram Kumar");

    gateway::frmTervianGateway chooser;

    EXPECT_TRUE(chooser.endsAtOnce());
    const std::vector<Start> started = starts("TervianOP", 1);
    ASSERT_EQ(started.size(), 1u);
    // User, year, shift, date and name: the "3" is the year code set by signedInAs, not the
    // module. Only "Ram" is expected of the name, so the arguments alone cannot supply "Ram
    // Kumar".
    EXPECT_EQ(started[0].arguments, QStringList({"5", "3", "1", "01/08/2013", "Ram"}));
    EXPECT_FALSE(started[0].ticket.isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet(runtime::SignInTicketVariable)) << "the ticket is the child's alone";

    // The program takes the user over once, reading the whole name from the user table.
    runtime::resetLoginContext();
    // The context was just reset, so the values checked below come from the take-over and not from
    // the earlier sign-in; it needs a connection again to read the user.
    loginContext().DbConn = database().connect(false);
    const QString tail = started[0].arguments.join(' ');
    ASSERT_TRUE(runtime::Accept_CommandLine(tail, 3, started[0].ticket));
    EXPECT_EQ(loginContext().UserName, "Ram Kumar");
    EXPECT_EQ(loginContext().ShiftDate, "01/08/2013");
    // Accept_CommandLine has already used the ticket, so even the matching hand-over and module
    // are refused.
    EXPECT_FALSE(runtime::redeemSignInTicket(started[0].ticket, chooser.handOver(), 3)) << "a ticket redeems once";
}

TEST_F(GatewayTest, AFailedStartOfTheOneModuleIsToldAndTheChooserStays) {
    addUser(5, "clerk", "pass5", {2});  // no TervianIP in the program folder
    signedInAs(5, "clerk");
    gateway::frmTervianGateway chooser;
    EXPECT_FALSE(chooser.endsAtOnce());
    // The button is enabled by the failure branch of Form_Load, since a single grant does not
    // reach the loop that enables several.
    EXPECT_EQ(enabledButtons(chooser), QStringList{"cmdIP"}) << "the user may try again";
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("TervianIP could not be started.\nFile not found: "))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.endsWith("\nContact software group"));
    // A program missing from the folder is no fault of the launcher: it used to be logged as one.
    EXPECT_EQ(logged("cmdIP_Click"), 0);
}

TEST_F(GatewayTest, EachStartGetsANewTicketAndTheChooserStays) {
    addUser(5, "clerk", "pass5", {3, 5});
    writeStandIn("TervianOP");
    signedInAs(5, "clerk");
    gateway::frmTervianGateway chooser;
    tt::FormDriver form(chooser);
    loginContext().ShiftDate = "02/09/2014";  // the tail was fixed when the chooser opened
    form.click("cmdOP");
    form.click("cmdOP");
    const std::vector<Start> started = starts("TervianOP", 2);
    ASSERT_EQ(started.size(), 2u);
    // The two programs run side by side, so the log order need not be the click order; these
    // checks hold for either.
    EXPECT_NE(started[0].ticket, started[1].ticket);
    for (const Start& start : started) {
        EXPECT_EQ(start.arguments, QStringList({"5", "3", "1", "01/08/2013", "clerk"}));
        // Redeemed with the chooser's own hand-over and module 3, the out-patient program that was
        // started.
        EXPECT_TRUE(runtime::redeemSignInTicket(start.ticket, chooser.handOver(), 3));
    }
    // The loop above has used both tickets, so a second try with the first one must fail.
    EXPECT_FALSE(runtime::redeemSignInTicket(started[0].ticket, chooser.handOver(), 3));
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_TRUE(messages.shown().empty());
}
