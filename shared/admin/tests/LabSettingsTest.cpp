// The laboratory options and report settings, bound to lab_property by name and tag.
#include "shared/admin/frmLabAdmin.h"
#include "shared/admin/frmReportSetting.h"

#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;
using admin::frmLabAdmin;
using runtime::loginContext;
using ui::Messages;

namespace {

// Compared character for character, so the leading blank and the two blanks before "be" are part
// of the expected text.
const QString NotNumeric = " Doctor IC charges Must  be Numeric(Only Rs.,%)";

// Binds each test to its own login state and an emptied lab context, then reads lab_property
// straight from the table, so what a form shows and what it stored are checked apart.
class LabSettingsTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so this one has to return by
        // itself before it touches the contexts.
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
        loginContext().MsgTitle = "Laboratory";
        // lab::labContext() is reached through a global function, so charges loaded by one test
        // must not be there when the next one starts.
        lab::resetLabContext();
    }
    // The rows as "group name=value|default", sorted as texts.
    QStringList options() {
        // A Null column reads as empty text here, so "name=|" can stand for Null or for an empty
        // value.
        QStringList out;
        QSqlQuery q = db().exec("SELECT typeofproperty, Propertyname, Propertyvalue, defaultproperty FROM lab_property");
        while (q.next())
            out << QStringLiteral("%1 %2=%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                    q.value(2).toString(), q.value(3).toString());
        // The query has no ORDER BY. The sort compares character codes, so capitals come first:
        // "Doctor X_Ray_Test" stands before "Doctor scan_test".
        out.sort();
        return out;
    }
    // Counts by form and action number. The tests expect 1 for opening and 3 for updating
    // frmLabAdmin, and 2 for saving frmReportSetting.
    int actions(const QString& form, int action) {
        return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = ? AND UserAction = ?", {form, action})
            .toInt();
    }
    void typeCharges(tt::FormDriver& drive, const QString& scan, const QString& xray, const QString& special,
                     const QString& normal) {
        drive.type("scan_test", scan);
        drive.type("X_Ray_Test", xray);
        drive.type("special_test", special);
        drive.type("Normal_Test", normal);
    }
    void option(const QString& name, const QVariant& value, const QString& group) {
        // Seeded rows carry the default RS.50, while rows the forms insert carry a single blank.
        // The text after the bar therefore tells an updated row from a newly inserted one.
        db().exec("INSERT INTO lab_property (Propertyname, Propertyvalue, typeofproperty, defaultproperty) "
                  "VALUES (?, ?, ?, 'RS.50')",
                  {name, value, group});
    }

    // As a fixture member it exists before a test builds its form and outlives that form, so
    // messages told while opening are gathered too.
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(LabSettingsTest, AChargeIsAnAmountAfterRsOrBeforeAPercentSign) {
    // An empty message marks an accepted charge, and only then is the stored form compared. A bare
    // number gets the prefix (150 becomes RS.150), while a percentage stays as typed. The last two
    // rows matter because an ordinary number conversion would accept 1e5 and -5.
    const struct {
        const char* typed;
        QString message;
        const char* stored;
    } cases[] = {
        {"150", "", "RS.150"},
        {"rs.20", "", "RS.20"},
        {"12.5%", "", "12.5%"},
        {"RS.10%", "Only RS. or % Required", ""},
        {"10RS.", " Doctor IC charges RS. Must start at Beginning", ""},
        {" RS.10", " Doctor IC charges RS. Must start at Beginning", ""},
        {"%10", " Doctor IC charges % Must at End", ""},
        {"10%5", " Doctor IC charges % Must at End", ""},
        {"RS.", "Doctor ICCharge is Invalid", ""},
        {"  ", "Doctor IC charges is mandatory", ""},
        {"abc", NotNumeric, ""},
        {"1.2.3", NotNumeric, ""},
        {"1e5", NotNumeric, ""},
        {"-5", NotNumeric, ""},
    };
    for (const auto& c : cases) {
        const frmLabAdmin::Check check = frmLabAdmin::checkCharge(c.typed);
        EXPECT_EQ(check.message, c.message) << c.typed;
        if (c.message.isEmpty()) {
            EXPECT_EQ(check.text, c.stored) << c.typed;
        }
    }
}

TEST_F(LabSettingsTest, TheFirstUpdateInsertsTheFiveOptionsAndTheProgramReadsThem) {
    frmLabAdmin form;
    tt::FormDriver drive(form);
    EXPECT_EQ(actions("frmLabAdmin", 1), 0) << "an empty table records no opening";
    EXPECT_EQ(drive.find<QComboBox>("Discount").currentIndex(), -1);

    // Two boxes are wrong here, the empty scan charge and "abc" in the normal one. The exact
    // one-element list below shows that checking stops at the first.
    typeCharges(drive, "", "20", "5%", "abc");
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Doctor IC charges is mandatory"}) << "the first box visited is told";
    EXPECT_EQ(messages.last().title, "Laboratory");
    typeCharges(drive, "100", "20", "5%", "abc");
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, NotNumeric);
    EXPECT_EQ(drive.focused()->objectName(), "Normal_Test");
    EXPECT_EQ(drive.text("scan_test"), "RS.100") << "the boxes that passed show their stored form";
    // The three good charges were rewritten in their boxes but not stored: every box has to pass
    // before the first row is written.
    EXPECT_TRUE(options().isEmpty());

    drive.type("Normal_Test", "rs.30");
    drive.find<QComboBox>("Discount").setCurrentText("Yes");
    messages.clear();
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{" Property Data Updated"});
    EXPECT_EQ(options(), (QStringList{"Doctor Normal_Test=RS.30| ", "Doctor X_Ray_Test=RS.20| ",
                                      "Doctor scan_test=RS.100| ", "Doctor special_test=5%| ",
                                      "General Discount=Yes| "}));
    // Three clicks so far, two of them refused, and one record: a refused update leaves no trace
    // in USERACTIONS.
    EXPECT_EQ(actions("frmLabAdmin", 3), 1);
    // The update also refreshes the running program's contexts, so the new discount switch and
    // charges count without a new login.
    EXPECT_TRUE(loginContext().DiscountAllowed);
    EXPECT_EQ(lab::labContext().DoctorCharges.Defaults.Scan, "RS.100");

    drive.find<QComboBox>("Discount").setCurrentText("No");
    drive.click("cmdUpdate");
    // "General" sorts after "Doctor", and "No" before "Yes". Had the second update inserted a row,
    // the old Yes row would still be last and this would fail.
    EXPECT_EQ(options().last(), "General Discount=No| ") << "updated in place";
    EXPECT_FALSE(loginContext().DiscountAllowed);
}

