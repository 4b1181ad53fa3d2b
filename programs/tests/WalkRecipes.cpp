// The recipes of the documents first walked with their masters removed: the pharmacy's,
// the out-patients', the in-patients' and the laboratory's.
#include "programs/tests/WalkRecipes.h"

#include "programs/tests/ProgramWindows.h"

#include "kit/forms/LookupField.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/charges/frmIPChargesEntry.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/wards/StayRecords.h"
#include "kit/forms/LookupField.h"
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/results/frmResultEntry.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpShell.h"
#include "programs/op/billing/frmOPBilling.h"
#include "programs/op/consultation/frmPrescription.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/accounts/frmPayment.h"
#include "programs/pharmacy/accounts/frmReceipt.h"
#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/frmPurchase.h"
#include "programs/pharmacy/purchases/frmPOPurchase.h"
#include "programs/pharmacy/purchases/frmPurchaseRet.h"
#include "programs/pharmacy/returns/frmSalesReturn.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "kit/forms/EntryGrid.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/masters/MasterForm.h"
#include "shared/registration/Registration.h"
#include "testing/FormDriver.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

namespace tt = tervian::testing;

namespace tervian::testing::walk {

// The amount typed key by key into the grid's cell, as a user types it, and left with Enter.
void typeInCell(tt::FormDriver& driver, const char* gridName, int row, int column, const QString& amount) {
    // Finds the grid by its object name, then moves the cell and lets the event loop run before
    // any key is sent, so that focus changes queued by the move have settled by the time the first
    // character arrives.
    auto& grid = driver.find<ui::EntryGrid>(gridName);
    grid.moveTo(row, column);
    QApplication::processEvents();
    // The focused widget is asked for again at each character. If the first key opens an editor
    // over the cell and the editor takes the focus, the later keys go to the editor and not to the
    // grid.
    for (const QChar c : amount)
        QTest::keyClicks(driver.focused(), QString(c));
    // Return closes the entry the way the keyboard does, and the events that follow from it are
    // run before the caller reads the grid or moves on.
    driver.press(Qt::Key_Return);
    QApplication::processEvents();
}
// The next modal search lists rows in `list`; the row whose first cell is `first` is taken.
void pickNext(tt::ScriptedModals& modals, const char* list, const QString& first) {
    // The handler runs only when a dialog opens, after this function has returned, so it holds its
    // own copies. `first` is copied as a string, but `list` is copied only as a pointer, so
    // callers must pass text that outlives the dialog, such as a literal. Callers put in an empty
    // handler once their search is over.
    modals.setHandler([list, first](QDialog& window) {
        tt::FormDriver dialog(window);
        auto& rows = dialog.find<QTreeWidget>(list);
        // The loop doesn't stop at a match, so with two rows of the same code the later one ends
        // up current. With no match the current row stays as the dialog set it.
        for (int i = 0; i < rows.topLevelItemCount(); ++i)
            if (rows.topLevelItem(i)->text(0) == first)
                rows.setCurrentItem(rows.topLevelItem(i));
        // The list must hold the focus, or Return would go to the dialog's search box or to a
        // button instead of taking the row.
        rows.setFocus();
        dialog.press(Qt::Key_Return);
        // The result is read after Return, so the caller gets what the dialog itself decided,
        // accepted or rejected, and not a fixed answer.
        return window.result();
    });
}

// A click on the list's row whose first cell is `first`, as a user picks a saved entry.
void clickListed(tt::FormDriver& driver, const char* list, const QString& first) {
    // Sends a real mouse click instead of setting the current item, so the window's own click
    // handling runs. When no row starts with `first`, nothing is clicked and the window stays as
    // it is.
    auto& rows = driver.find<QTreeWidget>(list);
    for (int i = 0; i < rows.topLevelItemCount(); ++i)
        if (rows.topLevelItem(i)->text(0) == first) {
            // Scrolling comes first because the item's rectangle is measured in the viewport as it
            // now stands. For a row out of sight the point clicked would lie outside the viewport.
            rows.scrollToItem(rows.topLevelItem(i));
            // Item views take their mouse events on the viewport, and visualItemRect uses the
            // viewport's coordinates, so both must refer to the same widget.
            QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.topLevelItem(i)).center());
            QApplication::processEvents();
            // Leaves at the first match. The click may make the window refill the list, so the
            // loop must not go on over rows counted before it.
            return;
        }
}

// The patient's bill by its code typed, and service 1 picked on its first line with the
// number or amount its charge type asks for.
void billService(tt::FormDriver& driver, tt::ScriptedModals& modals, const QString& patient, int serviceColumn,
                 const QString& value) {
    // The patient comes first, and the events are run so that what the window does on Return is
    // finished before the service cell is entered.
    driver.type("txtcode", patient);
    driver.press(Qt::Key_Return);
    QApplication::processEvents();
    // The search is modal and holds up the Return that opens it, so the answer must be in place
    // before the key is pressed in the service cell.
    pickNext(modals, "lstSearch", "1");
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    grid.moveTo(0, serviceColumn);
    driver.press(Qt::Key_Return);
    // Takes the service pick away again, so that a later dialog, such as one at saving, isn't
    // answered by looking for a service list in it.
    modals.setHandler({});
    // The column is read from the grid after the pick, since the window moves on to the cell the
    // charge type needs. A fixed column here would suit only one kind of charge.
    typeInCell(driver, "sprDetails", 0, grid.currentColumn(), value);
}

namespace {

// Drug 1, paracetamol, taxed at 5 per cent (tax 1), that the pharmacy's recipes deal in.
void seedDrug(db::Database& db) {
    // The tax goes in first because the item points at it through Taxcode 1. The recipes that call
    // this use item code 1 in their stock, order and bill rows, so the code can't be changed here
    // alone.
    db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
    db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
            "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3')");
}

// The purchase windows' first drug listed taken as ten packs of batch B1 at 20.00 (MRP
// 30.00, 5 per cent tax), added, and the invoice of that number entered for the net amount.
void receiveFirstListed(tt::FormDriver& driver, const char* invoiceNo) {
    // Works on the window as the caller left it: lvwDrug must already list the drug, or no row is
    // made current and the fields below are filled without a drug picked.
    auto& drugs = driver.find<QTreeWidget>("lvwDrug");
    if (drugs.topLevelItemCount() > 0)
        drugs.setCurrentItem(drugs.topLevelItem(0));
    driver.press(Qt::Key_Return);
    QApplication::processEvents();
    // setText raises textChanged but sends no key events, so the fields take their values at once
    // without the Return and focus steps that typing would set off.
    const auto put = [&](const char* name, const QString& text) { driver.find<QLineEdit>(name).setText(text); };
    put("txtBatch", "B1");
    // Counted from today, so that the batch is still a year from expiry whenever the test runs.
    driver.find<QDateEdit>("dtpExpiry").setDate(QDate::currentDate().addYears(1));
    // The pack size and the packs received are both 10 but go into separate fields, here and in
    // txtRQty. With a rate of 20 the goods come to 10 x 20 = 200 before tax.
    put("txtPack", "10");
    put("txtPRate", "20");
    put("txtMRP", "30");
    put("txtRQty", "10");
    put("txtOVAT", "5");
    // The line must be added before the invoice amount is filled in, because that amount is read
    // from the net total, which covers the lines added.
    driver.click("cmdAdd");
    put("txtInvoiceNo", QString::fromLatin1(invoiceNo));
    // The amount is copied from the window's own total instead of being written out here, so the
    // invoice agrees with the net amount however the window works out tax and rounding.
    put("txtInvoiceAmt", driver.find<QLineEdit>("txtNetAmount").text());
}

}  // namespace

