// Every quick-add ("+") of every program's windows puts the entry saved in its master into
// its box: the buttons are found by walking the windows, not from a list. The laboratory
// test master's department and sample and the purchase's supplier used to save the entry
// and leave the box empty, to be searched for again; and each quick-add used to take the
// master's newest code, so a row another counter added right after the save went into the
// box instead of the one saved here.
#include "programs/tests/ProgramWindows.h"

#include "kit/forms/LookupField.h"
#include "runtime/StartUp.h"
#include "shared/masters/MasterForm.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// The box of a master window where the entry's name is typed.
QLineEdit* nameBoxOf(QDialog& master) {
    if (auto* form = qobject_cast<masters::MasterForm*>(&master))
        return master.findChild<QLineEdit*>(form->config().nameBox);
    for (QLineEdit* box : master.findChildren<QLineEdit*>())
        if ((box->objectName().contains(QLatin1String("name"), Qt::CaseInsensitive)
             || box->objectName().contains(QLatin1String("desc"), Qt::CaseInsensitive))
            && box->isEnabled() && !box->isReadOnly() && box->isVisibleTo(&master))
            return box;
    QWidget* w = &master;
    for (int steps = 0; steps < 200; ++steps) {
        w = w->nextInFocusChain();
        if (!w || w == &master)
            break;
        if (auto* box = qobject_cast<QLineEdit*>(w); box && box->isEnabled() && !box->isReadOnly()
                                                     && box->isVisibleTo(&master) && box->text().isEmpty()
                                                     && !box->objectName().contains(QLatin1String("code"), Qt::CaseInsensitive))
            return box;
    }
    return nullptr;
}

// The look-up field the control belongs to within the master window, if any.
ui::LookupField* lookupOf(QWidget* control, QDialog& master) {
    for (QWidget* w = control; w && w != &master; w = w->parentWidget())
        if (auto* lookup = qobject_cast<ui::LookupField*>(w))
            return lookup;
    return nullptr;
}

QAbstractButton* saveButtonOf(QDialog& master) {
    for (QAbstractButton* b : master.findChildren<QAbstractButton*>())
        for (const char* name : {"btnSave", "cmdSave"})
            if (b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && b->isEnabled())
                return b;
    return nullptr;
}

// Whether a box beside the button (in the button's own row) shows the name.
bool shownBeside(const QAbstractButton& button, const QString& name) {
    for (QWidget* w : button.parentWidget()->findChildren<QWidget*>()) {
        if (auto* box = qobject_cast<QLineEdit*>(w); box && box->text().contains(name, Qt::CaseInsensitive))
            return true;
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentText().contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Another counter adds a row to the master the moment after this save: a copy of the
// newest row under the next code, its name (the text typed here) replaced by `name`.
// False when the master's table holds no row to copy.
bool addAtAnotherCounter(db::Database& db, const masters::MasterConfig& master, const QString& typed,
                         const QString& name) {
    QSqlQuery newest = db.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = (SELECT MAX(%2) FROM %1)")
                                   .arg(master.table, master.codeColumn));
    if (!newest.next())
        return false;
    const QSqlRecord row = newest.record();
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < row.count(); ++i) {
        QVariant value = row.value(i);
        if (row.fieldName(i).compare(master.codeColumn, Qt::CaseInsensitive) == 0)
            value = value.toLongLong() + 1;
        else if (value.toString() == typed)
            value = name;
        columns << row.fieldName(i);
        marks << QStringLiteral("?");
        values << value;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(master.table, columns.join(", "), marks.join(", ")),
            values);
    return true;
}

using QuickAddsTest = tt::ProgramWindowsTest;

