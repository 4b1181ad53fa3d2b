// Every window that saves an entry referring to masters, holding a valid entry whose
// masters are then removed or renamed at another counter: the save and the removal end
// told in the window's words, naming the master gone where the save can know it, or
// with the entry stored as it refers; never as a fault, in the engine's words, with an
// error-log row, or with nothing told and nothing stored.
//
// What the walk still finds stands in save-walk-known.txt beside the save walk's
// findings, the master named in the finding ("<table> removed: …", "<table> renamed: …").
#include "programs/tests/ActionJudge.h"
#include "programs/tests/ProgramWindows.h"
#include "programs/tests/RecipeWindow.h"
#include "programs/tests/WalkRecipes.h"

#include "kit/forms/LookupField.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/charges/frmIPChargesEntry.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/wards/StayRecords.h"
#include "kit/forms/LookupField.h"
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/results/frmResultEntry.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpShell.h"
#include "programs/op/billing/frmOPBilling.h"
#include "programs/op/consultation/frmPrescription.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/accounts/frmPayment.h"
#include "programs/pharmacy/accounts/frmReceipt.h"
#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/frmPurchase.h"
#include "programs/pharmacy/purchases/frmPurchaseRet.h"
#include "kit/forms/EntryGrid.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/masters/DocumentForm.h"
#include "shared/masters/MasterForm.h"
#include "shared/registration/Registration.h"
#include "testing/FormDriver.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// A master whose rows each stand under a row of another, by the column that names it.
struct Parent {
    const char* table;
    const char* column;
    const char* parentTable;
    const char* parentName;
};
const Parent Parents[] = {
    {"Gen_City", "Statecode", "Gen_State", "Statename"},
    {"Gen_Area", "Citycode", "Gen_City", "Cityname"},
};

class RemovedMasterWalkTest : public tt::ProgramWindowsTest {
protected:
    // A row of a master an entry picks.
    struct Row {
        QString table, codeColumn, nameColumn;
        qint32 code = 0;
        QString name;
    };

    // A new row of the master, named so that a search finds it alone; none when the
    // master needs more than a code and a name.
    std::optional<Row> addRow(const ui::LookupSpec& spec, const QString& name) {
        return addRow(spec.table, spec.codeColumn, spec.searchColumn, name);
    }
    std::optional<Row> addRow(const QString& table, const QString& codeColumn, const QString& nameColumn,
                              const QString& name) {
        Row row{table, codeColumn, nameColumn, 0, name};
        try {
            QString columns = codeColumn + ", " + nameColumn, places = "?, ?";
            QVariantList values{QVariant(), name};
            // A master whose rows stand under another's (a city under its state) gets a
            // row of that one too.
            for (const Parent& parent : Parents)
                if (table.compare(QLatin1String(parent.table), Qt::CaseInsensitive) == 0) {
                    const std::optional<Row> above = addRow(parent.parentTable, parent.column, parent.parentName, name);
                    if (!above)
                        return std::nullopt;
                    columns += QStringLiteral(", ") + parent.column;
                    places += QStringLiteral(", ?");
                    values << above->code;
                }
            row.code = db().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(row.codeColumn, row.table))
                           .toInt();
            values[0] = row.code;
            db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(row.table, columns, places), values);
        } catch (const std::exception& e) {
            std::cout << "  no row of " << row.table.toStdString() << " to pick: " << e.what() << "\n";
            return std::nullopt;
        }
        return row;
    }

    // Removes the row at another counter; where other rows refer to it, renames it
    // instead. Says which it did.
    QString removeBehind(Row& row) {
        try {
            db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(row.table, row.codeColumn), {row.code});
            return QStringLiteral(" removed: ");
        } catch (const std::exception&) {
            renameBehind(row);
            return QStringLiteral(" renamed: ");
        }
    }
    void renameBehind(Row& row) {
        row.name += QStringLiteral(" NEW");
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(row.table, row.nameColumn, row.codeColumn),
                  {row.name, row.code});
    }
    bool exists(const Row& row) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(row.table, row.codeColumn),
                           {row.code})
                   .toInt()
               > 0;
    }

    // Picks the row in the look-up as a user does: its name typed, the search run and the
    // row the search lists taken.
    bool pick(tt::FormDriver& driver, ui::LookupField& lookup, const Row& row) {
        lookup.clear();
        driver.type(lookup.spec().field, row.name);
        modals.setHandler([](QDialog& search) {
            tt::FormDriver dialog(search);
            dialog.press(Qt::Key_Return);
            dialog.press(Qt::Key_Return);
            return search.result();
        });
        if (lookup.searchButton() && lookup.searchButton()->isEnabled())
            lookup.searchButton()->click();
        else
            driver.press(Qt::Key_Return);
        QApplication::processEvents();
        modals.setHandler({});
        return lookup.code() == row.code;
    }
};

