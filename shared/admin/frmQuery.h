#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tervian::runtime {
struct ErrorInfo;
}

namespace tervian::admin {

// Runs one statement that the built-in administrator types, on a connection of its own,
// and tells how many rows it affected (a query: how many it returned).
class frmQuery : public ui::Form {
    Q_OBJECT
public:
    explicit frmQuery(QWidget* parent = nullptr);
    static const QString FormName;
    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnExecute_Click();
    void btnClose_Click();

private:
    // Tells and logs a failure of the statement.
    void failed(const runtime::ErrorInfo& error);
    // Tells why the text cannot be sent and selects the character at the place given.
    void refuseCharacter(qsizetype at, const QString& message);

    QPlainTextEdit* txtQuery;
    QLabel* lblMsg;
    QPushButton* btnExecute;
    QPushButton* btnClose;
};

}  // namespace tervian::admin
