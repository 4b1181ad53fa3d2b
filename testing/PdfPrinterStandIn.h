#pragma once
// A PDF file that stands for the system printer: while the stand-in lives, what the
// reports print lands in it, and its text can be read back.

#include "platform/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace tervian::testing {

class PdfPrinterStandIn {
public:
    explicit PdfPrinterStandIn(QString path) : path_(std::move(path)) {
        report::Report::setPrinterProvider([path = path_] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
    }
    ~PdfPrinterStandIn() { report::Report::setPrinterProvider({}); }
    PdfPrinterStandIn(const PdfPrinterStandIn&) = delete;
    PdfPrinterStandIn& operator=(const PdfPrinterStandIn&) = delete;

    const QString& path() const { return path_; }
    // The printed text with its white space simplified; the file is removed, so the next
    // print starts a new one.
    QString takeText() const {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(60000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QFile::remove(path_);
        return out;
    }

private:
    QString path_;
};

}  // namespace tervian::testing