TEST_F(LabSettingsTest, AnOptionNamedInOtherCaseIsUpdatedInPlaceAndOtherGroupsStay) {
    option("DISCOUNT", "No", "General");
    option("scan_test", QVariant(), "Doctor");
    option("txtreportFooter", "Thank you", "Report");
    frmLabAdmin form;
    tt::FormDriver drive(form);
    EXPECT_EQ(drive.text("scan_test"), "RS.50") << "a Null value shows the default";
    EXPECT_EQ(drive.find<QComboBox>("Discount").currentIndex(), -1) << "shown only under its own spelling";
    EXPECT_EQ(actions("frmLabAdmin", 1), 1);

    typeCharges(drive, "RS.50", "1", "2", "3");
    drive.find<QComboBox>("Discount").setCurrentText("Yes");
    drive.click("cmdUpdate");
    const QStringList rows = options();
    // The kept name DISCOUNT and the kept default RS.50 show that the update matched the name
    // regardless of case, although loading did not.
    EXPECT_TRUE(rows.contains("General DISCOUNT=Yes|RS.50"));
    EXPECT_TRUE(rows.contains("Doctor scan_test=RS.50|RS.50"));
    EXPECT_TRUE(rows.contains("Report txtreportFooter=Thank you|RS.50"));
    // Three seeded rows plus the three charges that had none. A second Discount or scan_test row
    // would make it seven.
    EXPECT_EQ(rows.size(), 6);
}

TEST_F(LabSettingsTest, ARefusedRowRollsTheOptionsBackAndIsTold) {
    frmLabAdmin form;
    tt::FormDriver drive(form);
    typeCharges(drive, "1", "2", "3", "4");
    // Only the X-ray row is refused. The scan charge could already be written by then, so an empty
    // table afterwards proves that all options share one transaction.
    tt::refuseWrites(db(), "INSERT", "lab_property", "NEW.Propertyname = 'X_Ray_Test'");
    drive.click("cmdUpdate");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    EXPECT_TRUE(options().isEmpty());
    EXPECT_EQ(actions("frmLabAdmin", 3), 0);

    addUser(5, "clerk", "pass5", {5});
    // The user changes while the form is open, so the refusal shows that the right is checked at
    // the click and not just at opening.
    loginContext().UserCode = 5;
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, "Access Deneid ");
}

