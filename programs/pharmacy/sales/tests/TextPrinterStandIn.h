#pragma once
// A device file that stands for the machine's text printer: dbconfig.ini of the program
// folder names it, and what the text printer is sent lands in it.

#include "kit/textprint/TextPreview.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tervian::pharma::testing {

class TextPrinterStandIn {
public:
    explicit TextPrinterStandIn(const QString& programFolder) : device_(QDir(dir_.path()).filePath("lp0")) {
        QFile(device_).open(QIODevice::WriteOnly);
        QFile ini(QDir(programFolder).filePath("dbconfig.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write("[Printer]\nTEXTPRINTER=" + device_.toLocal8Bit() + "\n");
    }
    QByteArray printed() const {
        QFile f(device_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void clear() const { QFile(device_).resize(0); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString device_;
};

// The text preview window open now; null when none is.
inline textprint::frmTextPreview* openTextPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<textprint::frmTextPreview*>(w))
            return preview;
    return nullptr;
}

// Closes every text preview window left open.
inline void closeTextPreviews() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<textprint::frmTextPreview*>(w))
            delete w;
}

}  // namespace tervian::pharma::testing