// Whether the text names the master in some of the windows' words for it ("Select valid
// item type" names "the type of medicine"); true for a table the windows have no words for.
bool namesMaster(const QString& text, const QString& table) {
    const QStringList words = runtime::masterWords(table).split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    return std::any_of(words.begin(), words.end(), [&](const QString& word) {
        return word.size() >= 3 && word != QLatin1String("the") && text.contains(word, Qt::CaseInsensitive);
    });
}
bool toldNamesMaster(const QStringList& told, const QString& table) {
    return told.isEmpty()
           || std::any_of(told.begin(), told.end(), [&](const QString& t) { return namesMaster(t, table); });
}

// A name the walk gives an entry or a row: capitals only, so that no master refuses its
// characters.
QString walkName(const char* kind, int n) {
    QString letters;
    for (int i = n + 1; i > 0; i /= 26)
        letters.prepend(QChar('A' + (i - 1) % 26));
    return QStringLiteral("WALK %1 %2").arg(QLatin1String(kind), letters);
}

}  // namespace

TEST_F(RemovedMasterWalkTest, MastersWhoseLookedUpRowIsRemovedOrRenamedTellItInTheirWords) {
    QElapsedTimer clock;
    clock.start();
    QSet<QString> found;
    QSet<QString> visited;
    int acted = 0, validEntries = 0, names = 0;
    tt::ActionJudge judge(db(), messages);
    tt::forEachProgramWindow(
        [&](const char*, const QString& window, QWidget& opened) {
            auto* form = qobject_cast<masters::MasterForm*>(&opened);
            if (!form)
                return;
            const QList<ui::LookupField*> lookups = form->findChildren<ui::LookupField*>();
            if (lookups.isEmpty())
                return;
            const masters::MasterConfig& config = form->config();
            visited << window;
            tt::FormDriver driver(opened);
            opened.show();
            QApplication::processEvents();

            // One row of each master the entry picks, kept while one of them goes.
            QList<std::optional<Row>> kept;
            for (ui::LookupField* lookup : lookups)
                kept << addRow(lookup->spec(), walkName("KEPT", names++));
            const auto entryCount = [&](const QString& entry) {
                return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(config.table, config.nameColumn),
                                   {entry})
                    .toInt();
            };
            // The boxes beyond the look-ups that the window's checks asked for.
            QHash<QWidget*, QString> filled;
            const auto fillAsked = [&] {
                for (auto f = filled.begin(); f != filled.end(); ++f) {
                    if (auto* combo = qobject_cast<QComboBox*>(f.key()))
                        combo->setCurrentIndex(f.value().toInt());
                    else if (auto* edit = qobject_cast<QLineEdit*>(f.key()))
                        edit->setText(f.value());
                }
            };
            // A new entry named `entry`, each look-up picking its kept row but the one given.
            const auto fill = [&](const QString& entry, int target, const Row* targetRow) {
                if (driver.find<QAbstractButton>(QStringLiteral("btnNew")).isEnabled())
                    driver.click(QStringLiteral("btnNew"));
                QApplication::processEvents();
                driver.type(config.nameBox, entry);
                bool picked = true;
                for (int i = 0; i < lookups.size(); ++i) {
                    const std::optional<Row> row = i == target ? std::optional<Row>(*targetRow) : kept[i];
                    if (row && lookups[i]->isEnabled() && !pick(driver, *lookups[i], *row)) {
                        std::cout << "  " << window.toStdString() << ": could not pick " << row->name.toStdString()
                                  << " in " << lookups[i]->spec().field.toStdString() << "\n";
                        picked = false;
                    }
                }
                fillAsked();
                return picked;
            };
            const auto act = [&](const QString& button, const QString& what, const Row& row) {
                const QString at = window + "|" + button + "|" + row.table + what;
                judge.begin(opened);
                if (!driver.find<QAbstractButton>(button).isEnabled()) {
                    found << at + button + " not offered";
                    return at;
                }
                driver.click(button);
                QApplication::processEvents();
                ++acted;
                found.unite(judge.findings(at));
                return at;
            };

            // A valid entry first: what a refusal below must be about.
            messages.clear();
            const QString baseline = walkName("ENTRY", names++);
            if (!fill(baseline, -1, nullptr))
                return;
            driver.click(QStringLiteral("btnSave"));
            QApplication::processEvents();
            // A box the window's checks ask for is filled as they ask, the save pressed again,
            // and the same filled in every entry after.
            for (int asked = 0; asked < 6 && entryCount(baseline) == 0; ++asked) {
                QWidget* box = opened.focusWidget();
                if (!box || !opened.isAncestorOf(box) || filled.contains(box))
                    break;
                if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->text().isEmpty())
                    filled[box] = QStringLiteral("1");
                else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->count() > 0)
                    filled[box] = QString::number(combo->count() - 1);
                else
                    break;
                fillAsked();
                messages.clear();
                driver.click(QStringLiteral("btnSave"));
                QApplication::processEvents();
            }
            const bool valid = entryCount(baseline) == 1;
            if (!valid) {
                std::cout << "  " << window.toStdString() << ": the walk's entry is refused: "
                          << messages.texts().join(" / ").toStdString() << "\n";
                return;
            }
            ++validEntries;

            for (int target = 0; target < lookups.size(); ++target) {
                const ui::LookupSpec& spec = lookups[target]->spec();
                if (!kept[target] || !lookups[target]->isEnabled())
                    continue;
                // The save of a new entry whose master went after it was picked.
                std::optional<Row> gone = addRow(spec, walkName("GONE", names++));
                const QString entry = walkName("ENTRY", names++);
                if (!gone || !fill(entry, target, &*gone))
                    continue;
                const QString how = removeBehind(*gone);
                const QString at = act(QStringLiteral("btnSave"), how, *gone);
                std::cout << "  " << at.toStdString() << " told: " << messages.texts().join(" / ").toStdString() << "\n";
                if (entryCount(entry) == 0) {
                    if (!toldNamesMaster(messages.texts(), spec.table))
                        found << at + "told without naming " + runtime::masterWords(spec.table);
                } else if (how == QLatin1String(" removed: ")) {
                    // Stored: then it refers to the master's row, which must be there.
                    found << at + "stored what refers to a master gone";
                }

                // A stored entry whose master is renamed: shown again with the new name,
                // saved again, and removed while the master goes.
                std::optional<Row> renamed = addRow(spec, walkName("NAMED", names++));
                const QString stored = walkName("ENTRY", names++);
                if (!renamed || !fill(stored, target, &*renamed))
                    continue;
                driver.click(QStringLiteral("btnSave"));
                QApplication::processEvents();
                if (entryCount(stored) != 1)
                    continue;
                renameBehind(*renamed);
                driver.type(QStringLiteral("txtSearch"), stored);
                driver.pickListed(config.searchListName, stored, 1);
                if (lookups[target]->code() != renamed->code
                    || lookups[target]->nameBox()->text() != renamed->name)
                {
                    found << window + "|lvwSearch|" + spec.table + " renamed: shows another name than the master's";
                    std::cout << "  " << window.toStdString() << " shows " << lookups[target]->nameBox()->text().toStdString()
                              << " for " << renamed->name.toStdString() << "\n";
                }
                act(QStringLiteral("btnSave"), QStringLiteral(" renamed: "), *renamed);
                driver.type(QStringLiteral("txtSearch"), stored);
                driver.pickListed(config.searchListName, stored, 1);
                const QString removal = removeBehind(*renamed);
                const QString deleted = act(QStringLiteral("btnDelete"), removal, *renamed);
                if (entryCount(stored) == 1 && messages.shown().empty())
                    found << deleted + "kept the entry, told nothing";
            }
        },
        true);
    const qint64 took = clock.elapsed();
    std::cout << acted << " saves and removals with masters gone, over " << validEntries << " masters, in " << took
              << " ms\n";
    EXPECT_GE(validEntries, 3) << "the masters that pick from other masters were reached with a valid entry";
    tt::expectOnlyKnown(found, QStringLiteral(TERVIAN_SAVE_WALK_KNOWN), judge.judgesStores(),
                        [&](const QString& k) {
                            return tt::isRemovedMasterFinding(k) && visited.contains(k.section('|', 0, 0));
                        });
}

