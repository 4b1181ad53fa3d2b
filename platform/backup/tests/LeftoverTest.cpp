/*
 * Checks that backups leave no SQLite database in clear behind them, and that version 1 files
 * still open. The leftover tests point TMPDIR at a folder of their own, run backups there in a
 * child process or in this one, call removeLeftoverCopies and search the folder for files that
 * begin like a database. The format test needs no database: it builds a version 1 file by hand
 * with libsodium and gives it to BackupReader.
 */
#include "platform/backup/Backup.h"
#include "platform/backup/BackupFile.h"

#include "testing/TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace tervian;
using backup::BackupError;

namespace {

// Files under the folder that hold a database in clear.
QStringList plainCopies(const QString& folder) {
    QStringList found;
    // Hidden files and subfolders are included, since a copy may lie in a work folder of its own.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // An SQLite file starts with these 15 characters and a zero byte. A file that is still
        // empty, or that vanished after it was listed, does not count.
        if (f.open(QIODevice::ReadOnly) && f.read(15) == "SQLite format 3")
            found << f.fileName();
    }
    return found;
}

// Points TMPDIR at a folder for as long as the object lives. The variable belongs to the whole
// process, so the old value is saved before it is overwritten and put back at the end of the
// scope.
class TempFolder {
public:
    explicit TempFolder(const QString& path) : previous_(qgetenv("TMPDIR")) { qputenv("TMPDIR", path.toLocal8Bit()); }
    ~TempFolder() {
        // qgetenv gives an empty array for an unset variable, so empty is put back as unset.
        if (previous_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }

private:
    QByteArray previous_;
};

}  // namespace

