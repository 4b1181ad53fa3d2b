// Every saving window, its valid entry saved while the database fails under it (the disk
// full, the database read-only): the save ends told in words what happened and that
// nothing was saved, which is what the tables hold once the fault is lifted; never as
// "UnHandled Error Occured", in the engine's words ("database or disk is full", "attempt
// to write a readonly database"), logged as a fault of the program, or with nothing told.
// The same entry saved again once the fault is lifted is stored at once. Each used to be
// told as a fault of the program with the engine's text, or (the user master, whose checks
// read under a handler that only logged) not at all.
#include "programs/tests/ActionJudge.h"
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
#include <QFileInfo>
#include <QSet>
#include <iostream>
#include <string>
#include <vector>

using namespace tervian;
namespace tt = tervian::testing;
using tt::DatabaseFault;

namespace {

const DatabaseFault::Kind Faults[] = {DatabaseFault::Kind::DiskFull, DatabaseFault::Kind::ReadOnly};

// The words each fault is told in: what happened.
QString faultWords(DatabaseFault::Kind kind) {
    return kind == DatabaseFault::Kind::DiskFull ? QStringLiteral("disk holding the database is full")
                                                 : QStringLiteral("read-only");
}

// The engine's own texts of the faults, which a user is never shown.
const char* const FaultEngineWords[] = {"database or disk is full", "readonly database", "read-only transaction",
                                        "UnHandled"};

// What was told of a save under a fault, judged: something told, in the fault's words,
// none of the engine's, nothing stored; none of it logged as the program's fault.
QStringList judgeFaultSave(const QStringList& told, DatabaseFault::Kind kind, bool storedMeanwhile,
                           bool loggedLocally) {
    QStringList found;
    if (told.isEmpty())
        found << "nothing told";
    bool named = false;
    for (const QString& text : told) {
        for (const char* word : FaultEngineWords)
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                found << QStringLiteral("told in the engine's words: ") + text.left(120);
        named = named || text.contains(faultWords(kind), Qt::CaseInsensitive);
    }
    if (!told.isEmpty() && !named)
        found << QStringLiteral("the fault not told: ") + told.join(" / ").left(160);
    if (storedMeanwhile)
        found << "stored under the fault";
    if (loggedLocally)
        found << "logged as the program's fault";
    return found;
}

qint64 localLogSize() {
    const QFileInfo log(runtime::localErrorLogPath());
    return log.exists() ? log.size() : 0;
}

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
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& opened) {
            auto* form = qobject_cast<masters::MasterForm*>(&opened);
            if (!form)
                return;
            const masters::MasterConfig& config = form->config();
            tt::FormDriver driver(opened);
            opened.show();
            QApplication::processEvents();
            if (!driver.find<QAbstractButton>(QStringLiteral("btnSave")).isEnabled())
                return;
            ++masters;
            const QString entry = QStringLiteral("FAULT WALK %1").arg(QChar('A' + masters % 26));
            const auto count = [&] {
                return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(config.table, config.nameColumn),
                                   {entry})
                    .toInt();
            };
            const qint64 logged = localLogSize();
            tt::ActionJudge judge(db(), messages);
            QStringList told;
            QSet<QString> findings;
            {
                DatabaseFault fault(db(), kind);
                judge.begin(opened);
                driver.type(config.nameBox, entry);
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
            if (driver.find<QAbstractButton>(QStringLiteral("btnSave")).isEnabled()) {
                driver.type(config.nameBox, entry);
                driver.click(QStringLiteral("btnSave"));
                QApplication::processEvents();
            }
            const bool storedAfter = count() == 1;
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
        },
        true);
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
