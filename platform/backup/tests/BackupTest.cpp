/*
 * Runs backup, restore and the file check end to end against the test engine. The fixture fills a
 * database with numbered states and with text that cannot be compressed, and names a path for the
 * backup. The tests write a backup there, alter it or make the surroundings fail, and then compare
 * the list of states or the kind of the thrown BackupError. Two helpers turn an expected refusal
 * into its kind, so that a table of cases can compare it. Tests that need one engine, or the right
 * to mount a volume, skip themselves.
 */
#include "platform/backup/Backup.h"
#include "platform/backup/BackupFile.h"
#include "platform/db/Transaction.h"

#include "testing/PgRelay.h"
#include "testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace tervian;
namespace tt = tervian::testing;
using backup::BackupError;

#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

class BackupTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // inserts below would run with no database behind them.
        if (IsSkipped())
            return;
        for (int code = 1; code <= 300; ++code)
            db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)",
                      {code, QStringLiteral("State %1 with a longer name").arg(code)});
        // Enough text that does not compress for the file to need several pieces.
        for (int row = 0; row < 200; ++row) {
            // 600 random bytes become 800 characters of base64, which any text column takes. Over
            // 200 rows that is 120,000 bytes of pure randomness, a lower bound for the size of the
            // backup however well it is compressed.
            QByteArray noise(600, Qt::Uninitialized);
            for (char& c : noise)
                c = char(QRandomGenerator::global()->bounded(256));
            db().exec("INSERT INTO ERRENTRY (ErrNo, ErrDescription) VALUES (?, ?)",
                      {row, QString::fromLatin1(noise.toBase64())});
        }
        file = QDir(database().programFolder()).filePath("Clinic_18122026150709.Bak");
    }

    // One "code=name" entry per row, sorted by code, so two databases can be compared with a plain
    // list comparison and a mismatch prints readable rows.
    static QStringList states(db::Database& on) {
        QStringList names;
        QSqlQuery q = on.exec("SELECT Statecode, Statename FROM Gen_State ORDER BY Statecode");
        while (q.next())
            names << q.value(0).toString() + '=' + q.value(1).toString();
        return names;
    }

    // Expects the restore to throw and returns the kind. If it goes through, the failure is
    // recorded and FileFailed is returned merely to have a value: a caller that expects FileFailed
    // still fails, because of the recorded failure. An exception of another type is not caught
    // here and fails the test.
    static BackupError::Kind restoreFails(const tt::FreshDatabase& into, const QString& path,
                                          const QString& password) {
        try {
            backup::restoreDatabase(into.settings(), path, password);
        } catch (const BackupError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            return e.kind();
        }
        ADD_FAILURE() << "the restore went through";
        return BackupError::Kind::FileFailed;
    }

    // The counterpart of restoreFails for the check that needs no database. It passes the engine
    // under test, so a file written for the other engine is refused here too.
    static BackupError::Kind checkFails(const QString& path, const QString& password) {
        try {
            backup::checkBackupFile(path, password, tt::testEngine());
        } catch (const BackupError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "the check let the file through";
        return BackupError::Kind::FileFailed;
    }

    QString file;
};

}  // namespace

TEST(BackupNames, FolderAndFileFollowTheDatabaseAndTheMoment) {
    // Minute 7 and second 9 have one digit, so the expected names also prove the zero padding:
    // they end in 0709, not 79.
    const QDateTime when(QDate(2026, 12, 18), QTime(15, 7, 9));
    const struct {
        const char* database;
        const char* file;
    } cases[] = {
        {"Clinic", "Clinic_18122026150709.Bak"},
        {"tervian.db", "tervian.db_18122026150709.Bak"},
        // Used to name a file beside the database, or in a folder of Backup that is not there.
        {"/srv/tervian/clinic.db", "clinic.db_18122026150709.Bak"},
        {"archive/clinic.db", "clinic.db_18122026150709.Bak"},
    };
    // Only the last part of a path goes into the name, and its extension stays:
    // "archive/clinic.db" gives "clinic.db_" and the moment. The database is printed with a
    // mismatch to tell which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(backup::backupFileName(c.database, when), c.file) << c.database;
    EXPECT_EQ(backup::backupFolder("/opt/tervian"), "/opt/tervian/Backup");
}

