// The database server stopped under a window that saves, and started again, while the
// window keeps its connection (and crashed under each recipe's save, below): a stream of saves with the server stopped from another
// thread somewhere in it (at once, as the power going, or as an administrator stops it),
// then saves against the stopped server, then the server back. Every save is told in words
// what became of it: saved, nothing saved, or not known yet (with where to look); never
// "UnHandled", the engine's words or nothing. Told saved and stored agree once the server is
// back (a save not known yet may be either), and the first save after the server's return
// stores at once, whatever hold the failed reconnects set. A document, a master and a
// settings window are walked; the server is the test's own (testing/PgServer.h), as the
// server every other test shares is never stopped.
#include "programs/tests/FaultJudge.h"
#include "programs/tests/NamedMasters.h"
#include "programs/tests/RecipeWindow.h"
#include "programs/tests/SavingWindows.h"
#include "programs/tests/WalkRecipes.h"

#include "testing/PgServer.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tervian;
namespace tt = tervian::testing;
using Stop = tt::PgServer::Stop;

namespace {

// What a save was told, as the user reads it.
enum class Told { Saved, NothingSaved, NotKnown, Refused, Faulty };

Told toldOf(const QStringList& texts) {
    const QString all = texts.join(QStringLiteral(" / "));
    if (texts.isEmpty() || !tt::engineWordsIn(texts).isEmpty())
        return Told::Faulty;
    if (all.contains(QLatin1String("document list")) || all.contains(QLatin1String("not known")))
        return Told::NotKnown;
    // Saved, whatever failed after (the list's refresh with the server gone).
    if (tt::toldStored({texts.first()}))
        return Told::Saved;
    // Told before the save began (its checks' read failed), or by the save itself.
    if (all.contains(QLatin1String("nothing was saved")) || all.contains(QLatin1String("could not be finished")))
        return Told::NothingSaved;
    // The window's own refusal ("Access Deneid", "Enter drugs").
    return tt::toldUnsaved(texts) ? Told::Faulty : Told::Refused;
}

const char* toldName(Told told) {
    switch (told) {
    case Told::Saved: return "saved";
    case Told::NothingSaved: return "nothing saved";
    case Told::NotKnown: return "not known";
    case Told::Refused: return "refused";
    case Told::Faulty: return "faulty";
    }
    return "?";
}

// A window's saves as the stream makes them: the next entry readied (a new one after a
// save told saved or not known, the same one kept after one told that nothing was saved;
// none before the first), the save pressed, and the entries stored counted through a
// connection of the test's own.
struct Saver {
    std::function<void(std::optional<Told> last)> ready;
    std::function<void()> save;
    std::function<int(db::Database&)> stored;
};

class ServerOutageTest : public tt::walk::RecipeWindowTest {
protected:
    void SetUp() override {
        tt::walk::RecipeWindowTest::SetUp();
        if (IsSkipped())
            return;
        if (tt::testEngine() != db::Engine::Postgres)
            GTEST_SKIP() << "SQLite runs inside the program: there is no server to stop";
        if (!tt::PgServer::installed())
            GTEST_SKIP() << "no PostgreSQL server installed to stop and start";
        own = std::make_unique<tt::OwnServerDbConn>(tt::PgServer::shared(), database().settings());
    }
    void TearDown() override {
        closeWindow();
        if (own)
            own->server().start();
        own.reset();
        tt::walk::RecipeWindowTest::TearDown();
    }
    int storedNow(const Saver& saver) { return saver.stored(*own->look()); }

    // One save: what it was told.
    Told saveOnce(const Saver& saver, std::optional<Told>& last, QStringList& told,
                  const std::function<void()>& armed = {}) {
        saver.ready(last);
        if (armed)
            armed();
        messages.clear();
        saver.save();
        told = messages.texts();
        last = toldOf(told);
        return *last;
    }