namespace {

using namespace tt::walk;

const std::vector<Recipe>& recipes() { return allRecipes(); }

// One case: a recipe with one of its masters gone (or renamed where others refer to it).
struct DocumentCase {
    size_t recipe;
    size_t master;
};

std::vector<DocumentCase> documentCases() {
    std::vector<DocumentCase> cases;
    for (size_t r = 0; r < recipes().size(); ++r)
        for (size_t m = 0; m < recipes()[r].masters.size(); ++m)
            cases.push_back({r, m});
    return cases;
}

// The walk's fixture, with the findings held against the list of those known.
class WalkWindowTest : public tt::walk::RecipeWindowTest {
protected:
    // The findings at `at` held against those save-walk-known.txt lists there.
    void expectKnown(const QSet<QString>& found, const tt::ActionJudge& judge, const QString& at) {
        tt::expectOnlyKnown(found, QStringLiteral(TERVIAN_SAVE_WALK_KNOWN), judge.judgesStores(),
                            [&](const QString& k) { return k.startsWith(at); });
    }
};

// "<window>_<master table>", the name of a case.
std::string caseName(const ::testing::TestParamInfo<DocumentCase>& info) {
    const Recipe& r = recipes()[info.param.recipe];
    return std::string(r.window) + "_" + r.masters[info.param.master].table;
}

class RemovedMasterDocumentTest : public WalkWindowTest, public ::testing::WithParamInterface<DocumentCase> {};

}  // namespace

