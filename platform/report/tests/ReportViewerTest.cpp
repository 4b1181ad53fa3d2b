#include "platform/report/ReportViewer.h"
#include "platform/report/PrintSystem.h"
#include "platform/report/tests/ReportFixture.h"
#include "platform/db/Transaction.h"
#include "testing/EventGaps.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <optional>
#include <iostream>
#include <QRegularExpression>
#include <QPushButton>
#include <QProgressDialog>
#include <QFileInfo>
#include <QDir>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::report;
using namespace tervian::testing;

namespace {

class ReportViewerTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        createFixture(db());
        db::Transaction tx(db());
        for (int code = 1; code <= 200; ++code)
            addFixtureRow(db(), code, 1, "A", "2.00");
        tx.commit();
        setErrorLog([this](const QString& form, const QString& procedure, const std::exception& e) {
            errors << form + "/" + procedure + ": " + QString::fromLocal8Bit(e.what());
        });
    }
    void TearDown() override {
        setErrorLog({});
        setCurrentReport(nullptr);
        Report::setPrinterProvider({});
        DatabaseTest::TearDown();
    }

    QStringList errors;
    QTemporaryDir dir;
};

// Looks at a window's progress of an output (or at the progress itself): whether it shows,
// with its Cancel, which it clicks when asked to.
void lookAtProgress(QWidget* window, const QString& name, bool cancel, bool& shown, bool& cancelShown) {
    auto* progress = !window ? nullptr
                     : window->objectName() == name ? qobject_cast<QProgressDialog*>(window)
                                                     : window->findChild<QProgressDialog*>(name);
    if (!progress || !progress->isVisible())
        return;
    shown = true;
    auto* button = progress->findChild<QPushButton*>();
    cancelShown = cancelShown || (button && button->isVisible());
    if (cancel && button)
        button->click();
}

