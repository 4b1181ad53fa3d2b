#pragma once

#include "platform/ui/Form.h"
#include "programs/lab/reports/LabReports.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace tervian::lab {

// "Transaction Reports": the laboratory's report menu. A menu item chooses a report
// and shows the filter it needs; Execute checks the filter and shows the report in the
// viewer, its rows narrowed by typed parameters of its view.
class frmLabReports : public ui::Form {
    Q_OBJECT
public:
    explicit frmLabReports(QWidget* parent = nullptr);

    static const QString FormName;

    // Resets the pickers and shows the heading and the frame of ReportSelection.
    void setcontrolVisible();
    // Empties the list and fills it from the statement: text and 32-bit item data.
    void populateComboValue(QComboBox& list, const QString& statement);
    // Fills the mobile-number list, each number once.
    void Mobileno();
    // Chooses a report of the menu (the menu items' handler).
    void chooseReport(const LabReportRow& row);
    void cmdExecute_Click();
    QString subHeading() const { return SubHeading; }

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void fnHide();
    bool fnValidate();
    bool checkDates(QDateEdit* from, QDateEdit* to, bool withRange);
    void fillListOf(const LabReportRow& row);

    QString SubHeading;
    QMenuBar* menuBar_ = nullptr;
    QLabel* lblHeading = nullptr;
    QGroupBox* fraDate = nullptr;
    QDateEdit* dtpFromdate = nullptr;
    QDateEdit* dtpTodate = nullptr;
    QGroupBox* fraFilter = nullptr;
    QLabel* lblfilterCaption = nullptr;
    QComboBox* cmbFilter = nullptr;
    QDateEdit* dtpfromdatefilter = nullptr;
    QDateEdit* dtptodatefilter = nullptr;
    QGroupBox* fraPatientFrame = nullptr;
    QLabel* lblpatientID = nullptr;
    QComboBox* cmbpatientID = nullptr;
    QDateEdit* patientfromdate = nullptr;
    QDateEdit* patienttodate = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdexit = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

// Registers the transaction reports window.
void registerLabReportsForm();

}  // namespace tervian::lab
