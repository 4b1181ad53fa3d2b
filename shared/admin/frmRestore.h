#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tervian::admin {

// Puts a backup file back over the suite's database after checking it whole, ends the
// other programs' connections first, and then ends the program.
class frmRestore : public ui::Form {
    Q_OBJECT
public:
    explicit frmRestore(QWidget* parent = nullptr);
    ~frmRestore() override;
    static const QString FormName;
    bool previewKey(QKeyEvent* event) override;
    QString path() const;

    // Replaces the open-file dialog (tests): given the folder, returns the chosen path or
    // an empty text for Cancel.
    using FilePicker = std::function<QString(const QString& folder)>;
    static void setFilePicker(FilePicker picker);
    // Replaces the end of the program after a restore (tests).
    static void setProgramEnd(std::function<void()> end);

public slots:
    void btnChange_Click();
    void btnRestore_Click();
    void btnClose_Click();
    void Timer1_Timer();

private:
    void endProgram();

    QPlainTextEdit* txtPath;
    QPushButton* btnChange;
    QPushButton* btnRestore;
    QPushButton* btnClose;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    QString completion_;
    bool restored_ = false;  // the database was replaced: the program must end
    bool ended_ = false;
};

}  // namespace tervian::admin
