// The payment window's prints along the print settings of print code 31: the text print
// format at a stand-in text printer (its text the golden file), the template in the
// program shown and printed to a PDF file that stands for the system printer, a missing
// template file, a payment number that names no payment, and the two rights.
#include "programs/pharmacy/accounts/PaymentPrint.h"
#include "programs/pharmacy/accounts/frmPayment.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"
#include "programs/pharmacy/sales/tests/TextPrinterStandIn.h"
#include "testing/Golden.h"
#include "testing/PdfPrinterStandIn.h"

#include "kit/textprint/TextPreview.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/Rights.h"
#include "shared/printing/DefaultPrintSettings.h"
#include "testing/FormDriver.h"
#include "testing/ShownForm.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;

namespace {

// Combines the payment database of PaymentTest with a shown frmPayment. SetUp saves a payment and
// loads it into the window, so a test starts with a payment on screen and needs only to set print
// type or rights and click. What came of the click is read at four places: the messages, the modal
// windows, the text printer and the PDF file.
class PaymentPrintTest : public pharma::testing::PaymentTest, public tervian::testing::ShownForm<frmPayment> {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        // A skip in the base SetUp ends that function alone, so it has to be asked for here.
        // Without the return the lines below would work on a database that was not set up.
        if (IsSkipped())
            return;
        registerPaymentQuery();
        printer = std::make_unique<pharma::testing::TextPrinterStandIn>(database().programFolder());
        // The PDF lies in the text printer's folder, so the text printer has to be made first.
        pdfPrinter = std::make_unique<tervian::testing::PdfPrinterStandIn>(QDir(printer->folder()).filePath("printed.pdf"));
        pdf = pdfPrinter->path();
        // Printing and previewing are two separate flags of this row. Both start at 1, and the
        // rights test takes one away to show that the other still holds.
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
                  "DataPrint, DataPreview) VALUES (5, 'frmPayment', 1, 1, 1, 1, 1, 1)");
        db().exec("INSERT INTO SETTINGS (PreFormatNo) VALUES (0)");  // as the first start leaves it
        db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Doorno, Street, City, Phoneno, Activeflag) "
                  "VALUES (1, 'Asha Pharmacy', '4', 'MG ROAD', 'KOCHI', '0484 2200', 1)");
        // One direct bill of year 24 and one order bill of year 23, so the print has to carry both
        // kinds and two years. The payment takes 600.00 and 150.25 of them, which makes the total
        // of 750.25 looked for in the PDF.
        bill(DirectBill, 5, 24, "1000.00", "D-5", QDate(2024, 6, 10));
        bill(OrderBill, 3, 23, "800.00", "PO-3", QDate(2024, 1, 20));
        SupplierPayment p = paying({{"D-5", "600.00"}, {"PO-3", "150.25"}}, PayMode::Cheque, Bank);
        paymentNo = Save_NewPayment(p);
        showForm();
        // The search window is modal and runs inside the click, so what it is to pick must be set
        // before the click. The handler and the messages are cleared afterwards, so a test meets
        // only what it caused itself.
        pharma::testing::pickInWizard(modals, QString::number(paymentNo));
        driver->click("btnSearch");
        modals.setHandler({});
        messages.clear();
    }
    void TearDown() override {
        // Runs after a skipped SetUp too, when the pointers are still empty. The previews and the
        // form go before the base class takes down the database they were opened on.
        pdfPrinter.reset();
        pharma::testing::closeTextPreviews();
        closeForm();
        ui::FormRegistry::clear();
        PaymentTest::TearDown();
    }
    bool previewShown() const { return pharma::testing::openTextPreview() != nullptr; }
    // Taking the text must also leave no file behind: the cases that follow a PDF print expect
    // that the file does not exist.
    QString pdfText() { return pdfPrinter->takeText(); }

    std::unique_ptr<pharma::testing::TextPrinterStandIn> printer;
    std::unique_ptr<tervian::testing::PdfPrinterStandIn> pdfPrinter;
    QString pdf;
    qint32 paymentNo = 0;
};

TEST_F(PaymentPrintTest, TheHeadingIsThePharmacysOwnFirmRowOne) {
    TERVIAN_REQUIRE_ENGINE();
    // Row 1 is the pharmacy's own firm, whatever other rows the master holds or marks.
    db().exec("UPDATE Pharma_Company SET Activeflag = 0 WHERE Companycode = 1");
    // Company 2 is now the one marked active. A heading chosen by the flag would read BRANCH
    // STORE, while one chosen by the company code stays with row 1.
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Activeflag) VALUES (2, 'BRANCH STORE', 1)");
    QSqlQuery rows = report::NamedQueries::run(db(), "Sp_RptPharmaPaymenyDetails",
                                               {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Paymentno", paymentNo}});
    // A query stands before its first row until next() is called, so the values below can be read
    // only when this succeeds.
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value("CompanyName").toString(), "Asha Pharmacy");
    EXPECT_EQ(rows.value("PhoneNo").toString(), "0484 2200");
}