    // The stream: saves with the server up, the server stopped under a save's COMMIT, saves
    // with it stopped, the server started, and the next save.
    void walk(const char* what, const Saver& saver) {
        tt::PgServer& server = own->server();
        tt::PgRelay& relay = own->relay();
        const Stop how = how_;
        int before = storedNow(saver);
        QStringList told;
        std::optional<Told> last;
        // Up: each save stored and told so.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(saveOnce(saver, last, told), Told::Saved)
                << what << " with the server up: " << told.join(" / ").toStdString();
        ASSERT_EQ(storedNow(saver), before + 2) << what << ": " << told.join(" / ").toStdString();
        before += 2;

        // The server stopped as the save's COMMIT reaches it: stored or not, the program
        // cannot ask it, and tells so (or saved, where the answer came before the stop).
        const int struck = relay.faultsDone();
        const Told atStop = saveOnce(saver, last, told, [&] { relay.atCommit([&] { server.stop(how); }); });
        relay.heal();
        std::cout << "  " << what << ", the server stopped at the commit: " << toldName(atStop) << ": "
                  << told.join(" / ").left(200).toStdString() << "\n";
        ASSERT_GT(relay.faultsDone(), struck) << what << ": the save sent no COMMIT; told "
                                              << told.join(" / ").toStdString();
        EXPECT_FALSE(server.running());
        EXPECT_TRUE(atStop == Told::NotKnown || atStop == Told::Saved)
            << what << ", a save whose COMMIT met the stop: " << told.join(" / ").toStdString();
        const QString toldAtStop = told.join(" / ");

        // Stopped: nothing can be saved, and the save tells so.
        for (int i = 0; i < 2; ++i) {
            const Told t = saveOnce(saver, last, told);
            std::cout << "  " << what << " with the server stopped: " << toldName(t) << ": "
                      << told.join(" / ").left(200).toStdString() << "\n";
            EXPECT_EQ(t, Told::NothingSaved) << what << " with the server stopped: " << told.join(" / ").toStdString();
        }

        // Back: the save at the stop is stored when told saved, maybe when not known; none
        // of the others.
        server.start();
        const int stored = storedNow(saver) - before;
        if (atStop == Told::Saved)
            EXPECT_EQ(stored, 1) << what << ": told " << toldAtStop.toStdString();
        else
            EXPECT_LE(stored, 1) << what << ": told " << toldAtStop.toStdString();
        before += stored;

        // The first save with the server back stores at once.
        QElapsedTimer clock;
        clock.start();
        const Told first = saveOnce(saver, last, told);
        EXPECT_EQ(first, Told::Saved) << what << ", the first save after the server's return: "
                                      << told.join(" / ").toStdString();
        EXPECT_EQ(storedNow(saver), before + 1) << what << ": " << told.join(" / ").toStdString();
        std::cout << "  " << what << ": the save at the stop " << (stored ? "stored" : "not stored")
                  << "; the first save after the server's return took " << clock.elapsed() << " ms\n";
    }

    std::unique_ptr<tt::OwnServerDbConn> own;
    Stop how_ = Stop::Immediate;
};

// The stream under each way of stopping the server.
class ServerOutageWalkTest : public ServerOutageTest, public ::testing::WithParamInterface<Stop> {
protected:
    void SetUp() override {
        how_ = GetParam();
        ServerOutageTest::SetUp();
    }
};

}  // namespace

// The pharmacy's cash sale: its recipe's entry, made again after each save told saved.
TEST_P(ServerOutageWalkTest, ADocumentsSavesTellWhatWasStoredAcrossTheServersOutage) {
    const auto& recipes = tt::walk::allRecipes();
    const auto found = std::find_if(recipes.begin(), recipes.end(),
                                    [](const tt::walk::Recipe& r) { return QLatin1String(r.window) == "frmSales"; });
    ASSERT_NE(found, recipes.end());
    const tt::walk::Recipe& recipe = *found;
    open(recipe);
    if (HasFatalFailure())
        return;
    walk(recipe.window,
         {[&](std::optional<Told> last) {
              if (last && *last != Told::NothingSaved)
                  recipe.fill(*driver, modals);
              modals.setHandler({});
          },
          [&] { tt::walk::save(*driver, recipe); },
          [&](db::Database& db) {
              return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(recipe.entryTable)).toInt();
          }});
}

