#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace tervian::printing {

// The message templates: one text per purpose and type (SMS or e-mail) in COMMASTER,
// with placeholders "<caption>" inserted from the purpose's list of captions.
// Keys: F4 closes at once, Esc asks first.
class frmCommMaster : public ui::Form {
    Q_OBJECT
public:
    explicit frmCommMaster(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void cmdUpdate_Click();
    void btnExit_Click();

    // True when every "<" of the text has a ">" somewhere after it.
    static bool Data_Check(const QString& text);

private:
    void Show_MessageText();
    void Fill_FieldDetails();
    void cmbMessageFor_Click();
    void cmbMessageType_Click();
    void cmbFieldDetails_Click();

    QComboBox* cmbMessageFor = nullptr;
    QComboBox* cmbMessageType = nullptr;
    QComboBox* cmbFieldDetails = nullptr;
    QPlainTextEdit* txtMessageText = nullptr;
    bool loading_ = false;
    bool filling_ = false;
};

}  // namespace tervian::printing
