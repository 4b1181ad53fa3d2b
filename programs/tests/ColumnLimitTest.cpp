// A text box that is stored in a text column takes no more characters than the column
// holds, as it is typed or pasted, on both engines: a text longer than its column used to
// be stored on SQLite and refused on PostgreSQL ("value too long for type character
// varying(70)"). The boxes are found by walking every window's fields and their columns'
// lengths are read from the database, so each engine is judged by its own catalogue.
#include "programs/tests/ProgramWindows.h"

#include "kit/forms/ColumnLimit.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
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
                const std::optional<int> length =
                    ui::textColumnLength(db(), column.section('.', 0, 0), column.section('.', 1));
                if (!length) {
                    faults << where + ": tied to " + column + ", which has no length";
                    continue;
                }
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
    bool typed = false;
    tt::forEachProgramWindow([&](const char*, const QString& name, QWidget& window) {
        if (typed || name.compare(QLatin1String("frmInvoice"), Qt::CaseInsensitive) != 0)
            return;
        typed = true;
        window.show();
        QApplication::processEvents();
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

}  // namespace