TEST_F(ReportViewerTest, ShowsTheCurrentReportAtFullSizeAndPagesThrough) {
    auto report = fixtureReport(db(), 1);
    setCurrentReport(report);
    QStringList shown;
    ScriptedModals modals([&](QDialog& dialog) {
        shown << dialog.objectName() + "|" + dialog.windowTitle();
        auto& viewer = static_cast<frmReportViewer&>(dialog).viewer();
        EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(viewer.objectName(), "CRV");
        EXPECT_EQ(viewer.reportSource(), report);
        EXPECT_EQ(viewer.zoom(), 100);
        EXPECT_EQ(viewer.currentPage(), 1);
        EXPECT_TRUE(viewer.displaysToolbar());
        EXPECT_TRUE(viewer.printingEnabled());
        // At 100 per cent an A4 page is 794 dots wide on a 96-dot screen.
        EXPECT_NEAR(viewer.pageImage().width(), 794, 2);
        const QImage first = viewer.pageImage();

        viewer.showNextPage();
        EXPECT_EQ(viewer.currentPage(), 2);
        EXPECT_NE(viewer.pageImage(), first);
        viewer.showLastPage();
        EXPECT_TRUE(viewer.allPagesKnown());
        const int last = viewer.pagesKnown();
        EXPECT_EQ(viewer.currentPage(), last);
        viewer.showNextPage();  // past the end stays on the last page
        EXPECT_EQ(viewer.currentPage(), last);
        viewer.showFirstPage();
        EXPECT_EQ(viewer.pageImage(), first);

        viewer.setZoom(50);
        EXPECT_NEAR(viewer.pageImage().width(), 397, 2);
        EXPECT_EQ(viewer.findChild<QComboBox*>("cboZoom")->currentText(), "50%");

        dialog.setWindowState(Qt::WindowNoState);
        dialog.show();
        dialog.resize(900, 700);
        EXPECT_EQ(viewer.geometry(), QRect(0, 0, 900, 700));
        dialog.hide();
        return int(QDialog::Accepted);
    });
    showReportViewer();
    EXPECT_EQ(shown, QStringList{"frmReportViewer|Report Viewer"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ReportViewerTest, EachShowingLoadsTheReportCurrentThen) {
    QList<std::shared_ptr<Report>> sources;
    ScriptedModals modals([&](QDialog& dialog) {
        sources << static_cast<frmReportViewer&>(dialog).viewer().reportSource();
        return int(QDialog::Accepted);
    });
    showReportViewer();  // before any run: an empty report, one blank page, no error
    auto first = fixtureReport(db(), 1);
    setCurrentReport(first);
    showReportViewer();
    auto second = fixtureReport(db(), 2);
    setCurrentReport(second);
    showReportViewer();
    ASSERT_EQ(sources.size(), 3);
    EXPECT_NE(sources[0], nullptr);
    EXPECT_EQ(sources[0]->tableCount(), 0);
    EXPECT_EQ(sources[1], first);
    EXPECT_EQ(sources[2], second);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ReportViewerTest, ALoadFailureIsLoggedAndTheViewerStaysOpen) {
    setCurrentReport(std::make_shared<Report>(parseTemplate(fixtureTemplate)));  // never logged on
    int opened = 0;
    ScriptedModals modals([&](QDialog&) {
        ++opened;
        return int(QDialog::Accepted);
    });
    showReportViewer();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("frmReportViewer/Form_Load: ")) << errors[0].toStdString();
}

TEST_F(ReportViewerTest, ExportsAndPrintsFromTheViewer) {
    setCurrentReport(fixtureReport(db(), 1));
    const QString exportPath = dir.filePath("exported.pdf");
    const QString printPath = dir.filePath("printed.pdf");
    Report::setPrinterProvider([printPath] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printPath);
        return printer;
    });
    QStringList dialogs;
    ScriptedModals modals([&](QDialog& dialog) {
        dialogs << dialog.metaObject()->className();
        if (auto* viewer = qobject_cast<frmReportViewer*>(&dialog)) {
            viewer->viewer().exportReport();
            viewer->viewer().printReport();
            return int(QDialog::Accepted);
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(exportPath);
            static_cast<QDialog*>(files)->accept();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Accepted);  // the printer dialog: print as configured
    });
    showReportViewer();
    EXPECT_EQ(dialogs, (QStringList{"tervian::report::frmReportViewer", "QFileDialog", "QPrintDialog"}));
    for (const QString& path : {exportPath, printPath}) {
        ASSERT_TRUE(isPdf(path)) << path.toStdString();
        const QStringList lines = pdfLines(path);
        EXPECT_TRUE(lines.contains("1 A 2.00"));
        EXPECT_TRUE(lines.contains("Grand 400.00"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The viewer's export of a long report froze the window for a second before its progress
// showed (a report with "page N of M" laid out every page first, unseen). The progress
// shows at once with Cancel, the window's events never wait 100 ms, a cancelled export
// leaves nothing, and a failed one is told.
TEST_F(ReportViewerTest, ALongExportShowsItsProgressAtOnceAndNeverFreezesTheWindow) {
    addLongFixture(db());
    auto report = fixtureReport(db(), 2);
    setCurrentReport(report);
    const QString exportPath = dir.filePath("long.pdf");
    ScriptedMessages messages;
    struct Run {
        bool cancel;
        QString path;
        qint64 longest = 0, longestBusy = 0;
        bool progressShown = false, cancelShown = false;
    };
    std::vector<Run> runs{{false, exportPath}, {true, dir.filePath("cancelled.pdf")},
                          {false, dir.filePath("no/such/folder/x.pdf")}};
    Run* run = nullptr;
    std::optional<EventGaps> gaps;
    ScriptedModals modals([&](QDialog& dialog) {
        if (auto* viewer = qobject_cast<frmReportViewer*>(&dialog)) {
            for (Run& r : runs) {
                run = &r;
                viewer->viewer().exportReport();
                if (gaps) {
                    gaps->stop();
                    r.longest = gaps->longestMs();
                    r.longestBusy = gaps->longestBusyMs();
                    gaps.reset();
                }
            }
        } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(run->path);
            static_cast<QDialog*>(files)->accept();
            gaps.emplace([&, viewerWindow = dialog.parentWidget()] {
                lookAtProgress(viewerWindow, "dlgExportProgress", run->cancel, run->progressShown, run->cancelShown);
            });
        }
        return int(QDialog::Accepted);
    });
    showReportViewer();
    for (const Run& r : runs) {
        SCOPED_TRACE(r.path.toStdString());
        std::cout << "exporting " << QFileInfo(r.path).fileName().toStdString() << ": the longest wait of the window "
                  << r.longest << " ms on the clock, " << r.longestBusy << " ms of its own thread's work\n";
        // Judged by the window thread's own work, which the machine's other load does not lengthen.
        EXPECT_LT(r.longestBusy, 100);
        if (!r.path.contains("no/such")) {  // refused before any work: told at once
            EXPECT_TRUE(r.progressShown);
            EXPECT_TRUE(r.cancelShown);
        }
    }
    ASSERT_TRUE(isPdf(exportPath));
    const QStringList lines = pdfLines(exportPath);
    EXPECT_TRUE(lines.contains("30999 A 3.50")) << "the last row";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("cancelled.pdf")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")), QStringList());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("The report was not exported: ")) << messages.last().text.toStdString();
}

// The viewer's Print laid out and wrote every page of a long report on the window's thread
// (a second without an answer, no progress, no Cancel), and "Last" laid out every page the
// same way. Both now work a slice at a time with their progress and Cancel shown at once:
// the window's events never wait 100 ms of its own work, a cancelled print sends nothing,
// and "Last" shows the last page.
TEST_F(ReportViewerTest, ALongPrintAndTheLastPageShowTheirProgressAtOnceAndNeverFreezeTheWindow) {
    addLongFixture(db());
    // Its pages numbered without their count, so the viewer shows the first page before the
    // last is laid out.
    auto report = std::make_shared<Report>(parseTemplate(QString(fixtureTemplate).replace("PageNofM", "PageNumber")));
    report->table(1).setConnection(&db());
    report->parameterFieldByName("@Companycode").addCurrentValue(2);
    setCurrentReport(report);
    const QString printPath = dir.filePath("printed.pdf");
    Report::setPrinterProvider([printPath] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printPath);
        return printer;
    });
    struct Run {
        QString what, progressName;
        bool cancel;
        qint64 longestBusy = 0;
        bool progressShown = false, cancelShown = false;
    };
    // "Last" at once, while the viewer lays the pages out beside the user.
    std::vector<Run> runs{{"last page", "dlgLayoutProgress", false},
                          {"print, cancelled", "dlgPrintProgress", true},
                          {"print", "dlgPrintProgress", false}};
    Run* run = nullptr;
    std::optional<EventGaps> gaps;
    QWidget* viewerWindow = nullptr;
    const auto watch = [&] {
        gaps.emplace([&] { lookAtProgress(viewerWindow, run->progressName, run->cancel, run->progressShown, run->cancelShown); });
    };
    int lastPage = 0, pagesKnown = 0;
    bool printedWhenCancelled = true;
    ScriptedModals modals([&](QDialog& dialog) {
        if (auto* viewer = qobject_cast<frmReportViewer*>(&dialog)) {
            viewerWindow = viewer;
            for (Run& r : runs) {
                run = &r;
                if (r.progressName == "dlgLayoutProgress") {
                    watch();
                    viewer->viewer().showLastPage();
                    lastPage = viewer->viewer().currentPage();
                    pagesKnown = viewer->viewer().pagesKnown();
                } else {
                    viewer->viewer().printReport();
                }
                if (r.cancel)
                    printedWhenCancelled = QFileInfo::exists(printPath);
                if (gaps) {
                    gaps->stop();
                    r.longestBusy = gaps->longestBusyMs();
                    gaps.reset();
                }
            }
            return int(QDialog::Accepted);
        }
        watch();  // the printer dialog: print as configured, the progress from then on
        return int(QDialog::Accepted);
    });
    showReportViewer();
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what.toStdString());
        std::cout << r.what.toStdString() << ": the longest wait of the window " << r.longestBusy
                  << " ms of its own thread's work\n";
        EXPECT_LT(r.longestBusy, 100);
        EXPECT_TRUE(r.progressShown);
        EXPECT_TRUE(r.cancelShown);
    }
    EXPECT_FALSE(printedWhenCancelled) << "a cancelled print sent nothing";
    ASSERT_TRUE(isPdf(printPath));
    EXPECT_TRUE(pdfLines(printPath).contains("30999 A 3.50")) << "the last row";
    EXPECT_GT(pagesKnown, 100);
    EXPECT_EQ(lastPage, pagesKnown);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A report whose pages tell their count ("Page 1 of 4,287") laid every page out before the
