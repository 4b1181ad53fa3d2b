#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/StockReports.h"
#include "programs/pharmacy/shell/frmMainPHARMA.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/MenuRights.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using pharma::pharmaContext;
using runtime::loginContext;
using runtime::MenuEntry;
using runtime::ToolEntry;

namespace {

// What each window the main window opened saw of the program's values.
struct Seen {
    QStringList opened;  // name + ":modal" (shown through the modal hook)
    qint16 reportType = -1;
    QString purchaseKind = "unset";
    int destroyed = 0;
};
Seen& seen() {
    static Seen s;
    return s;
}

// Every window of the table as a plain form that notes what it saw when it was made.
void registerStandIns() {
    for (const QString& name : pharma::pharmaMenu().formNames()) {
        if (name.isEmpty())
            continue;
        ui::FormRegistry::add(name, [name](QWidget* parent) {
            auto* form = new ui::Form(parent);
            form->setObjectName(name);
            form->setConfirmClose(false);
            seen().reportType = runtime::programState().ReportType;
            seen().purchaseKind = pharmaContext().PurchaseKind;
            QObject::connect(form, &QObject::destroyed, [] { ++seen().destroyed; });
            return form;
        });
    }
}

class PharmaMainWindowTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        registerStandIns();
        pharma::registerStockReportQueries();
        seen() = {};
        runtime::programState() = {};
        pharma::resetPharmaContext();
        pharmaContext().StandaloneMode = true;
        modals.setHandler([](QDialog& dialog) {
            seen().opened << dialog.objectName() + ":modal";
            return int(QDialog::Rejected);
        });
        addUser(5, "counter", "pass5", {4});
        loginContext().UserCode = 5;
        loginContext().UserName = "Counter";
        loginContext().YearCode = 3;
        loginContext().ShiftCode = 2;
        loginContext().CompanyCode = 1;
        loginContext().MsgTitle = "Pharmacy";
    }

    void menuRow(int code, const QVariant& name, const QVariant& visible, const QVariant& enabled, int module = 4) {
        tt::addMenuRight(db(), 5, code, name, visible, enabled, module);
    }
    void grant(const QString& form) { tt::grantForm(db(), 5, form); }
    int logged(const QString& procedure) { return tt::loggedErrors(db(), "frmMainPHARMA", procedure); }
    static QString state(const QAction* a) { return tt::actionState(a); }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(PharmaMainWindowTest, TheTableHoldsEightyRightsItems) {
    int governed = 0;
    QStringList extras;
    for (const MenuEntry& e : pharma::pharmaMenu().menu)
        if (e.governed && (e.kind == MenuEntry::Kind::Menu || e.kind == MenuEntry::Kind::Item))
            ++governed;
    EXPECT_EQ(governed, 80 + 3) << "the Parts' 80 and the three purchase order and return items";
    EXPECT_EQ(pharma::pharmaMenu().toolbar.size(), 19u);
    pharma::frmMainPHARMA main;
    EXPECT_EQ(main.windowTitle(), "Tervian PHARMACY");
    EXPECT_EQ(main.item("mnuOpeningstock")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(main.item("mnuSales")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(main.item("mnuSalesReturns")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_EQ(main.item("mnuMovementofDrugsDrugwise")->text(), "&Movement of Drugs  - Drug wise");
    EXPECT_EQ(main.button("Brands Available")->toolTip(), "Brands  Available");
}

TEST_F(PharmaMainWindowTest, MenuRightsHideAndDisableAsTheRowsSay) {
    const QVariant none;
    const struct {
        const char* title;
        std::vector<std::tuple<QVariant, QVariant, QVariant>> rows;  // name, visible, enabled
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {"no rows: Tools and Exit stay",
         {},
         {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuReports", "hidden"}, {"mnuTools", "shown"},
          {"mnuBackUp", "shown"}, {"mnuExit", "shown"}}},
        {"visible and enabled flags; 2 and -1 count as 0",
         {{"mnuSales", 0, 1}, {"mnuPurchase", 1, 0}, {"mnuReceipt", 2, 1}, {"mnuPayment", 1, -1}},
         {{"mnuSales", "hidden"}, {"mnuPurchase", "shown,off"}, {"mnuReceipt", "hidden"}, {"mnuPayment", "shown,off"},
          {"mnuItemLookup", "shown"}}},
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
    };
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        db().exec("DELETE FROM USERMENURIGHTS");
        db().exec("DELETE FROM MENUSMASTER");
        for (const auto& [name, visible, enabled] : c.rows)
            menuRow(++code, name, visible, enabled);
        menuRow(++code, "mnuSupplierMaster", 0, 0, 2);  // another program's row
        db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) "
                  "SELECT 6, MenuCode, 0, 0 FROM MENUSMASTER");  // another user's rows
        pharma::frmMainPHARMA main;
        for (const auto& [name, want] : c.expected)
            EXPECT_EQ(state(main.item(name)), want) << name;
        if (!c.rows.empty()) {
            EXPECT_EQ(state(main.item("mnuSupplierMaster")), "shown");
        }
        EXPECT_EQ(logged("MDIForm_Load"), 0);
    }

    loginContext().UserCode = 1;  // sees every item whatever the rows say
    pharma::frmMainPHARMA main;
    for (const char* name : {"mnuMaster", "mnuReports", "mnuSales", "mnuStock", "mnuTools", "mnuRestore"})
        EXPECT_TRUE(main.item(name)->isVisible()) << name;
}

