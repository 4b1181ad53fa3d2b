#pragma once

#include "platform/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

// Sends what the reports print while it lives to a PDF file in a folder of its own, and
// reads the printed text back.
class PdfCapture {
public:
    PdfCapture() : path_(dir_.filePath(QStringLiteral("printed.pdf"))) {
        tervian::report::Report::setPrinterProvider([path = path_] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
    }
    ~PdfCapture() { tervian::report::Report::setPrinterProvider({}); }

    bool printed() const { return QFile::exists(path_); }
    // The printed text laid out as on the page; empty when nothing was printed.
    QString text() const {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
        if (!pdftotext.waitForFinished(60000))
            return {};
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // A path in the capture's folder (a template file that is not there).
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString path_;
};