TEST_F(LabSettingsTest, ReportSettingsKeepTheirRowsTheInvoiceFooterAndTheMethodSwitch) {
    db().exec("INSERT INTO SETTINGS (FocusColor) VALUES ('255')");
    {
        // The inner block destroys this window before the second one is built, so that one can
        // show only what was stored.
        admin::frmReportSetting form;
        tt::FormDriver drive(form);
        EXPECT_FALSE(drive.find<QCheckBox>("chkMethod").isChecked());
        drive.find<QPlainTextEdit>("txtreportFooter").setPlainText("Checked by\nDr. Rao");
        drive.find<QPlainTextEdit>("txtInvoiceFooter").setPlainText("  Thank you\n ");
        drive.click("chkcmpreqd");
        drive.click("chkMethod");
        drive.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{" Property Data Updated"});
        EXPECT_EQ(actions("frmReportSetting", 2), 1);
    }
    // lab_property keeps the invoice footer as typed, blanks included; the trimmed copy goes to
    // SETTINGS.
    EXPECT_EQ(options(), (QStringList{"Report chkMethod=Y| ", "Report chkcmpreqd=Y| ",
                                      "Report txtInvoiceFooter=  Thank you\n | ",
                                      "Report txtreportFooter=Checked by\nDr. Rao| "}));
    EXPECT_EQ(db().scalar("SELECT LabInvioceFooterMsg FROM SETTINGS").toString(), "Thank you\n")
        << "blanks go at the ends, the line break stays";

    db().exec("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, EntryNo, MethodTypeRequired) VALUES (1, 24, 1, 1)");
    admin::frmReportSetting again;
    tt::FormDriver drive(again);
    EXPECT_TRUE(drive.find<QCheckBox>("chkMethod").isChecked()) << "kept without result entries";
    EXPECT_TRUE(drive.find<QCheckBox>("chkcmpreqd").isChecked());
    // The trimmed text appears, not the one with blanks held in lab_property, so the box is filled
    // from SETTINGS.
    EXPECT_EQ(drive.find<QPlainTextEdit>("txtInvoiceFooter").toPlainText(), "Thank you\n");
    drive.click("chkMethod");
    drive.click("cmdupdate");
    // Clearing the switch reaches result entries that already exist: the row inserted with 1 now
    // holds 0.
    EXPECT_EQ(db().scalar("SELECT MethodTypeRequired FROM lab_ResultEntry").toInt(), 0);
    EXPECT_TRUE(options().contains("Report chkMethod=N| "));
}

TEST_F(LabSettingsTest, ReportSettingsRefuseALongFooterAndRollBackARefusedRow) {
    db().exec("INSERT INTO SETTINGS (LabInvioceFooterMsg) VALUES ('old')");
    admin::frmReportSetting form;
    tt::FormDriver drive(form);
    // One character over the limit; the 2000 typed further down is the longest footer that passes.
    drive.find<QPlainTextEdit>("txtreportFooter").setPlainText(QString(2001, 'x'));
    drive.click("cmdupdate");
    EXPECT_EQ(messages.texts(), QStringList{"Report Footer can hold at most 2000 characters"});
    EXPECT_TRUE(options().isEmpty());

    drive.find<QPlainTextEdit>("txtreportFooter").setPlainText(QString(2000, 'x'));
    drive.find<QPlainTextEdit>("txtInvoiceFooter").setPlainText("new");
    tt::refuseWrites(db(), "INSERT", "lab_property", "NEW.Propertyname = 'txtreportFooter'");
    drive.click("cmdupdate");
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    EXPECT_TRUE(options().isEmpty());
    // The SETTINGS text and the lab_property rows are saved together, so a refused row also brings
    // the old invoice footer back.
    EXPECT_EQ(db().scalar("SELECT LabInvioceFooterMsg FROM SETTINGS").toString(), "old");
    EXPECT_EQ(actions("frmReportSetting", 2), 0);
}
