/*
 * Describes the pharmacy's main menu and toolbar as one table of data, which opens nothing itself.
 * Small helpers turn a short row into a menu entry or a button: they fix how the window opens,
 * modally or beside the main window, and under which rights name. build() puts the rows together
 * once, and pharmaMenu() hands out that one table. Windows, parents and commands are tied together
 * by their names as text, so the compiler does not notice a misspelt one. The list at the end
 * repeats some of these names and has to be kept in step.
 */
#include "programs/pharmacy/shell/PharmaMenu.h"

#include "runtime/LoginContext.h"

namespace tervian::pharma {

using runtime::MenuEntry;
using runtime::MenuOpening;
using runtime::ProgramMenu;
using runtime::ToolEntry;

namespace {

// Serves report() both as the window to open and as the usual rights name. It is built at
// start-up, so pharmaMenu() must not be called from another file's static initialiser, which might
// run before it.
const QString ReportForm = QStringLiteral("frmPharmaReports");

// Reads the literal as Latin-1, one character for each byte, so a caption with letters outside
// that set needs another way in.
QString latin(const char* text) { return QString::fromLatin1(text); }

// The menu shows its windows modally, the masters too; its rights name is passed as
// written, which need not be the window's own spelling.
MenuEntry modal(const char* parent, const char* name, const char* caption, const char* rights, const char* form,
                const QKeySequence& shortcut = {}) {
    // Rights name and window name are passed separately because they can differ: the Doctor Master
    // is asked under "frmDoctor" and opens "frmdoctor". Without a shortcut the empty key sequence
    // is passed on, which means none.
    return ProgramMenu::item(latin(parent), latin(name), latin(caption), ProgramMenu::modal(latin(rights), latin(form)),
                             shortcut);
}

// For the usual row, where the rights are asked under the window's own name, so that the name is
// written once and cannot drift apart.
MenuEntry same(const char* parent, const char* name, const char* caption, const char* form,
               const QKeySequence& shortcut = {}) {
    return modal(parent, name, caption, form, form, shortcut);
}

// The maintenance windows open beside the main window.
MenuEntry beside(const char* name, const char* caption, const char* rights, const char* form) {
    // The parent is fixed to mnuTools, so a row for another menu needs a helper of its own. The
    // rights name stays separate here too: BackUp is asked under "frmBackup" but opens
    // "frmBackUp".
    return ProgramMenu::item(QStringLiteral("mnuTools"), latin(name), latin(caption),
                             ProgramMenu::modeless(latin(rights), latin(form)));
}

// A numbered report of the report form, asked under the report form's rights unless
// the row names another.
MenuEntry report(const char* parent, const char* name, const char* caption, int type, const char* rights = nullptr) {
    // A null rights name selects the report form's own. Typewise Stock, type 3, passes none and is
    // asked under frmPharmaReports; Drugwise, type 1, names frmBrandlist and is asked under that,
    // though it opens the same report form.
    MenuOpening opening = ProgramMenu::modal(rights ? latin(rights) : ReportForm, ReportForm);
    // Each of these rows opens the same window, so this number alone tells it which report is
    // wanted. It is set afterwards because modal() takes only the two names.
    opening.reportType = type;
    return ProgramMenu::item(latin(parent), latin(name), latin(caption), opening);
}

// A report the main window runs itself: nothing to open, so no window name.
MenuEntry ownReport(const char* parent, const QString& name, const char* caption) {
    // With an empty window name the item can be told only by its own name. That is why the name
    // comes in as a shared constant and not as a literal like the other rows' names.
    return ProgramMenu::item(latin(parent), name, latin(caption), ProgramMenu::modal(PharmaReportsRights, QString()));
}

// The toolbar opens every window without blocking.
ToolEntry tool(const char* key, const char* text, const char* form) {
    // The window's name is its rights name as well. A window such as frmSales is in the menu too,
    // where it opens modally, so the same window can be asked for in both ways.
    return ProgramMenu::button(latin(key), latin(text), ProgramMenu::modeless(latin(form), latin(form)));
}

// Adds Ctrl to one key: ctrl(Qt::Key_F) is Ctrl+F, which opens Sales in this program.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

ProgramMenu build() {
    ProgramMenu m;
    m.formName = QStringLiteral("frmMainPHARMA");
    m.moduleCode = runtime::Module::Pharmacy;
    m.toolbarName = QStringLiteral("Toolbar2");
    // A window open beside the main window is the one instance the menu shows too.
    m.raiseOpenWindowOnModal = true;
    // An empty parent puts the menu on the bar itself, as for Master or Reports; a submenu such as
    // Stock names the menu it hangs in.
    const auto menu = [](const char* parent, const char* name, const char* caption) {
        return ProgramMenu::menuOf(latin(parent), latin(name), latin(caption));
    };
    // Separators carry a name like every other row, and no two of them share one. Give a new one a
    // name not yet used.
    const auto separator = [](const char* parent, const char* name) {
        return ProgramMenu::separator(latin(parent), latin(name));
    };

    // Every row names its parent, and a menu's own row stands before the rows that hang in it;
    // keep that order when adding one. The report numbers are identities, not positions: Purchase
    // Report lists 5, 6, 4, 7 and 15. No number is used twice, so a new report needs a free one,
    // and moving a row must not change its number.
    m.menu = {
        menu("", "mnuMaster", "&Master"),
        modal("mnuMaster", "mnuDoctorMaster", "&Doctor Master", "frmDoctor", "frmdoctor"),
        same("mnuMaster", "mnuItemDrugMaster", "&Item/Drug Master", "frmItem"),
        same("mnuMaster", "mnuGenericMaster", "&Generic Master", "frmGeneric"),
        same("mnuMaster", "mnuManufacturerMaster", "&Manufacturer Master", "frmManufacturer"),
        same("mnuMaster", "mnuTypeofMedicine", "&Type of Medicine", "frmKOM"),
        same("mnuMaster", "mnuSupplierMaster", "&Supplier Master", "frmSupplier"),
        same("mnuMaster", "mnuTaxMaster", "&Tax Master", "frmTax"),
        same("mnuMaster", "mnuBankMaster", "&Bank Master", "frmBank"),
        separator("mnuMaster", "mnuMasterLine"),

        menu("", "mnuTransactions", "&Transactions"),
        same("mnuTransactions", "mnuOpeningstock", "&Opening stock", "frmOpeningStock", ctrl(Qt::Key_N)),
        same("mnuTransactions", "mnuSales", "&Sales", "frmSales", ctrl(Qt::Key_F)),
        same("mnuTransactions", "mnuSalesReturns", "&SalesReturns", "frmSalesReturn", ctrl(Qt::Key_H)),
        same("mnuTransactions", "mnuSalesReturnWithoutBill", "Sales Return &Without Bill", "frmSalesRet"),
        separator("mnuTransactions", "mnuTrLine1"),
        same("mnuTransactions", "mnuPurchase", "&Purchase", "frmPurchase"),
        same("mnuTransactions", "mnuPurchaseReturns", "&Purchase Returns", "frmPurchaseRet"),
        same("mnuTransactions", "mnuPurchaseOrder", "Purchase &Order", "frmPurchaseOrder"),
        same("mnuTransactions", "mnuPOPurchase", "P&O Purchase", "frmPOPurchase"),
        separator("mnuTransactions", "mnuTrLine2"),
        same("mnuTransactions", "mnuBrandsAvailable", "&Brands Available", "frmBrandlist"),
        same("mnuTransactions", "mnuItemLookup", "&Item Lookup", "frmProductlkup"),
        separator("mnuTransactions", "mnuTrLine3"),
        same("mnuTransactions", "mnuPayment", "&Payment", "frmPayment"),
        same("mnuTransactions", "mnuReceipt", "&Receipt", "frmReceipt"),
        separator("mnuTransactions", "mnuTranLine"),

        menu("", "mnuReports", "&Reports"),
        menu("mnuReports", "mnuStock", "Stock"),
        report("mnuStock", "mnuDrugwise", "&Drugwise", 1, "frmBrandlist"),
        report("mnuStock", "mnuSupplierwiseStock", "&Supplierwise Stock", 2, "frmBrandlist"),
        report("mnuStock", "mnuTypewiseStock", "&Typewise Stock", 3),
        ownReport("mnuStock", TotalStockReportItem, "&Stock report - Total"),
        report("mnuStock", "mnuStockLedgerItem", "&Stock Ledger - Item", 37),
        report("mnuStock", "mnuTotalStockLedgerDatewise", "&Total Stock Ledger - Datewise", 40),
        separator("mnuStock", "mnuR1"),
        menu("mnuReports", "mnuPurchaseReport", "Purchase Report"),
        report("mnuPurchaseReport", "mnuPurchaseDatewise", "&Purchase Datewise", 5),
        report("mnuPurchaseReport", "mnuInvoiceDatewise", "&Invoice Datewise", 6),
        report("mnuPurchaseReport", "mnuPurchasenowise", "&Purchase no. wise", 4),
        report("mnuPurchaseReport", "mnuSupplierwisePurchase", "&Supplierwise Purchase", 7),
        report("mnuPurchaseReport", "mnuDrugSupplierlist", "&Drug Supplier list", 15),
        separator("mnuPurchaseReport", "mnuR2"),
        menu("mnuReports", "mnuSalesReport", "Sales Report"),
        report("mnuSalesReport", "mnuSalesDatewise", "&Sales Datewise", 8),
        report("mnuSalesReport", "mnuDue", "&Due", 9),
        report("mnuSalesReport", "mnuSummarydatewise", "&Summary datewise", 16),
        separator("mnuSalesReport", "mnuR3"),
        menu("mnuReports", "mnuSalesProfit", "Sales Profit"),
        report("mnuSalesProfit", "mnuProfitBillnumberwise", "&Profit - Bill number wise", 38),
        report("mnuSalesProfit", "mnuProfitDatewise", "&Profit - Datewise", 39),
        separator("mnuSalesProfit", "mnuR4"),
        separator("mnuReports", "mnuReLine1"),
        menu("mnuReports", "mnuCollection", "Collection"),
        report("mnuCollection", "mnuCollectionReport", "&Collection Report", 10),
        separator("mnuCollection", "mnuR5"),
        menu("mnuReports", "mnuScheduled", "Scheduled"),
        report("mnuScheduled", "mnuScheduledDurgs", "&Scheduled Durgs", 13),
        separator("mnuScheduled", "mnuR6"),
        separator("mnuReports", "mnuReLine2"),
        menu("mnuReports", "mnuPurchaseReturnsReport", "Purchase Returns Report"),
        report("mnuPurchaseReturnsReport", "mnuPRBillwise", "&PR Bill wise", 19),
        report("mnuPurchaseReturnsReport", "mnuPRSupplierwise", "&PR Supplier wise", 20),
        separator("mnuPurchaseReturnsReport", "mnuR7"),
        menu("mnuReports", "mnuSalesReturnReport", "Sales Returns"),
        report("mnuSalesReturnReport", "mnuSRDatewise", "&SR Datewise", 21),
        report("mnuSalesReturnReport", "mnuReturnnumberwise", "&Return number wise", 22),
        separator("mnuSalesReturnReport", "mnuR8"),
        separator("mnuReports", "mnuReLine3"),
        menu("mnuReports", "mnuExpiryReports", "Expiry Reports"),
        report("mnuExpiryReports", "mnuTotalOndate", "&Total On date", 11),
        report("mnuExpiryReports", "mnuSupplierwiseExpiry", "&Supplierwise Expiry", 23),
        report("mnuExpiryReports", "mnuTypewiseExpiry", "&Typewise Expiry", 24),
        separator("mnuExpiryReports", "mnuR9"),
        menu("mnuReports", "mnuReorderLevelReport", "Reorder Level Report"),
        report("mnuReorderLevelReport", "mnuROSupplierwise", "&RO Supplier wise", 25),
        ownReport("mnuReorderLevelReport", ReorderReportItem, "&Total"),
        separator("mnuReorderLevelReport", "mnuR10"),
        menu("mnuReports", "mnuOutStandingReport", "OutStanding Report"),
        report("mnuOutStandingReport", "mnuOSDateWise", "&OS DateWise", 27),
        report("mnuOutStandingReport", "mnuOSSupplierwise", "&OS Supplier wise", 28),
        separator("mnuOutStandingReport", "mnuR11"),
        separator("mnuReports", "mnuReLine4"),
        menu("mnuReports", "mnuDrugMovingReport", "Drug Moving Report"),
        report("mnuDrugMovingReport", "mnuNonMovingDrugs", "&Non Moving Drugs", 29),
        report("mnuDrugMovingReport", "mnuSlowMovingDrugs", "&Slow Moving Drugs", 30),
        separator("mnuDrugMovingReport", "mnuR12"),
        menu("mnuReports", "mnuMovementAnalysis", "Movement Analysis"),
        report("mnuMovementAnalysis", "mnuOverallmovementDatewise", "&Overall movement - Date wise", 31),
        report("mnuMovementAnalysis", "mnuMovementofDrugsDrugwise", "&Movement of Drugs  - Drug wise", 32),
        report("mnuMovementAnalysis", "mnuMovementofDrugsTypewise", "&Movement of Drugs - Type wise", 33),
        separator("mnuMovementAnalysis", "mnuR13"),
        separator("mnuReports", "mnuReportLine"),

        menu("", "mnuTools", "&Tools"),
        same("mnuTools", "mnuPharmacyConfigurations", "&Pharmacy Configurations", "frmConfigPhy"),
        same("mnuTools", "mnuPharmaCompanyMaster", "&Pharma Company Master", "frmPharmaCompany"),
        separator("mnuTools", "mnuToolLine1"),
        beside("mnuBackUp", "&BackUp", "frmBackup", "frmBackUp"),
        beside("mnuRestore", "&Restore", "frmRestore", "frmRestore"),
        beside("mnuClearDatas", "&Clear Datas", "frmClearDatas", "frmClearDatas"),
        separator("mnuTools", "mnuToolLine2"),
        same("mnuTools", "mnuUserMaster", "&User Master", "frmUser"),
        same("mnuTools", "mnuUserRights", "&User Rights", "frmFormRights"),
        separator("mnuTools", "mnuToolLine3"),
        beside("mnuPrintSettings", "&Print Settings", "frmPrintSettings", "frmPrintSettings"),
        beside("mnuPreFormat", "&Pre Format", "frmPreFormat", "frmPreFormat"),
        beside("mnuGeneralSettings", "&General Settings", "frmGeneralSetting", "frmGeneralSetting"),
        same("mnuTools", "mnuPharmaQueryExecutor", "&Pharma Query Executor", "frmQuery"),
        separator("mnuTools", "mnuToolLine4"),
        same("mnuTools", "mnuMenuRights", "&Menu Rights", "frmMenuRights"),
        separator("mnuTools", "mnuToolsLine"),

        ProgramMenu::exitItem(QStringLiteral("mnuExit"), QStringLiteral("&Exit")),
    };

    // The buttons have keys of their own, apart from the menu's item names, even where both lead
    // to one window: "Sales" here and "mnuSales" above both open frmSales. The calculator and the
    // closing button are written out as entries of their own kind because they name no window,
    // which tool() would require.
    m.toolbar = {
        ToolEntry{ToolEntry::Kind::Calculator, QStringLiteral("Calc"), QStringLiteral("Calc"), {}},
        tool("ItemMaster", "Item Master", "frmItem"),
        tool("GenericMaster", "Generic Master", "frmGeneric"),
        tool("ManifactureMaster", "Manifacture Master", "frmManufacturer"),
        tool("TypeMaster", "Type Master", "frmKOM"),
        tool("SupplierMaster", "Supplier Master", "frmSupplier"),
        tool("Sales", "Sales", "frmSales"),
        tool("SalesReturn", "Sales Return", "frmSalesReturn"),
        tool("Purchase", "Purchase", "frmPurchase"),
        tool("PurchaseOrder", "Purchase Order", "frmPurchaseOrder"),
        tool("PurchaseReturn", "Purchase Return", "frmPurchaseRet"),
        tool("Receipt", "Receipt", "frmReceipt"),
        tool("Payment", "Payment", "frmPayment"),
        tool("Brands Available", "Brands  Available", "frmBrandlist"),
        tool("ItemLookUp", "Item Look Up", "frmProductlkup"),
        tool("TaxMaster", "Tax Master", "frmTax"),
        tool("BankMaster", "Bank Master", "frmBank"),
        // Nothing to open yet: it stays disabled.
        ProgramMenu::button(ReportsButton, QStringLiteral("Reports"), {}),
        ToolEntry{ToolEntry::Kind::Exit, QStringLiteral("Close"), QStringLiteral("Close"), {}},
    };
    return m;
}

}  // namespace

// Built at the first call and kept until the program ends, so the reference stays valid and later
// calls cost nothing. C++ makes this first call safe against a second thread. The table is const:
// what changes while the program runs has to be kept elsewhere.
const runtime::ProgramMenu& pharmaMenu() {
    static const ProgramMenu table = build();
    return table;
}

// Five menu names and one toolbar key, all spelt as in build(). Purchase returns are in twice, as
// mnuPurchaseReturns and as the button PurchaseReturn, because either can open frmPurchaseRet. The
// other four are the purchase reports 5, 6, 4 and 7; the Drug Supplier list in the same submenu is
// not among them. Whoever renames one of these rows must change it here as well, since a name that
// matches nothing gives no error.
const QStringList& directPurchaseCommands() {
    static const QStringList names = {
        QStringLiteral("mnuPurchaseReturns"),      QStringLiteral("mnuPurchaseDatewise"),
        QStringLiteral("mnuInvoiceDatewise"),      QStringLiteral("mnuPurchasenowise"),
        QStringLiteral("mnuSupplierwisePurchase"), QStringLiteral("PurchaseReturn"),
    };
    return names;
}

}  // namespace tervian::pharma