// Patient 21 admitted on the working date under doctor 4 into bed G1 of the general ward.
void seedStay(db::Database& db) {
    // Comes before the inserts, so the rows with the codes the recipes rely on are added after the
    // default masters have been created.
    runtime::Create_DefaultMasters();
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
    // Area, occupations and blood group are NULL, so the patient refers to no such master and none
    // has to be seeded. The recipes for stays type or look up patient code 21.
    db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
            "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
            "(21, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
    db.exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    // Bed 1 carries charges of 500, 100 and 50, 650 together, with service and amenities at 0. The
    // ward row above must exist for Wardcode 1 to lead anywhere.
    db.exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, Bed_Charge, Dr_Charge, Nursing_Charge, "
            "Service_Charge, Amenities_Charge) VALUES (1, 'G1', 1, 500, 100, 50, 0, 0)");
    // The admission goes through the program's own routine and not through an INSERT. No IP number
    // is set here, so whoever needs it must read it back from IP_Admission.
    ip::AdmissionEntry entry;
    entry.patientCode = 21;
    entry.patientName = QStringLiteral("ASHA");
    entry.doctorCode = 4;
    entry.bedCode = 1;
    // ShiftDate is text in dd/MM/yyyy form, and parsing it any other way would give an invalid
    // date. The stay starts at 9:00 on the working date, which need not be today's date, and the
    // bed transfer recipe counts from it.
    entry.admittedAt = QDateTime(QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy"), {9, 0});
    ip::StayRecords::admit(entry);
}

// The stay of seedStay billed finally with what it gathers, its bank's ledger 60 in the
// bank group.
void seedFinalBill(db::Database& db) {
    // The stay must be admitted first, because the bill below looks up its IP number and gathers
    // its lines from it.
    seedStay(db);
    // The collection recipes type this ledger's name as the bank and expect ledger 60 in the
    // voucher's lines, so the code and the name must be kept in step with them.
    db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) "
            "VALUES (60, 'CANARA BANK', 1, 'Dr.', 0, 1)");
    ip::FinalBill bill;
    bill.patientCode = 21;
    bill.bedCode = 1;
    // The number is looked up by patient, which is enough because seedStay makes the one admission
    // of patient 21.
    bill.ipNo = db.scalar("SELECT IPNo FROM IP_Admission WHERE PatientCode = 21").toString();
    // The time is taken once and used both for gathering the lines and for the record of the
    // gathering. Two readings of the clock could differ and make the saved record disagree with
    // the lines.
    const QDateTime now = QDateTime::currentDateTime();
    bill.lines = ip::gatherStay(bill.ipNo, true, ip::GatheringHost::FinalBill, now);
    bill.gathered = ip::StayGathering{true, now, bill.lines};  // as the window saves it
    // Saved by the same routine family as the window's bills. The recipes that collect on this
    // bill refer to it as number 1, so no other final bill may be saved before it.
    ip::Save_NewFinalBill(bill);
}