// The entry each recipe makes is stored as it stands while its masters are all there: what
// the cases with a master gone refuse is that master and nothing else.
class RecipeEntryTest : public WalkWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(RecipeEntryTest, TheRecipesEntryIsStoredWithItsMastersThere) {
    const Recipe& recipe = recipes()[GetParam()];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::FormDriver& driver = *this->driver;
    const int before = stored(recipe);
    save(driver, recipe);
    EXPECT_EQ(stored(recipe), before + 1) << "told: " << messages.texts().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecipe, RecipeEntryTest, ::testing::Range(size_t(0), recipes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(recipes()[info.param].window);
                         });

namespace {

// A saved entry shown again and removed after one of its masters was renamed at another
// counter: removed, or the removal told in the window's words.
std::vector<DocumentCase> removalCases() {
    std::vector<DocumentCase> cases;
    for (const DocumentCase& c : documentCases())
        if (recipes()[c.recipe].reopen)
            cases.push_back(c);
    return cases;
}

class RenamedMasterRemovalTest : public WalkWindowTest, public ::testing::WithParamInterface<DocumentCase> {};

}  // namespace

TEST_P(RenamedMasterRemovalTest, ASavedEntryWhoseMasterWasRenamedIsRemovedOrTheRemovalTold) {
    const Recipe& recipe = recipes()[GetParam().recipe];
    const MasterRef& master = recipe.masters[GetParam().master];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::FormDriver& driver = *this->driver;
    const auto stored = [&] { return WalkWindowTest::stored(recipe); };
    // The seed may hold rows of the entry's table already (an admission's first bed).
    const int seeded = stored();
    save(driver, recipe);
    ASSERT_EQ(stored(), seeded + 1) << "told: " << messages.texts().join(" / ").toStdString();

    db().exec(QStringLiteral("UPDATE %1 SET %2 = 'WALK RENAMED' WHERE %3 = ?")
                  .arg(master.table, master.nameColumn, master.codeColumn),
              {master.code});
    recipe.reopen(driver, modals);
    modals.setHandler({});
    tt::ActionJudge judge(db(), messages);
    judge.begin(*window);
    ASSERT_TRUE(driver.find<QAbstractButton>("btnDelete").isEnabled()) << "the saved entry is shown for removal";
    driver.click("btnDelete");
    QApplication::processEvents();
    // A window whose Delete switches it to deleting removes at the Save after it.
    if (stored() == seeded + 1 && messages.shown().empty() && window && driver.has("btnSave")
        && driver.find<QAbstractButton>("btnSave").isEnabled()) {
        driver.click("btnSave");
        QApplication::processEvents();
    }
    const QString at = QStringLiteral("%1|btnDelete|%2 renamed: ").arg(recipe.window, master.table);
    QSet<QString> found = window ? judge.findings(at) : QSet<QString>{};
    if (stored() == seeded + 1 && messages.shown().empty())
        found << at + "kept the entry, told nothing";
    std::cout << at.toStdString() << " told: " << messages.texts().join(" / ").toStdString() << "\n";
    expectKnown(found, judge, at);
}

