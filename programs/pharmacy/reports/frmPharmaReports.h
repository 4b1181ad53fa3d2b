#pragma once

#include "programs/pharmacy/reports/PharmaReportTypes.h"
#include "shared/reports/ReportForm.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tervian::pharma {

// The pharmacy's report form: the report type the menu chose (ProgramState::ReportType)
// decides its heading, the one or two filter panels it offers, the check "&Execute"
// makes and the report it runs into the viewer.
class frmPharmaReports : public reports::ReportForm {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmPharmaReports(QWidget* parent = nullptr);

    // The check, the preview right, then the type's template over its named query with
    // the filters' values, the viewer, and the preview recorded.
    void cmdExecute_Click() override;
    // Follows the list's choice: its code, 0 for none.
    void cboType_Click();
    // True when the filters hold something the type refuses (its message shown). Sets
    // the start and end letters first, for every type.
    bool fnValidate();

    qint32 selectedTypeCode() const { return SelectedTypeCode; }
    const QString& startLetters() const { return StartLetters; }
    const QString& endLetters() const { return EndLetters; }
    // The values a run takes from the filters as they stand.
    PharmaReportChoice choice() const;

private:
    void Form_Load();
    void fnHide();
    void fnShow();

    qint32 SelectedTypeCode = 0;
    QString StartLetters;
    QString EndLetters;

    QGroupBox* fraLetters;
    QLineEdit* txtStart;
    QLineEdit* txtEnd;
    QGroupBox* fraNo;
    QLineEdit* txtStartno;
    QLineEdit* txtEndno;
    QGroupBox* fraDate;
    QLabel* lblFromdate;
    QLabel* lblTodate;
    QDateEdit* dtpFromdate;
    QDateEdit* dtpTodate;
    QGroupBox* fraType;
    QLabel* lblType;
    QComboBox* cboType;
};

// Registers the report form and the named queries of its report types.
void registerReportForms();

}  // namespace tervian::pharma