// Entries are filled by position: window name, registration, seeding, the user's steps, the saving
// key, the table the document goes into, the masters it depends on, and the way to open it again.
// A master gives its table, key column, key and name column, and sometimes the columns that refer
// to it. Some recipes have 0 for the key or an empty last step. Swapping two members of like type
// would still compile.
std::vector<Recipe> documentRecipes() {
    return {
        {"frmSales", pharma::registerPharmacyForms,
         [](db::Database& db) {
             // The drug, the supplier and then the batch that joins them: 100 units of P1 at 10
             // each. The codes are all 1 and are repeated in this recipe's list of masters.
             seedDrug(db);
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             // The expiry date is bound as a parameter, so no date format has to be written into
             // the SQL, and it stays a year ahead of the day of the run.
             db.exec("INSERT INTO Phtr_Stock (StockCode, Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                     "VALUES (1, 1, 1, 'P1', 100, 10, ?)",
                     {QDate::currentDate().addYears(1)});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Part of the name in small letters has to find PARACETAMOL 500. Each Return goes to
             // whatever holds the focus at that moment, so the number and order of the key presses
             // follow the window's own keyboard path.
             driver.type("txtItemName", "para");
             driver.press(Qt::Key_Return);
             driver.press(Qt::Key_Return);
             // Two units out of the 100 in stock, so the sale can't run short of the batch.
             driver.type("txtQty", "2");
             driver.press(Qt::Key_Return);
             driver.press(Qt::Key_Return);
             driver.type("Txt_Pat_Name", "WALK IN");
         },
         Qt::Key_F10, "Phtr_Sales",
         {{"Phma_Item", "Itemcode", 1, "Itemname"},
          {"Phtr_Stock", "StockCode", 1, "Batch"},
          {"Phma_Tax", "Taxcode", 1, "TaxDescription"},
          {"Phma_Supplier", "Suppliercode", 1, "Suppliername"}},
         {}},
        // A cash purchase of ten packs from the default supplier.
        {"frmPurchase", pharma::registerPharmacyForms,
         [](db::Database& db) {
             seedDrug(db);
             // Ledger 70 is the supplier's account, and the supplier row below refers to it
             // through Ledgercode, so the two codes must stay equal.
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) "
                     "VALUES (70, 'MEDS', 'Cr.', 0, 1)");
             // Isdefault is what brings the supplier into the document: the steps below never
             // choose one, so without the flag the purchase would have no supplier from this
             // recipe.
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode, Isdefault) "
                     "VALUES (1, 'MEDS', 70, 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Index 0 stands for cash here, so the recipe depends on the order of the entries in
             // the box. Focus and Return then carry the window on from the payment box.
             driver.find<QComboBox>("cboPayment").setCurrentIndex(0);
             driver.focus("cboPayment");
             driver.press(Qt::Key_Return);
             // This fills the drug list that receiveFirstListed takes its first row from, so it
             // has to come before that call.
             driver.type("txtDrug", "PARA");
             driver.press(Qt::Key_Return);
             receiveFirstListed(driver, "WALK-1");
         },
         Qt::Key_F10, "Phtr_PurchaseMaster",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"}, {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Opens the saved purchase by calling the window directly, without a search. The form
             // is reached from one of its controls through window(), and a window of another type
             // makes the cast null, so nothing is shown.
             if (auto* form = qobject_cast<pharma::frmPurchase*>(driver.find<QWidget>("txtDrug").window()))
                 form->showPurchase(1, 1, runtime::loginContext().YearCode);
         }},
        // A cheque receipt of 60.00 on a credit bill, through the default bank.
        {"frmReceipt", pharma::registerPharmacyForms,
         [](db::Database& db) {
             // Nothing is received yet, so the bill of 130 is due in full: 130 - 0 = 130. The
             // receipt of 60 entered below is a part payment and leaves 70.
             db.exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, PatientName, NetAmt, "
                     "AmountReceived, DueAmt, DueReceived, Active, Billdate, SalesType) VALUES "
                     "(1, 1, 1, 'General', '', 'ELISE', 130, 0, 130, 0, 1, ?, 'Credit')",
                     {QDateTime(QDate::currentDate(), {9, 0})});
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) "
                     "VALUES (60, 'STATE BANK A/C', 1, 'Dr.', 0, 1)");
             // The bank ties itself to ledger 60 and is the default, which matters because the
             // steps below give a cheque number but choose no bank.
             db.exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault, Ledgercode) VALUES "
                     "(1, 'STATE BANK', '1234', 1, 60)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The answer is set before Return is pressed in the customer's name, as that key
             // opens the search. Row "1" is the SalesCode of the bill seeded above.
             pickNext(modals, "lvwDetails", "1");
             driver.focus("txtCustomername");
             driver.press(Qt::Key_Return);
             modals.setHandler({});
             // The second entry of the pay mode box is the cheque, so the choice rests on the
             // order of the entries.
             driver.find<QComboBox>("cboPaymode").setCurrentIndex(1);
             driver.type("txtChequeno", "4412");
             // The amount is typed and not set, so the grid's own handling of an edited cell runs.
             // It comes after the bill has been picked, since row 0 is filled by that pick.
             typeInCell(driver, "spDetails", 0, pharma::frmReceipt::Column::PayAmount, "60");
         },
         Qt::Key_F10, "Phtr_ReceiptMaster",
         {{"Phma_Bank", "Bankcode", 1, "Bankname"},
          {"Phtr_Sales", "SalesCode", 1, "PatientName"},
          {"Acc_Ledger", "Ledgercode", 60, "Ledgername", {"Acc_Voucherdtl.Ledgercode"}}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The wizard is answered with the receipt's own number, 1. The handler has to be set
             // before the click, because the click doesn't return until the dialog is closed.
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A cheque payment of 700.00 on a supplier's credit purchase, through the default bank.
        {"frmPayment", pharma::registerPharmacyForms,
         [](db::Database& db) {
             // Two accounts of opposite sides: the supplier's on credit in group 26 and the bank's
             // on debit in group 1. The supplier and bank rows below refer to them by 70 and 60.
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) VALUES "
                     "(70, 'MEDS', 26, 'Cr.', 0, 1), (60, 'CANARA BANK', 1, 'Dr.', 0, 1)");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (1, 'MEDS', 70)");
             db.exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault, Ledgercode) VALUES "
                     "(1, 'CANARA BANK', '0042', 1, 60)");
             // Purchase number 5 has a code unlike the other masters' 1, and its invoice is D-5.
             // Of its 1000 the steps pay 700, which leaves 300 owing.
             db.exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Invoiceno, Invoicedt, "
                     "Entrydate, Suppliercode, Netamount, Paystatus, Activeflag) VALUES (1, 1, 5, 'D-5', ?, ?, 1, 1000, 1, 1)",
                     {QDate::currentDate(), QDate::currentDate()});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // Chosen by its text, so the order of the entries doesn't matter. In a box that can't
             // be edited, a text that isn't listed leaves the choice as it was.
             driver.find<QComboBox>("cboPaymode").setCurrentText("Cheque");
             pickNext(modals, "lstSearch", "1");
             // The first letters are enough to start the search on Return, and the prepared answer
             // then takes the supplier with code 1.
             driver.type("txtSuppliername", "ME");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
             driver.type("txtChequeno", "4412");
             // Only now is there a purchase in row 0 to pay, since the supplier's choice has to
             // bring it into the grid first.
             typeInCell(driver, "spDetails", 0, pharma::PaymentColumn::PayAmount, "700");
         },
         Qt::Key_F10, "Phtr_Paymentmaster",
         {{"Phma_Bank", "Bankcode", 1, "Bankname"},
          {"Phma_Supplier", "Suppliercode", 1, "Suppliername"},
          {"Phtr_PurchaseMaster", "Purchaseno", 5, "Invoiceno"},
          {"Acc_Ledger", "Ledgercode", 60, "Ledgername", {"Acc_Voucherdtl.Ledgercode"}}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A cash bill of one consultation for a visit of the working date.
        {"frmOPBilling", op::registerOpForms,
         [](db::Database& db) {
             // The doctor is never chosen in the steps. Doctor 3 reaches the bill through the
             // patient's registration below, which is why the doctor is among the masters this
             // recipe lists.
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                     "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                     "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
             // The visit is dated by the working date from the login and not by the computer's
             // date, as the two can differ.
             db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                     "VALUES (1, 1, 1, 11, ?, 3)",
                     {QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy")});
             // The charge is of nature OP, while the in-patient recipes seed theirs as IP. Its
             // code 1 is what billService picks in the search.
             db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                     "MinRange, MaxRange) VALUES (1, 'CONSULTATION', 'Fixed', 'OP', 300, 0, 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // One unit of the fixed charge of 300 makes a bill of 300, and the 300 entered next
             // as received settles it, so nothing is left due.
             billService(driver, modals, "11", op::BillColumn::Service, "1");
             driver.type("txtAmountRec", "300");
         },
         Qt::Key_F10, "OP_Billing",
         {{"Gen_Doctor", "Doctorcode", 3, "Doctorname"}, {"Gen_Charges", "Chargescode", 1, "ChargesDesc"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { clickListed(driver, "lvwSearch", "1"); }},
        // A charge bill of one dressing for a stay admitted on the working date.
        {"frmIPChargesEntry", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             // seedStay adds no charges, so the service is seeded here. Its nature is IP and its
             // code 1, the row that billService takes.
             db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                     "MinRange, MaxRange) VALUES (1, 'DRESSING', 'Fixed', 'IP', 100, 0, 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // Patient 21 is the one admitted by seedStay. The number typed is 2 at a fixed charge
             // of 100.
             billService(driver, modals, "21", ip::ChargeColumn::Service, "2");
         },
         Qt::Key_F10, "IP_Charges",
         {{"Gen_Charges", "Chargescode", 1, "ChargesDesc"}, {"Gen_Doctor", "Doctorcode", 4, "Doctorname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // Number 1 is the saved charge bill's own number, not the patient's code.
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // The admission of a patient registered on the working date into a ward's bed.
        {"FrmIPAdmission", ip::registerIpForms,
         [](db::Database& db) {
             // seedStay isn't used here, because it would admit the patient already, and the
             // admission is what the window itself has to make.
             runtime::Create_DefaultMasters();
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
             db.exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
             db.exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1)");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname) VALUES (11, 'PATIENT 11')");
             // The registration links patient 11 to doctor 4 on the working date. The steps set
             // only the ward and the bed, so the doctor listed among the masters comes from this
             // row.
             db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                     "VALUES (1, 1, 11, 11, ?, 4)",
                     {QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy")});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("TxtPatientID", "11");
             // The focus is put on the patient's box again after typing, so that Return is sure to
             // be pressed there and brings up the patient's details.
             driver.focus("TxtPatientID");
             driver.press(Qt::Key_Return);
             // The lookups are told apart by the field name in their spec. Setting code and name
             // together fills each one without opening its search. The fields are set in the order
             // findChildren returns them, not in the order of the tests below.
             for (ui::LookupField* lookup : driver.find<QWidget>("TxtPatientID").window()->findChildren<ui::LookupField*>()) {
                 if (lookup->spec().field == QLatin1String("txtWard"))
                     lookup->setValue(1, QStringLiteral("GENERAL"));
                 if (lookup->spec().field == QLatin1String("txtBed"))
                     lookup->setValue(1, QStringLiteral("G1"));
             }
         },
         0, "IP_Admission",
         {{"Gen_Patient", "Patientcode", 11, "Patientname"},
          {"Gen_Doctor", "Doctorcode", 4, "Doctorname"},
          {"IP_Wardsetup", "Wardcode", 1, "Wardname"},
          {"IP_BedSetup", "Bedcode", 1, "Bednumber"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The IP number is given out at saving, so it is read from the database when the
             // document is opened again and not written here. Patient 11 has one admission, which
             // makes the lookup definite.
             modals.setHandler(tt::wizardPicking(
                 runtime::dbConn().scalar("SELECT IPNo FROM IP_Admission WHERE PatientCode = 11").toString()));
             driver.click("btnSearch");
         }},
        // A laboratory invoice of one glucose test for a patient typed in full, referred by
        // the default doctor.
        {"frmInvoice",
         [] {
             // labContext() is shared by the laboratory's windows and outlives this recipe, so the
             // values are set here before the forms are registered, whatever an earlier recipe
             // left in it.
             lab::labContext().StandAloneLab = true;
             lab::labContext().CreatedByText = "3";
             lab::registerLabForms(lab::Edition::StandAlone);
         },
         [](db::Database& db) {
             runtime::Create_DefaultMasters();
             // Isdefault brings this doctor in as the referring one, as the steps below name none.
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Isdefault) VALUES (4, 'DR. RAO', 1)");
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
             // Test 10 refers to department 1 and sample 1 above, and the same three codes are
             // written into the grid by hand below. The invoice uses Rate1, 100, and not Rate2,
             // 120.
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag) "
                     "VALUES (10, 'Glucose', 100, 120, 1, 1, 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // The form is needed at the end for its own calculation. The pointer is null if the
             // window is of another type, so it is tested before use.
             auto* form = qobject_cast<lab::frmInvoice*>(driver.find<QWidget>("txtage").window());
             driver.find<QLineEdit>("txtpatientname").setText(QStringLiteral("ANAND"));
             driver.type("txtage", "30");
             driver.find<QComboBox>("cbosex").setCurrentText("Male");
             auto& grid = driver.find<ui::EntryGrid>("fpsInvoiceGrid");
             using Col = lab::frmInvoice::Column;
             // The line is filled cell by cell without the test search, so the codes that the
             // search would supply have to be set along with the name. They must match the seeded
             // rows: department 1, sample 1, test 10.
             grid.setText(0, Col::TestName, QStringLiteral("Glucose"));
             grid.setNumber(0, Col::Dept, 1);
             grid.setNumber(0, Col::Sample, 1);
             grid.setNumber(0, Col::Test, 10);
             grid.setMoney(0, Col::Rate1, db::Money::fromString("100"));
             grid.setMoney(0, Col::Rate, db::Money::fromString("100"));
             // One test at 100 comes to 100, the same as the amount received entered next, so the
             // invoice is paid in full.
             grid.setNumber(0, Col::Qty, 1);
             driver.type("txtRecdAmt", "100");
             // Cells set from code needn't set off the handling that typing does, so the total is
             // worked out by an explicit call, after the line and the amount received are both in
             // place.
             if (form)
                 form->calculateTotalValue();
         },
         0, "LABInvoice",
         {{"LAB_TestMaster", "TestCode", 10, "TestName"}, {"Gen_Doctor", "Doctorcode", 4, "Doctorname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Shows invoice 1, the first one saved, through the window's own method, so no dialog
             // has to be answered.
             if (auto* form = qobject_cast<lab::frmInvoice*>(driver.find<QWidget>("txtage").window()))
                 form->showInvoice(1);
         }},
        // 150.00 collected on an out-patient bill that owes 400.00.
        {"frmOPDue", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                     "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                     "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
             // The balance follows from three columns: 1000 net less 600 received less 0 collected
             // later leaves 400. The 150 taken below leaves 250.
             db.exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                     "NetAmount, AmountRecvd, DueRecvd, Activeflag) VALUES (1, 1, 7, ?, 11, 3, 1000, 1000, 600, 0, 1)",
                     {QDate::currentDate()});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // F2 in the bill number box opens the search, so the focus and the answer must both
             // be set before the key. The row is bill 7, the one seeded.
             modals.setHandler(tt::wizardPicking("7"));
             driver.focus("txtBillno");
             driver.press(Qt::Key_F2);
             modals.setHandler({});
             driver.type("txtAmtRec", "150");
         },
         Qt::Key_F10, "OP_BillDueColl",
         {{"Gen_Patient", "Patientcode", 11, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // Here "1" is the number of the collection just saved, while the first search picked
             // the bill itself by 7.
             modals.setHandler(tt::wizardPicking("1"));
             driver.press(Qt::Key_F7);
         }},
        // A cash advance of 1000.00 for the stay.
        {"frmIPReceipt", ip::registerIpForms, seedStay,
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Patient 21 is known from seedStay, which this recipe passes directly as its seeding
             // step. The stay must be loaded before the amount is entered, so the events are run
             // first.
             driver.type("txtcode", "21");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             driver.find<QComboBox>("cboPaytype").setCurrentText("Cash");
             driver.type("txtAmountRec", "1000");
         },
         Qt::Key_F10, "IP_Receipt", {{"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The first receipt saved is number 1, and the search button opens the wizard that
             // this handler answers.
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A new batch of a drug in the opening stock, from a supplier.
        {"frmOpeningStock", pharma::registerPharmacyForms,
         [](db::Database& db) {
             // seedDrug isn't used here, because this drug also carries a type, a generic name, a
             // manufacturer and a reorder level. Each of those masters is inserted before the item
             // that refers to it.
             db.exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
             db.exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
             db.exec("INSERT INTO Phma_Manufacturer (Manufacturercode, Manufacturername) VALUES (1, 'ACME LABS')");
             db.exec("INSERT INTO Phma_TypeofMedicine (typecode, typename) VALUES (1, 'TABLET')");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Typecode, Genericcode, Manufacturercode, "
                     "ScheduledLevel, Reorderlevel) VALUES (1, 'PARACETAMOL 500', 1, 1, 1, 1, 2, 10)");
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // One handler answers two searches: the drug's after txtDrugname and the supplier's
             // from the grid cell. That works because both lists are named lstSearch and both
             // wanted rows have code 1. It is taken away only after the second.
             pickNext(modals, "lstSearch", "1");
             driver.type("txtDrugname", "PARA");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             namespace Col = pharma::OpeningColumn;
             auto& grid = driver.find<ui::EntryGrid>("spDetails");
             // The first letters of the supplier are put in the cell, and Return there starts the
             // search, so the supplier is really picked and its code isn't just written in.
             grid.setText(0, Col::Supplier, "ME");
             grid.moveTo(0, Col::Supplier);
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
             // The rest of the new batch is filled in after the pick, so that nothing the window
             // does on taking the supplier can overwrite it.
             grid.setText(0, Col::Batch, "O1");
             // A grid cell holds text, so the date is written out in the same dd/MM/yyyy form that
             // the program uses for its working date.
             grid.setText(0, Col::Expiry, QDate::currentDate().addYears(1).toString("dd/MM/yyyy"));
             grid.setText(0, Col::Qty, "5");
             grid.setText(0, Col::Mrp, "10.00");
         },
         Qt::Key_F10, "Phtr_Stock",
         {{"Phma_Item", "Itemcode", 1, "Itemname"}, {"Phma_Supplier", "Suppliercode", 1, "Suppliername"}}, {}},
        // Ten packs received against an open order of the supplier, on credit.
        {"frmPOPurchase", pharma::registerPharmacyForms,
         [](db::Database& db) {
             seedDrug(db);
             db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) "
                     "VALUES (70, 'MEDS', 'Cr.', 0, 1)");
             // The supplier isn't marked as default, unlike in the cash purchase, because here the
             // order brings its supplier along.
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (1, 'MEDS', 70)");
             db.exec("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, Orderno, Orderdate, Suppliercode, "
                     "Totalamount, Remarks) VALUES (1, 1, 4, ?, 1, 200, 'MONTHLY')",
                     {QDate::currentDate()});
             // The order's one line asks for 10 at 20, which gives the 200 in the order's total.
             // receiveFirstListed then enters the same quantity and rate, so the order is received
             // in full.
             db.exec("INSERT INTO Phtr_PurchaseOrderDtl (Companycode, Yearcode, Orderno, OrderLineno, Sno, Itemcode, "
                     "OrderQty, OrderRate) VALUES (1, 1, 4, 1, 1, 1, 10, 20)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // This wizard lists its rows in a QTableView, so pickNext, which looks for a
             // QTreeWidget, can't serve. The first row is taken, as one order is seeded.
             modals.setHandler([](QDialog& window) {
                 tt::FormDriver wizard(window);
                 auto& rows = wizard.find<QTableView>("FpsList");
                 // An empty list ends the dialog as rejected instead of pressing Return on
                 // nothing. The cast to int is needed because a lambda's return statements must
                 // agree in type, and result() gives an int.
                 if (rows.model()->rowCount() == 0)
                     return int(QDialog::Rejected);
                 rows.setCurrentIndex(rows.model()->index(0, 0));
                 wizard.focus("FpsList");
                 wizard.press(Qt::Key_Return);
                 return window.result();
             });
             // A new receipt begins with the choice of an order, so the wizard opens from this
             // button and its handler must already be set.
             driver.click("btnNew");
             QApplication::processEvents();
             modals.setHandler({});
             // Return in the empty drug box, then Down, works through the list by keyboard without
             // typing a name, so the drugs on offer are not narrowed by a text.
             driver.focus("txtDrug");
             driver.press(Qt::Key_Return);
             driver.press(Qt::Key_Down);
             receiveFirstListed(driver, "WALK-PO-1");
         },
         Qt::Key_F10, "Phtr_POPurchaseMaster",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"},
          {"Phma_Item", "Itemcode", 1, "Itemname"},
          {"Phtr_PurchaseOrder", "Orderno", 4, "Remarks"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Goes straight to purchase 1 of the login's year. The test on the cast keeps a
             // window of another type from being called.
             if (auto* form = qobject_cast<pharma::frmPOPurchase*>(driver.find<QWidget>("txtDrug").window()))
                 form->showPurchase(1, 1, runtime::loginContext().YearCode);
         }},
        // Two of the five units of a cash bill's batch brought back against the bill.
        {"frmSalesReturn", pharma::registerPharmacyForms,
         [](db::Database& db) {
             seedDrug(db);
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             db.exec("INSERT INTO Phtr_Stock (StockCode, Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                     "VALUES (1, 1, 1, 'P1', 20, 10, ?)",
                     {QDate::currentDate().addYears(1)});
             // The bill that the return refers to is built in memory and saved by the program's
             // own routine, so its header and lines agree as those of a real sale do.
             pharma::SaleLine line;
             line.itemCode = 1;
             line.batch = QStringLiteral("P1");
             // Five units at 10 make the line's amount of 50, which is set by hand below and must
             // be changed along with either figure.
             line.qty = 5;
             line.mrp = db::Money::fromString("10");
             line.amount = db::Money::fromString("50");
             line.vat = pharma::drugVatRate(5);
             // The tax is worked out from the amount and the rate just set, so both must be filled
             // in before this line.
             line.vatAmount = pharma::vatOf(line.amount, line.vat);
             line.expiryDate = QDate::currentDate().addYears(1);
             // Ties the sale to the batch row seeded above, not merely to a batch of the same
             // name.
             line.stockCode = 1;
             pharma::PharmaSale bill;
             bill.patientName = QStringLiteral("WALK IN");
             bill.patientTypeCode = 3;
             bill.lines = {line};
             bill.totalAmt = line.amount;
             // The result is dereferenced without a test, so the total and discount passed in must
             // be ones that workOutAmounts accepts. No discount is given, and the total is the
             // line's 50.
             const pharma::SaleAmounts amounts = *pharma::workOutAmounts(bill.totalAmt, "Rs.", {}, true);
             bill.disPrcnt = amounts.discount;
             bill.discountAmount = amounts.discount;
             bill.netAmt = amounts.net;
             bill.amountReceived = amounts.received;
             bill.dueAmt = amounts.due;
             pharma::Save_NewSale(bill, 0);
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The bill is chosen in the dialog that btnNew opens, by its SalesCode 1, and its
             // lines then stand in the grid from row 0.
             pickNext(modals, "lvwDetails", "1");
             driver.click("btnNew");
             modals.setHandler({});
             // Two of the five units sold are returned, so three stay with the buyer. The grid
             // must already hold the bill's line for the cell to belong to it.
             typeInCell(driver, "spDetails", 0, pharma::frmSalesReturn::Column::RetQty, "2");
         },
         Qt::Key_F10, "Phtr_SalesReturnMaster",
         {{"Phtr_Sales", "SalesCode", 1, "PatientName"},
          {"Phma_Item", "Itemcode", 1, "Itemname"},
          {"Phtr_Stock", "StockCode", 1, "Batch"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // 15 units of a cash purchase's batch sent back to its supplier.
        {"frmPurchaseRet", pharma::registerPharmacyForms,
         [](db::Database& db) {
             seedDrug(db);
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             // Saving a purchase takes the place of stock rows: the recipe lists stock 1 among its
             // masters but inserts none, so that row has to come from Save_NewPurchase.
             pharma::PurchaseLine line;
             line.itemCode = 1;
             line.batch = QStringLiteral("B1");
             line.expiryDate = QDate::currentDate().addYears(2);
             // Ten packs of ten are 100 units, so the 15 units sent back below are one and a half
             // packs.
             line.packing = 10;
             line.receivedQty = 10;
             line.purchaseRate = db::Money::fromString("20");
             line.mrp = db::Money::fromString("40");
             line.inputVat = db::Money::fromString("5");
             pharma::Purchase purchase;
             purchase.paymentType = QStringLiteral("Cash");
             purchase.supplierCode = 1;
             purchase.invoiceNo = QStringLiteral("INV-9");
             // Both dates are set to today in one chain, which a cash purchase allows since
             // nothing is left to fall due later.
             purchase.invoiceDate = purchase.dueDate = QDate::currentDate();
             purchase.lines = {line};
             pharma::Save_NewPurchase(purchase);
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler([](QDialog& window) {
                 // Only the search for purchases is filled in. Any other dialog is rejected,
                 // because looking for txtPurchaseno in it would find nothing to type into.
                 if (window.objectName() != QLatin1String("frmSearchPRet"))
                     return int(QDialog::Rejected);
                 tt::FormDriver dialog(window);
                 // Purchase 1 is the one saved in the seeding, and it is the only one. The guard
                 // below leaves the list alone if the search finds nothing.
                 dialog.type("txtPurchaseno", "1");
                 auto& list = dialog.find<QTreeWidget>("lvwDetails");
                 if (list.topLevelItemCount() > 0)
                     list.setCurrentItem(list.topLevelItem(0));
                 dialog.focus("lvwDetails");
                 dialog.press(Qt::Key_Return);
                 return window.result();
             });
             driver.click("btnNew");
             modals.setHandler({});
             // Entered in units and not in packs: 15 is more than the 10 packs bought but well
             // below the 100 units they hold.
             typeInCell(driver, "spDetails", 0, pharma::frmPurchaseRet::RetQty, "15");
         },
         Qt::Key_F10, "Phtr_PurchaseReturnMaster",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"},
          {"Phma_Item", "Itemcode", 1, "Itemname"},
          {"Phtr_Stock", "StockCode", 1, "Batch"},
          {"Phtr_PurchaseMaster", "Purchaseno", 1, "Invoiceno"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // Two units of a batch brought back without a bill.
        {"frmSalesRet", pharma::registerPharmacyForms,
         [](db::Database& db) {
             // The patient types are a comma separated list in one property, with the default in
             // another. The default must be one of the list, and the steps rely on it, as they
             // choose no type.
             db.exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES "
                     "('Patient type', 'IP,OP,General'), ('Default Patient type', 'General')");
             seedDrug(db);
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
             db.exec("INSERT INTO Phtr_Stock (StockCode, Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                     "VALUES (1, 1, 1, 'P1', 20, 10, ?)",
                     {QDate::currentDate().addYears(1)});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // There is no bill to pick here, so the button is clicked without a handler and the
             // drug is found by name. For the same reason no sale is listed among the masters,
             // though the return goes into the same table as one against a bill.
             driver.click("btnNew");
             driver.type("txtItemName", "para");
             // Down moves from the name box to the list of drugs. The first row is then made
             // current explicitly, so that the Return after it has a drug to take.
             driver.press(Qt::Key_Down);
             auto& list = driver.find<QTreeWidget>("lstDrugs");
             if (list.topLevelItemCount() > 0)
                 list.setCurrentItem(list.topLevelItem(0));
             driver.press(Qt::Key_Return);
             driver.type("txtQty", "2");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             driver.type("Txt_Pat_Name", "WALK IN");
         },
         0, "Phtr_SalesReturnMaster",
         {{"Phma_Item", "Itemcode", 1, "Itemname"}, {"Phtr_Stock", "StockCode", 1, "Batch"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A new patient registered with the default title, area, doctor, department,
        // occupation and blood group.
        {"FrmRegistration", op::registerOpForms,
         [](db::Database& db) {
             // The registration settings and default masters are loaded before the mode is set and
             // the rows are added, so the window finds all of them in place when the steps begin.
             runtime::Get_RegConfig();
             runtime::Create_DefaultMasters();
             registration::setRegistrationMode(false, false, false);
             // The statements run in the order written, so each row comes after those it refers
             // to: state before city, city before area, and doctor and department before the row
             // that joins them.
             for (const char* sql : {
                      "INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (1, 'Mrs.', 0), (2, 'Mr.', 1)",
                      "INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')",
                      "INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (1, 'PALAKKAD', "
                      "'0491', 1)",
                      "INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (1, "
                      "'OLAVAKKODE', '678002', 1, 1)",
                      "INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'O+', 1)",
                      "INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault) VALUES (1, 'FARMER', 1)",
                      "INSERT INTO Gen_Doctor (Doctorcode, Doctorname, IsDefault) VALUES (1, 'DR. MENON', 1)",
                      "INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'GENERAL MEDICINE')",
                      "INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Activeflag) VALUES (1, 1, 1)",
                  })
                 db.exec(QString::fromLatin1(sql));
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // Only the name and age are typed. Title, area, doctor, department, occupation and
             // blood group must come from the defaults, and the title expected is code 2, which
             // shows that the flag counts and not the first row.
             driver.type("TxtFirstName", "LAKSHMI");
             driver.type("TxtAge", "30");
             // Moves the focus off the age box, so that whatever the window does on leaving that
             // field has run before the document is saved.
             driver.focus("CboMarital");
         },
         Qt::Key_F10, "Gen_Patient",
         {{"Gen_Title", "Titlecode", 2, "Titledesc"},
          {"Gen_Area", "Areacode", 1, "Areaname"},
          {"Gen_Doctor", "Doctorcode", 1, "Doctorname"},
          {"Gen_DrDept", "DrDeptcode", 1, "DrDeptname"},
          {"Gen_Occupation", "Occupationcode", 1, "Occupation"},
          {"Gen_BloodGroup", "BloodGroupcode", 1, "BloodGroupDesc"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.press(Qt::Key_F7);
         }},
        // A prescription of one drug for a patient's visit of the working date, under the
        // visit's doctor.
        {"frmPrescription", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
             // The item refers to generic 1, and the steps write that same pair of codes into the
             // grid, so the two must be changed together.
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1)");
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. RAO')");
             db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                     "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                     "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
             // The visit supplies doctor 4, whom the steps never choose, and it is dated by the
             // working date for the reason that the window deals with that day's visits.
             db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                     "VALUES (1, 1, 1, 11, ?, 4)",
                     {QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy")});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The list is searched by patient code, 11, and not by the registration's bill
             // number, 1.
             pickNext(modals, "lstSearch", "11");
             driver.focus("txtPatientname");
             driver.press(Qt::Key_Return);
             modals.setHandler({});
             namespace Col = op::DrugColumn;
             auto& grid = driver.find<ui::EntryGrid>("sprDetails");
             // The drug's line is written directly, with codes and names side by side, as no
             // search is run to match them. Quantity 5 and days 3 are separate cells.
             grid.setText(0, Col::GenericCode, "1");
             grid.setText(0, Col::Generic, "PARACETAMOL");
             grid.setText(0, Col::ItemCode, "1");
             grid.setText(0, Col::Item, "PCM 500");
             grid.setText(0, Col::Qty, "5");
             grid.setText(0, Col::Days, "3");
         },
         Qt::Key_F10, "Phma_Prescription",
         {{"Gen_Patient", "Patientcode", 11, "Patientname"},
          {"Gen_Doctor", "Doctorcode", 4, "Doctorname"},
          {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // The saved prescription is shown by its number through the form's own method, so
             // this step needs no dialog.
             if (auto* form = qobject_cast<op::frmPrescription*>(driver.find<QWidget>("txtPatientname").window()))
                 form->fnDisplayDetails(1);
         }},
        // The final bill of a stay admitted on the working date, with one service typed
        // below the lines the stay gathers.
        {"frmIPFinalBill", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             // Code 7 keeps the typed service apart from anything the stay gathers, so finding it
             // on the saved bill shows that the added line was kept.
             db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                     "MinRange, MaxRange) VALUES (7, 'PHYSIOTHERAPY', 'Fixed', 'IP', 200, 0, 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             driver.type("txtcode", "21");
             driver.press(Qt::Key_Return);
             // The stay's gathered lines must be in the grid before the blank row is looked for.
             // Otherwise row 0 would look free and the service would go in there.
             QApplication::processEvents();
             auto& grid = driver.find<ui::EntryGrid>("sprDetails");
             int blank = 0;
             // The row count is tested first, so no text is read past the last row. If rows 0 to 2
             // hold gathered lines, the search stops at 3.
             while (blank < grid.rowCount() && !grid.text(blank, ip::BillColumn::Description).isEmpty())
                 ++blank;
             pickNext(modals, "lstSearch", "7");
             grid.moveTo(blank, ip::BillColumn::Description);
             // Return in the empty description cell opens the service search, which the handler
             // set just above answers with code 7.
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
         },
         Qt::Key_F10, "IP_FinalBill",
         {{"Gen_Charges", "Chargescode", 7, "ChargesDesc"},
          {"IP_BedSetup", "Bedcode", 1, "Bednumber"},
          {"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // The stay moved from the general ward's G1 to the ICU's I1 the day after its
        // admission.
        {"frmIPBedTransfer", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             // A second ward and bed, both with code 2, so that the new place can be told from the
             // old one, ward 1 and bed 1, by its codes.
             db.exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (2, 'ICU')");
             db.exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (2, 'I1', 2)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtcode", "21");
             driver.focus("txtcode");
             driver.press(Qt::Key_Return);
             // The new ward and bed are set by code and name in their lookups, found by field
             // name. The window has other lookups too as far as this loop is concerned, so it
             // touches just these two.
             for (ui::LookupField* lookup : driver.find<QWidget>("txtcode").window()->findChildren<ui::LookupField*>()) {
                 if (lookup->spec().field == QLatin1String("txtWardnew"))
                     lookup->setValue(2, QStringLiteral("ICU"));
                 if (lookup->spec().field == QLatin1String("txtBednew"))
                     lookup->setValue(2, QStringLiteral("I1"));
             }
             // The stay began at 9:00 on the working date, so 10:00 on the next day is 25 hours
             // later. The transfer has to lie after the admission for the bed's stay to have a
             // length.
             driver.find<QDateEdit>("dtpTrDate")
                 .setDate(QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy").addDays(1));
             driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(10, 0));
         },
         0, "IP_BedTransfer",
         {{"IP_Wardsetup", "Wardcode", 2, "Wardname"},
          {"IP_BedSetup", "Bedcode", 2, "Bednumber"},
          {"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // The transfer is brought back by entering the patient again, not through a search,
             // so Return must be pressed in the patient's box.
             driver.type("txtcode", "21");
             driver.focus("txtcode");
             driver.press(Qt::Key_Return);
         }},
        // The one slot of a doctor's visiting hours two days ahead.
        {"frmGenerateApp", op::registerOpForms,
         [](db::Database& db) {
             // With slots of 30 minutes, hours from 10:00 to 10:30 hold exactly one appointment.
             // Longer hours or a shorter slot would give more than one.
             db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Slottime) VALUES (7, 'DR. ANITA', '30 Mins')");
             // Hours are seeded for all seven days because the date used is counted from today.
             // Whichever weekday it falls on, the doctor has hours then.
             for (int day = 1; day <= 7; ++day)
                 db.exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) VALUES "
                         "(7, ?, ?, '10:00:00', '10:30:00')",
                         {day, day});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             // The lookup is found by its type alone, so this takes the first one in the window.
             // If there is none, the doctor is simply not set.
             if (auto* doctor = driver.find<QWidget>("dtpFrom").window()->findChild<ui::LookupField*>())
                 doctor->setValue(7, QStringLiteral("DR. ANITA"));
             // From and to are the same day, which limits the run to a single date. The day is
             // taken once, so both fields agree even if midnight passes between them.
             const QDate day = QDate::currentDate().addDays(2);
             driver.find<QDateEdit>("dtpFrom").setDate(day);
             driver.find<QDateEdit>("dtpTo").setDate(day);
         },
         Qt::Key_F5, "Gen_Appointment", {{"Gen_Doctor", "Doctorcode", 7, "Doctorname"}}, {}},
        // A cheque of 100.00 collected on the stay's final bill, through the bank's ledger.
        {"frmIPFinalBillCollection", ip::registerIpForms, seedFinalBill,
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The handler picks final bill 1, made by seedFinalBill, in the search that the
             // patient button opens. The payment fields are filled after it, once the bill is
             // loaded.
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("cmdPatientcode");
             modals.setHandler({});
             // Entry 1 of the box is the cheque, as the recipe's number and bank fields need.
             driver.find<QComboBox>("cboPaytype").setCurrentIndex(1);
             driver.type("txtCard_Chqno", "4412");
             // This is the exact name of ledger 60 from seedFinalBill. The recipe expects that
             // ledger in the voucher's lines, so a different spelling would break the tie between
             // them.
             driver.type("txtOtherinfo", "CANARA BANK");
             driver.type("txtAmountRec", "100");
         },
         Qt::Key_F10, "Acc_Voucher", {{"Acc_Ledger", "Ledgercode", 60, "Ledgername", {"Acc_Voucherdtl.Ledgercode"}}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // A cheque of 50.00 taken later on what the collection of the final bill left due.
        {"frmIPFinalBillDue", ip::registerIpForms,
         [](db::Database& db) {
             // The due window needs a bill that has already been collected on once, so a first
             // collection of 100 is saved here. What the steps then take, 50, counts against the
             // remainder.
             seedFinalBill(db);
             ip::FinalBillCollection collection;
             collection.billNo = 1;
             // The collection carries both the bill number and the stay's IP number, and the
             // latter is read back because it is given out at admission.
             collection.ipNo = db.scalar("SELECT IPNo FROM IP_Admission WHERE PatientCode = 21").toString();
             collection.amountReceived = db::Money::fromString("100");
             ip::Save_Collection(collection);
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // Picks final bill 1 again. The collection saved in the seeding isn't what is chosen
             // here.
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("cmdPatientcode");
             modals.setHandler({});
             driver.find<QComboBox>("cboPaymode").setCurrentIndex(1);
             driver.type("txtBank", "CANARA BANK");
             // The cheque's date is typed as text, so it has to be in the dd/MM/yyyy form.
             driver.type("txtChqdate", QDate::currentDate().toString("dd/MM/yyyy"));
             driver.type("txtChqno", "4412");
             driver.type("txtAmtRec", "50");
         },
         Qt::Key_F10, "IP_FinalBillDueColl",
         {{"Acc_Ledger", "Ledgercode", 60, "Ledgername", {"Acc_Voucherdtl.Ledgercode"}}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler(tt::wizardPicking("1"));
             driver.click("btnSearch");
         }},
        // The glucose result of a laboratory invoice of the year, entered as a number.
        {"frmResultEntry",
         [] {
             // The same shared laboratory context as in the invoice recipe, set again so that this
             // recipe doesn't depend on that one having run.
             lab::labContext().StandAloneLab = true;
             lab::labContext().CreatedByText = "3";
             lab::registerLabForms(lab::Edition::StandAlone);
         },
         [](db::Database& db) {
             runtime::Create_DefaultMasters();
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
             // The test takes numbers only, with limits of 10 and 20, so the 12 entered later is a
             // permitted number and lies within the range.
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag, "
                     "InputType, MinValue, MaxValue, Fldlength, normalvalue) VALUES (10, 'Glucose', 100, 120, 1, 1, 1, "
                     "'Only Numbers', 10, 20, 10, '10 - 20 mg/dl')");
             // Invoice 7 is inserted directly with the patient's details. The same values are
             // repeated in the pick below, and the two must be kept alike.
             db.exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientID, "
                     "Salutation1, PatientName, PatientAGE, PatientSex, DoctorName, MobileNo, LabCode, Activeflag) "
                     "VALUES (1, 1, 7, 7, ?, 5, 'Mr.', 'ANAND RAO', '40', 'Male', 'DR RAO', '9876543210', 0, 1)",
                     {QDate::currentDate()});
             // IsResultEntered is 0, so the test still waits for its result. Invoice number, year
             // and test code tie this line to the invoice and to the test above.
             db.exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, SampleNo, DeptNo, "
                     "Activeflag, IsResultEntered, Invoice_line_no, remarks) VALUES (1, 1, 7, 10, 1, 1, 1, 0, 1, '')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The dialog isn't operated at all. The handler writes the choice where the dialog
             // would leave it, in the shared pick, and reports acceptance. A dialog of another
             // name is rejected.
             modals.setHandler([](QDialog& window) {
                 if (window.objectName() != QLatin1String("frmResultEnt"))
                     return int(QDialog::Rejected);
                 // The pick has to be held by reference. A copy would be filled and thrown away,
                 // and the window would read the old values.
                 lab::LabPick& pick = lab::labPick();
                 pick.InvoiceNo = QStringLiteral("7");
                 pick.YearCode = 1;
                 pick.PatientName = QStringLiteral("ANAND RAO");
                 pick.InvoiceDate = QDate::currentDate();
                 pick.PatientAge = QStringLiteral("40");
                 pick.PatientSex = QStringLiteral("Male");
                 pick.DoctorName = QStringLiteral("DR RAO");
                 pick.MobileNo = QStringLiteral("9876543210");
                 return int(QDialog::Accepted);
             });
             driver.click("btnNew");
             modals.setHandler({});
             auto& tests = driver.find<QTableWidget>("FpsTest");
             // The table gets the focus before the cell is made current, so that Return goes to it
             // and opens the test in row 0 for its result.
             driver.focus("FpsTest");
             tests.setCurrentCell(0, lab::frmResultEntry::TTestName);
             driver.press(Qt::Key_Return);
             driver.type("TxtResult", "12");
             // Return takes the typed result over into the entry. Saving comes after that with the
             // recipe's key.
             driver.press(Qt::Key_Return);
         },
         Qt::Key_F10, "lab_ResultEntry", {{"LAB_TestMaster", "TestCode", 10, "TestName"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // Again the shared pick stands in for the dialog, now with the saved entry 1. Here
             // the date is kept as text, while the invoice's date above is a QDate.
             modals.setHandler([](QDialog&) {
                 lab::LabPick& pick = lab::labPick();
                 pick.EntryNo = QStringLiteral("1");
                 pick.EntryDate = QDate::currentDate().toString("dd/MM/yyyy");
                 pick.YearCode = 1;
                 pick.RefInvoiceYearCode = 1;
                 return int(QDialog::Accepted);
             });
             driver.click("btnSearch");
         }},
        // An order of ten packs of a drug from the default supplier.
        {"frmPurchaseOrder", pharma::registerPharmacyForms,
         [](db::Database& db) {
             seedDrug(db);
             // The supplier is marked as default because the steps choose only the drug, the
             // quantity and the rate.
             db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, IsDefault) VALUES (1, 'MEDS', 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // The answer is for the drug search that Return opens after the first two letters,
             // and code 1 is the drug from seedDrug.
             pickNext(modals, "lstSearch", "1");
             driver.type("txtDrug", "PA");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             modals.setHandler({});
             // Ten packs at 2.50 make a line of 25.00. The click on cmdAdd puts it into the order,
             // so the fields must be filled before it.
             driver.type("txtOrderQty", "10");
             driver.type("txtOrderRate", "2.50");
             driver.click("cmdAdd");
         },
         Qt::Key_F10, "Phtr_PurchaseOrder",
         {{"Phma_Supplier", "Suppliercode", 1, "Suppliername"}, {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             // F7 opens the search in this window, where most others use a button. The order saved
             // is number 1.
             modals.setHandler(tt::wizardPicking("1"));
             driver.press(Qt::Key_F7);
         }},
    };
}

// The list is built at the first call and kept to the end of the program, so references to its
// recipes stay valid. It is const, so no caller can alter a recipe for the next one.
const std::vector<Recipe>& allRecipes() {
    static const std::vector<Recipe> all = [] {
        std::vector<Recipe> recipes;
        // The three parts are called through function pointers in the order written, which is also
        // the order of the recipes in the list. Each returned vector lives until its inner loop
        // ends, so its recipes can be moved out instead of copied.
        for (std::vector<Recipe> (*part)() : {documentRecipes, clinicalRecipes, laboratoryRecipes})
            for (Recipe& recipe : part())
                recipes.push_back(std::move(recipe));
        return recipes;
    }();
    return all;
}

}  // namespace tervian::testing::walk
