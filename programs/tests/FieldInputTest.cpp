// What a user types into any window of any program is stored as typed or refused with a
// message at its field: every window is opened, every field it lets the user type into is
// filled, and the window's save button is clicked. Texts that cannot be stored (a broken character)
// and texts longer than their column used to reach the database: "UnHandled Error
// Occured" with an error-log row, or on SQLite a text PostgreSQL would refuse.
#include "programs/tests/ProgramWindows.h"

#include "platform/ui/Form.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// The fields of a window the user types into: single-line boxes (an editable combo's
// too, not a date's or a number spinner's) and boxes of several lines.
QList<QWidget*> typedFields(QWidget& window) {
    QList<QWidget*> fields;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isEnabled() || !w->isVisibleTo(&window))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                fields << edit;
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(w); box && !box->isReadOnly()) {
            fields << box;
        }
    }
    return fields;
}

void fill(QWidget* field, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(field))
        box->setPlainText(text);
}

// What the field with the focus holds: a box's text, an editable list's, a grid's cell's.
QString textOf(const QWidget* field) {
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(field))
        return box->toPlainText();
    if (auto* list = qobject_cast<const QComboBox*>(field))
        return list->currentText();
    if (auto* grid = qobject_cast<const QTableWidget*>(field))
        return grid->currentItem() ? grid->currentItem()->text() : QString();
    return {};
}

// The window's save or update button.
QAbstractButton* saveButton(QWidget& window) {
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        for (const char* name : {"btnSave", "cmdSave", "cmdUpdate", "btnUpdate", "cmdupdate"})
            if (b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && b->isEnabled()
                && b->isVisibleTo(&window))
                return b;
    return nullptr;
}

class FieldInputTest : public tt::ProgramWindowsTest {
protected:
    int errorRows() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }

    // Opens every window of every program, fills each of its typed fields by `filled` and
    // clicks its save button; `judge` says what is wrong with what followed (nothing: empty).
    // Answers the windows judged and the faults.
    QStringList walk(const std::function<QString(int field)>& filled,
                     const std::function<QString(ui::Form&, const QStringList& shown)>& judge, int* judged) {
        QStringList faults;
        tt::forEachProgramWindow(
            [&](const char*, const QString& name, QWidget& window) {
                auto* form = qobject_cast<ui::Form*>(&window);
                tt::FormDriver driver(window);
                QApplication::processEvents();
                const QList<QWidget*> fields = typedFields(window);
                if (!form || !saveButton(window) || fields.isEmpty())
                    return;
                for (int i = 0; i < fields.size(); ++i)
                    fill(fields[i], filled(i));
                messages.clear();
                const int logged = errorRows();
                saveButton(window)->click();
                QApplication::processEvents();
                ++*judged;
                QString fault = judge(*form, messages.texts());
                for (const QString& text : messages.texts())
                    if (text.contains("UnHandled Error Occured"))
                        fault += " told: " + text.simplified().left(160);
                if (errorRows() != logged)
                    fault += " logged an error row";
                if (!fault.isEmpty())
                    faults << name + ":" + fault;
            },
            true);
        return faults;
    }

};

}  // namespace

TEST_F(FieldInputTest, ABrokenCharacterInAnyWindowsFieldIsToldAtTheFieldBeforeTheSave) {
    const QString broken = QStringLiteral("AB") + QChar(0xD800) + QStringLiteral("C");
    const QString refusal = "A field holds a broken character (half of a UTF-16 pair), which cannot be saved. Remove "
                            "it and save again.";
    int judged = 0;
    int told = 0;
    const QStringList faults = walk([&](int) { return broken; },
                                    [&](ui::Form& form, const QStringList& shown) -> QString {
                                        if (!shown.contains(refusal))
                                            return {};
                                        ++told;
                                        // The field, or the code box of the look-up whose name holds it.
                                        const auto holds = [](QWidget* focus) {
                                            if (!focus)
                                                return false;
                                            if (textOf(focus).contains(QChar(0xD800)))
                                                return true;
                                            for (QLineEdit* beside : focus->parentWidget()->findChildren<QLineEdit*>(
                                                     QString(), Qt::FindDirectChildrenOnly))
                                                if (beside->text().contains(QChar(0xD800)))
                                                    return true;
                                            return false;
                                        };
                                        // A window may answer the focus leaving its field with a rule of
                                        // its own (a code looked up, "Patient not found"), which then
                                        // takes the focus: the refusal is told all the same.
                                        const bool answered = shown.lastIndexOf(refusal) < shown.size() - 1;
                                        if (!answered && !holds(QApplication::focusWidget()) && !holds(form.focusWidget()))
                                            return QString(" the focus is not on a field holding it but on %1 %2")
                                                .arg(form.focusWidget() ? form.focusWidget()->metaObject()->className() : "nothing",
                                                     form.focusWidget() ? form.focusWidget()->objectName() : QString());
                                        return {};
                                    },
                                    &judged);
    std::cout << told << " of the " << judged << " windows saved told the broken character\n";
    EXPECT_GT(judged, 60) << "the windows that save what is typed were reached";
    EXPECT_GT(told, judged / 2) << told << " of " << judged;
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

TEST_F(FieldInputTest, ATextLongerThanItsColumnIsStoredByNoEngine) {
    int judged = 0;
    int told = 0;
    QStringList untied;  // the fields the save refused as too long: no limit held them while typed
    const QStringList faults = walk([](int field) { return QString(300, QChar('A' + field % 26)); },
                                    [&](ui::Form& form, const QStringList& shown) {
                                        for (const QString& text : shown)
                                            if (text.startsWith("A field holds more characters than can be stored")) {
                                                ++told;
                                                untied << form.objectName() + "/"
                                                              + (form.focusWidget() ? form.focusWidget()->objectName() : QString());
                                            }
                                        return QString();
                                    },
                                    &judged);
    std::cout << told << " of the " << judged << " windows saved told a text too long for its column: "
              << untied.join(", ").toStdString() << "\n";
    EXPECT_GT(judged, 60);
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();

    // Nothing stored is longer than its column says, on either engine.
    if (db().engine() != db::Engine::Sqlite)
        return;
    static const QRegularExpression declared("^\\s*(N?VARCHAR|N?CHAR)\\s*\\(\\s*(\\d+)\\s*\\)",
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList tooLong;
    QStringList tables;
    for (QSqlQuery t = db().exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
         t.next();)
        tables << t.value(0).toString();
    for (const QString& table : tables)
        for (QSqlQuery c = db().exec("SELECT name, type FROM pragma_table_info(?)", {table}); c.next();) {
            const QRegularExpressionMatch m = declared.match(c.value(1).toString());
            if (!m.hasMatch())
                continue;
            const QString column = c.value(0).toString();
            if (db().scalar(QString("SELECT COUNT(*) FROM \"%1\" WHERE length(\"%2\") > ?").arg(table, column),
                            {m.captured(2).toInt()})
                    .toInt()
                > 0)
                tooLong << table + "." + column;
        }
    EXPECT_EQ(tooLong, QStringList());
}