INSTANTIATE_TEST_SUITE_P(EveryRemovableRecipeAndMaster, RenamedMasterRemovalTest, ::testing::ValuesIn(removalCases()),
                         caseName);

TEST_P(RemovedMasterDocumentTest, TheSaveOfAValidEntryWhoseMasterWentIsToldInTheWindowsWords) {
    const Recipe& recipe = recipes()[GetParam().recipe];
    const MasterRef& master = recipe.masters[GetParam().master];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::FormDriver& driver = *this->driver;

    const auto stored = [&] { return WalkWindowTest::stored(recipe); };
    const int before = stored();
    // The rows carrying the master's code where the recipe says the save stores it.
    const auto carrying = [&] {
        int rows = 0;
        for (const char* place : master.storedIn) {
            const QString at = QString::fromLatin1(place);
            rows += db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(at.section('.', 0, 0), at.section('.', 1)),
                                {master.code})
                        .toInt();
        }
        return rows;
    };
    const int carried = carrying();
    QString how = QStringLiteral(" removed: ");
    try {
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(master.table, master.codeColumn), {master.code});
    } catch (const std::exception&) {
        how = QStringLiteral(" renamed: ");
        db().exec(QStringLiteral("UPDATE %1 SET %2 = 'WALK RENAMED' WHERE %3 = ?")
                      .arg(master.table, master.nameColumn, master.codeColumn),
                  {master.code});
    }
    tt::ActionJudge judge(db(), messages);
    judge.begin(*window);
    save(driver, recipe);
    const QString at = QStringLiteral("%1|%2|%3%4").arg(recipe.window, saveName(recipe), master.table, how);
    QSet<QString> found = window ? judge.findings(at) : QSet<QString>{};
    const QStringList told = messages.texts();
    if (stored() == before && how == QLatin1String(" removed: ") && !toldNamesMaster(told, master.table))
        found << at + "told without naming " + runtime::masterWords(master.table);
    // Stored: then what it stores refers to rows that are there, the master's code nowhere.
    if (stored() != before && how == QLatin1String(" removed: ") && (master.storedIn.empty() || carrying() != carried))
        found << at + "stored what refers to a master gone";
    std::cout << at.toStdString() << " told: " << told.join(" / ").toStdString() << "\n";

    expectKnown(found, judge, at);
}

INSTANTIATE_TEST_SUITE_P(EveryRecipeAndMaster, RemovedMasterDocumentTest, ::testing::ValuesIn(documentCases()),
                         caseName);

// A document window that saves takes a recipe above (WalkRecipes*.cpp), so that the walk
// removes its masters behind it and the fault walks save it under each fault (a window
// that names no master takes one too); a new one without a recipe fails here, by name.
TEST_F(RemovedMasterWalkTest, EveryDocumentWindowHasARecipe) {
    TERVIAN_REQUIRE_ENGINE();
    QSet<QString> withRecipe;
    for (const Recipe& recipe : recipes())
        withRecipe.insert(QString::fromLatin1(recipe.window).toUpper());
    QStringList missing;
    tt::forEachProgramWindow(
        [&](const char* program, const QString& name, QWidget& window) {
            if (!qobject_cast<masters::DocumentForm*>(&window) || withRecipe.contains(name.toUpper()))
                return;
            missing << QStringLiteral("%1 (%2)").arg(name, QLatin1String(program));
        },
        true);
    EXPECT_TRUE(missing.isEmpty()) << "These document windows have no recipe in programs/tests/WalkRecipes*.cpp "
                                      "(how to fill a valid entry by control names and which masters it names): "
                                   << missing.join(", ").toStdString();
}
