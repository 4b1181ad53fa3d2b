/*
 * Builds the table rows of the report types from 21 on, each tying a form title and its panels to
 * a template, a procedure name, the parameters, the query and a list layout. The parameters,
 * groupings and column lists that several rows need are constants above the function, so a change
 * to one reaches each row that uses it. A row's parts must agree: a panel fills the choice, a
 * parameter carries that choice to the query, and the columns name fields the query returns. The
 * function returns fresh copies on every call; pharmaReportTypes merges them into the shared list.
 */
#include "programs/pharmacy/reports/PharmaReportQueriesFrom21.h"
#include "programs/pharmacy/reports/PharmaReportTypes.h"
#include "programs/pharmacy/reports/StockMovementQueries.h"

namespace tervian::pharma {

namespace {

using V = PharmaValue;
using reports::ListColumn;
using reports::ListGrouping;

// These patterns only shape what is printed; the days sent to the queries are written year first
// by valueOf.
const char* const MoneyFormat = "#,##0.00";
const char* const UnitsFormat = "0";
const char* const DayFormat = "dd/MM/yyyy";

// Letter case counts in a formula name, so these constants fit only the templates that spell it
// the same way. Rows whose template differs, such as "{?@Fromdate}" against "{?@FromDate}", write
// their own parameter.
const PharmaParameter CompanyP{"{?@Companycode}", V::Company};
const PharmaParameter StartLetterP{"{?@StartLetter}", V::StartLetter};
const PharmaParameter EndLetterP{"{?@EndLetter}", V::EndLetter};
const PharmaParameter DetailP{"{?@Detail}", V::Detail};
const PharmaParameter FromDateP{"{?@FromDate}", V::FromDay};
const PharmaParameter ToDateP{"{?@ToDate}", V::ToDay};
// Differs from CompanyP only in the capital C of "Code"; swapping the two would name a field the
// movement templates do not have.
const PharmaParameter MovementCompanyP{"{?@CompanyCode}", V::Company};

// Groups on the code and prints the name, so two suppliers of the same name keep separate groups.
const ListGrouping BySupplier{"Suppliercode", "Supplier :", "Suppliername"};
const ListGrouping ByType{"Typecode", "Type :", "Typename"};

// These lists are filled at program start, so typesFrom21 must not be called from the static
// initialiser of another source file, where they could still be empty. There is no date column
// here because type 21 groups on the return date and prints it in the group heading.
const QList<ListColumn> ReturnLinesByDay = {{"Return No", "Returnno", 1100},
                                            {"Bill No", "Billno", 900},
                                            {"Drug", "Itemname", 3000},
                                            {"Batch", "Batch", 1300},
                                            {"Qty", "ReturnQty", 800, UnitsFormat},
                                            {"MRP", "MRP", 1200, MoneyFormat},
                                            {"Amount", "Amount", 1500, MoneyFormat, true}};
// Type 22 has no grouping, so the date becomes a column, and the drug, batch, quantity and amount
// columns are narrower to make room. The widths add up to 10500, the widest list in these rows.
const QList<ListColumn> ReturnLinesByNumber = {
    {"Return No", "Returnno", 1100},   {"Date", "Returndate", 1200, DayFormat},
    {"Bill No", "Billno", 900},        {"Drug", "Itemname", 2800},
    {"Batch", "Batch", 1200},          {"Qty", "ReturnQty", 700, UnitsFormat},
    {"MRP", "MRP", 1200, MoneyFormat}, {"Amount", "Amount", 1400, MoneyFormat, true}};

// Type 23 prints the supplier in the group heading, which leaves room for the MRP.
const QList<ListColumn> ExpiredBatches = {{"Drug", "Itemname", 3000},
                                          {"Batch", "Batch", 1400},
                                          {"Expiry", "Expirydate", 1300, DayFormat},
                                          {"Qty", "Qty", 900, UnitsFormat},
                                          {"MRP", "MRP", 1300, MoneyFormat},
                                          {"Value", "Stockvalue", 1600, MoneyFormat, true}};
// Grouped by type of medicine, a batch no longer shows whose it is, so the supplier takes a column
// and the MRP is left out. The widths add up to 9600, close to the 9500 of the list above.
const QList<ListColumn> ExpiredBatchesOfSuppliers = {
    {"Drug", "Itemname", 2600},       {"Supplier", "Suppliername", 2200},
    {"Batch", "Batch", 1300},         {"Expiry", "Expirydate", 1200, DayFormat},
    {"Qty", "Qty", 800, UnitsFormat}, {"Value", "Stockvalue", 1500, MoneyFormat, true}};

// The day is in the group heading of type 27, so the supplier is a column; PayablesOfSupplier
// turns this round for type 28. A field renamed in the payables query has to be renamed in both
// lists.
const QList<ListColumn> PayablesOfDay = {{"Kind", "Ptype", 800},
                                         {"Purchase No", "Purchaseno", 1400},
                                         {"Invoice No", "Invoiceno", 1200},
                                         {"Supplier", "Suppliername", 2000},
                                         {"Net", "Netamount", 1300, MoneyFormat, true},
                                         {"Returned", "Returned", 1200, MoneyFormat, true},
                                         {"Paid", "Paid", 1200, MoneyFormat, true},
                                         {"Balance", "Balance", 1300, MoneyFormat, true}};
const QList<ListColumn> PayablesOfSupplier = {
    {"Date", "Entrydate", 1200, DayFormat},        {"Kind", "Ptype", 800},
    {"Purchase No", "Purchaseno", 1400},           {"Invoice No", "Invoiceno", 1300},
    {"Net", "Netamount", 1400, MoneyFormat, true}, {"Returned", "Returned", 1300, MoneyFormat, true},
    {"Paid", "Paid", 1300, MoneyFormat, true},     {"Balance", "Balance", 1400, MoneyFormat, true}};

// Types 30 to 33 all print these columns, so whatever the choice given to movementQuery, the
// statement must return all seven fields. Type 33 also needs Typecode and Typename for its
// grouping.
const QList<ListColumn> Movement = {{"Drug", "Itemname", 3000},
                                    {"Batch", "Batch", 1300},
                                    {"Sold", "Sold", 1000, UnitsFormat, true},
                                    {"Returned", "Returned", 1100, UnitsFormat, true},
                                    {"Net Sold", "Netsold", 1100, UnitsFormat, true},
                                    {"Sales Value", "Salesvalue", 1500, MoneyFormat, true},
                                    {"Stock", "Stock", 1000, UnitsFormat, true}};

// Type 39 picks columns from this list by position and leaves out position 1, the date. A column
// inserted, removed or moved here means adjusting those positions as well.
const QList<ListColumn> ProfitOfBills = {{"Bill No", "Billno", 900},
                                         {"Date", "Billday", 1200, DayFormat},
                                         {"Patient", "PatientName", 2600},
                                         {"Sales", "Salesamount", 1400, MoneyFormat, true},
                                         {"Discount", "Discount", 1200, MoneyFormat, true},
                                         {"Cost", "Cost", 1400, MoneyFormat, true},
                                         {"Profit", "Profit", 1400, MoneyFormat, true}};

// The code comes first because the form reads the code and then the name. Sorting by code after
// the name keeps entries with equal names in a fixed order.
const char* const MedicineTypes = "SELECT typecode, typename FROM Phma_TypeofMedicine ORDER BY typename, typecode";
const char* const Items = "SELECT Itemcode, Itemname FROM Phma_Item ORDER BY Itemname, Itemcode";

// Starts from a PharmaPanels whose captions are all nullptr, so every other panel stays hidden.
// The caption is kept as a pointer and must be a string that lasts as long as the rows.
PharmaPanels letters(const char* caption) {
    PharmaPanels p;
    p.letters = caption;
    return p;
}

// Shows both date pickers; the detail box appears only when asked for, which suits the rows that
// have a "@Detail" parameter. Rows that need a further panel add it to the result.
PharmaPanels dates(const char* caption, bool detail = false) {
    PharmaPanels p;
    p.dates = caption;
    p.detail = detail;
    return p;
}

// The choice is copied into the function, which builds the statement only when the query is
// registered. In the rows below the flags follow the parameters: the second is true where the row
// has the letters, the third where it has "@Typecode" and the fourth where it has "@Detail". The
// first is true for type 30 alone, so types 30 and 32 differ in that flag only.
std::function<reports::ReportStatement()> movementQuery(MovementChoice choice) {
    return [choice] { return salesMovement(choice); };
}

}  // namespace

QList<PharmaReportType> typesFrom21() {
    // Type 22 sends these boxes as StartNo and EndNo, so an empty start box reaches the query as
    // an empty value and an empty end box as the start number.
    PharmaPanels returnNumbers;
    returnNumbers.numbers = "Sales Return No.";
    returnNumbers.detail = true;

    // Types 30 and 32 filter by days and by name together, so their row needs both date parameters
    // and both letter parameters to match the two panels.
    PharmaPanels datesAndDrugs = dates("Date Interval", true);
    datesAndDrugs.letters = "Drug Name";
    // The code of the entry picked from this list becomes "@Typecode" in type 33; until one is
    // picked the code is 0 and the parameter is empty.
    PharmaPanels datesAndTypes = dates("Date Interval", true);
    datesAndTypes.listLabel = "Type Name";
    datesAndTypes.listQuery = MedicineTypes;
    // Only type 37 uses this panel. It shows no dates and its row has no date parameter, so
    // showDays puts no line of days into the ledger's heading.
    PharmaPanels itemList;
    itemList.listLabel = "Item Name";
    itemList.listQuery = Items;
    // With one picker there is only a from date. Type 40 accordingly has a single date parameter,
    // and showDays prints it after "Date :" instead of "From :" and "To :".
    PharmaPanels transactionDay;
    transactionDay.oneDate = "Transaction Date";

    // Shared by types 25, 28 and 29. The parameters carry letters only; whether they limit
    // suppliers or drugs is up to the query, and type 29 applies them to drug names under its own
    // caption.
    const QList<PharmaParameter> supplierLetters = {CompanyP, StartLetterP, EndLetterP};
    // Types 23 and 24 write the company parameter in small letters, so CompanyP cannot stand in
    // for it, although a query's "@Companycode" takes the value of either spelling.
    const QList<PharmaParameter> expiryLetters = {{"{?@companycode}", V::Company}, StartLetterP, EndLetterP};
    // Types 38 and 39 share these parameters as well as their procedure. The names mix "Fromdate"
    // with "ToDate", and the letter case has to stay as it is.
    const QList<PharmaParameter> profitDays = {CompanyP, {"{?@Fromdate}", V::FromIso}, {"{?@ToDate}", V::ToIso}};

    // The values of a row are matched to the fields of PharmaReportType by position, so a field
    // added in the middle of that struct shifts every row. There are no rows for 26 and 34 to 36.
    // Each procedure name is registered by one row only; a new row that reuses a name gives
    // nullptr as its query, as type 39 does. The form title and the title given to listLayout are
    // separate texts, so a new wording has to be entered in both.
    return {
        {21,
         "Sales Return Report - Datewise",
         "crpPharmaSalesReturnDatewiseReport",
         "SP_Rpt_SalesReturnDatewise",
         {CompanyP, {"{?@Fromdate}", V::FromDay}, {"{?@Todate}", V::ToDay}, DetailP},
         dates("Sales Return Date", true),
         PharmaCheck::None,
         false,
         [] { return salesReturns(ReturnsBy::Day); },
         listLayout("Sales Return Report - Datewise", {"Returndate", "Return Date :", "Returndate", DayFormat},
                    ReturnLinesByDay)},
        {22,
         "Sales Return Report - Sales Return No. Wise",
         "crpPharmaSalesReturnnowiseReport",
         "SP_Rpt_SalesReturnnowise",
         {CompanyP, {"{?@Fromno}", V::StartNo}, {"{?@Tono}", V::EndNo}, DetailP},
         returnNumbers,
         PharmaCheck::None,
         false,
         [] { return salesReturns(ReturnsBy::Number); },
         listLayout("Sales Return Report - Sales Return No. Wise", {}, ReturnLinesByNumber)},
        {23, "Expiry Report - Supplier Wise", "crpPharmaExpiryStockSupplierReport", "SP_Rpt_ExpirystockSupplierwise",
         expiryLetters, letters("Supplier Name"), PharmaCheck::None, false,
         [] { return expiredStock(ExpiryBy::Supplier); },
         listLayout("Expiry Report - Supplier Wise", BySupplier, ExpiredBatches)},
        {24, "Expiry Report - Type Wise", "crpPharmaExpiryStockTypeReport", "SP_Rpt_ExpirystockTypewise", expiryLetters,
         letters("Type Name"), PharmaCheck::None, false, [] { return expiredStock(ExpiryBy::Type); },
         listLayout("Expiry Report - Type Wise", ByType, ExpiredBatchesOfSuppliers)},
        {25, "Reorder Level Report - Supplier Wise", "crpPharmaReorderSupplierwiseReport", "SP_Rpt_ReorderSupplierwise",
         supplierLetters, letters("Supplier Name"), PharmaCheck::None, false, &reorderBySupplier,
         listLayout("Reorder Level Report - Supplier Wise", BySupplier,
                    {{"Drug", "Itemname", 5000},
                     {"Reorder Level", "Reorderlevel", 1800, UnitsFormat},
                     {"Stock", "Stock", 1800, UnitsFormat}})},
        {27,
         "Outstanding Payables Report - Datewise",
         "crpPharmaOSDatewiseReport",
         "SP_OSPayablesDatewise",
         {CompanyP, {"{?@Fromdate}", V::FromDay}, {"{?@Todate}", V::ToDay}},
         dates("Purchase Date"),
         PharmaCheck::None,
         false,
         [] { return outstandingPayables(PayablesBy::Day); },
         listLayout("Outstanding Payables Report - Datewise", {"Entrydate", "Purchase Date :", "Entrydate", DayFormat},
                    PayablesOfDay)},
        {28, "Outstanding Payables Report - Supplier Wise", "crpPharmaOSSupplierwiseReport",
         "SP_OSPayablesSupplierwise", supplierLetters, letters("Supplier Name"), PharmaCheck::None, false,
         [] { return outstandingPayables(PayablesBy::Supplier); },
         listLayout("Outstanding Payables Report - Supplier Wise", BySupplier, PayablesOfSupplier)},
        {29, "Non Moving Drug - Drug Wise", "crpPharmaNonMovingDrugsReport", "SP_NonMovingDrugs", supplierLetters,
         letters("Drug Name"), PharmaCheck::None, false, &nonMovingDrugs,
         listLayout("Non Moving Drug - Drug Wise", {},
                    {{"Drug", "Itemname", 4600},
                     {"Batches", "Batches", 1200, UnitsFormat},
                     {"Stock", "Stock", 1600, UnitsFormat, true},
                     {"Value", "Stockvalue", 2000, MoneyFormat, true}})},
        {30,
         "Slow Moving Drug - Drugwise",
         "crpPharmaSlowMovingReport",
         "SP_Rpt_SlowMovingDrugs",
         {CompanyP, FromDateP, ToDateP, StartLetterP, EndLetterP, DetailP},
         datesAndDrugs,
         PharmaCheck::None,
         false,
         movementQuery({true, true, false, true}),
         listLayout("Slow Moving Drug - Drugwise", {}, Movement)},
        {31,
         "Movement Analysis",
         "crpPharmaSalesMovementReport",
         "Sp_Rpt_Movementwise",
         {MovementCompanyP, FromDateP, ToDateP},
         dates("Date Interval"),
         PharmaCheck::None,
         false,
         movementQuery({false, false, false, false}),
         listLayout("Movement Analysis", {}, Movement)},
        {32,
         "Movement Analysis - Drugwise",
         "crpPharmaMovementDrugwiseReport",
         "Sp_Rpt_MovementDrugwise",
         {MovementCompanyP, FromDateP, ToDateP, StartLetterP, EndLetterP, DetailP},
         datesAndDrugs,
         PharmaCheck::None,
         false,
         movementQuery({false, true, false, true}),
         listLayout("Movement Analysis - Drugwise", {}, Movement)},
        {33,
         "Movement Analysis - Drugwise",
         "crpPharmaMovementtypewiseReport",
         "Sp_Rpt_MovementTypewise",
         {MovementCompanyP, FromDateP, ToDateP, {"{?@Typecode}", V::ChosenCode}, DetailP},
         datesAndTypes,
         PharmaCheck::None,
         false,
         movementQuery({false, false, true, true}),
         listLayout("Movement Analysis - Typewise", ByType, Movement)},
        {37,
         "Stock Ledger",
         "crpPharmaStockLedgerReport",
         "SP_Rpt_StockLedger",
         {CompanyP, {"{?@Item}", V::ChosenCode}},
         itemList,
         PharmaCheck::None,
         false,
         &stockLedger,
         listLayout("Stock Ledger", {"Itemcode", "Drug :", "Itemname"},
                    {{"Date", "Txnday", 1300, DayFormat},
                     {"Transaction", "Txntype", 2600},
                     {"Doc No", "Docno", 1200},
                     {"In", "Inqty", 1400, UnitsFormat, true},
                     {"Out", "Outqty", 1400, UnitsFormat, true},
                     {"Balance", "Balance", 1600, UnitsFormat}})},
        // Types 38 and 39 read the same bills; 38 registers their query.
        {38, " Profit Report - Billnumber Wise ", "crpPharmaProfitbillwiseReport", "SP_RptProfitReport", profitDays,
         dates("Transaction Date"), PharmaCheck::None, false, &profitByBill,
         listLayout("Profit Report - Billnumber Wise", {}, ProfitOfBills)},
        {39, " Profit Report - Date Wise ", "crpPharmaProfitDatewiseReport", "SP_RptProfitReport", profitDays,
         dates("Transaction Date"), PharmaCheck::None, false, nullptr,
         listLayout("Profit Report - Date Wise", {"Billday", "Bill Date :", "Billday", DayFormat},
                    {ProfitOfBills[0], ProfitOfBills[2], ProfitOfBills[3], ProfitOfBills[4], ProfitOfBills[5],
                     ProfitOfBills[6]})},
        {40,
         " Total Stock Ledger Report - Date Wise ",
         "crpPharmaTotalStockLedgerReport",
         "SP_Rpt_TotalStockLedger",
         {CompanyP, {"{?@Fromdate}", V::FromDay}},
         transactionDay,
         PharmaCheck::None,
         false,
         &totalStockLedger,
         listLayout("Total Stock Ledger Report - Date Wise", {},
                    {{"Drug", "Itemname", 4200},
                     {"Opening", "Opening", 1500, UnitsFormat, true},
                     {"Received", "Received", 1500, UnitsFormat, true},
                     {"Issued", "Issued", 1500, UnitsFormat, true},
                     {"Closing", "Closing", 1500, UnitsFormat, true}})},
    };
}

}  // namespace tervian::pharma