// The first master whose entry is a name alone: a new name after each save told saved.
TEST_P(ServerOutageWalkTest, AMastersSavesTellWhatWasStoredAcrossTheServersOutage) {
    bool walked = false;
    tt::forEachNamedMaster([&](const tt::NamedMaster& master) {
        if (walked)
            return;
        // A master whose entry needs more than a name is passed over.
        messages.clear();
        master.saveNamed(QStringLiteral("OUTAGE AA"));
        if (master.rowsNamed(db(), QStringLiteral("OUTAGE AA")) != 1)
            return;
        walked = true;
        int n = 1;
        const auto entry = [&] { return QStringLiteral("OUTAGE %1%2").arg(QChar('A' + n / 26 % 26), QChar('A' + n % 26)); };
        walk(qPrintable(master.name),
             {[&](std::optional<Told>) { ++n; }, [&] { master.saveNamed(entry()); },
              [&](db::Database& db) {
                  return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE ?")
                                       .arg(master.config.table, master.config.nameColumn),
                                   {QStringLiteral("OUTAGE %")})
                      .toInt();
              }});
    });
    EXPECT_TRUE(walked) << "no master saves a row by its name";
}

// Every settings window that saves what it shows (as the settings walk finds them): with
// the server stopped its save is told that nothing was saved (the tables as they were), and
// with the server back the save stores at once. Under the immediate stop alone: the
// windows' saves stop at the same point under either.
TEST_F(ServerOutageTest, EverySettingsWindowsSaveTellsWhatWasStoredAcrossTheServersOutage) {
    QStringList walked, found;
    tt::forEachSettingsWindow([&](const QString& name, QWidget& opened, QPointer<QAbstractButton>& save) {
        // Pressed as the user presses it: what runs then is the user's own try.
        const auto press = [&] {
            messages.clear();
            QTest::mouseClick(save.data(), Qt::LeftButton);
            QApplication::processEvents();
            return messages.texts();
        };
        // One that stores what it shows, new values in its empty boxes, and stores it
        // again (a window that adds a row refusing a second one is passed over).
        tt::Filler filler(opened);
        filler.fill();
        const QByteArray start = tt::tablesDigest(*own->look());
        if (!tt::toldStored(press()) || !save || tt::tablesDigest(*own->look()) == start)
            return;
        // Whether each save stores what the walk typed, and not only tells it (or
        // stamps the row as changed once).
        bool changes = true;
        QByteArray before = tt::tablesDigest(*own->look());
        for (int i = 0; i < 2; ++i) {
            filler.fill();
            if (!tt::toldStored(press()) || !save)
                return;
            const QByteArray now = tt::tablesDigest(*own->look());
            changes = changes && now != before;
            before = now;
        }
        walked << name;
        own->server().stop(how_);
        filler.fill();
        const QStringList told = press();
        own->server().start();
        if (!save) {
            found << name + ": the window went with the save";
            return;
        }
        const QStringList again = press();
        const QByteArray after = tt::tablesDigest(*own->look());
        {
            // The program's connection open again for the next window, whatever hold
            // this one's reads left.
            const db::Database::OwnTry reopen(db());
            db().scalar(QStringLiteral("SELECT 1"));
        }
        std::cout << "  " << name.toStdString() << " with the server stopped told: " << told.join(" / ").toStdString()
                  << "; after its return: " << again.join(" / ").toStdString() << "\n";
        if (toldOf(told) != Told::NothingSaved)
            found << name + ": with the server stopped: " + told.join(" / ");
        if (toldOf(again) != Told::Saved)
            found << name + ": the first save after the server's return: " + again.join(" / ");
        else if (after == before && changes)
            found << name + ": the first save after the server's return stored nothing";
    });
    std::cout << walked.size() << " settings windows walked: " << walked.join(' ').toStdString() << "\n";
    EXPECT_GE(walked.size(), 8) << "the settings windows that save were reached";
    EXPECT_EQ(found, QStringList()) << found.join('\n').toStdString();
}

