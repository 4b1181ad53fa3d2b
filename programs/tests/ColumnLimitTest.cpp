// A text box that is stored in a text column takes no more characters than the column
// holds, as it is typed or pasted, on both engines: a text longer than its column used to
// be stored on SQLite and refused on PostgreSQL ("value too long for type character
// varying(70)"). The boxes are found by walking every window's fields and their columns'
// lengths are read from the database, so each engine is judged by its own catalogue.
#include "programs/tests/ProgramWindows.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/PasteBound.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QTextEdit>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// What the box holds once the text was typed into it, key by key.
QString typedInto(QWidget& box, const QString& text) {
    box.setEnabled(true);
    box.setFocus();
    if (auto* list = qobject_cast<QComboBox*>(&box)) {
        list->clearEditText();
        QTest::keyClicks(list->lineEdit(), text);
        return list->currentText();
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&box)) {
        lines->clear();
        QTest::keyClicks(lines, text);
        return lines->toPlainText();
    }
    auto& edit = static_cast<QLineEdit&>(box);
    edit.setReadOnly(false);
    edit.clear();
    QTest::keyClicks(&edit, text);
    return edit.text();
}

// What the box holds once the text was pasted into it (put there whole at the cursor).
QString pastedInto(QWidget& box, const QString& text) {
    if (auto* list = qobject_cast<QComboBox*>(&box)) {
        list->lineEdit()->clear();
        list->lineEdit()->insert(text);
        return list->currentText();
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&box)) {
        lines->clear();
        lines->insertPlainText(text);
        return lines->toPlainText();
    }
    auto& edit = static_cast<QLineEdit&>(box);
    edit.clear();
    edit.insert(text);
    return edit.text();
}

using ColumnLimitTest = tt::ProgramWindowsTest;

// Opens the one window of that name, shown, for `use`; false when no program has it.
bool withWindow(const char* wanted, const std::function<void(QWidget&)>& use) {
    bool reached = false;
    tt::forEachProgramWindow([&](const char*, const QString& name, QWidget& window) {
        if (reached || name.compare(QLatin1String(wanted), Qt::CaseInsensitive) != 0)
            return;
        reached = true;
        window.show();
        QApplication::processEvents();
        use(window);
    });
    return reached;
}

// The boxes a user types text into: single-line ones (not a date's or a number spinner's,
// nor an editable list's own, which the list stands for), editable lists and boxes of
// several lines, plain or rich; also those disabled, read-only or hidden as the window
// opens, which another mode shows.
QList<QWidget*> textBoxes(QWidget& window) {
    QList<QWidget*> boxes;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A read-only box shows what the window read or worked out: nobody types into it.
            const bool shows = edit->isReadOnly();
            if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) && !qobject_cast<QComboBox*>(edit->parentWidget())
                && !ui::isAmountBox(*edit) && !shows)
                boxes << edit;
        } else if (auto* list = qobject_cast<QComboBox*>(w); list && list->isEditable()) {
            boxes << list;
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            boxes << w;
        }
    }
    return boxes;
}

// A window that saves what it holds: it has a save or update button (the key scheme's
// names for F10, and those of an update).
bool saves(const QWidget& window) {
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        for (const char* name : {"btnSave", "cmdSave", "cmdUpdate", "btnUpdate"})
            if (b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// A text box of a window that saves is stored in a text column unless marked otherwise:
// every such box is tied to its column, so that none takes more than its column holds.
// A box that is not stored (a search, a filter, a name shown beside its code, a number
// worked before it is stored) is marked so by its window; an amount box is read as a number.
TEST_F(ColumnLimitTest, EveryTextBoxOfAWindowThatSavesIsTiedToItsColumnOrMarkedAsNotStored) {
    QStringList untied;
    int boxes = 0, tied = 0, notStored = 0;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& window) {
            window.show();
            QApplication::processEvents();
            if (!saves(window))
                return;
            for (QWidget* box : textBoxes(window)) {
                ++boxes;
                if (!ui::boundColumn(*box).isEmpty())
                    ++tied;
                else if (ui::isMarkedNotStored(*box))
                    ++notStored;
                else
                    untied << name + "/" + box->objectName() + " (" + box->metaObject()->className() + ")";
            }
        },
        true);
    std::cout << boxes << " text boxes of windows that save: " << tied << " tied to their columns, " << notStored
              << " marked as not stored, " << untied.size() << " neither\n";
    EXPECT_GT(tied, 250);
    EXPECT_EQ(untied, QStringList()) << untied.join('\n').toStdString();
}

