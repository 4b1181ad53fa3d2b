// Every box of every program's windows where an amount is typed reads it as typed: the
// boxes are found by walking the windows' fields, not from a list. An amount box takes
// only digits and the point, and a text in it that is no amount, a negative one or one
// beyond the range is refused by the window's check before a save, with its words; a
// box whose label or tip names an amount and that is no amount box is a fault. A figure
// beyond the range typed into the laboratory invoice's amounts used to end the program.
#include "programs/tests/ProgramWindows.h"

#include "platform/db/TypedAmount.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Form.h"
#include "runtime/Errors.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTest>
#include <functional>
#include <span>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// What a box's own label or tip says it holds: money typed by the user (a received
// quantity is no money).
bool namesAnAmount(const QString& text) {
    static const QRegularExpression quantity(QStringLiteral("\\b(qty|quantity)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (quantity.match(text).hasMatch())
        return false;
    static const QRegularExpression amount(
        QStringLiteral("\\b(amount|amt|rate|charges?|fees?|price|m\\.?r\\.?p|discount|concession|tendered|received|"
                       "paid|payable|balance|advance|deposit)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return amount.match(text).hasMatch();
}

QString labelOf(const QWidget& window, const QLineEdit& box) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == &box)
            return label->text();
    return {};
}

// Makes the box one the user can type into, as the window makes it when its entry
// calls for it (a box disabled, read-only or hidden while the window opens: the
// collection's tender until a bill is picked, a rate until a test is chosen).
void reach(QWidget& window, QLineEdit& box) {
    box.setReadOnly(false);
    box.setFocusPolicy(Qt::StrongFocus);
    for (QWidget* w = &box; w && w != &window; w = w->parentWidget()) {
        w->setEnabled(true);
        w->setVisible(true);
    }
}

// The kinds of text a user can put in a box (typed, pasted, or left by a paste that the
// key filter let through) and what the window's check says of each.
struct Input {
    const char* kind;
    const char* text;
    QString refusal;  // empty: the words of the box's own range (the amount or the total)
};

using AmountBoxesTest = tt::ProgramWindowsTest;

TEST_F(AmountBoxesTest, EveryAmountBoxOfEveryWindowReadsWhatIsTypedOrRefusesIt) {
    const Input inputs[] = {
        {"no amount", "1.2.3", db::notAnAmountMessage()},
        {"a lone point", ".", db::notAnAmountMessage()},
        {"beyond the range", "99999999999999.99", {}},
    };
    QStringList faults;
    int boxes = 0;
    int unreached = 0;  // amount boxes disabled, read-only or hidden as their window opened
    tt::forEachProgramWindow([&](const char* program, const QString& name, QWidget& window) {
        window.show();
        QApplication::processEvents();
        auto* form = qobject_cast<ui::Form*>(&window);
        for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
            const QString where = QStringLiteral("%1/%2 %3").arg(program, name, box->objectName());
            if (!ui::isAmountBox(*box)) {
                if (box->isEnabled() && !box->isReadOnly() && box->isVisibleTo(&window) && box->focusPolicy() != Qt::NoFocus
                    && (namesAnAmount(box->toolTip()) || namesAnAmount(labelOf(window, *box))))
                    faults << where + QStringLiteral(": names an amount but is no amount box");
                continue;
            }
            ++boxes;
            if (!box->isEnabled() || box->isReadOnly() || !box->isVisibleTo(&window))
                ++unreached;
            reach(window, *box);
            const QString shown = box->text();
            // Keys: letters, exponents and (where no negative is taken) the minus are dropped
            // by the box itself (the window's own rules on what is typed, a discount that
            // takes the whole total wiped, are not asked here).
            box->setFocus();
            box->clear();
            {
                const QSignalBlocker quiet(box);
                QTest::keyClicks(box, QStringLiteral("1e5-a"));
            }
            if (box->text() != QLatin1String("15"))
                faults << where + QStringLiteral(": took \"%1\" from 1e5-a").arg(box->text());
            // A figure beyond the range, typed key by key and pasted, with the window's own
            // reactions to it live: the box holds it until the save refuses it, and nothing
            // escapes the window's reactions (the guard at the event loop counts each).
            const quint64 caught = runtime::EventDelivery::escapedFailures();
            box->clear();
            QTest::keyClicks(box, QStringLiteral("10000000000000"));
            QApplication::clipboard()->setText(QStringLiteral("99999999999999.5"));
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QApplication::processEvents();
            if (runtime::EventDelivery::escapedFailures() != caught)
                faults << where + QStringLiteral(": a figure beyond the range escaped the window's reactions");
            for (const Input& input : form ? std::span<const Input>(inputs) : std::span<const Input>()) {
                box->setText(QString::fromLatin1(input.text));
                // A box too short for the text cannot hold it: its length keeps it in range.
                if (box->text() != QLatin1String(input.text))
                    continue;
                messages.clear();
                const bool refused = form->refuseControlCharacters();
                const QString told = messages.texts().value(0);
                // A window may tell a text that is no amount in its own words.
                const QString own = ui::readAmountBox(*box).refusal;
                const bool rightWords = input.refusal.isEmpty()
                                            ? told.contains(QLatin1String("is too large: at most 9999999999999.99"))
                                            : told == input.refusal || (!own.isEmpty() && told == own);
                if (!refused || !rightWords || window.focusWidget() != box)
                    faults << where + QStringLiteral(": %1 \"%2\" told \"%3\"").arg(input.kind, input.text, told);
            }
            box->setText(shown);
        }
    });
    EXPECT_GT(unreached, 0) << "amount boxes closed while their window opens were reached too";
    EXPECT_GT(boxes, 10) << "the amount boxes were reached";
    faults.removeDuplicates();
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
