/*
 * Drives MultiProperty and TervianTable as a user and a host would, and checks what comes out in
 * boxes, focus, messages and signals. A test hands over the lists, shows the control, calls
 * setControlData("build") to get the boxes, and only then types and presses keys. Expressions the
 * control sends out through validationData are answered on the spot by Host, while the fixture's
 * messages hold what the control told the user. Steps within a test build on each other: typed
 * texts, answers and click counts carry over, so moving a step changes what later ones expect.
 */
#include "libraries/resultcontrols/MultiProperty.h"
#include "libraries/resultcontrols/TableObject.h"

#include "platform/ui/Layout.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::resultcontrols;
namespace tt = tervian::testing;

namespace {

QRect pixels(const QRect& twips) {
    // Going through ui::twipsToPixels number by number lets the expected places follow its
    // rounding.
    return {ui::twipsToPixels(twips.x()), ui::twipsToPixels(twips.y()), ui::twipsToPixels(twips.width()),
            ui::twipsToPixels(twips.height())};
}

// A host that answers every expression from a table and records what it was asked.
struct Host {
    // Expressions in the order they were sent, also those left unanswered.
    QStringList asked;
    QHash<QString, QString> answers;  // expression -> value; missing: failure
    bool silent = false;              // answers nothing at all
    // Counts Click, which the tests expect once an entry completes and not at each Enter.
    int clicks = 0;
    void attach(PropertyControl& c) {
        // The connection keeps this, so a Host has to stay in place as long as the control can
        // still emit. Being direct, it has the answer set before the emit returns.
        QObject::connect(&c, &PropertyControl::validationData, &c, [this, &c](const QString& e, bool) {
            asked.append(e);
            if (silent)
                return;
            // The value "N" is passed on with false, which is how a rule that does not hold is
            // told; an expression without an entry gives an empty value and false.
            if (answers.contains(e))
                c.setResultFormula(answers[e], answers[e] != "N");
            else
                c.setResultFormula(QString(), false);
        }, Qt::DirectConnection);
        QObject::connect(&c, &PropertyControl::Click, &c, [this] { ++clicks; });
    }
};

// n properties with the lists a host hands over, each with its spare element.
void fill(MultiProperty& m, const QStringList& captions, const QStringList& formulas = {},
          const QStringList& rules = {}) {
    // All lists get n + 1 elements. Three captions give the codes 1, 2, 3, 0 and the indexes 0, 1,
    // 2, 3, so index counts from 0 and code from 1.
    const int n = int(captions.size());
    QStringList spareText(n + 1);
    QStringList caps = captions;
    caps.append(QString());
    QVector<qint16> codes, lengths(n + 1, 0), index;
    for (int i = 0; i <= n; ++i) {
        codes.append(qint16(i < n ? i + 1 : 0));
        index.append(qint16(i));
    }
    m.setCaption(caps);
    m.setData(spareText);
    m.setPropertyCode(codes);
    m.setIndexList(index);
    m.setFieldLength(lengths);
    m.setDecimalLength(lengths);
    // Limits of 0 and 0 leave a box without a range; a test that wants one sets its own after
    // fill().
    m.setMaxData(QVector<double>(n + 1, 0));
    m.setMinData(QVector<double>(n + 1, 0));
    m.setInputType(QStringList(n + 1, "Numeric"));
    m.setPickList(QVector<bool>(n + 1, false));
    m.setCulturePickList(QVector<bool>(n + 1, false));
    m.setInvoiceNo(3);
    m.setTestCode("42");
    m.setTestName("LIPID PROFILE");
    m.setBackGroundColor("65535");
    QStringList f = formulas, r = rules;
    // Callers may pass short lists or none; they are padded to the same n + 1 elements.
    while (f.size() <= n)
        f.append(QString());
    while (r.size() <= n)
        r.append(QString());
    m.setFormula(f);
    m.setRuleValidation(r);
}

void showActive(QWidget& w) {
    w.show();
    // QApplication::focusWidget() is null while no window is active, so the focus checks depend on
    // this. The wait ends after a second and its result is dropped: a window that never became
    // active shows up as failed focus checks.
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w, 1000);
}

