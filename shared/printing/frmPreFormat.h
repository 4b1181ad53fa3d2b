#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::printing {

struct PreformatSearchSettings;
struct PreformatSearchResult;

// "Printing Pre Format": the designer of the text print formats. Header, body and
// footer templates of one document kind, the kind's field catalogue (the engine's own
// caption list), font and printer type, and the preview and test print of the stored
// format through the engine, bare or filled with a sample document.
class frmPreFormat : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmPreFormat(QWidget* parent = nullptr);

    qint32 currentFormatNo() const { return formatNo_; }
    QPlainTextEdit* target() const { return target_; }
    bool previewKey(QKeyEvent* event) override;

    // Fills the field tree with the catalogue of a kind (1 to 10).
    void fillCatalogue(int formatCode);
    // The first caption of the three boxes the chosen kind does not resolve; empty when
    // all resolve.
    QString Data_Check() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmbFormatType_Click();
    void cmdNew_Click();
    void formatSearch();
    void txtFormatID_LostFocus();
    void Restore_Values();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdSetDefault_Click();
    void cmdRemoveDefault_Click();
    void tvwInformations_NodeClick(QTreeWidgetItem* item);
    void cmbFontName_Click();
    void txtFontSize_LostFocus();
    void sampleSearch();
    void cmdPreview_Click();
    void btnPrint_Click();
    void fillFontList();
    void Default_Settings();
    bool checkTemplates();
    PreformatSearchResult runSearch(const PreformatSearchSettings& settings, const QString& reference);
    void handle(const QString& procedure, const std::function<void()>& work);

    qint32 formatNo_ = 0;
    QPlainTextEdit* target_ = nullptr;
    bool searching_ = false;

    QComboBox* cmbPrinterType = nullptr;
    QPushButton* cmdSetDefault = nullptr;
    QPushButton* cmdRemoveDefault = nullptr;
    QLabel* lblDefaultNumber = nullptr;
    QLineEdit* txtTotalLinesBody = nullptr;
    QLabel* lblNo = nullptr;
    QLineEdit* txtInvoiceNo = nullptr;
    QPushButton* cmdInvoiceSearch = nullptr;
    QPushButton* cmdInvoiceClear = nullptr;
    QComboBox* cmbFontName = nullptr;
    QLineEdit* txtFontSize = nullptr;
    QComboBox* cmbFormatType = nullptr;
    QLineEdit* txtFormatID = nullptr;
    QLineEdit* txtFormatName = nullptr;
    QPushButton* btnSearchSupplier = nullptr;
    QPushButton* btnSupplier = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    QTreeWidget* tvwInformations = nullptr;
    QPlainTextEdit* txtPageHeader = nullptr;
    QPlainTextEdit* txtPageBody = nullptr;
    QPlainTextEdit* txtPageFooter = nullptr;
};

}  // namespace tervian::printing
