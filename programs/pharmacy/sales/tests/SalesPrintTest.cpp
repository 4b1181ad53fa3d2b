// The sales bill window's prints: the print settings' three types for the bill it shows,
// and its two text bills, at a stand-in text printer (a device file) and a PDF file
// that stands for the system printer.
#include "programs/pharmacy/sales/SalesPrint.h"
#include "programs/pharmacy/sales/TextSalesBill.h"
#include "programs/pharmacy/sales/tests/SalesFormFixture.h"
#include "programs/pharmacy/sales/tests/TextPrinterStandIn.h"
#include "testing/PdfPrinterStandIn.h"

#include "kit/textprint/TextPreview.h"
#include "platform/report/Report.h"
#include "runtime/DocumentPrint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;

namespace {

class SalesPrintTest : public pharma::testing::SalesFormTest {
protected:
    void SetUp() override {
        SalesFormTest::SetUp();
        if (IsSkipped())
            return;
        registerSalesBillQuery();
        printer = std::make_unique<pharma::testing::TextPrinterStandIn>(database().programFolder());
        pdfPrinter = std::make_unique<tervian::testing::PdfPrinterStandIn>(QDir(printer->folder()).filePath("printed.pdf"));
        pdf = pdfPrinter->path();
        db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, City, DLNO, Activeflag) "
                  "VALUES (1, 'Asha Pharmacy', 'KOCHI', 'DL-9', 1)");
        PharmaSale sale = cashBill({line(batch(Paracetamol, "P1", 50, "2.50"), 4)});
        sale.patientName = QStringLiteral("ANAND RAO");
        billNo = Save_NewSale(sale, 0);
        open();
        form->showSale(billNo, 24);
        messages.clear();
    }
    void TearDown() override {
        pdfPrinter.reset();
        pharma::testing::closeTextPreviews();
        SalesFormTest::TearDown();
    }
    QByteArray printed() const { return printer->printed(); }
    QString previewText() const {
        const textprint::frmTextPreview* preview = pharma::testing::openTextPreview();
        return preview ? preview->findChild<QPlainTextEdit*>()->toPlainText() : QString("<no preview>");
    }
    QString pdfText() { return pdfPrinter->takeText(); }
    int actions(int action) {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmSales' AND UserAction = ?", {action});
    }

    std::unique_ptr<pharma::testing::TextPrinterStandIn> printer;
    std::unique_ptr<tervian::testing::PdfPrinterStandIn> pdfPrinter;
    QString pdf;
    qint32 billNo = 0;
};

}  // namespace

TEST_F(SalesPrintTest, PreviewAndPrintFollowThePrintTypes) {
    TERVIAN_REQUIRE_ENGINE();
    driver->press(Qt::Key_F11);
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoPrintSettings}) << "no settings row";

    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (4, 'PS', 'PS', ?, ?, ?, 3, 'Courier New', '10', 8)",
              {"{BILL,4,L}[SalesCode,4,R]<BR>", "[ItemName,16,L][Qty,4,R]<BR>", "[PatientName,10,L][NetAmount,8,R]<BR>"});
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (25, 'PHARMA SALES', 1, 1, 4)");
    // Type 1: Preview shows the laid-out bill and sends nothing; Print sends it raw.
    driver->press(Qt::Key_F11);
    EXPECT_TRUE(previewText().contains("PARACETAMOL 500")) << previewText().toStdString();
    EXPECT_TRUE(previewText().startsWith("BILL" + QString::number(billNo).rightJustified(4)));
    EXPECT_TRUE(printed().isEmpty());
    driver->click("btnPrint");
    EXPECT_TRUE(printed().contains("PARACETAMOL 500"));

    // Type 2: the template in the program, shown and printed.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2, PageHeaderSize = 12, PageFooterSize = 4");
    driver->click("btnPreview");
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"});
    driver->click("btnPrint");
    const QString text = pdfText();
    for (const char* shown : {"ASHA PHARMACY", "SALES BILL", "ANAND RAO", "PARACETAMOL 500", "P1", "10.00"})
        EXPECT_TRUE(text.contains(shown, Qt::CaseInsensitive)) << shown << " in " << text.toStdString();

    // Type 3 with a missing file; and any type for a bill that is no longer there.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = '/nowhere/bill.rpt'");
    messages.clear();
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2");
    db().exec("DELETE FROM Phtr_SalesDtl");
    db().exec("DELETE FROM Phtr_Sales");
    messages.clear();
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid bill no"});
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"}) << "the viewer opened only for the bill";
}

// "Text Bill" asks first and prints the layout with the expiry, recording its asking;
// "PRINT" prints the one without at once; both wait for a stored bill to be shown, and a
// new bill on the form has nothing to print.
TEST_F(SalesPrintTest, TheTextBillsGoToTheTextPrinter) {
    TERVIAN_REQUIRE_ENGINE();
    {
        frmSales opened;
        for (const char* command : {"cmdTextBill", "cmdPrint"})
            EXPECT_FALSE(opened.findChild<QPushButton*>(command)->isEnabled()) << command << " at opening";
    }
    for (const char* command : {"cmdTextBill", "cmdPrint"})
        EXPECT_TRUE(driver->find<QPushButton>(command).isEnabled()) << command << " with a bill shown";
    messages.answer(Answer::No);
    driver->click("cmdTextBill");
    EXPECT_EQ(messages.texts(), QStringList{" Print bill "});
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(actions(8), 0);

    messages.answer(Answer::Yes);
    driver->click("cmdTextBill");
    const QByteArray withExpiry = printed();
    EXPECT_EQ(withExpiry, layoutTextBill(TextBillLayout::WithExpiry, *loadTextBill(TextBillLayout::WithExpiry, billNo, 24)));
    EXPECT_TRUE(withExpiry.contains("Exp."));
    EXPECT_EQ(actions(8), 1);

    printer->clear();
    messages.clear();
    driver->click("cmdPrint");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(printed().contains("For ASHA PHARMACY"));
    EXPECT_FALSE(printed().contains("Exp."));

    driver->click("btnNew");
    for (const char* command : {"cmdTextBill", "cmdPrint"})
        EXPECT_FALSE(driver->find<QPushButton>(command).isEnabled()) << command << " at New";
    printer->clear();
    messages.clear();
    driver->focus("txtItemName");
    driver->press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"Invalid bill no"});
    EXPECT_TRUE(printed().isEmpty());
}

// F12 prints the text bill without its expiry, as "PRINT" does, whether or not a button
// is enabled; before, it pressed the settings path's "&Print", which a new bill disables.
TEST_F(SalesPrintTest, F12PrintsTheTextBill) {
    TERVIAN_REQUIRE_ENGINE();
    driver->focus("txtItemName");
    driver->press(Qt::Key_F12);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(printed().contains("For ASHA PHARMACY"));
    EXPECT_FALSE(printed().contains("Exp."));
    EXPECT_FALSE(QFile::exists(pdf)) << "the settings path printed nothing";

    driver->click("btnNew");
    ASSERT_FALSE(driver->find<QPushButton>("btnPrint").isEnabled());
    printer->clear();
    messages.clear();
    driver->press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"Invalid bill no"});
}
