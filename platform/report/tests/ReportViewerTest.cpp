#include "platform/report/ReportViewer.h"
#include "platform/report/tests/ReportFixture.h"
#include "platform/db/Transaction.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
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

}  // namespace