TEST_F(PharmaMainWindowTest, RightsThatCannotBeReadLeaveOnlyExit) {
    menuRow(1, "mnuSales", 1, 1);
    db().exec("DROP TABLE USERMENURIGHTS");
    pharma::frmMainPHARMA main;
    for (const char* menu : {"mnuMaster", "mnuTransactions", "mnuReports", "mnuTools"})
        EXPECT_FALSE(main.item(menu)->isVisible()) << menu;
    EXPECT_TRUE(main.item("mnuExit")->isVisible());
    EXPECT_EQ(logged("MDIForm_Load"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PharmaMainWindowTest, TheStatusBarShowsTheFirmUserShiftAndYear) {
    {
        pharma::frmMainPHARMA main;
        EXPECT_EQ(main.panelText(1), "Company Name") << "no firm yet";
    }
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname) VALUES (2, 'Second'), (1, 'City Pharmacy')");
    pharma::frmMainPHARMA main;
    EXPECT_EQ(main.panelText(1), "City Pharmacy");
    EXPECT_EQ(main.panelText(2), "Counter");
    EXPECT_EQ(main.panelText(3), "Second Shift");
    EXPECT_EQ(main.panelText(4), "3");
}

// Every item and button: its rights name, whether it blocks, the values it sets, and a
// refusal that opens nothing and sets nothing.
TEST_F(PharmaMainWindowTest, CommandsAskTheirRightAndSetTheirValues) {
    menuRow(1, "mnuMaster", 1, 1);  // rows exist, so the menus stay
    pharma::frmMainPHARMA main;
    const QStringList direct = pharma::directPurchaseCommands();
    const auto check = [&](const QString& what, const runtime::MenuOpening& opening, bool modal,
                           const std::function<void()>& run) {
        SCOPED_TRACE(what.toStdString());
        const QString form = opening.formName;
        messages.clear();
        seen() = {};
        pharmaContext().PurchaseKind = "earlier";
        runtime::programState().ReportType = 0;
        run();
        ASSERT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_EQ(messages.last().title, "Tervian PHARMACY");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
        EXPECT_TRUE(seen().opened.isEmpty());
        EXPECT_FALSE(main.findChild<QWidget*>(form));
        EXPECT_EQ(pharmaContext().PurchaseKind, "earlier") << "a refusal sets nothing";

        grant(opening.rightsName);
        messages.clear();
        run();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
        if (modal) {
            EXPECT_EQ(seen().opened, QStringList{form + ":modal"});
        } else {
            QWidget* open = main.findChild<QWidget*>(form);
            ASSERT_TRUE(open);
            EXPECT_TRUE(open->isVisible()) << "shown without blocking";
            delete open;
        }
        EXPECT_EQ(seen().reportType, opening.reportType);
        EXPECT_EQ(seen().purchaseKind, direct.contains(what) ? "Direct" : "earlier");
        EXPECT_EQ(runtime::programState().ReportType, 0) << "set back when the report form closed";
        db().exec("DELETE FROM FORMRIGHTS");
    };
    int items = 0;
    for (const MenuEntry& e : pharma::pharmaMenu().menu)
        if (e.kind == MenuEntry::Kind::Item && !e.opening.formName.isEmpty()) {
            check(e.name, e.opening, e.opening.show == runtime::ShowAs::Modal, [&] { main.item(e.name)->trigger(); });
            ++items;
        }
    EXPECT_EQ(items, 64);
    for (const ToolEntry& t : pharma::pharmaMenu().toolbar)
        if (t.kind == ToolEntry::Kind::Opens && !t.opening.formName.isEmpty())
            check(t.key, t.opening, false, [&] { main.Toolbar2_ButtonClick(t.key); });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    // The rights names that differ from the window's name.
    const auto rightsOf = [](const char* item) {
        for (const MenuEntry& e : pharma::pharmaMenu().menu)
            if (e.name == item)
                return e.opening.rightsName;
        return QString();
    };
    EXPECT_EQ(rightsOf("mnuDoctorMaster"), "frmDoctor");
    EXPECT_EQ(rightsOf("mnuBackUp"), "frmBackup");
    EXPECT_EQ(rightsOf("mnuDrugwise"), "frmBrandlist");
    EXPECT_EQ(rightsOf("mnuSupplierwiseStock"), "frmBrandlist");
    EXPECT_EQ(rightsOf("mnuTypeofMedicine"), "frmKOM");
}

TEST_F(PharmaMainWindowTest, TheWindowsOwnReportsAskTheReportRight) {
    menuRow(1, "mnuMaster", 1, 1);
    pharma::frmMainPHARMA main;
    for (const QString& item : {pharma::TotalStockReportItem, pharma::ReorderReportItem}) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_TRUE(main.item(item)->isEnabled());
        messages.clear();
        seen().opened.clear();
        main.item(item)->trigger();
        EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_TRUE(seen().opened.isEmpty());
        grant(pharma::PharmaReportsRights);
        messages.clear();
        main.item(item)->trigger();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(seen().opened.size(), 1) << "the report viewer";
        db().exec("DELETE FROM FORMRIGHTS");
    }
}