TEST_F(QuickAddsTest, EveryQuickAddPutsTheEntrySavedInItsMasterIntoItsBox) {
    runtime::Create_DefaultMasters();  // the "Not Required" rows a program's start gives, which new rows need
    // What the masters that ask more than a name pick from: states for a city, cities for
    // an area, company categories, a drug's kind, generic name, maker and tax.
    for (const char* sql : {"INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA'), (2, 'GOA')",
                            "INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES "
                            "(1, 'PALAKKAD', '0491', 1), (2, 'PANAJI', '0832', 2)",
                            "INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'PRIVATE'), "
                            "(2, 'GOVERNMENT')",
                            "INSERT INTO Phma_TypeofMedicine (typecode, typename) VALUES (1, 'TABLET'), (2, 'SYRUP')",
                            "INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')",
                            "INSERT INTO Phma_Manufacturer (Manufacturercode, Manufacturername) VALUES (1, 'CIPLA')",
                            "INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)"})
        db().exec(QString::fromLatin1(sql));
    QStringList faults;
    QStringList unsaved;  // masters whose save asked more than the walk fills in
    int judged = 0;
    int added = 0;
    tt::forEachProgramWindow([&](const char* program, const QString& name, QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->text() != QLatin1String("+") || !button->isEnabled())
                continue;  // a master that this program does not register
            tt::reach(window, *button);
            const QString suffix = QStringLiteral("%1%2").arg(QChar('A' + added % 26)).arg(QChar('A' + added / 26 % 26));
            const QString typed = QStringLiteral("QUICK") + suffix;
            const QString other = QStringLiteral("OTHER") + suffix;
            bool interleaved = false;
            const QString where = QString("%1 %2 %3").arg(program, name, button->objectName());
            bool saved = false;
            QString master;
            QString told;
            modals.setHandler([&](QDialog& dialog) {
                if (!master.isEmpty())
                    return 0;  // a window the master opens in turn
                master = dialog.objectName();
                tt::FormDriver driver(dialog);
                QLineEdit* box = nameBoxOf(dialog);
                QAbstractButton* save = saveButtonOf(dialog);
                if (!box || !save)
                    return 0;
                box->setFocus();
                box->setText(typed);
                // As a user does: each field the master says is blank is filled, and saved again.
                for (int tries = 0; tries < 6 && !saved; ++tries) {
                    messages.clear();
                    save->click();
                    QApplication::processEvents();
                    for (const QString& text : messages.texts())
                        saved = saved || text.contains("Saved", Qt::CaseInsensitive);
                    QWidget* blank = dialog.focusWidget();
                    if (saved || !blank)
                        break;
                    // A look-up takes its master's first row past the "Not Required" one, as a user's pick does.
                    if (auto* lookup = lookupOf(blank, dialog); lookup && !lookup->spec().table.isEmpty()) {
                        if (lookup->showCode(db().scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > 0")
                                                             .arg(lookup->spec().codeColumn, lookup->spec().table))))
                            emit lookup->picked();
                    } else if (auto* field = qobject_cast<QLineEdit*>(blank); field && field->text().isEmpty())
                        field->setText(typed);
                    else if (auto* list = qobject_cast<QComboBox*>(blank); list && list->count() > 1)
                        list->setCurrentIndex(1);
                    else
                        break;
                }
                told = messages.texts().join("|");
                if (auto* form = qobject_cast<masters::MasterForm*>(&dialog); saved && form)
                    interleaved = addAtAnotherCounter(db(), form->config(), typed, other);
                return 0;
            });
            button->click();
            QApplication::processEvents();
            modals.setHandler({});
            if (master.isEmpty()) {
                faults << where + ": opened no master";
                continue;
            }
            if (!saved) {
                unsaved << where + " (" + master + ": " + told.left(80) + ")";
                continue;
            }
            ++added;
            ++judged;
            if (!interleaved)
                faults << where + ": " + master + " is no master whose table another counter could add to";
            if (!shownBeside(*button, typed))
                faults << where + ": the entry saved in " + master + " is not in its box" +
                              (shownBeside(*button, other) ? ", another counter's newer one is" : "");
        }
    });
    std::cout << judged << " quick-adds judged; masters that took no bare name: " << unsaved.join("\n").toStdString()
              << "\n";
    EXPECT_GT(judged, 30) << "the quick-adds were reached";
    // Every master reached saves what the walk fills in, so every quick-add is judged.
    EXPECT_EQ(unsaved, QStringList()) << "masters the walk could not save in";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