// A backup killed while it copied left the database in clear in a temporary folder for ever.
TEST(BackupLeftovers, KilledBackupsLeaveNoPlainCopyAfterTheNextStart) {
    if (tervian::testing::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "a PostgreSQL dump is encrypted as it streams; nothing plain reaches the disk";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString temp = QDir(work.path()).filePath("tmp");
    const QString out = QDir(work.path()).filePath("Backup");
    ASSERT_TRUE(QDir().mkpath(temp) && QDir().mkpath(out));
    const QString source = QDir(work.path()).filePath("clinic.db");
    {
        // The block closes the database before the child opens it.
        db::ConnectionSettings settings;
        settings.engine = db::Engine::Sqlite;
        settings.database = source;
        db::Database db(settings);
        db.open();
        db.exec("CREATE TABLE bulk (id INTEGER PRIMARY KEY, body TEXT)");
        // 30,000 rows of 1,000 hex characters make about 30 MB, so copying takes long enough for a
        // kill to fall into it.
        db.exec("INSERT INTO bulk (body) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "30000) SELECT hex(randomblob(500)) FROM n");
        // Moves everything from the write-ahead log into the database file and empties the log.
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // The helper program is expected in the same folder as the running test program.
    const QString child = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + "/tervian-backup-child";
    ASSERT_TRUE(QFileInfo(child).isExecutable()) << child.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child alone; this process keeps its own TMPDIR until a TempFolder changes it.
    env.insert("TMPDIR", temp);
    const auto startChild = [&](QProcess& p) {
        p.setProcessEnvironment(env);
        p.start(child, {source, QDir(out).filePath("clinic.Bak"), "580"});
        EXPECT_TRUE(p.waitForStarted());
    };

    QElapsedTimer timer;
    timer.start();
    {
        // One undisturbed run shows that the child works and measures how long a backup takes
        // here.
        QProcess whole;
        startChild(whole);
        ASSERT_TRUE(whole.waitForFinished(120000));
        ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    }
    // At least 50 ms: a run of 12 ms counts as 50, so the random moments fall between 0 and 49 ms
    // and the watching below gives up after 200.
    const qint64 full = std::max<qint64>(50, timer.elapsed());
    EXPECT_TRUE(plainCopies(temp).isEmpty());

    int caughtCopying = 0;
    for (int round = 0; round < 20; ++round) {
        // Half the kills at a random moment; the other half as soon as the plain copy is
        // seen on disk, so that some kill falls while it exists however loaded the machine.
        const bool watchTheCopy = round % 2 == 0;
        qint64 at = QRandomGenerator::global()->bounded(full);
        QProcess p;
        startChild(p);
        if (watchTheCopy) {
            QElapsedTimer waited;
            waited.start();
            // Ends when the copy appears, when the child has finished, or after four times the
            // measured duration, so a round cannot hang.
            while (plainCopies(temp).isEmpty() && p.state() != QProcess::NotRunning && waited.elapsed() < 4 * full)
                QThread::msleep(1);
            at = waited.elapsed();
        } else {
            QThread::msleep(at);
        }
        // On Unix this is SIGKILL, which the child cannot handle, so none of its own cleanup runs.
        p.kill();
        p.waitForFinished(10000);
        // Counted after the child's end and before the cleaning, so it tells the rounds in which
        // there was something to remove.
        if (!plainCopies(temp).isEmpty())
            ++caughtCopying;
        // The cleaning runs in this process and has to look in the folder the child used.
        const TempFolder tmp(temp);
        backup::removeLeftoverCopies();  // what the next start of a program does
        EXPECT_EQ(plainCopies(temp), QStringList()) << "round " << round << " killed after " << at << " ms";
        EXPECT_EQ(plainCopies(out), QStringList()) << "round " << round;
    }
    EXPECT_GE(caughtCopying, 1) << "no kill fell while the copy existed; the test proved nothing";
}

TEST(BackupLeftovers, ACopyOfABackupAtWorkIsKept) {
    QTemporaryDir elsewhere;
    QTemporaryDir temp;
    // Declared after temp, so TMPDIR is put back before the folder is deleted.
    const TempFolder tmp(temp.path());
    const QString stale = QDir(temp.path()).filePath("tervian-work-stale1");
    ASSERT_TRUE(QDir().mkpath(stale));
    // The temporary QFile is destroyed at the end of the statement, which leaves a lock file that
    // nobody holds, as after a killed backup.
    QFile(QDir(stale).filePath("lock")).open(QIODevice::WriteOnly);
    QFile plain(QDir(stale).filePath("copy.db"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // These 15 bytes are enough for plainCopies to count the file.
    plain.write("SQLite format 3");
    plain.close();
    const QString other = QDir(temp.path()).filePath("unrelated");
    ASSERT_TRUE(QDir().mkpath(other));

    // A backup at work holds its folder's lock while the cleaning runs.
    bool keptWhileWorking = false;
    db::ConnectionSettings settings;
    settings.engine = db::Engine::Sqlite;
    // Kept outside the temporary folder, or the source itself would be counted as a plain copy.
    settings.database = QDir(elsewhere.path()).filePath("tiny.db");
    {
        db::Database db(settings);
        db.open();
        db.exec("CREATE TABLE t (x INTEGER)");
    }
    backup::backupDatabase(settings, QDir(elsewhere.path()).filePath("tiny.Bak"), "580", [&](double done) {
        // Tries in the middle of the backup until a copy was seen to survive. If no progress
        // between 0.1 and 0.9 is reported, keptWhileWorking stays false and the test fails.
        if (done > 0.1 && done < 0.9 && !keptWhileWorking) {
            backup::removeLeftoverCopies();
            // The cleaning has just removed the stale folder, which is checked below, so a copy
            // found here belongs to the running backup.
            keptWhileWorking = !plainCopies(temp.path()).isEmpty();
        }
    });
    EXPECT_TRUE(keptWhileWorking);
    EXPECT_FALSE(QFileInfo::exists(stale)) << "the killed backup's folder stayed";
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(plainCopies(temp.path()), QStringList());
}

// Files written before the key check was added still open, and a wrong password still
// shows as one.
TEST(BackupFileFormat, FirstVersionFilesStillOpen) {
    // sodium_init returns 1 when the library is already initialised, which is fine; only a
    // negative result is a failure.
    ASSERT_GE(sodium_init(), 0);
    const QByteArray dump = "the first version's dump";
    const QByteArray password = "580";
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    // The smallest limits keep the key derivation quick. They are stored in the header, from which
    // the key can be derived again.
    const quint64 ops = crypto_pwhash_OPSLIMIT_MIN;
    const quint64 mem = crypto_pwhash_MEMLIMIT_MIN;
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    ASSERT_EQ(crypto_pwhash(key, sizeof key, password.constData(), password.size(), salt, ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    crypto_secretstream_xchacha20poly1305_state state;
    unsigned char streamHeader[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_init_push(&state, streamHeader, key);
    QByteArray header("TVBACKUP");
    header.append(char(1)).append(char(1)).append(char(crypto_pwhash_ALG_ARGON2ID13)).append('\0');
    char number[8];
    qToLittleEndian<quint64>(ops, number);
    header.append(number, 8);
    qToLittleEndian<quint64>(mem, number);
    header.append(number, 8);
    // With the 16-byte salt and the 24-byte stream header the header comes to 68 bytes, and it
    // ends there: version 1 has no key check and no checksum.
    header.append(reinterpret_cast<const char*>(salt), sizeof salt);
    header.append(reinterpret_cast<const char*>(streamHeader), sizeof streamHeader);
    QByteArray sealed(dump.size() + crypto_secretstream_xchacha20poly1305_ABYTES, Qt::Uninitialized);
    unsigned long long sealedSize = 0;
    // The header goes in as additional data, which ties it to this piece. The single piece is
    // first and last at once, so it carries the final tag. 24 bytes of dump and 17 of overhead
    // give 41 sealed bytes.
    crypto_secretstream_xchacha20poly1305_push(&state, reinterpret_cast<unsigned char*>(sealed.data()), &sealedSize,
                                               reinterpret_cast<const unsigned char*>(dump.constData()), dump.size(),
                                               reinterpret_cast<const unsigned char*>(header.constData()),
                                               header.size(), crypto_secretstream_xchacha20poly1305_TAG_FINAL);
    char length[4];
    qToLittleEndian<quint32>(quint32(sealedSize), length);
    QByteArray file = header + QByteArray(length, 4) + sealed.left(qsizetype(sealedSize));

    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    backup::BackupReader reader(in, "580");
    QByteArray piece;
    ASSERT_TRUE(reader.next(piece));
    EXPECT_EQ(piece, dump);
    EXPECT_FALSE(reader.next(piece));

    // The first reader has used up its buffer, so the second starts on a new one over the same
    // bytes.
    QBuffer again(&file);
    again.open(QIODevice::ReadOnly);
    // Built outside the try: without a key check the constructor cannot tell a wrong password, and
    // the refusal has to come from the first piece.
    backup::BackupReader wrong(again, "581");
    try {
        wrong.next(piece);
        FAIL() << "a wrong password opened the file";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::Kind::WrongPassword);
    }
}