TEST_F(PaymentPrintTest, PreviewAndPrintFollowThePrintTypes) {
    TERVIAN_REQUIRE_ENGINE();
    // Puts the row of print code 31 in place. Without it the updates below would change no row and
    // the cases would all run on the same settings.
    printing::ensureDefaultPrintSettings();
    ASSERT_EQ(db().scalar("SELECT PrintType FROM PRINTSETTINGS WHERE PrintFormCode = 31").toInt(), 1)
        << "a fresh database prints the payment with its kind's text format";
    // The template's header and footer take the heights the settings give them.
    db().exec("UPDATE PRINTSETTINGS SET PageHeaderSize = 13, PageFooterSize = 4 WHERE PrintFormCode = 31");
    struct Case {
        int printType;
        const char* fileName;
        const char* button;
        QStringList told;
        // At most one of the four is true in a case. Where all are false, the refusal in told is
        // the whole outcome.
        bool viewer, textPreview, textPrinted, pdfPrinted;
    };
    const Case cases[] = {
        {1, "", "btnPreview", {}, false, true, false, false},  // a text format is previewed, never printed
        {1, "", "btnPrint", {}, false, false, true, false},
        {2, "", "btnPreview", {}, true, false, false, false},
        {2, "", "btnPrint", {}, false, false, false, true},
        {3, "  /nowhere/payment.rpt ", "btnPreview", {"File  Not found"}, false, false, false, false},
        {4, "", "btnPrint", {runtime::NoPrintType}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.printType) + " " + c.button);
        // Type and file name are written together, so a name from the case before cannot linger:
        // the type 4 case must not run with the path of the type 3 case.
        db().exec("UPDATE PRINTSETTINGS SET PrintType = ?, PrintFormatFileName = ? WHERE PrintFormCode = 31",
                  {c.printType, c.fileName});
        messages.clear();
        // The list of shown windows keeps growing through the loop, so a case is judged by the
        // difference from this count.
        const int viewers = int(modals.shown().size());
        printer->clear();
        driver->click(c.button);
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(), c.told);
        EXPECT_EQ(int(modals.shown().size()) - viewers, c.viewer ? 1 : 0);
        EXPECT_EQ(previewShown(), c.textPreview);
        EXPECT_EQ(!printer->printed().isEmpty(), c.textPrinted);
        EXPECT_EQ(QFile::exists(pdf), c.pdfPrinted);
        if (c.pdfPrinted) {
            // Upper and lower case are ignored because the firm is stored as "Asha Pharmacy" and
            // looked for as "ASHA PHARMACY". The last figure is the sum 600.00 + 150.25 and is not
            // stored on either line.
            const QString text = pdfText();
            for (const char* shown : {"ASHA PHARMACY", "SUPPLIER PAYMENT", "MEDS", "CANARA BANK", "445566", "D-5",
                                      "PO-3", "600.00", "150.25", "750.25"})
                EXPECT_TRUE(text.contains(shown, Qt::CaseInsensitive)) << shown << " in " << text.toStdString();
        }
        // A preview left open by the first case would make previewShown() true in the second,
        // which expects paper and no preview.
        pharma::testing::closeTextPreviews();
    }
    // A number that names no payment is refused before the template runs.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2 WHERE PrintFormCode = 31");
    // Type 2 with an empty file name has just shown the viewer for a good number, so the refusal
    // here comes from the 0 alone. The leading blank belongs to the message.
    driver->find<QLineEdit>("txtPaymentno").setText("0");
    messages.clear();
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{" Please select valid record"});
}

TEST_F(PaymentPrintTest, PrintAsksTheRightToPrintAndPreviewTheRightToPreview) {
    TERVIAN_REQUIRE_ENGINE();
    printing::ensureDefaultPrintSettings();
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2 WHERE PrintFormCode = 31");
    // DataPreview stays 1. With the template type set, the print must be stopped before a PDF is
    // written, while the preview of the same payment still opens the viewer without a message.
    db().exec("UPDATE FORMRIGHTS SET DataPrint = 0 WHERE DataFormName = 'frmPayment'");
    driver->click("btnPrint");
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_FALSE(QFile::exists(pdf));
    messages.clear();
    driver->click("btnPreview");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(modals.shown().last(), "frmReportViewer");
}

TEST_F(PaymentPrintTest, ThePaymentsTextIsTheGoldenFile) {
    TERVIAN_REQUIRE_ENGINE();
    printing::ensureDefaultPrintSettings();
    driver->click("btnPrint");
    // The default settings give print type 1, so this click goes to the text printer. The raw
    // bytes are compared, so a change in spacing or in a control code fails the test as well as a
    // changed word.
    const QByteArray bytes = printer->printed();
    tervian::testing::expectGolden(bytes, QStringLiteral(TERVIAN_PHARMACY_ACCOUNTS_GOLDEN_DIR "/payment_text.txt"));
}

}  // namespace
