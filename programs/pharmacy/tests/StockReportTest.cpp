/*
 * Runs the text stock report against a test database and reads back what it sent to its printer,
 * for which a file in a temporary folder stands in. The fixture points the TEXTPRINTER setting at
 * that file and answers the two letter boxes, so a test only adds items and stock, calls the
 * report and looks at the output. Layouts are compared with golden files, with today's date masked
 * first; the other tests pick out drug names or the messages shown. Setting TERVIAN_WRITE_GOLDEN
 * turns the layout comparison into a rewrite of the golden files.
 */
#include "programs/pharmacy/shell/StockReports.h"

#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QWidget>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// The printed text with today's date in a fixed form, as the golden files hold it.
QByteArray withoutToday(QByteArray bytes) {
    // Replaces the date wherever it stands in the text, so a stock row whose expiry is today and
    // printed in this form would be masked too; the tests use fixed dates.
    return bytes.replace(QDate::currentDate().toString("dd/MM/yyyy").toLatin1(), "DD/MM/YYYY");
}

QByteArray golden(const QString& name) {
    QFile file(QDir(TERVIAN_PHARMACY_GOLDEN_DIR).filePath(name));
    if (qEnvironmentVariableIsSet("TERVIAN_WRITE_GOLDEN"))
        return {};
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a missing file gives empty bytes and the comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class StockReportTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for again
        // before the database is used.
        if (IsSkipped())
            return;
        loginContext().MsgTitle = "Pharmacy";
        database().writeDbConfig();
        // The path is only named here, not created: a file there means that something was printed.
        printer_ = printerDir_.filePath("lp0");
        QFile ini(QDir(database().programFolder()).filePath("dbconfig.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("[Printer]\nTEXTPRINTER=" + printer_.toUtf8() + "\n");
        window_.setWindowTitle("Tervian PHARMACY");
        answer({}, {});
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDI AGENCIES'), "
                  "(2, 'CITY DISTRIBUTORS')");
    }
    // The answers of the two letter boxes; an empty one is cancelled.
    void answer(const QString& first, const QString& last) {
        // The strings and the counter n are copied into the handler, so it outlives this call, and
        // each new answer() counts from the first box again. The cast is unchecked: a test may
        // only bring up input dialogs.
        modals.setHandler([=, n = 0](QDialog& dialog) mutable {
            auto& box = static_cast<QInputDialog&>(dialog);
            const QString text = n++ == 0 ? first : last;
            if (text.isEmpty())
                return int(QDialog::Rejected);
            box.setTextValue(text);
            return int(QDialog::Accepted);
        });
    }
    void item(int code, const QString& name) {
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname) VALUES (?, ?)", {code, name});
    }
    void stock(int item, int supplier, const QString& batch, const QVariant& qty, const QVariant& mrp,
               const QVariant& expiry) {
        db().exec("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) VALUES (?, ?, ?, ?, ?, ?)",
                  {item, supplier, batch, qty, mrp, expiry});
    }
    // A file that is missing and one that is empty both give empty bytes; a test that must tell
    // them apart asks whether the file exists.
    QByteArray printed() const {
        QFile file(printer_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // When golden files are being written nothing is compared, so only a run without the variable
    // tests anything. A failed ASSERT in here leaves this helper, not the test that called it.
    void expectGolden(const QString& name) {
        const QByteArray text = withoutToday(printed());
        if (qEnvironmentVariableIsSet("TERVIAN_WRITE_GOLDEN")) {
            QFile out(QDir(TERVIAN_PHARMACY_GOLDEN_DIR).filePath(name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
            return;
        }
        EXPECT_EQ(text, golden(name));
        QFile file(pharma::stockReportFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(withoutToday(file.readAll()), text) << "the file holds what was printed";
        EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions{})
            << "the owner's alone";
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
    }

    QTemporaryDir printerDir_;
    QString printer_;
    QWidget window_;
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(StockReportTest, OnePageOfDrugsWithTheirBatches) {
    // One company has Activeflag 0 and the other has spaces around its name, so the golden text
    // pins how the report treats both.
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Doorno, Street, Area, City, Pincode, Activeflag) "
              "VALUES (1, 'Old Name', '', '', '', '', '', 0), (2, ' CITY PHARMACY ', '12', 'MAIN ROAD', 'FORT', "
              "'KOCHI', '682001', 1)");
    item(1, "ASPIRIN 75");
    item(2, "BCOMPLEX");
    item(3, "ZYLORIC 100");  // goes on after the last letter: listed too
    item(4, "CALPOL");
    stock(1, 2, "B22", 10, "1.25", QDate(2027, 3, 31));
    stock(1, 1, "A11", 5, "0.50", QDate(2026, 11, 30));
    stock(2, 1, "C33", -4, "12.00", QVariant(QMetaType(QMetaType::QDate)));
    stock(3, 1, "Z99", 2, "100.00", QDate(2028, 1, 1));
    stock(4, 1, "N00", 0, "3.00", QDate(2027, 1, 1));  // nothing on hand: not listed
    pharma::gfnTextStockReport(window_);
    expectGolden("stock_onepage.golden");
}

TEST_F(StockReportTest, APageBreaksAtSixtyFourAndTheDrugGoesOn) {
    item(1, "AMOXYCILLIN 500");
    item(2, "BETADINE");
    // Zero-padded numbers make text order and number order agree: B001 has 1 unit and expires on 2
    // January 2027, B050 has 50 and expires on 20 February.
    for (int n = 1; n <= 50; ++n)
        stock(1, 1, QString("B%1").arg(n, 3, 10, QChar('0')), n, "2.00", QDate(2027, 1, 1).addDays(n));
    stock(2, 2, "X1", 40000, "1.00", QDate(2027, 6, 1));  // beyond a 16-bit quantity
    pharma::gfnTextStockReport(window_);
    expectGolden("stock_break.golden");
    const QByteArray text = printed();
    EXPECT_EQ(text.count("Drug name    :AMOXYCILLIN 500"), 1) << "not repeated on the new page";
    EXPECT_EQ(text.count("\f\r\n"), 1);
    EXPECT_TRUE(text.contains("Page :  2 "));
}

TEST_F(StockReportTest, NullsAreEmpty) {
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Doorno, Street, Area, City, Pincode, Activeflag) "
              "VALUES (1, 'CARE PHARMACY', NULL, 'MG ROAD', NULL, 'PUNE', NULL, 1)");
    item(1, "DOLO 650");
    // The price and the expiry are stored as NULL, and the 24-character batch shows in the golden
    // text what becomes of a long one.
    stock(1, 1, "A-VERY-LONG-BATCH-NUMBER", 3, QVariant(), QVariant(QMetaType(QMetaType::QDate)));
    pharma::gfnTextStockReport(window_);
    expectGolden("stock_nulls.golden");
}

