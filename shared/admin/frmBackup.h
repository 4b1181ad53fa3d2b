#pragma once

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tervian::admin {

// Writes an encrypted backup of the suite's database into the program folder's Backup
// folder (or a file the user picks), then shows a short progress display.
class frmBackup : public ui::Form {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);
    static const QString FormName;
    bool previewKey(QKeyEvent* event) override;
    QString path() const;

    // Replaces the save-file dialog (tests): given the folder and the proposed name,
    // returns the chosen path or an empty text for Cancel.
    using FilePicker = std::function<QString(const QString& folder, const QString& proposed)>;
    static void setFilePicker(FilePicker picker);

public slots:
    void btnBackup_Click();
    void btnChange_Click();
    void btnClose_Click();
    void Timer1_Timer();

private:
    QString proposedPath() const;

    QPlainTextEdit* txtPath;
    QPushButton* btnChange;
    QPushButton* btnBackup;
    QPushButton* btnClose;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    QString completion_;
};

}  // namespace tervian::admin

namespace tervian::admin {

// Adds frmBackup to the form registry; every program's shell registers it.
void registerBackupForm();

}  // namespace tervian::admin