TEST_F(BackupTest, PasswordSettingDefaultsWhenEmpty) {
    EXPECT_EQ(backup::backupPassword(db()), "580") << "no settings row";
    db().exec("INSERT INTO SETTINGS (BackupPassword) VALUES ('')");
    EXPECT_EQ(backup::backupPassword(db()), "580");
    // There is no WHERE because the row inserted above is the only one in the table.
    db().exec("UPDATE SETTINGS SET BackupPassword = 'k33p-0ut'");
    EXPECT_EQ(backup::backupPassword(db()), "k33p-0ut");
}

TEST_F(BackupTest, RestoresIntoAFreshDatabaseOnlyWithTheRightPassword) {
    const QStringList before = states(db());
    std::vector<double> progress;
    backup::backupDatabase(database().settings(), file, "580", [&](double d) { progress.push_back(d); });
    ASSERT_TRUE(QFile::exists(file));
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);

    // Used to be readable by every user of the machine.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries; 0600 leaves reading and writing
    // to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    EXPECT_TRUE(content.startsWith("TVBACKUP"));
    EXPECT_FALSE(content.contains("State 17 with a longer name")) << "the rows are readable in the file";
    EXPECT_FALSE(content.contains("CREATE TABLE"));

    tt::FreshDatabase target;
    auto targetDb = target.connect();
    // Code 900 lies outside the 1 to 300 of the fixture, so this row tells an untouched target
    // from a restored one.
    targetDb->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (900, 'only in the target')");
    targetDb->close();

    // The target has no open connection during these attempts; it is opened again afterwards to
    // look at the rows.
    EXPECT_EQ(restoreFails(target, file, "581"), BackupError::Kind::WrongPassword);
    EXPECT_EQ(restoreFails(target, file, ""), BackupError::Kind::WrongPassword);
    targetDb->open();
    EXPECT_EQ(states(*targetDb), QStringList{"900=only in the target"}) << "a refused restore changed the database";
    targetDb->close();

    // A table and a schema step that came after the backup do not outlive its restore.
    targetDb->open();
    targetDb->exec("CREATE TABLE Later_Table (x INTEGER)");
    targetDb->exec("INSERT INTO SchemaVersion (Version, Name) VALUES (9999, 'later')");
    targetDb->close();

    backup::restoreDatabase(target.settings(), file, "580");
    targetDb->open();
    // Equality with the whole list also proves that row 900 is gone: a restore replaces the
    // contents and does not merge into them.
    EXPECT_EQ(states(*targetDb), before);
    EXPECT_FALSE(targetDb->hasTable("Later_Table"));
    EXPECT_EQ(targetDb->scalar("SELECT COUNT(*) FROM SchemaVersion WHERE Version = 9999").toInt(), 0);
}

TEST_F(BackupTest, ChangedOrCutFilesAreRefused) {
    backup::backupDatabase(database().settings(), file, "580");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    tt::FreshDatabase target;

    // Each case is the good file with one change, made on a copy. Flipping a single bit with XOR
    // 0x01 guarantees a different byte and keeps the length, so the refusal cannot come from the
    // size.
    const struct {
        const char* what;
        QByteArray content;
        BackupError::Kind expected;
    } cases[] = {
        {"not a backup", QByteArray("SQLite format 3") + QByteArray(200, '\0'), BackupError::Kind::NotABackup},
        {"cut short", good.left(good.size() - 40), BackupError::Kind::Damaged},
        {"last piece dropped", good.left(good.size() / 2), BackupError::Kind::Damaged},
        {"a byte changed", [&] {
             QByteArray c = good;
             c[c.size() - 100] = char(c[c.size() - 100] ^ 0x01);
             return c;
         }(),
         BackupError::Kind::Damaged},
        // Both used to be reported as a wrong password.
        {"salt changed", [&] {
             // The fixed fields take 12 bytes and the two limits 16, so the salt fills bytes 28 to
             // 43 and byte 30 is inside it. A changed salt derives another key, which alone would
             // look like a wrong password; the header checksum has to catch it first.
             QByteArray c = good;
             c[30] = char(c[30] ^ 0x01);
             return c;
         }(),
         BackupError::Kind::Damaged},
        {"first piece changed", [&] {
             // By the time this piece fails to open, the key check has accepted the password, so
             // the failure has to be told as damage.
             QByteArray c = good;
             c[140] = char(c[140] ^ 0x01);
             return c;
         }(),
         BackupError::Kind::Damaged},
        {"key check changed", [&] {
             // The salt ends at byte 43 and the 24-byte stream header at byte 67, so byte 70 is
             // the third of the key check. The checksum covers the key check as well, which keeps
             // this from being told as a wrong password.
             QByteArray c = good;
             c[70] = char(c[70] ^ 0x01);
             return c;
         }(),
         BackupError::Kind::Damaged},
        {"extra bytes", good + "trailing", BackupError::Kind::Damaged},
    };
    const QString bad = file + ".bad";
    for (const auto& c : cases) {
        QFile out(bad);
        // Truncate matters because the cases share one path: a shorter case would otherwise keep
        // the tail of the one before.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        // The restore and the check must give the same answer for the same bytes.
        EXPECT_EQ(restoreFails(target, bad, "580"), c.expected) << c.what;
        EXPECT_EQ(checkFails(bad, "580"), c.expected) << c.what;
    }
    EXPECT_EQ(restoreFails(target, file + ".missing", "580"), BackupError::Kind::FileFailed);
}

