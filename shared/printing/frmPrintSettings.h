#pragma once

#include "platform/ui/Form.h"
#include "shared/printing/DefaultPrintSettings.h"

#include <QStringList>
#include <QVector>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tervian::printing {

// "Print Format Settings": how each document prints (text print format, the template
// in the program or a template file), on which printer, with which format or file.
// The grid is the working copy; Update writes the rows changed, in one transaction,
// and refuses to overwrite a row another station changed since it was read.
class frmPrintSettings : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmPrintSettings(QWidget* parent = nullptr);

    enum Column {
        ColFormatName, ColCode, ColFormName, ColTypeText, ColTypeCode, ColPrinterText, ColPrinterCode, ColDesignName,
        ColDesignCode, ColPath, ColHeader, ColFooter, ColumnCount
    };

    bool previewKey(QKeyEvent* event) override;
    int selectedRow() const { return selectedRow_; }

private:
    void Init_PrintGrid();
    void Load_PrintSettings();
    void Load_DesignList();
    void grdPrint_DblClick(int row);
    void cmbPrintType_Click();
    void cmdEdit_Click();
    void cmdDefault_Click();
    void btnUpdate_Click();
    void cmdSearchPath_Click();
    QStringList rowValues(int row) const;
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    void handle(const QString& procedure, const std::function<void()>& work);

    int selectedRow_ = 0;  // a printed document's code, 0 for none
    // What each grid row held when read, and its stored version (none: no row then).
    QVector<QStringList> loaded_;
    QVector<std::optional<int>> versions_;

    QTableWidget* grdPrint = nullptr;
    QLabel* lblFormName = nullptr;
    QComboBox* cmbPrintType = nullptr;
    QComboBox* cmbPrinterType = nullptr;
    QComboBox* cmbPrefromatName = nullptr;
    QComboBox* cmbBranch = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdSearchPath = nullptr;
    QLineEdit* txtPageHeader = nullptr;
    QLineEdit* txtPageFooter = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* cmdRetrieve = nullptr;
};

}  // namespace tervian::printing
