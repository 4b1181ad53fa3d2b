/*
 * Shows the current report on screen a page at a time, and runs the progress windows under which a
 * report is laid out, exported or printed. ReportView takes a report, makes a layout from it in
 * viewReport and draws one page of that layout as an image on a label in a scroll area. The layout
 * grows in slices on the window's own thread, either from a timer while the user reads or in one
 * run when the page count is needed. layout_ and page_ hold the view's state: without a layout, or
 * with page_ at -1, nothing is drawn. Printing and export start from the report itself, not from
 * that layout.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervian::report {

namespace {

// A function-local static is built on first use, so the store is ready whichever caller comes
// first. The reference returned lets the setter assign through it.
std::shared_ptr<Report>& currentStore() {
    static std::shared_ptr<Report> report;
    return report;
}

// An empty function here means that no log is set; logError tests for that before it calls.
ErrorLog& errorLogStore() {
    static ErrorLog log;
    return log;
}

// Pages laid out per step while the viewer waits for the user.
constexpr int BackgroundPages = 25;
constexpr double ScreenDpi = 96.0;

// The progress of an output over its window, with Cancel, shown from the start: the
// window's events go on each time it hears of a page laid out or written.
class OutputProgress {
public:
    // A range of 0 to 0 makes the bar a busy indicator, since no total is known until the pages
    // are laid out.
    OutputProgress(QWidget* window, const QString& name, const QString& title)
        : dialog_(QObject::tr("Reading the report"), QObject::tr("&Cancel"), 0, 0, window) {
        dialog_.setObjectName(name);
        dialog_.setWindowTitle(title);
        // Window-modal blocks only the parent's window, so without a parent the dialog has to
        // block the whole application while events are processed.
        dialog_.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        dialog_.setMinimumDuration(0);
        // By default the dialog resets and hides itself when the value reaches the maximum. Both
        // are off, so it stays up after the last page until this object is destroyed.
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        dialog_.show();
        // Lets the dialog appear before the first piece of work holds up the event loop.
        QCoreApplication::processEvents();
    }

    // The last count reported here becomes the total that written() shows. False means that Cancel
    // was pressed.
    bool laidOut(int pages) {
        pages_ = pages;
        dialog_.setLabelText(QObject::tr("Laying out page %1 of the report").arg(pages));
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

    bool written(int page) {
        // The first page written turns the busy bar into a measured one: after 40 pages laid out
        // the range becomes 0 to 40, and page 3 reads "Writing page 3 of 40".
        if (dialog_.maximum() != pages_)
            dialog_.setRange(0, pages_);
        dialog_.setLabelText(QObject::tr("Writing page %1 of %2 of the report").arg(page).arg(pages_));
        dialog_.setValue(page);
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

    // The callbacks hold a bare pointer to this object, so it must outlive the call they are
    // handed to.
    std::function<bool(int)> onLaidOut() {
        return [this](int pages) { return laidOut(pages); };
    }
    std::function<bool(int)> onWritten() {
        return [this](int page) { return written(page); };
    }

private:
    QProgressDialog dialog_;
    int pages_ = 0;
};

}  // namespace

std::shared_ptr<Report> currentReport() { return currentStore(); }
// The report replaced here lives on while a viewer still shares it.
void setCurrentReport(std::shared_ptr<Report> report) { currentStore() = std::move(report); }

void setErrorLog(ErrorLog log) { errorLogStore() = std::move(log); }

void logError(const QString& formName, const QString& procedureName, const std::exception& error) {
    if (errorLogStore())
        errorLogStore()(formName, procedureName, error);
    else
        qWarning().noquote() << formName << procedureName << error.what();
}

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CRV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tlbViewer"));
    auto addAction = [this](const QString& name, const QString& text, auto slot) {
        QAction* action = toolbar_->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addAction(QStringLiteral("actFirstPage"), tr("First"), &ReportView::showFirstPage);
    addAction(QStringLiteral("actPreviousPage"), tr("Previous"), &ReportView::showPreviousPage);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(120);
    pageLabel_->setAlignment(Qt::AlignCenter);
    toolbar_->addWidget(pageLabel_);
    addAction(QStringLiteral("actNextPage"), tr("Next"), &ReportView::showNextPage);
    addAction(QStringLiteral("actLastPage"), tr("Last"), &ReportView::showLastPage);
    toolbar_->addSeparator();
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->setCurrentIndex(zoomBox_->findData(100));
    // activated fires only when the user picks an entry, so setZoom can set the index itself
    // without being called again from here.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
    toolbar_->addWidget(zoomBox_);
    toolbar_->addSeparator();
    print_ = addAction(QStringLiteral("actPrint"), tr("Print"), &ReportView::printReport);
    export_ = addAction(QStringLiteral("actExport"), tr("Export PDF"), &ReportView::exportReport);
    layout->addWidget(toolbar_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    canvas_ = new QLabel;
    canvas_->setObjectName(QStringLiteral("lblPageImage"));
    scroll_->setWidget(canvas_);
    layout->addWidget(scroll_, 1);

    background_ = new QTimer(this);
    // A zero interval fires whenever the event loop has no other events waiting, so layout goes on
    // between the user's actions.
    background_->setInterval(0);
    connect(background_, &QTimer::timeout, this, &ReportView::layoutInBackground);
    updateStatus();
}

// Defined here because destroying layout_ needs the complete ReportLayout, which the header only
// declares.
ReportView::~ReportView() = default;

// Stops the timer and drops the old layout before the report it came from is replaced. The view
// stays blank until viewReport is called.
void ReportView::setReportSource(std::shared_ptr<Report> report) {
    background_->stop();
    layout_.reset();
    report_ = std::move(report);
    page_ = -1;
    image_ = {};
    canvas_->clear();
    updateStatus();
}

void ReportView::viewReport() {
    background_->stop();
    layout_.reset();
    page_ = -1;
    if (!report_)
        report_ = std::make_shared<Report>();
    // If this throws, layout_ is still empty and page_ is -1, so the view stays blank rather than
    // half set up.
    layout_ = report_->layout();
    openingCancelled_ = false;
    // "Page 1 of 2,001" needs every page laid out before the first is drawn: not in one
    // piece before the window answers again. The viewer is not shown yet, so the progress
    // stands over the window that is (the one the report was run from).
    if (layout_->needsPageCount() && !layout_->isComplete()
        && !layOutEveryPage(tr("Open Report"), QApplication::activeWindow(), false)) {
        // The partly built layout is dropped and page_ stays at -1, so a later setZoom finds
        // nothing to draw.
        openingCancelled_ = true;
        layout_.reset();
        updateStatus();
        return;
    }
    // Must be set before refresh, which draws nothing while page_ is negative.
    page_ = 0;
    refresh();
    if (!layout_->isComplete())
        background_->start();
}

bool ReportView::layOutEveryPage(const QString& title, QWidget* over, bool progressAtOnce) {
    constexpr qint64 SliceMs = 20;
    std::unique_ptr<OutputProgress> progress;
    if (progressAtOnce)
        progress = std::make_unique<OutputProgress>(over, QStringLiteral("dlgLayoutProgress"), title);
    QElapsedTimer slice;
    for (bool complete = layout_->isComplete(); !complete;) {
        slice.start();
        // At least one page is laid out per slice, however long it takes. With pages of 6 ms each,
        // the slice ends after the fourth, at 24 ms.
        do
            complete = layout_->layoutMore(1);
        while (!complete && slice.elapsed() < SliceMs);
        updateStatus();
        // A report finished within the first slice returns here without a progress window ever
        // flashing up.
        if (complete && !progress)
            break;
        if (!progress)
            progress = std::make_unique<OutputProgress>(over, QStringLiteral("dlgLayoutProgress"), title);
        // This is also asked after the final slice, so a Cancel pressed by then still counts
        // although the pages are all laid out.
        if (!progress->laidOut(layout_->pagesKnown()))
            return false;
    }
    return true;
}

void ReportView::setDisplayToolbar(bool on) { toolbar_->setVisible(on); }
// isHidden reports the toolbar's own setting; isVisible would also be false while the window
// around it is not shown.
bool ReportView::displaysToolbar() const { return !toolbar_->isHidden(); }
void ReportView::setEnablePrinting(bool on) {
    print_->setVisible(on);
    export_->setVisible(on);
}
bool ReportView::printingEnabled() const { return print_->isVisible(); }

void ReportView::setZoom(int percent) {
    // Out-of-range values are clamped: 5 becomes 10 and 1000 becomes 400.
    zoom_ = qBound(10, percent, 400);
    const int index = zoomBox_->findData(zoom_);
    // A zoom that is not in the list, such as 110, is still applied; the box then keeps its former
    // entry.
    if (index >= 0)
        zoomBox_->setCurrentIndex(index);
    refresh();
}

int ReportView::pagesKnown() const { return layout_ ? layout_->pagesKnown() : 0; }
bool ReportView::allPagesKnown() const { return layout_ && layout_->isComplete(); }

void ReportView::showFirstPage() { showPage(1); }
// On page 1 this asks for page 0, which showPage refuses, so the page stays as it is.
void ReportView::showPreviousPage() { showPage(currentPage() - 1); }
void ReportView::showNextPage() { showPage(currentPage() + 1); }

void ReportView::showLastPage() {
    if (!layout_)
        return;
    try {
        // The pages not yet laid out are laid out a slice at a time, the window's events
        // going on between slices, with their progress and Cancel (which stays where it is).
        if (!layOutEveryPage(tr("Last Page"), this, true))
            return;
        // With the layout complete, the pages known are the whole report, so their count is the
        // last page's number. A count of 0 is refused by showPage.
        showPage(layout_->pagesKnown());
    } catch (const std::exception& e) {
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("ShowLastPage"), e);
    }
}

bool ReportView::showPage(int page) {
    if (!layout_ || page < 1)
        return false;
    try {
        // Callers count pages from 1, the layout from 0. page_ moves only once the layout confirms
        // the page, so a refused request leaves the current one showing.
        if (!layout_->hasPage(page - 1))
            return false;
        page_ = page - 1;
        refresh();
        return true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("ShowPage"), e);
        return false;
    }
}

void ReportView::refresh() {
    if (!layout_ || page_ < 0) {
        updateStatus();
        return;
    }
    // At 150 per cent this gives 96 * 150 / 100 = 144 dots per inch. The page is drawn anew at
    // that resolution, not stretched from the earlier image.
    image_ = layout_->renderPage(page_, ScreenDpi * zoom_ / 100.0);
    canvas_->setPixmap(QPixmap::fromImage(image_));
    // The scroll area does not size its widget by itself here, so the label must take the image's
    // size for the scroll bars to fit the page.
    canvas_->resize(image_.size());
    updateStatus();
}

void ReportView::layoutInBackground() {
    try {
        // layoutMore returns true once no pages remain; then, or when there is no layout, the
        // timer has no more work.
        if (!layout_ || layout_->layoutMore(BackgroundPages))
            background_->stop();
    } catch (const std::exception& e) {
        // Without this stop the timer would fire again at once and log the same failure over and
        // over.
        background_->stop();
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("LayoutPages"), e);
    }
    updateStatus();
}

void ReportView::updateStatus() {
    if (!layout_ || page_ < 0) {
        pageLabel_->setText(QString());
        return;
    }
    // The plus sign marks a count that is still growing: "Page 1 of 25+" while layout goes on,
    // "Page 1 of 63" once it ends at 63.
    const QString total = layout_->isComplete() ? QString::number(layout_->pagesKnown())
                                                : QString::number(layout_->pagesKnown()) + QLatin1Char('+');
    pageLabel_->setText(tr("Page %1 of %2").arg(page_ + 1).arg(total));
}

void ReportView::printReport() {
    if (!report_)
        return;
    try {
        // A cancelled print comes back as false, not as an exception, so it ends here without a
        // message.
        printWithProgress(this, *report_, true);
    } catch (const std::exception& e) {
        // The user asked for paper: a print that failed is told, not only logged.
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("PrintReport"), e);
        ui::Messages::warning(tr("The report was not printed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void ReportView::exportReport() {
    if (!report_)
        return;
    QFileDialog dialog(this, tr("Export Report"), QString(), tr("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgExportReport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "sales" is saved as "sales.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ui::Modal::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A cancelled export leaves no file behind; one that failed is told.
    try {
        exportPdfWithProgress(this, *report_, dialog.selectedFiles().first());
    } catch (const std::exception& e) {
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("ExportReport"), e);
        ui::Messages::warning(tr("The report was not exported: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

bool exportPdfWithProgress(QWidget* window, const Report& report, const QString& path) {
    OutputProgress progress(window, QStringLiteral("dlgExportProgress"), QObject::tr("Export Report"));
    // The callbacks point into the local progress object, which lives until the export has
    // returned or thrown.
    return report.exportToPdf(path, progress.onWritten(), progress.onLaidOut());
}

bool printWithProgress(QWidget* window, Report& report, bool promptUser) {
    // The printer dialog comes first, the progress once the user has chosen.
    std::unique_ptr<OutputProgress> progress;
    // Makes the progress window on the first page reported by either callback and reuses it
    // afterwards. A run that ends before any page is reported never opens one.
    const auto shown = [&] {
        if (!progress)
            progress = std::make_unique<OutputProgress>(window, QStringLiteral("dlgPrintProgress"), QObject::tr("Print Report"));
        return progress.get();
    };
    return report.printOut(promptUser, 1, false, 0, 0, [&](int page) { return shown()->written(page); },
                           [&](int pages) { return shown()->laidOut(pages); });
}

frmReportViewer::frmReportViewer(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("Report Viewer"));
    setConfirmClose(false);
    // showReportViewer keeps the viewer on the stack, so closing the window must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    CRV = new ReportView(this);
    // Runs during construction, after the view exists, so openingCancelled can be asked before the
    // window is shown.
    Form_Load();
}

// A failure is logged and not passed on, so the form is still built, with whatever the view had
// reached. The steps after the failing one are skipped.
void frmReportViewer::Form_Load() {
    try {
        std::shared_ptr<Report> report = currentReport();
        CRV->setReportSource(report ? report : std::make_shared<Report>());
        CRV->viewReport();
        CRV->setDisplayToolbar(true);
        CRV->setEnablePrinting(true);
        // Draws the page again at 100 per cent. After a cancelled opening there is no page, and
        // only the status is updated.
        CRV->setZoom(100);
    } catch (const std::exception& e) {
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("Form_Load"), e);
    }
}

void frmReportViewer::Form_Resize() {
    try {
        // The view is in no layout of the form, so its size has to follow the window by hand.
        CRV->setGeometry(0, 0, width(), height());
    } catch (const std::exception& e) {
        logError(QStringLiteral("frmReportViewer"), QStringLiteral("Form_Resize"), e);
    }
}

void frmReportViewer::resizeEvent(QResizeEvent* event) {
    ui::Form::resizeEvent(event);
    Form_Resize();
}

bool showReportViewer(QWidget* parent) {
    frmReportViewer viewer(parent);
    if (viewer.viewer().openingCancelled())
        return false;  // the user did not wait for the report's pages
    // Adds the maximised bit and keeps the other window states as they are.
    viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
    ui::Modal::exec(viewer);
    return true;
}

}  // namespace tervian::report