TEST_F(PharmaMainWindowTest, ExitAndCloseEndAtOnceLettingOpenWindowsGo) {
    for (const char* how : {"menu", "toolbar"}) {
        SCOPED_TRACE(how);
        loginContext().UserCode = 1;
        seen() = {};
        pharma::frmMainPHARMA main;
        main.Toolbar2_ButtonClick("Sales");
        QPointer<QWidget> sales = main.findChild<QWidget*>("frmSales");
        ASSERT_TRUE(sales);
        bool ended = false;
        QObject::connect(&main, &pharma::frmMainPHARMA::programEnding, [&] { ended = true; });
        if (QString(how) == "menu")
            main.item("mnuExit")->trigger();
        else
            main.Toolbar2_ButtonClick("Close");
        EXPECT_TRUE(ended);
        EXPECT_FALSE(sales) << "the open window is gone, its destructor run";
        EXPECT_EQ(seen().destroyed, 1);
        EXPECT_TRUE(messages.shown().empty()) << "nothing is asked";
    }
}

TEST_F(PharmaMainWindowTest, ACalculatorThatCannotStartIsTold) {
    db().exec("INSERT INTO SETTINGS (CalculatorProgram) VALUES ('/nonexistent/calculator')");
    pharma::frmMainPHARMA main;
    main.Toolbar2_ButtonClick("Calc");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("/nonexistent/calculator"));
    EXPECT_EQ(messages.last().title, "Pharmacy");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    main.Toolbar2_ButtonClick("NoSuchKey");  // nothing
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(PharmaMainWindowTest, TheDayCountersCountTheServersDay) {
    const QDate today = pharma::serverToday();
    const QDateTime todayNoon(today, QTime(12, 0));
    const QDateTime yesterday(today.addDays(-1), QTime(23, 59, 59));
    const QDateTime tomorrow(today.addDays(1), QTime(0, 0));
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Billdate, Active) VALUES "
              "(1, 3, 1, ?, 1), (1, 3, 2, ?, 0), (2, 4, 3, ?, 1), (1, 3, 4, ?, 1), (1, 3, 5, ?, 1)",
              {todayNoon, QDateTime(today, QTime(0, 0)), todayNoon, yesterday, tomorrow});
    db().exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Receiptdt) VALUES "
              "(1, 3, 1, ?), (1, 3, 2, ?)",
              {today, today.addDays(-1)});
    pharma::frmMainPHARMA main;
    const auto label = [&](const char* name) { return main.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(label("lblRegCount"), "No Of Bills");
    EXPECT_EQ(label("lblFollowupCount"), "No Of Receipts");
    EXPECT_EQ(label("lblAdmissioncount"), "No Of Purchases");
    main.Timer1_Timer();
    EXPECT_EQ(label("lblRegCount"), "No Of Bills            : 3") << "inactive and other years' bills count too";
    EXPECT_EQ(label("lblFollowupCount"), "No Of Receipts    : 1");
    EXPECT_EQ(label("lblAdmissioncount"), "No Of Purchases : 0");
    EXPECT_EQ(main.findChild<QTimer*>("Timer1")->interval(), 5000);
    EXPECT_EQ(logged("gfnDataCount"), 0);
}
