#pragma once

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;

namespace tervian::textprint {

// The text window that shows a preview file: fixed-pitch, read-only, no wrapping, and
// printable on the system printer in the same font.
class frmTextPreview : public ui::Form {
    Q_OBJECT
public:
    explicit frmTextPreview(QWidget* parent = nullptr);

    // Loads the file (lines ended by CR LF); false when it cannot be read.
    bool loadFile(const QString& path);
    QString text() const;
    const QString& fileName() const { return fileName_; }

    void btnPrint_Click();

private:
    QPlainTextEdit* txtPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QString fileName_;
};

// Shows the file in a new preview window, maximised, without waiting for it to close.
frmTextPreview* showTextPreview(const QString& path);

}  // namespace tervian::textprint