TEST_F(StockReportTest, TheLettersChooseTheDrugs) {
    item(1, "ALPHA");
    item(2, "BETA");
    item(3, "BRUFEN");
    item(4, "CETZINE");
    for (int i = 1; i <= 4; ++i)
        stock(i, 1, "L1", 1, "1.00", QDate(2027, 1, 1));
    // Lower case finds the same drugs as upper case. "A" to "BE" takes in BETA but not BRUFEN, so
    // the last entry counts as a prefix and not by its first letter alone.
    const struct {
        const char* first;
        const char* last;
        QStringList drugs;
    } cases[] = {
        {"", "", {"ALPHA", "BETA", "BRUFEN", "CETZINE"}},
        {"b", "b", {"BETA", "BRUFEN"}},
        {"C", "B", {"BETA", "BRUFEN"}},  // first after last: the last letter's drugs alone
        {"A", "BE", {"ALPHA", "BETA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1-%2").arg(c.first, c.last).toStdString());
        // Without this a case that printed nothing would read the previous case's drugs.
        QFile::remove(printer_);
        answer(c.first, c.last);
        pharma::gfnTextStockReport(window_);
        QStringList drugs;
        for (const QByteArray& line : printed().split('\n'))
            if (const int at = line.indexOf("Drug name    :"); at >= 0)
                drugs << QString::fromLatin1(line.mid(at + 14)).section('\x1b', 0, 0);
        EXPECT_EQ(drugs, c.drugs);
    }
}

TEST_F(StockReportTest, AnEmptySelectionSaysSoAndPrintsNothing) {
    item(1, "ALPHA");
    stock(1, 1, "L1", 0, "1.00", QDate(2027, 1, 1));
    pharma::gfnTextStockReport(window_);
    EXPECT_EQ(messages.texts(), QStringList{"No stock to print"});
    EXPECT_EQ(messages.last().title, "Pharmacy");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    EXPECT_FALSE(QFileInfo::exists(printer_)) << "nothing was sent";
    // The report file must exist and be empty even though nothing was printed.
    QFile file(pharma::stockReportFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().isEmpty());
}

TEST_F(StockReportTest, AFailureIsToldWithItsNumber) {
    item(1, "ALPHA");
    stock(1, 1, "L1", 2, "1.00", QDate(2027, 1, 1));
    const QString iniPath = QDir(database().programFolder()).filePath("dbconfig.ini");
    // SetUp has already added a [Printer] section, so the file is made afresh to hold only the
    // unreachable path.
    QFile::remove(iniPath);
    database().writeDbConfig();
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Printer]\nTEXTPRINTER=/nonexistent-folder/lp0\n");
    // Closing writes out the buffered text before the report reads the setting.
    ini.close();
    pharma::gfnTextStockReport(window_);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Errno: 57  Desc:")) << messages.last().text.toStdString();
    // A failure carries the window's title, while the empty selection above carries the login
    // context's MsgTitle.
    EXPECT_EQ(messages.last().title, "Tervian PHARMACY");
}
