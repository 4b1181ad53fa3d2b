#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/StockReports.h"
#include "programs/pharmacy/shell/frmMainPHARMA.h"

#include "platform/ui/Form.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/ProgramMainWindow.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using pharma::pharmaContext;
using runtime::loginContext;
using runtime::MenuEntry;

namespace {

// What each window the main window opened saw of the program's values.
struct Seen {
    // Neither start value is one the commands are expected to set, so they stay recognisable when
    // no form was made.
    qint16 reportType = -1;
    QString purchaseKind = "unset";
};
Seen& seen() {
    static Seen s;
    return s;
}

// Every window of the table as a plain form that notes what it saw when it was made.
void registerStandIns() {
    tt::registerStandIns(pharma::pharmaMenu(), [](ui::Form& form) {
        form.setConfirmClose(false);
        seen().reportType = runtime::programState().ReportType;
        seen().purchaseKind = pharmaContext().PurchaseKind;
    });
}

// Describes the pharmacy to the shared tests. A menuRights case lists rows of item name, visible
// flag and enabled flag, then the expected states. Only 1 counts as set: {"mnuPurchase", 1, 0} is
// shown but off, and {"mnuReceipt", 2, 1} is hidden. With two rows for one item a hiding row is
// final, so 0,1 then 1,1 stays hidden, while 1,0 then 1,1 ends up shown and enabled.
tt::MainWindowProgram pharmacyMain() {
    // An invalid QVariant, used as the item name of a rights row that has none.
    const QVariant none;
    return {
        .name = "pharmacy",
        .makeMain = [] { return std::make_unique<pharma::frmMainPHARMA>(); },
        .menu = pharma::pharmaMenu,
        .prepare =
            [] {
                registerStandIns();
                pharma::registerStockReportQueries();
                seen() = {};
                pharma::resetPharmaContext();
                // Has to follow the reset of the context. The cases in which Tools is shown
                // despite missing or hiding rows depend on it.
                pharmaContext().StandaloneMode = true;
                loginContext().CompanyCode = 1;
                loginContext().MsgTitle = "Pharmacy";
            },
        .module = runtime::Module::Pharmacy,
        .otherModule = runtime::Module::InPatient,
        .mainWindow = "frmMainPHARMA",
        .caption = "Tervian PHARMACY",
        .messageTitle = "Tervian PHARMACY",
        .companyTable = "Pharma_Company",
        .otherModulesItem = "mnuSupplierMaster",
        .menuRights =
            {
                {"no rows: Tools and Exit stay",
                 {},
                 {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuReports", "hidden"}, {"mnuTools", "shown"},
                  {"mnuBackUp", "shown"}, {"mnuExit", "shown"}}},
                {"visible and enabled flags; 2 and -1 count as 0",
                 {{"mnuSales", 0, 1}, {"mnuPurchase", 1, 0}, {"mnuReceipt", 2, 1}, {"mnuPayment", 1, -1}},
                 {{"mnuSales", "hidden"}, {"mnuPurchase", "shown,off"}, {"mnuReceipt", "hidden"},
                  {"mnuPayment", "shown,off"}, {"mnuItemLookup", "shown"}}},
                {"names match in any case and without their blanks, not with a blank inside",
                 {{" MNUTAXMASTER ", 0, 0}, {"mnu Bank Master", 0, 0}},
                 {{"mnuTaxMaster", "hidden"}, {"mnuBankMaster", "shown"}}},
                {"empty, unknown and ungoverned names change nothing, later rows still apply",
                 {{"", 0, 0}, {none, 0, 0}, {"mnuNoSuchItem", 0, 0}, {"mnuExit", 0, 0}, {"mnuTrLine1", 0, 0},
                  {"mnuDue", 1, 0}},
                 {{"mnuExit", "shown"}, {"mnuDue", "shown,off"}}},
                {"two rows: the first that hides wins, else the later decides",
                 {{"mnuPurchaseReturns", 0, 1}, {"mnuPurchaseReturns", 1, 1}, {"mnuBrandsAvailable", 1, 0},
                  {"mnuBrandsAvailable", 1, 1}},
                 {{"mnuPurchaseReturns", "hidden"}, {"mnuBrandsAvailable", "shown"}}},
                {"a hidden submenu leaves its items as their own rows say",
                 {{"mnuStock", 0, 1}, {"mnuDrugwise", 1, 0}},
                 {{"mnuStock", "hidden"}, {"mnuDrugwise", "shown,off"}, {"mnuTypewiseStock", "shown"}}},
                {"Tools comes back; its items follow their rows",
                 {{"mnuTools", 0, 1}, {"mnuRestore", 0, 1}, {"mnuMenuRights", 1, 0}},
                 {{"mnuTools", "shown"}, {"mnuRestore", "hidden"}, {"mnuMenuRights", "shown,off"}, {"mnuMaster", "shown"}}},
            },
        .windowButton = "Sales",
        .window = "frmSales",
        .windowItem = "mnuSales",
        .raiseOpenWindowOnModal = true,
        .exitKeepsOpenWindows = false,  // their destructors let go of what they hold
        .calculatorFailureTold = true,
        // A command sets its report type and, for a direct purchase, the purchase kind only
        // once its right is granted.
        .beforeCommand =
            [](const QString&) {
                seen() = {};
                // A value no command sets, so both a refusal and an ordinary command can be seen
                // to leave the purchase kind alone.
                pharmaContext().PurchaseKind = "earlier";
                runtime::programState().ReportType = 0;
            },
        .afterCommand =
            [](const QString& command, const runtime::MenuOpening& opening, bool opened) {
                // When nothing opened there is no form to compare, and only the untouched purchase
                // kind is checked.
                if (!opened) {
                    EXPECT_EQ(pharmaContext().PurchaseKind, "earlier") << "a refusal sets nothing";
                    return;
                }
                // Read from what the form noted, because the program's own report type is already
                // back at 0 by now.
                EXPECT_EQ(seen().reportType, opening.reportType);
                EXPECT_EQ(seen().purchaseKind, pharma::directPurchaseCommands().contains(command) ? "Direct" : "earlier");
                EXPECT_EQ(runtime::programState().ReportType, 0) << "set back when the report form closed";
            },
    };
}

class PharmaMainWindowTest : public tt::ProgramMainWindowTest {};

}  // namespace

