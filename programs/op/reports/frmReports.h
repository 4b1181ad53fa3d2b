#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tervian::op {

// The out-patient report form: the heading and filters of the report the menu chose
// (ProgramState::ReportType), and its run into the report viewer.
class frmReports : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmReports(QWidget* parent = nullptr);
    ~frmReports() override;

    bool previewKey(QKeyEvent* event) override;

    // The run: the preview right, the type's template over its named query with the
    // values of the filters, the viewer, then the preview recorded.
    void cmdExecute_Click();
    void cmdExit_Click();
    // Follows the choice of the list: its code, 0 for none.
    void cboType_Click();
    // The shift code of the shift list's text; any other text keeps the last code.
    void fnGetShift(const QComboBox& shiftList);

    qint32 chosenCode() const { return ChosenCode; }
    qint16 reportShift() const { return ReportShift; }

private:
    void Form_Load();
    void fnHide();
    void fnShow();

    qint32 ChosenCode = 0;
    qint16 ReportShift = 0;

    QLabel* lblHeading;
    QGroupBox* fraDate;
    QDateEdit* dtpFromdate;
    QDateEdit* dtpTodate;
    QLabel* lblShift;
    QComboBox* cboDateShift;
    QGroupBox* fraType;
    QLabel* lblType;
    QComboBox* cboType;
    QPushButton* cmdExecute;
    QPushButton* cmdExit;
};

// Registers the report form and the named queries of its reports.
void registerReportForm();

}  // namespace tervian::op