// Every recipe's window saving while the server crashes under its COMMIT, before the save's
// log reached the disk, and other counters save after the server's return, before the
// window asks what became of its save: one of them is given the save's transaction id. The
// window was told saved by that id ("OK 4852", the next charge numbered 4852 as well) while
// nothing was stored. What it tells now is what the tables hold, and the entry it keeps
// is stored once by the next save.
class ServerCrashWalkTest : public ServerOutageTest,
                            public ::testing::WithParamInterface<std::pair<size_t, tt::PgServer::Crash>> {};

std::vector<std::pair<size_t, tt::PgServer::Crash>> crashCases() {
    std::vector<std::pair<size_t, tt::PgServer::Crash>> all;
    for (size_t r = 0; r < tt::walk::allRecipes().size(); ++r)
        all.emplace_back(r, r % 2 ? tt::PgServer::Crash::KilledProcess : tt::PgServer::Crash::Immediate);
    return all;
}

TEST_P(ServerCrashWalkTest, ASaveCutByTheServersCrashIsToldAsTheTablesHoldIt) {
    const tt::walk::Recipe& recipe = tt::walk::allRecipes()[GetParam().first];
    open(recipe);
    if (HasFatalFailure())
        return;
    tt::PgServer& server = own->server();
    const QString ownDatabase = own->settings().database;
    const QByteArray before = tt::tablesDigest(*own->look());
    const int storedBefore = stored(recipe, own->look().get());
    bool given = false;
    bool cut = false;
    own->relay().beforeCommit([&] {
        cut = true;
        // Other counters' saves after the server's return, before the window asks.
        given = server.crashUnderOpenSave(ownDatabase, GetParam().second, [](int i) {
            return QStringLiteral("INSERT INTO ERRENTRY (ErrNo, ErrDescription) VALUES (%1, 'another counter')")
                .arg(900000 + i);
        });
    });
    messages.clear();
    tt::walk::save(*driver, recipe);
    own->relay().heal();
    const QStringList told = messages.texts();
    ASSERT_TRUE(cut) << recipe.window << " sent no COMMIT; told: " << told.join(" / ").toStdString();
    EXPECT_TRUE(given) << recipe.window << ": the crash kept the save's transaction id";
    const Told outcome = toldOf(told);
    std::cout << "  " << recipe.window << " under the crash: " << toldName(outcome) << ": "
              << told.join(" / ").left(200).toStdString() << "\n";
    EXPECT_EQ(tt::tablesDigest(*own->look()), before) << recipe.window << ": the cut save stored something";
    EXPECT_EQ(outcome, Told::NothingSaved) << recipe.window << ": " << told.join(" / ").toStdString();
    // The entry the window kept is stored once by the next save.
    messages.clear();
    tt::walk::save(*driver, recipe);
    EXPECT_EQ(stored(recipe, own->look().get()), storedBefore + 1)
        << recipe.window << ", saved again: " << messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(tt::toldStored(messages.texts())) << messages.texts().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecipe, ServerCrashWalkTest, ::testing::ValuesIn(crashCases()),
                         [](const ::testing::TestParamInfo<std::pair<size_t, tt::PgServer::Crash>>& info) {
                             return std::string(tt::walk::allRecipes()[info.param.first].window)
                                    + (info.param.second == tt::PgServer::Crash::Immediate ? "_Immediate"
                                                                                           : "_KilledProcess");
                         });

INSTANTIATE_TEST_SUITE_P(EachStop, ServerOutageWalkTest, ::testing::Values(Stop::Immediate, Stop::Fast),
                         [](const ::testing::TestParamInfo<Stop>& info) {
                             return std::string(info.param == Stop::Immediate ? "Immediate" : "Fast");
                         });