TEST_F(BackupTest, FailedBackupLeavesNoFileAndKeepsAnOldOne) {
    db::ConnectionSettings missing = database().settings();
    // SQLite creates a missing file when it opens one, so the path goes through a folder that does
    // not exist, where the open has to fail.
    missing.database = missing.engine == db::Engine::Sqlite ? QStringLiteral("/nonexistent/folder/x.db")
                                                            : QStringLiteral("no_such_database_here");
    EXPECT_THROW(backup::backupDatabase(missing, file, "580"), BackupError);
    EXPECT_FALSE(QFile::exists(file));
    // The trailing star also finds partial files whose names carry something after ".Bak".
    EXPECT_TRUE(QDir(database().programFolder()).entryList({"*.Bak*"}, QDir::Files).isEmpty())
        << "a partial file was left behind";

    backup::backupDatabase(database().settings(), file, "580");
    const qint64 size = QFileInfo(file).size();
    EXPECT_THROW(backup::backupDatabase(missing, file, "580"), BackupError);
    // The size shows that the old file was not truncated or replaced; the restore below shows that
    // it can still be read.
    EXPECT_EQ(QFileInfo(file).size(), size) << "a failed backup damaged the earlier one";
    tt::FreshDatabase target;
    backup::restoreDatabase(target.settings(), file, "580");
    EXPECT_EQ(states(*target.connect(false)).size(), 300) << "restored into a database that did not exist yet";
}

// A full disk used to be told as "The backup file cannot be written: Unknown error".
TEST_F(BackupTest, ABackupOnAFullDiskSaysTheDiskIsFull) {
    // The volume holds 65,536 bytes and the fixture's random text needs at least 120,000, so the
    // backup has to run out of room.
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    // Mounting needs privileges that an ordinary run lacks.
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this run may not mount a small volume to fill";
    const QString onFull = QDir(mountPoint.path()).filePath("Clinic_18122026150709.Bak");
    try {
        backup::backupDatabase(database().settings(), onFull, "580");
        ADD_FAILURE() << "the backup went through on a full disk";
    } catch (const BackupError& e) {
        // An EXPECT, since a failing ASSERT would return and leave the volume mounted.
        EXPECT_TRUE(e.message().contains("the disk is full")) << e.message().toStdString();
    }
    // Looked at before the unmount: afterwards the path shows the empty folder underneath, and
    // this would pass whatever the volume held.
    EXPECT_TRUE(QDir(mountPoint.path()).entryList(QDir::Files).isEmpty()) << "a partial file was left behind";
    ::umount(where.constData());
}

TEST_F(BackupTest, TheWholeFileIsCheckedWithoutADatabase) {
    backup::backupDatabase(database().settings(), file, "580");
    // Passing means not throwing; a BackupError here would end the test as failed.
    backup::checkBackupFile(file, "580", tt::testEngine());
    EXPECT_EQ(checkFails(file, "581"), BackupError::Kind::WrongPassword);
    EXPECT_EQ(checkFails(file + ".missing", "580"), BackupError::Kind::FileFailed);

    const db::Engine other = tt::testEngine() == db::Engine::Sqlite ? db::Engine::Postgres : db::Engine::Sqlite;
    const QString foreign = file + ".other";
    {
        // The block closes the file before it is checked. The writer keeps a reference to out, so
        // it is declared after it and destroyed before it.
        QFile out(foreign);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        backup::BackupWriter writer(out, "580", other);
        writer.write("a dump of the other engine");
        writer.finish();
    }
    // The password is right and the file is whole, so the engine is the one thing left to refuse.
    EXPECT_EQ(checkFails(foreign, "580"), BackupError::Kind::WrongEngine);
}

