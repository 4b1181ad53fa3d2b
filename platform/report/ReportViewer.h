#pragma once

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolBar;
class QAction;

namespace tervian::report {

class ReportLayout;

// The program's one current report: the report the latest run prepared, which the
// viewer shows. It stays set after the run.
std::shared_ptr<Report> currentReport();
void setCurrentReport(std::shared_ptr<Report> report);

// Where the viewer's failures are recorded (the program's error log). Without one
// they go to the debug output.
using ErrorLog = std::function<void(const QString& formName, const QString& procedureName, const std::exception&)>;
void setErrorLog(ErrorLog log);
void logError(const QString& formName, const QString& procedureName, const std::exception& error);

// The viewer control: shows a report's pages one at a time with a zoom, pages through
// them, prints (with the printer dialog) and exports to PDF. Pages are laid out while
// the user looks at the first ones.
class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return report_; }
    // Reads the report's rows and shows its first page; failures are thrown. A report whose
    // pages tell their count is laid out whole first, a slice at a time with its progress
    // and Cancel once a slice has not finished it; cancelled, it shows no page.
    void viewReport();
    // True when the user cancelled the laying out before the first page showed.
    bool openingCancelled() const { return openingCancelled_; }

    // The two options: the toolbar, and the print and export buttons on it.
    void setDisplayToolbar(bool on);
    bool displaysToolbar() const;
    void setEnablePrinting(bool on);
    bool printingEnabled() const;

    // Zoom in per cent (10 to 400).
    void setZoom(int percent);
    int zoom() const { return zoom_; }

    // The page shown, from 1 (0 before a report is shown).
    int currentPage() const { return page_ + 1; }
    // The pages laid out so far, and whether that is all of them.
    int pagesKnown() const;
    bool allPagesKnown() const;
    void showFirstPage();
    void showPreviousPage();
    void showNextPage();
    void showLastPage();
    // Shows a page (from 1); false when the report has no such page.
    bool showPage(int page);
    // The page shown, as drawn at the current zoom.
    QImage pageImage() const { return image_; }

    // Prints through the printer dialog (answered by the modal hook in tests).
    void printReport();
    // Asks for a file name and writes the report there as PDF, its progress with Cancel
    // shown from the start; a failure is told.
    void exportReport();

private:
    void refresh();
    void layoutInBackground();
    void updateStatus();
    // Lays out the pages not yet laid out a slice at a time, the window's events going on
    // between slices, under a progress with Cancel over `over` (window-modal; over none,
    // application-modal), shown from the start or once a first slice has not finished
    // them; false when cancelled.
    bool layOutEveryPage(const QString& title, QWidget* over, bool progressAtOnce);

    std::shared_ptr<Report> report_;
    std::unique_ptr<ReportLayout> layout_;
    int page_ = -1;
    bool openingCancelled_ = false;
    int zoom_ = 100;
    QImage image_;

    QToolBar* toolbar_ = nullptr;
    QAction* print_ = nullptr;
    QAction* export_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* canvas_ = nullptr;
    QTimer* background_ = nullptr;
};

// The one preview window of the suite. It shows the current report, fills itself with
// the viewer control and opens maximised; it is shown modally through ui::Modal.
class frmReportViewer : public ui::Form {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);

    ReportView& viewer() { return *CRV; }

    void Form_Load();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ReportView* CRV = nullptr;
};

// Shows the current report in a new viewer, modally; returns when it is closed. False when
// it was not shown: the user cancelled laying out its pages before the first showed.
bool showReportViewer(QWidget* parent = nullptr);

// Writes the report as PDF (Report::exportToPdf) with its progress and Cancel over the
// window from the start ("dlgExportProgress", window-modal), the window's events going on
// between slices of the work (pages laid out, then written). False when cancelled, which
// leaves no file; throws as exportToPdf does.
bool exportPdfWithProgress(QWidget* window, const Report& report, const QString& path);

// Prints the report (Report::printOut, with the printer dialog when asked) with its
// progress and Cancel over the window from the start ("dlgPrintProgress"), as the export
// does: the window's events go on while the pages are laid out and written and while the
// print service takes the job. False when cancelled (nothing is printed) or not printed.
bool printWithProgress(QWidget* window, Report& report, bool promptUser);

}  // namespace tervian::report
