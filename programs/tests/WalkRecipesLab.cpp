// The recipes of the laboratory's, the insurance program's and the pharmacy's windows walked later.
//
// What each window's save stores of a master, and whether it is walked here:
//   frmLabDoctor (saveNewLabDoctor, updateLabDoctor)   Gen_Area                       walked
//   frmpicklist (savePickList)                         LAB_TestMaster                 walked
//   frmScansetup, frmXraysetup (saveTemplate)          LAB_TestMaster                 walked (scan)
//   frmOLTestLoad (saveOutsideRates), opened by frmOtherLab: LAB_OtherLab, LAB_TestMaster walked
//   frmLabPayment (savePayment)                        LAB_OtherLab                   walked
//   frmDueEntry (saveDueReceipt)                       LABInvoice, the bill collected walked
//   frmInsTestmaster (the master's save)               Ins_CmpCategory, by combo box  walked
//   frmInsChargesSetup (the master's save)             Ins_CmpCategory, by combo box  walked
//   frmInsTestsetupDownload (saveDownloadedRates)      Ins_CmpCategory, by combo box  walked
// Not walked:
//   frmScanResult, frmXrayResult, frmDeliveryEntry, frmOLResult, Result_status: they store
//     against an invoice's own lines, which hold the invoice and its tests (neither can go
//     while the lines stand); the imaging report refuses a test or invoice gone itself.
//   frmOtherLab, frmdescription, frmTestMethod, the insurance company and the pharmacy's
//     masters (frmItem, frmSupplier, frmBank, frmTax, ...): masters of the kit, whose
//     look-ups the walk of every master window takes; their combo boxes hold fixed lists.
//   frmAdmin (savePharmaOptions): options, no master's code. The pharmacy keeps no stock
//     adjustment window; its other documents are walked in WalkRecipes.cpp.
#include "programs/tests/WalkRecipes.h"

#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "programs/insurance/masters/InsuranceMasters.h"
#include "programs/lab/doctor/frmLabDoctor.h"
#include "programs/lab/outsidelab/frmLabPayment.h"
#include "programs/lab/outsidelab/frmOLTestLoad.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/shell/LabShell.h"
#include "runtime/LoginContext.h"
#include "shared/lab/LabRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace tt = tervian::testing;

namespace tervian::testing::walk {

namespace {

void registerLab() {
    lab::labContext().StandAloneLab = true;
    lab::labContext().CreatedByText = "3";
    lab::registerLabForms(lab::Edition::StandAlone);
    lab::registerLabDoctorForm();
}

void chooseText(tt::FormDriver& driver, const char* combo, const QString& text) {
    auto& box = driver.find<QComboBox>(combo);
    box.setCurrentIndex(box.findText(text));
}

// The look-up of the window whose name box is `field`, showing the row of `code`.
void showLookup(tt::FormDriver& driver, const char* field, qint32 code) {
    for (ui::LookupField* lookup : driver.find<QWidget>(field).window()->findChildren<ui::LookupField*>())
        if (lookup->spec().field == QLatin1String(field))
            lookup->showCode(code);
    QApplication::processEvents();
}

// The first line of a search list clicked, as a user shows a stored row.
void clickFirstLine(tt::FormDriver& driver, const char* list) {
    auto& lines = driver.find<QTreeWidget>(list);
    if (lines.topLevelItemCount() == 0)
        return;
    lines.setCurrentItem(lines.topLevelItem(0));
    emit lines.itemClicked(lines.topLevelItem(0), 0);
    QApplication::processEvents();
}

// The next laboratory search answered with the text typed and the first row taken.
void labSearchNext(tt::ScriptedModals& modals, const QString& text) {
    modals.setHandler([text](QDialog& dialog) {
        tt::FormDriver search(dialog);
        search.type("txtSearch", text);
        search.press(Qt::Key_Down);
        search.press(Qt::Key_Return);
        return int(QDialog::Accepted);
    });
}

// The next laboratory pick dialog answered with what `fill` sets in the pick.
void pickLab(tt::ScriptedModals& modals, const std::function<void(lab::LabPick&)>& fill) {
    modals.setHandler([fill](QDialog&) {
        lab::labPick() = {};
        fill(lab::labPick());
        return int(QDialog::Accepted);
    });
}

void seedCategory(db::Database& db) {
    db.exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc, IsDefault) VALUES (1, 'GOLD', 0)");
}

const MasterRef Category{"Ins_CmpCategory", "Categorycode", 1, "CategoryDesc"};
const MasterRef Test{"LAB_TestMaster", "TestCode", 1, "TestName"};

}  // namespace