TEST_F(BackupTest, AConnectionOpenDuringARestoreRefusesItsNextSave) {
    backup::backupDatabase(database().settings(), file, "580");
    // Leaves 10 of the 300 states, so counting 300 later proves that the restore took place.
    db().exec("DELETE FROM Gen_State WHERE Statecode > 10");
    auto other = database().connect();
    other->exec("SELECT COUNT(*) FROM Gen_State");

    db().endOtherSessions();
    backup::restoreDatabase(database().settings(), file, "580");
    try {
        // The beginning, the insert and the commit are all inside the try: the test accepts the
        // refusal at any of the three, as long as the save does not go through.
        db::Transaction t(*other);
        other->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (5000, 'lost')");
        t.commit();
        ADD_FAILURE() << "a save went into the restored database";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().contains("restored from a backup")) << e.description().toStdString();
    }
    auto fresh = database().connect();
    EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 300);
    EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 5000").toInt(), 0);
    // A connection made after the restore must be able to save, so the refusal belongs to the old
    // connection and not to the database.
    db::Transaction t(*fresh);
    fresh->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (5001, 'after')");
    t.commit();
}

// A restore whose COMMIT reached the server but whose answer was lost was told failed ("psql
// failed: server closed the connection unexpectedly"), the program running on, while the
// database had been replaced. The database is asked: it holds the backup, and the restore
// is told done; with the COMMIT lost before the server saw it, the database is as it was
// and the restore is told failed.
TEST_F(BackupTest, ARestoreWhoseEndIsLostIsToldAsTheDatabaseHoldsIt) {
    if (tt::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite's restore runs inside the program: no answer is lost";
    const QStringList backedUp = states(db());
    backup::backupDatabase(database().settings(), file, "580");
    tt::FreshDatabase target;
    auto targetDb = target.connect();
    targetDb->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (900, 'only in the target')");
    const QStringList unchanged = states(*targetDb);
    targetDb->close();
    tt::PgRelay relay;
    // The restore alone goes through the relay. targetDb connects directly, so what it reads is
    // not touched by the faults.
    const db::ConnectionSettings through = relay.through(target.settings());

    // The lost COMMIT comes first because it must leave the target as it was; the second restore
    // then replaces it.
    relay.loseCommit();
    try {
        backup::restoreDatabase(through, file, "580");
        ADD_FAILURE() << "a restore whose COMMIT was lost was told done";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::Kind::ToolFailed) << e.message().toStdString();
    }
    relay.heal();
    // Proves that the fault really happened, as the restore could have failed for another reason.
    // The count runs on, so it is 2 after the second fault.
    EXPECT_EQ(relay.faultsDone(), 1);
    targetDb->open();
    EXPECT_EQ(states(*targetDb), unchanged) << "a restore told failed changed the database";
    targetDb->close();

    relay.dropAnswerOfCommit();
    EXPECT_NO_THROW(backup::restoreDatabase(through, file, "580")) << "a restore the server committed was told failed";
    relay.heal();
    EXPECT_EQ(relay.faultsDone(), 2);
    targetDb->open();
    EXPECT_EQ(states(*targetDb), backedUp);
}

// The SQLite restore made a missing database file with a plain open, which follows a link
// left at its name (to wherever it points). A link there is refused, and nothing is made
// where it points.
TEST_F(BackupTest, ARestoreRefusesALinkAtTheDatabasesName) {
    if (tt::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "the database is a file on SQLite alone";
    backup::backupDatabase(database().settings(), file, "580");
    QTemporaryDir elsewhere;
    const QString pointedAt = QDir(elsewhere.path()).filePath("not-the-database.db");
    db::ConnectionSettings linked = database().settings();
    linked.database = QDir(database().programFolder()).filePath("linked.db");
    // The first argument is what the link points at, the second the link's own name. The target
    // does not exist, so an open that follows the link would create it.
    ASSERT_TRUE(QFile::link(pointedAt, linked.database));
    try {
        backup::restoreDatabase(linked, file, "580");
        ADD_FAILURE() << "the restore wrote through a link";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::Kind::FileFailed);
        EXPECT_TRUE(e.message().contains("link")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pointedAt));
}