TEST_F(ColumnLimitTest, EveryBoxStoredInATextColumnTakesNoMoreThanTheColumnHolds) {
    // Boxes whose column is known here (the window sets no shorter limit of its own): each
    // takes exactly its column's length. The walk below finds the others.
    struct Tied {
        const char* window;
        const char* box;
        const char* column;  // Table.Column
        int length;
    } expected[] = {
        {"frmdoctor", "txtname", "Gen_Doctor.Doctorname", 70},  // a master's name
        {"frmdoctor", "txtDoorno", "Gen_Doctor.Doorno", 50},    // a master's own field
        {"frmsupplier", "txtRemarks", "Phma_Supplier.Remarks", 100},
        {"frmOPBilling", "txtRemarks", "OP_Billing.Remarks", 50},  // a document's
        {"frmIPAdmission", "txtIPNo", "IP_Admission.IPNo", 30},
        {"FrmRegistration", "TxtFirstName", "Gen_Patient.Patientname", 50},
        {"FrmRegistration", "TxtAge", "Gen_Patient.Age", 10},
        {"frmLabDoctor", "txtDepartment", "lab_Doctor.Department", 50},
        {"frmLabDoctor", "txtEmail", "lab_Doctor.Email", 20},
        {"frmInvoice", "txtpatientname", "LABInvoice.PatientName", 70},
        {"frmInvoice", "txtaddress", "LABInvoice.Add1", 100},
        {"frmInvoice", "txtaddress1", "LABInvoice.Add2", 100},
        {"frmInvoice", "txtage", "LABInvoice.PatientAGE", 10},
        {"frmInvoice", "txtTeleNo", "LABInvoice.Phone", 30},
        {"frmInvoice", "txtMobileno", "LABInvoice.MobileNo", 15},
    };
    QHash<QString, QString> tiedTo;  // window (in small letters)/box -> column
    QHash<QString, int> limitOf;     // window/box -> the box's limit
    QStringList faults;
    int tied = 0;
    QSet<QString> windows;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& window) {
            window.show();
            QApplication::processEvents();
            for (QWidget* box : window.findChildren<QWidget*>()) {
                const QString column = ui::boundColumn(*box);
                if (column.isEmpty())
                    continue;
                ++tied;
                windows << name;
                const QString where = name.toLower() + "/" + box->objectName();
                if (!ui::isTextColumn(db(), column.section('.', 0, 0), column.section('.', 1))) {
                    faults << where + ": tied to " + column + ", which is no text column";
                    continue;
                }
                const std::optional<int> length =
                    ui::textColumnLength(db(), column.section('.', 0, 0), column.section('.', 1));
                if (!length)
                    continue;  // a text of any length
                const int limit = ui::boxLimit(*box);
                if (limit <= 0 || limit > *length)
                    faults << where + QString(": takes %1 characters, its column %2 holds %3").arg(limit).arg(column).arg(*length);
                const QString longer(*length + 5, QChar('W'));
                const QString pasted = pastedInto(*box, longer);
                if (pasted.size() > *length)
                    faults << where + QString(": a paste of %1 characters left %2 in it").arg(longer.size()).arg(pasted.size());
                tiedTo.insert(where, column);
                limitOf.insert(where, limit);
            }
        },
        true);
    std::cout << tied << " boxes of " << windows.size() << " windows are tied to their columns\n";
    for (const Tied& t : expected) {
        const QString where = QString("%1/%2").arg(QString(t.window).toLower(), t.box);
        EXPECT_EQ(tiedTo.value(where).toLower(), QString(t.column).toLower()) << where.toStdString();
        EXPECT_EQ(limitOf.value(where), t.length) << where.toStdString();
    }
    EXPECT_GT(windows.size(), 30) << "the masters' and documents' boxes are tied";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();

    // Typed key by key past the length: the box stops at it.
    const bool typed = withWindow("frmInvoice", [&](QWidget& window) {
        for (const Tied& t : expected) {
            if (QString(t.window) != QLatin1String("frmInvoice"))
                continue;
            auto* box = window.findChild<QWidget*>(t.box);
            ASSERT_NE(box, nullptr) << t.box;
            // Letters, or digits where the box takes only those (an age, a phone).
            QString held = typedInto(*box, QString(t.length + 3, QChar('A')));
            if (held.isEmpty())
                held = typedInto(*box, QString(t.length + 3, QChar('7')));
            EXPECT_EQ(held.size(), t.length) << t.box;
        }
    });
    EXPECT_TRUE(typed);
}

