// Every writer of files in the suite under the one rule of platform/files: only a regular
// file of one name is replaced, in folders of their own; a symbolic link, a hard link, a
// pipe, a socket or a linked folder on the way is refused and told, and a write the disk
// cannot take leaves nothing behind. The backup and the report's PDF used to follow a
// link (overwriting the file it named) and replace a pipe, telling the file written; the
// exports wrote through a hard link and a linked folder; a full disk left an empty file.
#include "kit/textprint/TextOutput.h"
#include "platform/backup/Backup.h"
#include "platform/files/PrivateFile.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "platform/sheet/Sheet.h"
#include "runtime/FormHelpers.h"
#include "testing/FileSizeLimit.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tervian;

namespace {

// A writer of the suite: writes `path`, answering true when it told the file written, and
// the reason it told otherwise.
struct Writer {
    const char* name;
    std::function<bool(const QString& path, QString* why)> write;
    bool appends = false;  // a log that adds to what stands there: a full disk cuts its last line
};

// Runs the writer, catching what it throws as its telling.
bool told(const Writer& writer, const QString& path, QString* why) {
    try {
        return writer.write(path, why);
    } catch (const std::exception& e) {
        *why = QString::fromUtf8(e.what());
    }
    if (why->isEmpty())
        *why = QStringLiteral("(thrown)");
    return false;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Text long enough to pass the file size limit of the full-disk case.
QString longText() { return QString(QStringLiteral("Patient 0001 HAEMOGLOBIN 13.5 g/dL\n")).repeated(400); }

class FileWritersTest : public tervian::testing::DatabaseTest {
protected:
    std::vector<Writer> writers() {
        const auto report = std::make_shared<report::Report>(report::parseTemplate(QStringLiteral(R"([Report]
Title = Result

[ReportHeader]
Height = 600
Text = 0, 0, 9000, 400, "HAEMOGLOBIN 13.5 g/dL"
)")));
        const auto table = [] {
            sheet::Table t;
            t.rows = {{{QStringLiteral("Name")}, {QStringLiteral("Amount")}}};
            for (int i = 0; i < 300; ++i)
                t.rows.append({{QStringLiteral("Patient %1 of the ward").arg(i)}, {QString::number(i * 17)}});
            return t;
        }();
        const db::ConnectionSettings settings = database().settings();
        return {
            {"backup",
             [settings](const QString& path, QString*) {
                 backup::backupDatabase(settings, path, QStringLiteral("580"));
                 return true;
             }},
            {"report PDF", [report](const QString& path, QString*) { return report->exportToPdf(path); }},
            {"workbook",
             [table](const QString& path, QString* why) {
                 return sheet::writeWorkbook(path, QStringLiteral("H"), QStringLiteral("T"), table, why);
             }},
            {"HTML table",
             [table](const QString& path, QString* why) {
                 return sheet::writeHtmlTable(path, QStringLiteral("H"), QStringLiteral("T"), table, why);
             }},
            // The text bills and results (OP, pharmacy, laboratory, stock list), the PDF a
            // printer writes to a file.
            {"text print", [](const QString& path, QString* why) {
                 return files::writePrivately(path, longText().toUtf8(), why);
             }},
            {"preview file",
             [](const QString& path, QString*) {
                 textprint::FileOutput out(path);
                 for (const QString& line : longText().split(QLatin1Char('\n')))
                     out.writeLine(line);
                 out.close();
                 return true;
             }},
            {"text printer's file",
             [](const QString& path, QString*) {
                 textprint::TextPrinter printer;
                 printer.device = path;
                 printer.send(longText().toUtf8());
                 return true;
             }},
            {"print file",
             [](const QString& path, QString* why) {
                 *why = QStringLiteral("not written");  // its answer carries no reason
                 if (!runtime::openPrintFile(7, path))
                     return false;
                 for (const QString& line : longText().split(QLatin1Char('\n')))
                     runtime::PrintLine(-1, 7, line);
                 return runtime::closePrintFile(7);
             }},
            {"error log",
             [](const QString& path, QString* why) {
                 files::PrivateFile log(path);
                 const QByteArray line = longText().toUtf8();
                 const bool written = log.openPrivately(files::PrivateFile::Content::Append)
                                      && log.write(line) == line.size() && log.flush();
                 *why = log.errorString();
                 return written;
             },
             true},
        };
    }
};

}  // namespace

TEST_F(FileWritersTest, EveryWriterReplacesOnlyARegularFileOfOneNameAndLeavesNothingWhenTheDiskIsFull) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        const QDir at(dir.path());
        const QString victim = at.filePath(QStringLiteral("victim.txt"));
        const auto kept = [&] { return contentOf(victim) == "kept"; };
        ASSERT_TRUE(files::writePrivately(victim, "kept"));

        // Nothing at the name, and an earlier file there: both written, owner-only.
        for (const char* name : {"new.out", "new.out"}) {
            QString why;
            EXPECT_TRUE(told(writer, at.filePath(QString::fromLatin1(name)), &why)) << why.toStdString();
            EXPECT_EQ(statOf(at.filePath(QString::fromLatin1(name))).st_mode & 0777, 0600u);
        }

        const QString link = at.filePath(QStringLiteral("link.out"));
        ASSERT_TRUE(QFile::link(victim, link));
        const QString hard = at.filePath(QStringLiteral("hard.out"));
        ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(hard).constData()), 0);
        const QString fifo = at.filePath(QStringLiteral("fifo.out"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString socketPath = at.filePath(QStringLiteral("sock.out"));
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(socketPath);
        ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
        std::copy(encoded.begin(), encoded.end(), address.sun_path);
        ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_TRUE(at.mkdir(QStringLiteral("real")));
        const QString linkedFolder = at.filePath(QStringLiteral("via"));
        ASSERT_TRUE(QFile::link(at.filePath(QStringLiteral("real")), linkedFolder));

        const struct {
            const char* what;
            QString path;
            std::function<bool()> leftAsItWas;
        } refused[] = {
            {"a symbolic link", link, [&] { return kept() && S_ISLNK(statOf(link).st_mode); }},
            {"a hard link", hard, [&] { return kept() && contentOf(hard) == "kept"; }},
            {"a pipe", fifo, [&] { return S_ISFIFO(statOf(fifo).st_mode); }},
            {"a socket", socketPath, [&] { return S_ISSOCK(statOf(socketPath).st_mode); }},
            {"a linked folder on the way", QDir(linkedFolder).filePath(QStringLiteral("in.out")),
             [&] { return QDir(at.filePath(QStringLiteral("real"))).isEmpty(QDir::AllEntries | QDir::Hidden
                                                                               | QDir::NoDotAndDotDot); }},
        };
        for (const auto& c : refused) {
            QString why;
            EXPECT_FALSE(told(writer, c.path, &why)) << c.what << " told written";
            EXPECT_FALSE(why.isEmpty()) << c.what;
            EXPECT_TRUE(c.leftAsItWas()) << c.what << " was changed";
        }
        ::close(sock);

        // A disk that takes no more: told, and neither the file nor a part of it is left.
        // (The process's file size limit stands in for a full filesystem, which a test
        // cannot mount: writes past it fail as on a full disk.)
        if (!writer.appends) {
            const QString full = at.filePath(QStringLiteral("full.out"));
            QString why;
            bool written = false;
            {
                const tervian::testing::FileSizeLimit limit(1024);
                written = told(writer, full, &why);
            }
            EXPECT_FALSE(written) << "told written on a full disk";
            EXPECT_FALSE(why.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(full)) << "a file of " << QFileInfo(full).size() << " bytes left behind";
            // And an earlier file at the name stays whole.
            written = false;
            {
                const tervian::testing::FileSizeLimit limit(1024);
                written = told(writer, at.filePath(QStringLiteral("new.out")), &why);
            }
            EXPECT_FALSE(written);
            EXPECT_GT(QFileInfo(at.filePath(QStringLiteral("new.out"))).size(), 1024);
        }
        const QStringList left = at.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : left)
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "a hidden part left behind: " << name.toStdString();
    }
}
