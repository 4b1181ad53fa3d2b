#pragma once
// A stand-in raw printer: an `lp` first on PATH, in a folder of its own, that keeps the
// arguments it was called with ("args"), the job it was given ("job") and a line a call
// ("calls"), and fails as a stopped queue while LP_FAIL is set. The PATH it found is given
// back when it goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tervian::testing {

class LpStandIn {
public:
    LpStandIn() : oldPath_(qgetenv("PATH")) {
        QFile script(dir_.filePath(QStringLiteral("lp")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LP_DIR/args\"\ncat > \"$LP_DIR/job\"\n"
                     "echo x >> \"$LP_DIR/calls\"\n"
                     "[ -n \"$LP_FAIL\" ] && { echo 'lp: queue is stopped' >&2; exit 1; }\nexit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", dir_.path().toLocal8Bit() + ":" + oldPath_);
        qputenv("LP_DIR", dir_.path().toLocal8Bit());
        qunsetenv("LP_FAIL");
    }
    ~LpStandIn() {
        qputenv("PATH", oldPath_);
        qunsetenv("LP_FAIL");
    }
    LpStandIn(const LpStandIn&) = delete;
    LpStandIn& operator=(const LpStandIn&) = delete;

    // A file of its folder ("job", "calls", "args", or one a test puts there).
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }
    // The PATH before the stand-in, with the machine's own lp.
    const QByteArray& oldPath() const { return oldPath_; }

    // Names the text printer `queue` in the program folder's dbconfig.ini.
    static void nameTextPrinter(const QString& programFolder, const QString& queue) {
        QFile ini(QDir(programFolder).filePath(QStringLiteral("dbconfig.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Printer]\nTEXTPRINTER=" + queue.toUtf8() + "\n");
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

}  // namespace tervian::testing