// A text longer than its column that reaches the database (put in the box by code, past its
// limit) is told at the box of the column refused: the first box holding a longer text
// used to take the focus, here the department (of 50) holding 30 characters, when the
// e-mail (of 20) was refused. SQLite's check names the column; PostgreSQL's refusal gives
// only the length, and the box tied to a column of that length is found.
TEST_F(ColumnLimitTest, ATextTheDatabaseRefusedAsTooLongIsToldAtTheBoxOfItsColumn) {
    const bool reached = withWindow("frmLabDoctor", [&](QWidget& window) {
        auto* department = window.findChild<QLineEdit*>("txtDepartment");
        auto* email = window.findChild<QLineEdit*>("txtEmail");
        ASSERT_TRUE(department && email);
        window.findChild<QLineEdit*>("txtName")->setText("RAVI");
        for (QLineEdit* box : {department, email}) {
            box->setMaxLength(32767);  // as code that fills a box past its limit
            box->setText(QString(30, QChar('D')));
        }
        messages.clear();
        const int logged = db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt();
        window.findChild<QAbstractButton*>("btnSave")->click();
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(), QStringList("A field holds more characters than can be stored there: at most 20. "
                                                "Shorten it and save again."));
        EXPECT_EQ(window.focusWidget(), email) << (window.focusWidget() ? window.focusWidget()->objectName().toStdString() : "");
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_Doctor").toInt(), 0);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), logged);
    });
    EXPECT_TRUE(reached);
}

}  // namespace

namespace {

// A megabyte of one word pasted (Ctrl+V) into every box of several lines of every window:
// the box takes what it has room for (its column's length, else one paste's most) before
// it lays the text out, tells what was left out, and the window never waits long. Qt laid
// the whole word out first, freezing the window for over 30 s (the case sheet's
// complaints, the X-ray details, the query tool, the medical certificate, the report
// setting).
TEST_F(ColumnLimitTest, AMegabytePastedIntoABoxOfSeveralLinesIsCutBeforeItIsLaidOutAndTold) {
    const QString word(1 << 20, QChar('W'));
    QStringList faults;
    int boxes = 0;
    qint64 longest = 0;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& window) {
            window.show();
            QApplication::processEvents();
            for (QWidget* box : window.findChildren<QWidget*>()) {
                auto* plain = qobject_cast<QPlainTextEdit*>(box);
                auto* rich = qobject_cast<QTextEdit*>(box);
                if (!plain && !rich)
                    continue;
                const int limit = ui::boxLimit(*box) > 0 ? ui::boxLimit(*box) : ui::MaxPastedCharacters;
                ++boxes;
                const QString where = name + "/" + box->objectName();
                box->setEnabled(true);
                plain ? plain->setReadOnly(false) : rich->setReadOnly(false);
                plain ? plain->clear() : rich->clear();
                box->setFocus();
                QApplication::clipboard()->setText(word);
                messages.clear();
                QElapsedTimer clock;
                clock.start();
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                QApplication::processEvents();
                longest = std::max(longest, clock.elapsed());
                const qsizetype held = plain ? plain->toPlainText().size() : rich->toPlainText().size();
                if (held != limit)
                    faults << where + QString(": holds %1 of its %2").arg(held).arg(limit);
                if (messages.texts().size() != 1 || !messages.texts().value(0).contains(QString::number(limit)))
                    faults << where + ": told " + messages.texts().join(" | ");
                plain ? plain->clear() : rich->clear();
            }
        },
        true);
    QFile load("/proc/loadavg");
    load.open(QIODevice::ReadOnly);
    std::cout << boxes << " boxes of several lines; the longest paste took " << longest << " ms (load "
              << load.readAll().trimmed().toStdString() << ")\n";
    EXPECT_GT(boxes, 3);
    // Judged far from the freeze it mends (over 30 s), as the machine may be loaded by
    // other tests: the paste lays out only what the box takes (some 40 ms a paste at a
    // load of 30, the whole megabyte seconds to minutes).
    EXPECT_LT(longest, 3000);
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