std::vector<Recipe> laboratoryRecipes() {
    return {
        // A referring doctor of the laboratory in an area picked.
        {"frmLabDoctor", registerLab,
         [](db::Database& db) {
             db.exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KARNATAKA')");
             db.exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'MYSORE', 1)");
             db.exec("INSERT INTO Gen_Area (Areacode, Areaname, Citycode) VALUES (1, 'GOKULAM', 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtName", "WALK DOCTOR");
             showLookup(driver, "txtArea", 1);
         },
         Qt::Key_F10, "lab_Doctor", {{"Gen_Area", "Areacode", 1, "Areaname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.find<QTableWidget>("flgSearch").setCurrentCell(0, 1);
             if (auto* form = qobject_cast<lab::frmLabDoctor*>(driver.find<QWidget>("txtName").window()))
                 form->flgSearch_Click();
         }},
        // The pick list of a test's default property with one value.
        {"frmpicklist", registerLab,
         [](db::Database& db) {
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'MICROBIOLOGY', 1)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'URINE')");
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo, Activeflag, InputType, "
                     "IsPicklist) VALUES (1, 'URINE ROUTINE', 100, 1, 1, 1, 'Text', 1)");
             db.exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName) VALUES (1, 'Text', 'CLEAR')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             labSearchNext(modals, "urine");
             driver.click("cmdTest");
             modals.setHandler({});
             auto& grid = driver.find<QTableWidget>("fpspicklist");
             if (grid.rowCount() == 0)
                 grid.setRowCount(1);
             grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("CLEAR")));
         },
         0, "LAB_PickListDtl", {Test},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.click("btnNew");
             clickFirstLine(driver, "flgSearch");
         }},
        // A test's rate in the insurance category picked.
        {"frmInsTestmaster", ins::registerInsuranceMasters, seedCategory,
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtname", "WALK TEST");
             driver.type("txtTestRate", "100");
             chooseText(driver, "cboCategory", "GOLD");
         },
         Qt::Key_F10, "Ins_TestMaster", {Category},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { clickFirstLine(driver, "lvwSearch"); }},
        // A fixed charge of the insurance category picked.
        {"frmInsChargesSetup", ins::registerInsuranceMasters, seedCategory,
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtname", "WALK CHARGE");
             chooseText(driver, "cboType", "Fixed");
             chooseText(driver, "cboCategory", "GOLD");
             driver.find<QLineEdit>("txtAmount").setText("250");
         },
         Qt::Key_F10, "Ins_Charges", {Category},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { clickFirstLine(driver, "lvwSearch"); }},
        // The laboratory's test taken into the category picked at a rate of its own.
        {"frmInsTestsetupDownload", ins::registerInsuranceMasters,
         [](db::Database& db) {
             seedCategory(db);
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, 'BIOCHEMISTRY')");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo) VALUES "
                     "(1, 'UREA', 80, 1, 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             chooseText(driver, "cboCategory", "GOLD");
             driver.press(Qt::Key_F5);
             driver.find<ui::EntryGrid>("sprDetails").setText(0, 3, "85");
         },
         Qt::Key_F10, "Ins_TestMaster", {Category}, {}},
        // The scan report template of a test, one heading.
        {"frmScansetup", registerLab,
         [](db::Database& db) {
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'ULTRASOUND', 2)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName, Remarks) VALUES (1, 'NONE', '')");
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo, InputType) "
                     "VALUES (1, 'USG ABDOMEN', 100, 1, 1, 'Only Numbers')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             labSearchNext(modals, "usg");
             driver.click("btnNew");
             modals.setHandler({});
             driver.type("txtSubHeader", "LIVER");
             driver.find<QPlainTextEdit>("rtxtDetails").setPlainText("Normal.");
             driver.click("cmdAdd");
         },
         0, "lab_xrayscansetup", {Test},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             modals.setHandler([](QDialog& dialog) {
                 tt::FormDriver wizard(dialog);
                 wizard.focus("FpsList");
                 wizard.press(Qt::Key_Return);
                 return dialog.result();
             });
             driver.click("btnSearch");
         }},
        // A payment of 100.00 to an outside laboratory on the invoice it did.
        {"frmLabPayment", registerLab,
         [](db::Database& db) {
             db.exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (5, 'CITY LAB', 0)");
             db.exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientName, "
                     "PatientAGE, PatientSex, DoctorName, Netamount, TotalAmount, Rcvdamount, DueAmount, BillDue, "
                     "duepayment, totalConcession, OtherCharge, LabCode, Activeflag) "
                     "VALUES (1, 1, 7, 7, ?, 'ASHA', '40', 'Female', 'DR RAO', 500, 500, 0, 500, 500, 0, 0, 0, 5, 1)",
                     {QDate::currentDate()});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             auto* form = qobject_cast<lab::frmLabPayment*>(driver.find<QWidget>("txtPaymentno").window());
             if (!form)
                 return;
             form->showLab(5);
             if (form->spDetails->rowCount() > 0)
                 form->spDetails->setMoney(0, lab::frmLabPayment::PayAmt, db::Money::fromPaise(10000));
         },
         Qt::Key_F10, "Lab_PaymentMaster", {{"LAB_OtherLab", "OLabcode", 5, "OLabname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = qobject_cast<lab::frmLabPayment*>(driver.find<QWidget>("txtPaymentno").window()))
                 form->showPayment(1, runtime::dbConn().scalar("SELECT MAX(Paymentid) FROM Lab_PaymentMaster").toInt());
         }},
        // An outside laboratory's rate of a test, in the window its master opens.
        {"frmOLTestLoad",
         [] {
             registerLab();
             ui::FormRegistry::add(QStringLiteral("frmOLTestLoad"),
                                   [](QWidget* parent) { return new lab::frmOLTestLoad(parent); });
         },
         [](db::Database& db) {
             db.exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
             db.exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
             db.exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo, Activeflag) "
                     "VALUES (10, 'Glucose', 100, 1, 1, 1)");
             db.exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (5, 'CITY LAB', 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             auto* form = qobject_cast<lab::frmOLTestLoad*>(driver.find<QWidget>("cmdSave").window());
             if (!form)
                 return;
             form->lblHeading->setProperty("tag", "5");
             form->lblHeading->setText("CITY LAB");
             form->Form_Activate();
             if (form->sprDetails->rowCount() > 0)
                 form->sprDetails->setMoney(0, lab::frmOLTestLoad::OtherLabRate, db::Money::fromPaise(8000));
         },
         Qt::Key_F10, "Lab_OLTest",
         {{"LAB_OtherLab", "OLabcode", 5, "OLabname"}, {"LAB_TestMaster", "TestCode", 10, "TestName"}}, {}},
        // 100.00 collected on an invoice that owes 500.00.
        {"frmDueEntry", registerLab,
         [](db::Database& db) {
             db.exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientID, "
                     "Salutation1, PatientName, PatientAGE, PatientSex, Phone, MobileNo, DoctorName, Netamount, BillDue, "
                     "duepayment, dueconcession, Activeflag, LabCode) VALUES (1, 1, 5, 5, ?, 12, 'Mr.', 'ASHA', '40', "
                     "'Male', '0471', '98470', 'DR RAO', 1000, 500, 0, 0, 1, 0)",
                     {QDate::currentDate()});
         },
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             pickLab(modals, [](lab::LabPick& pick) {
                 pick.InvoiceNo = QStringLiteral("5");
                 pick.YearCode = 1;
             });
             driver.click("btnSearchbillNo");
             modals.setHandler({});
             driver.type("txtRecdAmt", "100");
         },
         Qt::Key_F10, "LABDUEENTY", {{"LABInvoice", "InvoiceNo", 5, "PatientName"}},
         [](tt::FormDriver& driver, tt::ScriptedModals& modals) {
             pickLab(modals, [](lab::LabPick& pick) {
                 pick.InvoiceNo = QStringLiteral("5");
                 pick.EntryNo = runtime::dbConn().scalar("SELECT MAX(EntryNo) FROM LABDUEENTY").toString();
                 pick.YearCode = 1;
             });
             driver.press(Qt::Key_F7);
         }},
    };
}

}  // namespace tervian::testing::walk