using tt::ProgramMainWindowTest;
INSTANTIATE_TEST_SUITE_P(Pharmacy, ProgramMainWindowTest, ::testing::Values(pharmacyMain()), tt::programName);
// The tests below belong to the derived fixture's suite, which the line above does not
// instantiate.
INSTANTIATE_TEST_SUITE_P(Pharmacy, PharmaMainWindowTest, ::testing::Values(pharmacyMain()), tt::programName);

TEST_P(PharmaMainWindowTest, TheTableHoldsEightyRightsItems) {
    int governed = 0;
    int opening = 0;
    for (const MenuEntry& e : pharma::pharmaMenu().menu) {
        // Entries of other kinds are not counted even if governed; submenus count here, but not
        // among the opening items.
        if (e.governed && (e.kind == MenuEntry::Kind::Menu || e.kind == MenuEntry::Kind::Item))
            ++governed;
        if (e.kind == MenuEntry::Kind::Item && !e.opening.formName.isEmpty())
            ++opening;
    }
    EXPECT_EQ(governed, 80 + 3) << "the Parts' 80 and the three purchase order and return items";
    EXPECT_EQ(opening, 64) << "items that open a window";
    EXPECT_EQ(pharma::pharmaMenu().toolbar.size(), 19u);
    pharma::frmMainPHARMA main;
    EXPECT_EQ(main.windowTitle(), "Tervian PHARMACY");
    EXPECT_EQ(main.item("mnuOpeningstock")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(main.item("mnuSales")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(main.item("mnuSalesReturns")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // The ampersand marks the access key, and the two blanks before the dash belong to the
    // expected text.
    EXPECT_EQ(main.item("mnuMovementofDrugsDrugwise")->text(), "&Movement of Drugs  - Drug wise");
    EXPECT_EQ(main.button("Brands Available")->toolTip(), "Brands  Available");

    // The rights names that differ from the window's name.
    const auto rightsOf = [](const char* item) {
        for (const MenuEntry& e : pharma::pharmaMenu().menu)
            if (e.name == item)
                return e.opening.rightsName;
        // An unknown item gives an empty name, which matches none of the names expected below, so
        // a missing entry fails the test.
        return QString();
    };
    EXPECT_EQ(rightsOf("mnuDoctorMaster"), "frmDoctor");
    EXPECT_EQ(rightsOf("mnuBackUp"), "frmBackup");
    // Two different stock items share one right, so granting it opens both.
    EXPECT_EQ(rightsOf("mnuDrugwise"), "frmBrandlist");
    EXPECT_EQ(rightsOf("mnuSupplierwiseStock"), "frmBrandlist");
    EXPECT_EQ(rightsOf("mnuTypeofMedicine"), "frmKOM");
}

TEST_P(PharmaMainWindowTest, TheWindowsOwnReportsAskTheReportRight) {
    // One row is enough to leave the "no rows" case, in which Master, Transactions and Reports are
    // hidden; items without a row of their own then stay shown.
    addRow(1, {"mnuMaster", 1, 1});
    pharma::frmMainPHARMA main;
    for (const QString& item : {pharma::TotalStockReportItem, pharma::ReorderReportItem}) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_TRUE(main.item(item)->isEnabled());
        messages.clear();
        // The list of dialogs grows over both rounds, so the checks compare with its size before
        // the click.
        const qsizetype before = modals.shown().size();
        main.item(item)->trigger();
        EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_EQ(modals.shown().size(), before);
        // The item itself is not touched: the same window has to ask the right again at the second
        // click.
        grant(pharma::PharmaReportsRights);
        messages.clear();
        main.item(item)->trigger();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(modals.shown().size(), before + 1) << "the report viewer";
        // Takes the right away again, so that the second report also starts from a refusal.
        db().exec("DELETE FROM FORMRIGHTS");
    }
}

TEST_P(PharmaMainWindowTest, TheDayCountersCountTheServersDay) {
    // The day comes from the database server, as in gfnDataCount, so a client clock on another
    // date does not upset the test.
    const QDate today = pharma::serverToday();
    const QDateTime todayNoon(today, QTime(12, 0));
    const QDateTime yesterday(today.addDays(-1), QTime(23, 59, 59));
    const QDateTime tomorrow(today.addDays(1), QTime(0, 0));
    // Bills 1, 2 and 3 count: noon, the first moment of the day though inactive, and another
    // company's. Bill 4, one second before midnight, and bill 5, exactly at the next midnight, lie
    // just outside, which leaves 3.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Billdate, Active) VALUES "
              "(1, 3, 1, ?, 1), (1, 3, 2, ?, 0), (2, 4, 3, ?, 1), (1, 3, 4, ?, 1), (1, 3, 5, ?, 1)",
              {todayNoon, QDateTime(today, QTime(0, 0)), todayNoon, yesterday, tomorrow});
    db().exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Receiptdt) VALUES "
              "(1, 3, 1, ?), (1, 3, 2, ?)",
              {today, today.addDays(-1)});
    pharma::frmMainPHARMA main;
    const auto label = [&](const char* name) { return main.findChild<QLabel*>(name)->text(); };
    // Before the first tick the labels show their bare captions, since the constructor starts the
    // timer but does not count.
    EXPECT_EQ(label("lblRegCount"), "No Of Bills");
    EXPECT_EQ(label("lblFollowupCount"), "No Of Receipts");
    EXPECT_EQ(label("lblAdmissioncount"), "No Of Purchases");
    // Calls the slot directly instead of waiting five seconds for the timer.
    main.Timer1_Timer();
    EXPECT_EQ(label("lblRegCount"), "No Of Bills            : 3") << "inactive and other years' bills count too";
    EXPECT_EQ(label("lblFollowupCount"), "No Of Receipts    : 1");
    // No purchase was inserted, and a count of zero is still written out instead of leaving the
    // caption.
    EXPECT_EQ(label("lblAdmissioncount"), "No Of Purchases : 0");
    EXPECT_EQ(main.findChild<QTimer*>("Timer1")->interval(), 5000);
    // Failures in gfnDataCount are handled with LogOnly, so the log is where one would show.
    EXPECT_EQ(logged("gfnDataCount"), 0);
}