void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

void typeInto(QLineEdit* box, const QString& text) {
    // The focus comes first so that the control sees the box entered as it would from a user. No
    // Enter is sent; the caller does that, often in another box.
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

class ResultControls : public ::testing::Test {
protected:
    // A member, so each test starts with a fresh list of messages.
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(ResultControls, ThePropertyControlLaysOutOneRowAPropertyAndComputesItsFormulas) {
    MultiProperty m;
    Host host;
    host.attach(m);
    // "CHOL" sits inside "CHOL HDL": the longer name is replaced whole.
    fill(m, {"CHOL", "CHOL HDL", "RATIO"}, {"", "", "CHOL / CHOL HDL"});
    showActive(m);
    // The boxes exist only after this call, so box(k) must not be used before it.
    m.setControlData("build");
    ASSERT_EQ(m.boxCount(), 3);
    EXPECT_EQ(m.findChild<QLabel*>("lblTestName")->text(), "LIPID PROFILE");
    EXPECT_EQ(m.box(0)->geometry(), pixels(QRect(3360, 60, 4215, 495)));
    // Rows lie 550 twips apart, so the third box is two steps, 1100, below the first.
    EXPECT_EQ(m.box(2)->geometry(), pixels(QRect(3360, 60 + 1100, 4215, 495)));
    EXPECT_EQ(m.findChild<QLabel*>("lblProperty_1")->geometry(), pixels(QRect(-120, 670, 3495, 375)));
    EXPECT_EQ(m.findChild<QLineEdit*>("txtPropertyValue_1"), m.box(1));
    EXPECT_TRUE(m.box(2)->isReadOnly()) << "a formula box is computed, not typed";
    EXPECT_FALSE(m.box(1)->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), m.box(0));
    // 65535 is 0x00FFFF; with red in the lowest byte that is red 255, green 255, blue 0.
    EXPECT_EQ(m.box(0)->palette().color(QPalette::Base), QColor(255, 255, 0)) << "the focus colour, 65535";

    typeInto(m.box(0), "200");
    enter(m.box(0));
    // Had "CHOL" been replaced first, "CHOL HDL" would have become "200 HDL". The host has no
    // answer for "200 / 0" yet, which makes the formula fail.
    EXPECT_EQ(host.asked.last(), "200 / 0") << "a box still empty counts 0";
    EXPECT_EQ(QApplication::focusWidget(), m.box(0)) << "a failed formula keeps the focus";
    EXPECT_EQ(messages.last().text, "Error In the Formula :CHOL / CHOL HDL, Pls contact admin");
    EXPECT_EQ(messages.last().title, "MultiProperty");

    // Enter in the first box computes while the second is still empty, so this expression needs an
    // answer too before the focus can move on.
    host.answers["200 / 0"] = "0";
    host.answers["200 / 50"] = "4";
    enter(m.box(0));
    EXPECT_EQ(QApplication::focusWidget(), m.box(1)) << "Enter moves on once the formulas are computed";
    typeInto(m.box(1), "50");
    enter(m.box(1));
    EXPECT_EQ(m.box(2)->text(), "4");
    EXPECT_EQ(host.asked.last(), "200 / 50");

    typeInto(m.box(1), "50x");
    enter(m.box(1));
    EXPECT_EQ(messages.last().text, "Error In the Formula :CHOL HDL Must be Numeric 4");

    // Enter in the last box computes again before completing.
    typeInto(m.box(1), "40");
    host.answers["200 / 40"] = "5";
    m.box(2)->setFocus();
    enter(m.box(2));
    EXPECT_EQ(m.box(2)->text(), "5");
    // The earlier Enters in boxes 0 and 1 raised no Click; only the one in the last box did.
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(m.getData(), QStringList({"200", "40", "5", ""})) << "box texts and the spare element";
    EXPECT_EQ(m.getInvoiceNo(), 3);
    EXPECT_EQ(m.getTestCode(), "42");
}

// A property formula nested 8,000 deep ran the evaluator off its stack once a value was
// typed; a result typed with many digits reached the formula rounded through binary.
TEST_F(ResultControls, AFormulaTooDeepIsToldAndATypedResultReachesTheFormulaAsTyped) {
    MultiProperty m;
    Host host;
    host.attach(m);
    // The formula is 16,001 characters long, so the limit of 100 below tells it apart from
    // anything short.
    const QString deep = QString("(").repeated(8000) + "A" + QString(")").repeated(8000);
    fill(m, {"A", "B", "C"}, {"", deep, "A * 2"});
    showActive(m);
    m.setControlData("build");
    typeInto(m.box(0), "123456789.123456789");
    enter(m.box(0));
    EXPECT_EQ(messages.last().text, "Error in the Formula/Data");
    EXPECT_EQ(QApplication::focusWidget(), m.box(0));
    // Passes as well when nothing was asked: what matters is that the deep formula never went out.
    for (const QString& asked : host.asked)
        EXPECT_LT(asked.size(), 100) << "the deep formula was handed on";

    // A second control without the deep formula, because the first one stops there with its
    // message.
    MultiProperty plain;
    Host answering;
    answering.attach(plain);
    fill(plain, {"A", "B", "C"}, {"", "", "A * 2"});
    showActive(plain);
    plain.setControlData("build");
    // The number has 18 significant digits, more than a double keeps, so a detour through binary
    // would show in the expression.
    typeInto(plain.box(0), "123456789.123456789");
    enter(plain.box(0));
    // Asserted, since last() must not be called on an empty list.
    ASSERT_FALSE(answering.asked.isEmpty());
    EXPECT_EQ(answering.asked.last(), "123456789.123456789 * 2");
}

TEST_F(ResultControls, RangesRulesAndCheckingStrings) {
    MultiProperty m;
    Host host;
    host.attach(m);
    fill(m, {"PH", "TEMP"}, {}, {"PH > 7", ""});
    // Two boxes and the spare element. These calls come after fill(), which sets all limits to 0.
    m.setMinData({5, 0, 0});
    m.setMaxData({7.5, 0, 0});
    m.setCheckingString({"NIL", ""});
    showActive(m);
    m.setControlData("build");

    struct Range {
        const char* typed;
        const char* message;  // nullptr: none
        bool movesOn;
    } ranges[] = {
        {"7.5", nullptr, true},  // a decimal limit stays a decimal
        {"7.6", "Entered Value is not in the range of max and min value", true},
        {"4.9", "Entered Value is not in the range of max and min value", true},
        {"abc", " Max. and  Min  Checking Data Must be Numeric", false},
        {"nil", " Max. and  Min  Checking Data Must be Numeric", false},  // the range check comes first
    };
    // The limits are inclusive. A maximum cut to 7 would refuse 7.5, and one rounded to 8 would
    // let 7.6 pass. A number out of range is told but lets the focus move on, while text that is
    // no number holds it.
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.typed);
        // Without this the first case could not tell that no message was shown, and a later one
        // could read the message of the case before it.
        messages.clear();
        typeInto(m.box(0), r.typed);
        enter(m.box(0));
        if (r.message)
            EXPECT_EQ(messages.last().text, r.message);
        else
            EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(QApplication::focusWidget(), r.movesOn ? m.box(1) : m.box(0));
    }

    // A rule accepts a negative value and the host says whether it holds.
    typeInto(m.box(0), "-6");
    // Rules go to the host on Enter in the last box: above, 7.5 in the first box raised no message
    // although the host had no answer for it. The caption is replaced by the box's text, so "PH >
    // 7" is asked as "-6 > 7".
    host.answers["-6 > 7"] = "N";
    messages.clear();
    m.box(1)->setFocus();
    enter(m.box(1));
    EXPECT_EQ(host.asked.last(), "-6 > 7");
    EXPECT_EQ(messages.last().text, "Valdiation Rule :PH > 7 is Fail, Pls check Your data");
    EXPECT_EQ(QApplication::focusWidget(), m.box(0)) << "a failed rule sends the entry back to the first box";
    EXPECT_EQ(host.clicks, 0);

    // A host that does not answer fails the rule.
    host.silent = true;
    typeInto(m.box(0), "7.2");
    m.box(1)->setFocus();
    enter(m.box(1));
    EXPECT_EQ(host.clicks, 0);

    // A checking string typed in a box without limits completes at once.
    host.silent = false;
    // The first box still holds 7.2 from the step before, so this is the form its rule takes.
    host.answers["7.2 > 7"] = "Y";
    typeInto(m.box(1), "nil");
    enter(m.box(1));
    EXPECT_EQ(host.clicks, 1);
}

