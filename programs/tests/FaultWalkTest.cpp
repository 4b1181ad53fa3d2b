// Every saving window, its valid entry saved while the database fails under it (the disk
// full, the database read-only): the save ends told in words what happened and that
// nothing was saved, which is what the tables hold once the fault is lifted; never as
// "UnHandled Error Occured", in the engine's words ("database or disk is full", "attempt
// to write a readonly database"), logged as a fault of the program, or with nothing told.
// The same entry saved again once the fault is lifted is stored at once. Each used to be
// told as a fault of the program with the engine's text, or (the user master, whose checks
// read under a handler that only logged) not at all.
#include "programs/tests/ActionJudge.h"
#include "programs/tests/FaultJudge.h"
#include "programs/tests/NamedMasters.h"
#include "programs/tests/ProgramWindows.h"
#include "programs/tests/RecipeWindow.h"
#include "programs/tests/WalkRecipes.h"

#include "runtime/Errors.h"
#include "shared/masters/MasterForm.h"
#include "testing/DatabaseFaults.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <iostream>
#include <string>
#include <vector>

using namespace tervian;
namespace tt = tervian::testing;
using tt::DatabaseFault;
using tt::faultWords;
using tt::judgeFaultSave;
using tt::localLogSize;

namespace {

const DatabaseFault::Kind Faults[] = {DatabaseFault::Kind::DiskFull, DatabaseFault::Kind::ReadOnly};

struct FaultCase {
    size_t recipe;
    DatabaseFault::Kind kind;
};

std::vector<FaultCase> faultCases() {
    std::vector<FaultCase> cases;
    for (size_t r = 0; r < tt::walk::allRecipes().size(); ++r)
        for (DatabaseFault::Kind kind : Faults)
            cases.push_back({r, kind});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
    return std::string(tt::walk::allRecipes()[info.param.recipe].window)
           + (info.param.kind == DatabaseFault::Kind::DiskFull ? "_DiskFull" : "_ReadOnly");
}

class FaultDocumentTest : public tt::walk::RecipeWindowTest, public ::testing::WithParamInterface<FaultCase> {};

class FaultMasterTest : public tt::ProgramWindowsTest, public ::testing::WithParamInterface<DatabaseFault::Kind> {};

}  // namespace

TEST_P(FaultDocumentTest, TheSaveUnderTheFaultIsToldInWordsAndTheNextSaveAfterItStores) {
    const tt::walk::Recipe& recipe = tt::walk::allRecipes()[GetParam().recipe];
    const DatabaseFault::Kind kind = GetParam().kind;
    if (!DatabaseFault::possible(db(), kind))
        GTEST_SKIP() << "no " << DatabaseFault::name(kind).toStdString() << " fault on this engine";
    open(recipe);
    if (HasFatalFailure())
        return;
    const int before = stored(recipe);
    const qint64 logged = localLogSize();
    tt::ActionJudge judge(db(), messages);
    QStringList told;
    QSet<QString> findings;
    {
        DatabaseFault fault(db(), kind);
        judge.begin(*window);
        tt::walk::save(*driver, recipe);
        told = messages.texts();
        fault.lift();
        if (window)
            findings = judge.findings({});
    }
    std::cout << recipe.window << " under " << DatabaseFault::name(kind).toStdString()
              << " told: " << told.join(" / ").toStdString() << "\n";
    const QStringList found = judgeFaultSave(told, kind, stored(recipe) != before, localLogSize() != logged);
    EXPECT_EQ(found, QStringList());
    EXPECT_EQ(findings, QSet<QString>());

    // The fault lifted: the same entry, kept by the window, is stored by the next save.
    ASSERT_TRUE(window) << "the window stays open after the fault";
    messages.clear();
    tt::walk::save(*driver, recipe);
    EXPECT_EQ(stored(recipe), before + 1) << "told: " << messages.texts().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecipeUnderEachFault, FaultDocumentTest, ::testing::ValuesIn(faultCases()), caseName);

// The masters of every program: a new row by its name saved under the fault, and again
// once it is lifted. A master whose entry needs more than a name is refused by its own
// checks both times and passed over.
TEST_P(FaultMasterTest, EveryMastersSaveUnderTheFaultIsToldInWordsAndTheNextSaveAfterItStores) {
    const DatabaseFault::Kind kind = GetParam();
    if (!DatabaseFault::possible(db(), kind))
        GTEST_SKIP() << "no " << DatabaseFault::name(kind).toStdString() << " fault on this engine";
    QStringList found;
    int reached = 0, masters = 0;
    tt::forEachNamedMaster([&](const tt::NamedMaster& master) {
        ++masters;
        const QString& name = master.name;
        tt::FormDriver& driver = master.driver;
        const QString entry = master.entryName("FAULT WALK");
        const qint64 logged = localLogSize();
        tt::ActionJudge judge(db(), messages);
        QStringList told;
        QSet<QString> findings;
        {
            DatabaseFault fault(db(), kind);
            judge.begin(master.window);
            driver.type(master.config.nameBox, entry);
            driver.click(QStringLiteral("btnSave"));
            QApplication::processEvents();
            told = messages.texts();
            fault.lift();
            findings = judge.findings(name + "|btnSave|");
        }
        const bool faultTold = std::any_of(told.begin(), told.end(), [&](const QString& t) {
            return t.contains(faultWords(kind), Qt::CaseInsensitive);
        });
        messages.clear();
        if (master.saveEnabled()) {
            driver.type(master.config.nameBox, entry);
            driver.click(QStringLiteral("btnSave"));
            QApplication::processEvents();
        }
        const bool storedAfter = master.rowsNamed(db(), entry) == 1;
        if (!faultTold && !storedAfter) {
            // Refused by its own checks both times (it needs more than a name): the
            // refusal must still not be a fault's.
            for (const QString& f : findings)
                found << f;
            return;
        }
        ++reached;
        for (const QString& f : judgeFaultSave(told, kind, false, localLogSize() != logged))
            found << name + "|btnSave|" + f;
        for (const QString& f : findings)
            found << f;
        if (!storedAfter)
            found << name + "|btnSave|the save after the fault did not store: " + messages.texts().join(" / ");
    });
    std::cout << reached << " of " << masters << " masters saved under " << DatabaseFault::name(kind).toStdString()
              << "\n";
    EXPECT_GE(reached, 15) << "the masters that save a row by its name were reached";
    found.sort();
    EXPECT_EQ(found, QStringList()) << found.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachFault, FaultMasterTest, ::testing::ValuesIn(Faults),
                         [](const ::testing::TestParamInfo<DatabaseFault::Kind>& info) {
                             return std::string(info.param == DatabaseFault::Kind::DiskFull ? "DiskFull" : "ReadOnly");
                         });
