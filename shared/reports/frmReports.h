#pragma once

#include "platform/report/Report.h"
#include "shared/reports/ReportCatalogue.h"
#include "shared/reports/ReportForm.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;

namespace tervian::reports {

// What the form shows for a report: its heading, the caption of the date frame (none: no
// date frame), whether the shift list shows, and for the reports filtered by a list the
// list's label and the statement that fills it (code first, then text).
struct ReportSetup {
    qint16 type;
    const char* heading;
    const char* dateCaption;
    const char* listLabel = nullptr;
    const char* listQuery = nullptr;
    bool shift = true;
};

// The reports one program's report form runs: the set-up, the catalogue entry and the
// template of each report number.
struct ReportBook {
    std::function<const ReportSetup*(qint16 type)> setup;
    std::function<std::optional<CatalogueEntry>(qint16 type, const ReportChoice& choice)> entry;
    std::function<std::shared_ptr<report::Report>(qint16 type)> report;
    bool typedListText = false;  // the pick list takes typed text, which the run reads
};

// The report form of the out-patient and in-patient programs: the heading and filters of the report the menu chose
// (ProgramState::ReportType), and its run into the report viewer.
class frmReports : public ReportForm {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmReports(const ReportBook& book, QWidget* parent = nullptr);

    // The run: the preview right, the type's template over its named query with the
    // values of the filters, the viewer, then the preview recorded.
    void cmdExecute_Click() override;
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

    const ReportBook& Book;
    qint32 ChosenCode = 0;
    qint16 ReportShift = 0;

    QGroupBox* fraDate;
    QDateEdit* dtpFromdate;
    QDateEdit* dtpTodate;
    QLabel* lblShift;
    QComboBox* cboDateShift;
    QGroupBox* fraType;
    QLabel* lblType;
    QComboBox* cboType;
};

}  // namespace tervian::reports