TEST_F(ResultControls, F2RaisesTheBoxsPickListAndTheHostsAnswerFillsIt) {
    MultiProperty m;
    fill(m, {"COLOUR", "ORGANISM", "COUNT"});
    // ORGANISM has both flags, COLOUR only the pick flag and COUNT neither.
    m.setPickList({true, true, false, false});
    m.setCulturePickList({false, true, false, false});
    QStringList raised;
    QObject::connect(&m, &PropertyControl::pickListClick, &m,
                     [&](qint16 index, qint16 code, const QString& test, const QString& caption) {
                         raised << QStringLiteral("pick %1 %2 %3 %4").arg(index).arg(code).arg(test, caption);
                         // The answer is given while the signal is still being handled, under the
                         // index the signal carried.
                         m.setPickListData(index, "Pale yellow");
                     });
    QObject::connect(&m, &PropertyControl::culturePickList, &m,
                     [&](qint16 index, qint16 code, const QString& test, const QString& caption) {
                         raised << QStringLiteral("culture %1 %2 %3 %4").arg(index).arg(code).arg(test, caption);
                         m.setCulturePickListData(index, "E. coli,Klebsiella");
                     });
    showActive(m);
    m.setControlData("build");
    for (int k = 0; k < 3; ++k) {
        m.box(k)->setFocus();
        QTest::keyClick(m.box(k), Qt::Key_F2);
    }
    EXPECT_EQ(raised, QStringList({"pick 0 1 42 COLOUR", "culture 1 2 42 ORGANISM"}))
        << "the culture flag wins; a box with neither raises nothing";
    EXPECT_EQ(m.box(0)->text(), "Pale yellow");
    EXPECT_EQ(m.box(1)->text(), "E. coli,Klebsiella");
    EXPECT_EQ(m.box(2)->text(), "");
}

