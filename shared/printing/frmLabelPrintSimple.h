#pragma once

#include "platform/ui/Form.h"

#include <QStringList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::printing {

// The layout of address labels set side by side on plain text lines.
struct LabelLayout {
    double columnsPerRow = 0;        // labels across
    double spaceBetweenColumns = 0;  // blanks after each label on a line
    double spaceBetweenRows = 0;     // empty lines after each row of labels
    double labelWidth = 0;           // characters of a label line
};

// The lines of the labels, each label a list of its field values (every label the
// same number of fields), in the order they go across and down. A line of blanks is
// left out; a row of labels is followed by its empty lines. Throws AppError for a
// layout with no label across.
QStringList labelLines(const LabelLayout& layout, int fieldsPerLabel, const QVector<QStringList>& labels);

// The text fitted to the width: cut to it, or filled with blanks on the right.
QString Arange(const QString& text, int width);

// Patients' address labels: the fields and layout (kept in LABELSETTINGS and
// LABELFIELDS), the patients to print (their Gen_Patient.LabelPrint flag follows the
// ticks), printed on the text printer in draft mode, on the system printer otherwise,
// or previewed. Keys: F2 searches, F4 closes, F5 lists, F10 saves, F11 previews, F12 prints.
class frmLabelPrintSimple : public ui::Form {
    Q_OBJECT
public:
    explicit frmLabelPrintSimple(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void btnSave_Click();
    void cmdProcess_Click();
    void btnPrint_Click();
    void cmdPreview_Click();
    void chkCheckAll_Click();
    void cmdAddCustomer_Click();
    void btnSearchArea_Click();
    void btnClearArea_Click();
    void cmdStateSearch_Click();
    void cmdStateClear_Click();
    void cmdSearchCustomer_Click();
    void cmdClose_Click();

private:
    void Form_Load();
    void lvwSelected_ItemCheck(QTreeWidgetItem* item);
    // Sets the flags from the list and reads the flagged patients' labels.
    QVector<QStringList> selectedLabels(int* fieldsPerLabel) const;
    LabelLayout layoutOnForm() const;
    void labelRun(bool preview);
    void addPatientRow(const QString& opNo, const QString& name, qint32 patientCode, bool ticked);

    QLineEdit* txtColumnsPerRow = nullptr;
    QLineEdit* txtSpaceBetweenColoumn = nullptr;
    QLineEdit* txtSpaceBetweenRows = nullptr;
    QLineEdit* txtLabelWidth = nullptr;
    QComboBox* cmbFontName = nullptr;
    QLineEdit* txtFontSize = nullptr;
    QCheckBox* chkDMP = nullptr;
    QTreeWidget* lvwCust = nullptr;
    QLineEdit* txtAreaID = nullptr;
    QLineEdit* txtAreaName = nullptr;
    QLineEdit* txtStateId = nullptr;
    QLineEdit* txtStateName = nullptr;
    QComboBox* cmbSort = nullptr;
    QLineEdit* txtCustID = nullptr;
    QLineEdit* txtCustName = nullptr;
    QCheckBox* chkCheckAll = nullptr;
    QTreeWidget* lvwSelected = nullptr;
    QProgressBar* prbBar = nullptr;

    qint32 areaCode_ = 0;
    qint32 stateCode_ = 0;
    qint32 patientCode_ = 0;
    bool filling_ = false;
};

}  // namespace tervian::printing
