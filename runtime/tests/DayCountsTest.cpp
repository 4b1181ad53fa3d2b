/*
 * Runs the day counters, the discount switch and the password check, the first two against a test
 * database. For the counters, a test inserts visits and admissions, calls Show_DayCounts and
 * compares the three captions of a small window. The two sides meet in the shared login context:
 * the fixture puts its window and the working date there, and Show_DayCounts takes no arguments.
 * The discount test reads its result from the same context, while the password test needs neither
 * fixture nor database.
 */
#include "runtime/DayCounts.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;

namespace {

// A main window with the three counter labels, as the program's main windows carry them.
class CounterWindow : public QMainWindow {
public:
    CounterWindow() {
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        // Iterating over the addresses of the members lets one loop create each label and store
        // its pointer. The layout gives the labels to the panel and the window owns the panel, so
        // nothing is deleted by hand.
        for (QLabel** label : {&reg, &followup, &admission})
            layout->addWidget(*label = new QLabel);
        // Code outside this file cannot name the members of this class, so the labels are
        // identified by object name. Spelling counts: the third has a small "c" in "count".
        reg->setObjectName("lblRegCount");
        followup->setObjectName("lblFollowupCount");
        admission->setObjectName("lblAdmissioncount");
        setCentralWidget(panel);
    }
    QStringList captions() const { return {reg->text(), followup->text(), admission->text()}; }
    QLabel* reg = nullptr;
    QLabel* followup = nullptr;
    QLabel* admission = nullptr;
};

class DayCountsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so the derived one has to stop
        // by itself.
        if (IsSkipped())
            return;
        loginContext().MainWindow = &window;
        loginContext().ShiftDate = "14/03/2024";
    }
    // Regndate is set one day after Shiftdate so that counting by the wrong column shows. A visit
    // of shift date 13 March is registered on the 14th and must not count for the 14th.
    void addVisit(const QDate& shiftDate, int isFollowup, int company = 1, int year = 24) {
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Shiftdate, IsFollowup, Regndate) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {company, year, ++billNo, shiftDate, isFollowup, shiftDate.addDays(1)});
    }
    void addAdmission(const QDate& shiftDate) {
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Shiftdate, AdmissionStatus) "
                  "VALUES (1, 24, ?, ?, 1)",
                  {++admissionNo, shiftDate});
    }
    CounterWindow window;
    int billNo = 0;
    int admissionNo = 0;
    tervian::testing::ScriptedMessages messages;
};

// The same day as the ShiftDate text set in SetUp; the two must change together.
const QDate March14(2024, 3, 14);

}  // namespace

TEST_F(DayCountsTest, ADayWithoutVisitsReadsZero) {
    // Old text in the label proves that a zero is written, not merely left out.
    window.reg->setText("stale");
    addVisit(March14.addDays(-1), 0);
    Show_DayCounts();
    EXPECT_EQ(window.captions(), QStringList({"Registration Count : 0", "Follow-up Count    : 0",
                                              "Admission Count    : 0"}));
}

TEST_F(DayCountsTest, CountsFollowTheWorkingDateOfEveryCompanyYearAndShift) {
    for (int i = 0; i < 3; ++i)
        addVisit(March14, 0);
    addVisit(March14, 0, 2, 23);  // another company and year still counts
    addVisit(March14, 1);
    addVisit(March14, 1);
    addVisit(March14.addDays(1), 0);  // saved on another working date
    addVisit(March14.addDays(-1), 1);
    addAdmission(March14);
    addAdmission(March14.addDays(-1));
    Show_DayCounts();
    EXPECT_EQ(window.captions(), QStringList({"Registration Count : 4", "Follow-up Count    : 2",
                                              "Admission Count    : 1"}));

    // Only the visit saved under 15 March counts now. No new window or fixture is involved, so the
    // date must be read again at each call.
    loginContext().ShiftDate = "15/03/2024";  // a login with the next working date
    Show_DayCounts();
    EXPECT_EQ(window.captions(), QStringList({"Registration Count : 1", "Follow-up Count    : 0",
                                              "Admission Count    : 0"}));
}

TEST_F(DayCountsTest, AFailureReachesTheCallerAfterTheResetCaptions) {
    // The visit is counted before the missing table makes the admission query fail. The admission
    // label began empty, so its zero must have been written ahead of that query.
    addVisit(March14, 0);
    db().exec("DROP TABLE IP_Admission");
    EXPECT_ANY_THROW(Show_DayCounts());
    EXPECT_EQ(window.captions(), QStringList({"Registration Count : 1", "Follow-up Count    : 0",
                                              "Admission Count    : 0"}));
}

TEST_F(DayCountsTest, WithoutAMainWindowNothingIsWrittenAndNothingBreaks) {
    loginContext().MainWindow = nullptr;
    EXPECT_NO_THROW(Show_DayCounts());
}

TEST_F(DayCountsTest, EachCountIsAnIndexLookup) {
    if (db().engine() != db::Engine::Sqlite)
        GTEST_SKIP() << "the plan of a tiny table says nothing on PostgreSQL";
    for (const char* sql : {"SELECT COUNT(*) FROM Gtr_Registration WHERE Shiftdate = ? AND IsFollowup = ?",
                            "SELECT COUNT(*) FROM IP_Admission WHERE Shiftdate = ?"}) {
        // The statement with two placeholders gets the date and 0 for IsFollowup, the other the
        // date alone.
        QSqlQuery plan = db().exec(QString("EXPLAIN QUERY PLAN ") + sql,
                                   QString(sql).count('?') == 2 ? QVariantList{March14, 0} : QVariantList{March14});
        QString text;
        // Column 3 of SQLite's plan rows holds the readable detail. A covering index answers the
        // count without visiting the table, and the ix_ prefix rules out the indexes SQLite
        // creates itself.
        while (plan.next())
            text += plan.value(3).toString() + "\n";
        EXPECT_TRUE(text.contains("USING COVERING INDEX ix_")) << sql << "\n" << text.toStdString();
    }
}

TEST_F(DayCountsTest, DiscountSwitchComesFromSettings) {
    loginContext().DiscountSwitch = 0;
    DiscountRequired();  // no SETTINGS row
    EXPECT_EQ(loginContext().DiscountSwitch, 0);

    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    DiscountRequired();
    EXPECT_EQ(loginContext().DiscountSwitch, 1);

    // The switch is 1 by now, so a NULL taken for 0 would be noticed.
    db().exec("UPDATE SETTINGS SET DiscountRequired = NULL");
    DiscountRequired();
    EXPECT_EQ(loginContext().DiscountSwitch, 1) << "a failure keeps the switch";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'Public_Dec' AND "
                          "ModuleName = 'DiscountRequired'").toInt(),
              1);
}

TEST(PasswordTest, ATrailingBlankStillMatches) {
    const QString stored = Encode_Password("secret");
    EXPECT_NE(stored, "secret");
    EXPECT_TRUE(Verify_Password(stored, "secret "));
    // Blanks around the password being encoded do not matter either, but letter case does.
    EXPECT_TRUE(Verify_Password(Encode_Password(" secret "), "secret"));
    EXPECT_FALSE(Verify_Password(stored, "Secret"));
}