TEST_F(ResultControls, ALongListScrollsOneStepAFocusChange) {
    MultiProperty m;
    QStringList captions;
    for (int i = 0; i < 20; ++i)
        captions << QStringLiteral("P%1").arg(i);
    fill(m, captions);
    showActive(m);
    m.setControlData("build");
    m.box(19)->setFocus();
    // One step is one row of 550, although the focus jumped 19 rows.
    EXPECT_EQ(m.innerTwips().y(), -550);
    m.box(0)->setFocus();
    EXPECT_EQ(m.innerTwips().y(), 0);
}

TEST_F(ResultControls, TheTableControlLaysOutRowsOfCellsAndFollowsTheFocusSideways) {
    TervianTable t;
    Host host;
    host.attach(t);
    // Two rows of three cells; the spare row and cell at the ends.
    const TervianTable::Grid captions{{"HB-Day 1", "Day 2", "Mean", ""}, {"WBC-Day 1", "Day 2", "Mean", ""}, {"", "", "", ""}};
    TervianTable::Grid data{{"12", "", " ", ""}, {"", "", "", ""}, {"", "", "", ""}};
    t.setCaption(captions);
    t.setData(data);
    const int boxes = 6;
    // The flat lists have one element per box and a single spare, 7 in all; the spare cells at the
    // row ends are not counted. The three boxes of a row share its code.
    t.setPropertyCode({1, 1, 1, 2, 2, 2, 0});
    t.setIndexList({0, 1, 2, 3, 4, 5, 6});
    t.setFieldLength(QVector<qint16>(boxes + 1, 0));
    t.setDecimalLength(QVector<qint16>(boxes + 1, 0));
    t.setMaxData(QVector<double>(boxes + 1, 0));
    t.setMinData(QVector<double>(boxes + 1, 0));
    t.setInputType(QStringList(boxes + 1, "Numeric"));
    t.setPickList(QVector<bool>(boxes + 1, false));
    t.setCulturePickList({false, false, false, false, true, false, false});
    t.setTestCode("77");
    t.setTestName("SERIAL COUNTS");
    t.setReplacHdreData("-", " ");
    // The formula uses "HB-Day 1" with its dash, though the label shows a blank there.
    t.setFormula({"", "", "(HB-Day 1 + Day 2) / 2", "", "", "", ""});
    t.setRuleValidation(QStringList(boxes + 1));
    QString cultureCaption;
    QObject::connect(&t, &PropertyControl::culturePickList, &t,
                     [&](qint16, qint16, const QString&, const QString& caption) { cultureCaption = caption; });
    showActive(t);
    t.setControlData("build");

    ASSERT_EQ(t.boxCount(), boxes);
    const int labelLefts[] = {120, 3645, 7085};
    // The first box has a place of its own at 2430; the later ones lie 2225 right of their labels.
    const int boxLefts[] = {2430, 5870, 9310};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(t.labelTwips(c).x(), labelLefts[c]);
        EXPECT_EQ(t.boxTwips(c).x(), boxLefts[c]);
        EXPECT_EQ(t.boxTwips(3 + c).y(), t.boxTwips(c).y() + 550) << "the second row 550 below the first";
    }
    EXPECT_EQ(t.box(4)->geometry(), pixels(QRect(5870, 610, 1215, 330)));
    EXPECT_EQ(t.findChild<QLabel*>("lblProperty_0")->text(), "HB Day 1") << "the header's '-' shown as a blank";
    EXPECT_EQ(t.rowOf(4), 1);
    EXPECT_EQ(t.box(0)->text(), "12");
    EXPECT_TRUE(t.box(2)->isReadOnly());

    // The third column lies beyond the visible width: focusing it brings it into view.
    t.box(2)->setFocus();
    // boxTwips() gives the place inside the scrolled area, so the area's own offset is added:
    // 10525 - 1690 = 8835.
    const QRect third = t.boxTwips(2);
    EXPECT_LE(third.x() + third.width() + t.innerTwips().x(), 8895);
    t.box(0)->setFocus();
    EXPECT_EQ(t.innerTwips().x(), 0);

    // The names are the captions as handed over, trimmed.
    host.answers["(12 + 14) / 2"] = "13";
    // "Day 2" is the caption of box 1 and of box 4. The expected expression holds 14, so the
    // formula takes the one in its own row; box 4 is empty and would have counted 0.
    typeInto(t.box(1), "14");
    enter(t.box(1));
    EXPECT_EQ(t.box(2)->text(), "13");
    // The focus moves to the next box even though that one is computed and read-only.
    EXPECT_EQ(QApplication::focusWidget(), t.box(2));

    t.box(4)->setFocus();
    // Nothing fills the box after this signal, which is why the second row's middle cell is still
    // empty at the end.
    QTest::keyClick(t.box(4), Qt::Key_F2);
    EXPECT_EQ(cultureCaption, "Day 2") << "the caption as the label shows it";

    t.box(5)->setFocus();
    typeInto(t.box(5), "9");
    enter(t.box(5));
    EXPECT_EQ(host.clicks, 1);
    const TervianTable::Grid got = t.getData();
    // Asserted, because the rows are read by index below.
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], QStringList({"12", "14", "13", ""}));
    EXPECT_EQ(got[1], QStringList({"", "", "9", ""}));
    EXPECT_EQ(got[2], QStringList({"", "", "", ""})) << "the spare row stays as handed over";
}