// viewer showed its first, the window answering nothing meanwhile. It is laid out a slice
// at a time under its progress with Cancel: the window's events never wait 100 ms of its
// own work, the first page shows with the count, and a cancelled opening shows no viewer.
TEST_F(ReportViewerTest, AReportThatCountsItsPagesOpensWithItsProgressAndNeverFreezesTheWindow) {
    addLongFixture(db());
    ASSERT_TRUE(QString(fixtureTemplate).contains("PageNofM"));
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited for");
        auto report = std::make_shared<Report>(parseTemplate(fixtureTemplate));
        report->table(1).setConnection(&db());
        report->parameterFieldByName("@Companycode").addCurrentValue(2);
        setCurrentReport(report);
        int opened = 0, page = 0, pages = 0;
        bool complete = false, progressShown = false, cancelShown = false;
        QString label;
        ScriptedModals modals([&](QDialog& dialog) {
            ++opened;
            ReportView& viewer = static_cast<frmReportViewer&>(dialog).viewer();
            page = viewer.currentPage();
            pages = viewer.pagesKnown();
            complete = viewer.allPagesKnown();
            label = viewer.findChild<QLabel*>("lblPage")->text();
            return int(QDialog::Accepted);
        });
        EventGaps gaps([&] {
            // The viewer is not shown yet: the progress stands over the window that is, or alone.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "dlgLayoutProgress")
                    lookAtProgress(top, "dlgLayoutProgress", cancel, progressShown, cancelShown);
        });
        const bool viewed = showReportViewer();
        gaps.stop();
        EXPECT_EQ(viewed, !cancel);
        std::cout << (cancel ? "cancelled" : "opened") << ": the longest wait of the window " << gaps.longestBusyMs()
                  << " ms of its own thread's work\n";
        EXPECT_LT(gaps.longestBusyMs(), 100);
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(cancelShown);
        if (cancel) {
            EXPECT_EQ(opened, 0) << "a cancelled opening shows no viewer";
        } else {
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(page, 1);
            EXPECT_TRUE(complete);
            EXPECT_GT(pages, 100);
            EXPECT_EQ(label, QString("Page 1 of %1").arg(pages));
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The viewer's export and its print carry the names in the Indian scripts as the report's
// own PDF does: every name read back exactly, the fonts embedded, the page as Qt draws it.
TEST_F(ReportViewerTest, ExportAndPrintKeepNamesInTheIndianScripts) {
    const QStringList names = indianNames();
    auto report = std::make_shared<Report>(parseTemplate(namesTemplate(names)));
    setCurrentReport(report);
    const QString exportPath = dir.filePath("names-exported.pdf");
    const PdfPrinterStandIn printer(dir.filePath("names-printed.pdf"));
    ScriptedModals modals([&](QDialog& dialog) {
        if (auto* viewer = qobject_cast<frmReportViewer*>(&dialog)) {
            viewer->viewer().exportReport();
            viewer->viewer().printReport();
        } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(exportPath);
            static_cast<QDialog*>(files)->accept();
        }
        return int(QDialog::Accepted);
    });
    showReportViewer();
    for (const QString& path : {exportPath, printer.path()}) {
        SCOPED_TRACE(path.toStdString());
        expectNamesReadBack(path, names, *report);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A slip printed to a queue that took no PDF used to be lost without a word: a print the
// print service does not take, whether printed straight away or from the viewer, is told
// to the user with the service's reason and logged, and what went to the service is the
// report's own PDF with its text.
TEST_F(ReportViewerTest, APrintTheServiceRefusesIsToldAndLoggedOnEveryPath) {
    auto report = fixtureReport(db(), 1);
    const RefusingPrinterStandIn printer(QStringLiteral("client-error-document-format-not-supported"));
    ScriptedMessages messages;
    EXPECT_FALSE(report->printOut(false, 2, true));
    const QString told = QStringLiteral(
        "The document \"Fixture\" was not printed: \"slips\" refused it: client-error-document-format-not-supported.\r\n"
        "What to do: this printer does not take PDF documents (a raw text queue never does): print "
        "it to a printer that takes PDF, or make one the default printer.");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, told);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Report/PrintOut: " + told);
    ASSERT_EQ(printer.requests().size(), 1u);
    EXPECT_EQ(printer.requests()[0].copies, 2);
    EXPECT_TRUE(printer.requests()[0].collate);
    EXPECT_EQ(printer.requests()[0].format, "application/pdf");
    QFile sent(dir.filePath("sent.pdf"));
    ASSERT_TRUE(sent.open(QIODevice::WriteOnly));
    sent.write(printer.requests()[0].document);
    sent.close();
    EXPECT_TRUE(pdfLines(sent.fileName()).contains("1 A 2.00"));

    // The viewer's Print, through its dialog.
    setCurrentReport(report);
    ScriptedModals modals([&](QDialog& dialog) {
        if (auto* viewer = qobject_cast<frmReportViewer*>(&dialog))
            viewer->viewer().printReport();
        return int(QDialog::Accepted);
    });
    showReportViewer();
    EXPECT_EQ(printer.requests().size(), 2u);
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(errors.size(), 2);
}

// The print service's own answers, from a print server of the test's own: a queue that
// takes the PDF, and each kind of queue that does not, with the reason told.
TEST_F(ReportViewerTest, APrintServerTellsWhyAQueueDidNotTakeTheReport) {
    PrivateCupsServer cups;
    if (!cups.started())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("slips"));
    ASSERT_TRUE(cups.addQueue("closed"));
    ASSERT_TRUE(cups.command("cupsreject", "closed", "Out of toner - call extension 42"));
    ASSERT_TRUE(cups.addQueue("paused"));
    ASSERT_TRUE(cups.command("cupsdisable", "paused", "Paper jam in tray 2"));
    ASSERT_TRUE(cups.addQueue("textonly", textOnlyPpd()));
    // Devices that cannot be opened: the job is held at once, or stops its printer.
    ASSERT_TRUE(cups.addQueue("held", {}, "serial:/dev/tervian-no-such-port"));
    ASSERT_TRUE(cups.addQueue("halting", {}, "serial:/dev/tervian-no-such-port", {"printer-error-policy=stop-printer"}));
    auto report = fixtureReport(db(), 1);
    const QString noPort = QStringLiteral("Unable to open serial port: No such file or directory");
    const struct {
        const char* queue;
        bool accepted;
        QString reason;
    } cases[] = {
        {"slips", true, ""},
        {"closed", false, "the printer is not accepting jobs (Out of toner - call extension 42)"},
        {"paused", false, "the printer is stopped (Paper jam in tray 2; paused)"},
        {"textonly", false, "client-error-document-format-not-supported"},
        {"held", false, "but the printer stopped: " + noPort + "; the job waits in its queue"},
        {"halting", false, "but the printer stopped: " + noPort + "; the job waits in its queue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        Report::setPrinterProvider([&] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFileName(QString());
            printer->setPrinterName(c.queue);
            return printer;
        });
        ASSERT_EQ(Report::configuredPrinter()->printerName(), c.queue) << "the printer's queue is kept";
        ScriptedMessages messages;
        errors.clear();
        EXPECT_EQ(report->printOut(false), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
            EXPECT_TRUE(errors.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1u);
        // A queue that stops its printer on a device's fault may have only the server's own
        // words for it by the time the job is followed: those are told then, not nothing.
        const bool serverWords = c.queue == std::string_view("halting")
                                 && messages.last().text.contains("but the printer stopped: Printer stopped due to backend errors");
        EXPECT_TRUE(messages.last().text.contains(c.reason) || serverWords) << messages.last().text.toStdString();
        // A job left in its queue prints when the printer goes again: not asked for twice. A
        // queue that never takes a PDF is not waited for either.
        const bool neverAgain = c.reason.contains("waits in its queue") || c.reason.contains("document-format");
        EXPECT_EQ(messages.last().text.contains("print it again"), !neverAgain) << messages.last().text.toStdString();
        if (c.reason.contains("document-format")) {
            EXPECT_TRUE(messages.last().text.contains("print it to a printer that takes PDF"));
        }
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("\"%1\"").arg(c.queue)));
        EXPECT_EQ(errors.size(), 1);
    }
    // Qt's printer takes no name the service does not list; the service itself answers.
    PrintRequest missing;
    missing.queue = "nosuch";
    missing.document = "%PDF-1.4\n";
    const PrintAnswer answer = submitPrintJob(missing);
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(answer.reason, "there is no print queue of that name");
}

}  // namespace
