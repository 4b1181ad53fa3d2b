// The first working day of a fresh installation, through the windows alone: nothing is
// written to the database except by the first start and the windows themselves.
#include "programs/firststart/FirstDay.h"
#include "FirstStartSteps.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "programs/op/OpShell.h"
#include "programs/op/billing/frmOPBilling.h"
#include "programs/op/frmMainOP.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/frmLoginPHARMA.h"
#include "programs/pharmacy/shell/frmMainPHARMA.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "runtime/Vouchers.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/UserAdmin.h"
#include "shared/masters/frmdoctor.h"
#include "shared/registration/Registration.h"
#include "testing/FormDriver.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/SignIn.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;
using db::Money;
using runtime::loginContext;

namespace {

// The columns of the menu-rights grid.
enum MenuRightsColumn { RCode = 1, RDisplay = 4, RVisible = 5, REnabled = 6 };

// Plays a hospital's first day by driving the real windows through typed keys, clicks and scripted
// answers, and reads the database only to check the outcome. The long test is one chain: the
// administrator creates the clerk and the rights, the clerk makes the masters, and the patient,
// bill, due, purchase and sale build on them, so steps cannot be reordered. Message boxes are
// answered from a queue, and modal dialogs by whatever handler is set at that moment, which must
// therefore be in place before the click or key that opens one. The short test covers the
// pharmacy's patient types.
class FirstDayTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The text printer is a plain file in the test's program folder, so the printed bill can
        // be read back byte by byte.
        printerFile = QDir(database().programFolder()).filePath("textprinter.out");
        database().writeDbConfig();
        // The file is opened to append, so writeDbConfig must have written it first. The added
        // text starts with a line break, which keeps the section header on a line of its own
        // whatever the file ended with.
        QFile ini(QDir(database().programFolder()).filePath("dbconfig.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(("\n[Printer]\nTEXTPRINTER=" + printerFile + "\n").toUtf8());
    }
    void TearDown() override {
        ui::FormRegistry::clear();
        // The registration mode is not part of the fixture and would carry over into the next
        // test, so it is put back to the same values the long test sets before it registers a
        // patient.
        registration::setRegistrationMode(false, false, false);
        tt::DatabaseTest::TearDown();
    }

    // A window of the program, as its menu item opens it.
    std::unique_ptr<QWidget> open(const char* name) {
        // The caller owns the window, which is destroyed at the end of the block that opened it.
        // The blocks in the tests therefore also close each window before the next step begins.
        std::unique_ptr<QWidget> window(ui::FormRegistry::create(QString::fromLatin1(name)));
        // An exception ends the test with the missing name, where a null pointer would crash at
        // the first use. The usual cause is a register call missing after the registry was
        // cleared.
        if (!window)
            throw std::runtime_error(std::string("not registered: ") + name);
        window->show();
        QApplication::processEvents();
        return window;
    }
    // A pharmacy window as its menu item opens it, modally: the steps are worked in the
    // modal hook, and the one-column searches the window opens pick the row named `pick`.
    void workIn(pharma::frmMainPHARMA& main, const char* item, const char* name,
                const std::function<void(tt::FormDriver&)>& steps) {
        bool worked = false;
        // One handler serves both the window and the searches opened from inside it, told apart by
        // object name. It reads pick at the moment a search opens, so the steps can set a new name
        // before each click.
        modals.setHandler([&](QDialog& dialog) {
            if (dialog.objectName() != QLatin1String(name))
                return pickNamed(dialog, pick);
            worked = true;
            dialog.show();
            QApplication::processEvents();
            tt::FormDriver form(dialog);
            steps(form);
            return int(QDialog::Accepted);
        });
        messages.clear();
        // The whole window is worked inside this call: the handler runs while the item is being
        // triggered, and the checks below see its result.
        main.item(QString::fromLatin1(item))->trigger();
        // The handler refers to locals of this function and to the steps passed in, so it must not
        // stay set after the return.
        modals.setHandler({});
        // Without this check a menu item that opened nothing would pass unnoticed, since the
        // expectations inside the steps would never run.
        EXPECT_TRUE(worked) << item << " opened no " << name << ": "
                            << (messages.texts() + errors()).join('|').toStdString();
    }
    // The administrator's form rights for the clerk on every window of one program.
    void giveFormRights(int module) {
        modals.setHandler([](QDialog& dialog) { return pickUser(dialog, "clerk"); });
        auto window = open("frmFormRights");
        tt::FormDriver form(*window);
        auto& modules = form.find<QComboBox>("cmbModule");
        // The program is chosen before the user is searched, and the grid is read after both. The
        // number of its rows must equal the program's rows in FORMMASTER, which ties this window
        // to the catalogue written by the first start.
        modules.setCurrentIndex(modules.findData(module));
        form.click("cmdSearchUserID");
        auto& grid = form.find<QTableWidget>("FpFormRights");
        EXPECT_EQ(grid.rowCount(), count("SELECT COUNT(*) FROM FORMMASTER WHERE ModuleType = ?", {module}))
            << "every window of the program is offered: " << module;
        EXPECT_GT(grid.rowCount(), 10) << module;
        for (const char* column : {"ChkAccess", "chkSave", "chkUpdate", "chkPreview", "chkPrint"})
            form.find<QCheckBox>(column).click();
        messages.clear();
        form.click("cmdSave");
        EXPECT_TRUE(messages.saw("Save Successfully")) << messages.texts().join('|').toStdString();
    }
    // The multi-column user search: the row of the typed login.
    static int pickUser(QDialog& dialog, const QString& login) {
        dialog.findChild<QLineEdit*>("txtId")->setText(login);
        tt::FormDriver(dialog).click("cmdOk");
        // The dialog's own result is handed back, not a fixed Accepted, so a search that turns the
        // choice down is not reported as a success.
        return dialog.result();
    }
    // The one-column search: the row whose name column reads the text.
    static int pickNamed(QDialog& dialog, const QString& name) {
        auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
        // A dialog without this list is some other window. Turning it away leaves the calling form
        // without a value, and the check on that form's text then fails.
        if (!list)
            return QDialog::Rejected;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == name) {
                // Emits the signal a double-click would cause, so the dialog's own code does the
                // choosing and sets its result. The text must match the name column exactly, and
                // the first match is taken.
                emit list->itemDoubleClicked(list->topLevelItem(i), 1);
                return dialog.result();
            }
        return QDialog::Rejected;
    }
    // The search wizard: the first row listed once the text is typed into its box.
    static int pickInWizard(QDialog& dialog, const QString& typed) {
        dialog.show();
        QApplication::processEvents();
        tt::FormDriver wizard(dialog);
        // With no text typed, the list stays as the wizard first shows it. The due entry uses this
        // to take the first bill offered.
        if (!typed.isEmpty())
            wizard.type("TxtSearchValue", typed);
        auto& list = wizard.find<QTableView>("FpsList");
        if (list.model()->rowCount() == 0)
            return QDialog::Rejected;
        list.setCurrentIndex(list.model()->index(0, 0));
        wizard.click("CmbSelect");
        return dialog.result();
    }
    // A value that is missing or NULL turns into 0, so a search for a code that finds nothing
    // fails the following check for a code above 0.
    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
    QStringList errors() { return firststart::testing::errorEntries(db()); }

    QString printerFile;
    // Set by the steps just before they open a search and read by the handler in workIn when the
    // search appears.
    QString pick;
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(FirstDayTest, AnAdministratorAndAClerkWorkTheFirstDayThroughTheWindows) {
    TERVIAN_REQUIRE_ENGINE();
    runtime::LoginContext& ctx = loginContext();

    // ---- the first start, and the start-up of a program ----
    firststart::testing::startFresh(db());
    // These are set by hand because the out-patient part of the day has no sign-in window. The
    // pharmacy later goes through its own login.
    ctx.MsgTitle = "Tervian";
    ctx.ShiftCode = 1;
    ctx.ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
    ctx.FinYearCode = ctx.YearCode;
    ASSERT_EQ(ctx.YearCode, runtime::financialYearOf(QDate::currentDate())) << "the year the day falls in";

    // ---- the administrator: a clerk with the out-patient and pharmacy programs ----
    ctx.UserCode = 1;
    ctx.ModuleCode = runtime::Module::Administration;
    // A window can only be opened by name once it is registered, so the three calls come before
    // the first use of open.
    admin::registerUserAdminForms();
    admin::registerMenuAdminForms();
    admin::registerCompanyInformationForm();
    {  // the hospital's name, on the company row the first start left empty
        auto window = open("frmCompInf");
        tt::FormDriver form(*window);
        EXPECT_EQ(form.text("TxtCompName"), "");
        messages.clear();
        // The first save is tried with an empty name to see it refused, then repeated with a name.
        // The message list is cleared in between, so each check sees only the messages of its own
        // attempt.
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{"Company Name is Mandatory"});
        form.type("TxtCompName", "SUNRISE HOSPITAL");
        messages.clear();
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    }
    EXPECT_EQ(db().scalar("SELECT Companyname FROM lab_Company WHERE Companycode = 1").toString(), "SUNRISE HOSPITAL");
    {
        auto window = open("frmUser");
        tt::FormDriver form(*window);
        form.type("txtName", "Anita");
        form.type("txtLogin", "clerk");
        form.type("txtPassword", "clerk-pass");
        auto& modules = form.find<QListWidget>("lstModule");
        const QSet<int> programs{runtime::Module::OutPatient, runtime::Module::Pharmacy};
        for (int i = 0; i < modules.count(); ++i)
            if (programs.contains(modules.item(i)->data(Qt::UserRole).toInt()))
                modules.item(i)->setCheckState(Qt::Checked);
        form.click("btnSave");
        ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    }
    // The clerk's code must be above 1, because user 1 is the administrator. It is kept for the
    // context and for the check after the pharmacy's sign-in.
    const int clerk = count("SELECT Usercode FROM Adm_user WHERE UPPER(Loginname) = 'CLERK'");
    ASSERT_GT(clerk, 1);

    giveFormRights(runtime::Module::OutPatient);
    giveFormRights(runtime::Module::Pharmacy);
    {
        modals.setHandler([](QDialog& dialog) { return pickUser(dialog, "clerk"); });
        auto window = open("frmMenuRights");
        tt::FormDriver form(*window);
        form.click("cmdSearchUserID");
        auto& grid = form.find<QTableWidget>("grdAllForms");
        // Holds the menu codes of the two programs as text, the way the grid shows them, so that a
        // row can be matched by its code cell.
        QSet<QString> programs;
        QSqlQuery items = db().exec("SELECT MenuCode FROM MENUSMASTER WHERE ModuleCode IN (?, ?)",
                                    {runtime::Module::OutPatient, runtime::Module::Pharmacy});
        while (items.next())
            programs.insert(items.value(0).toString());
        EXPECT_GT(count("SELECT COUNT(*) FROM MENUSMASTER WHERE ModuleCode = ?", {runtime::Module::Pharmacy}), 10);
        ASSERT_GT(programs.size(), 20);
        // The switches react to being entered, so the walk starts from a column that has none.
        // Otherwise the first move might not count as a change of cell.
        grid.setCurrentCell(0, RDisplay);
        int ticked = 0;
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (!programs.contains(grid.item(row, RCode)->text()))
                continue;
            // Entering a switch's cell turns it.
            grid.setCurrentCell(row, RVisible);
            // Moving from the visible switch straight to the enabled one turns each of them once.
            // The step back to the display column then leaves the row without touching either
            // again, and a row counts only if both read 1.
            grid.setCurrentCell(row, REnabled);
            grid.setCurrentCell(row, RDisplay);
            ticked += grid.item(row, RVisible)->text() == "1" && grid.item(row, REnabled)->text() == "1";
        }
        EXPECT_EQ(ticked, programs.size());
        messages.clear();
        form.click("cmdSave");
        EXPECT_TRUE(messages.saw("Save Successfully")) << messages.texts().join('|').toStdString();
    }

    // ---- the clerk signs in to the out-patient program ----
    ui::FormRegistry::clear();
    ctx.UserCode = clerk;
    ctx.ModuleCode = runtime::Module::OutPatient;
    ctx.LoginName = "CLERK";
    op::registerOpForms();
    {
        // The main window is built after the user and module are set, so its menu shows the rights
        // saved a moment ago.
        op::frmMainOP main;
        for (const char* item : {"mnuMaster", "mnuTransactions", "mnuOPBilling", "mnuNewRegistration",
                                 "mnuDoctorMaster", "mnuOPChargesMaster", "mnuEnquiry"}) {
            EXPECT_TRUE(main.item(item)->isVisible()) << item;
            EXPECT_TRUE(main.item(item)->isEnabled()) << item;
        }
    }

    {  // a department
        auto window = open("frmDoctorDept");
        tt::FormDriver form(*window);
        form.click("btnNew");
        form.type("txtname", "GENERAL MEDICINE");
        messages.clear();
        form.press(Qt::Key_F10);
        ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    }
    {  // a doctor of that department, the counter's default
        // The doctor's form opens a search for the department. Return on its list takes the
        // current row, and the grid check below confirms that this was GENERAL MEDICINE.
        modals.setHandler([](QDialog& dialog) {
            tt::FormDriver search(dialog);
            search.focus("lstSearch");
            search.press(Qt::Key_Return);
            return dialog.result();
        });
        auto window = open("frmdoctor");
        tt::FormDriver form(*window);
        form.click("btnNew");
        form.type("txtname", "Dr. Meera");
        auto& blood = form.find<QComboBox>("cboBloodGrp");
        ASSERT_GT(blood.count(), 1) << "the blood groups of the first start";
        blood.setCurrentIndex(blood.findText("B+"));
        // This makes the registration form fill in the doctor and the department by itself, which
        // is checked there without either being typed.
        form.find<QCheckBox>("chkDefault").setChecked(true);
        auto& departments = form.find<ui::EntryGrid>("spDeptdetails");
        departments.moveTo(0, masters::frmdoctor::DeptName);
        form.press(Qt::Key_Return);
        EXPECT_EQ(departments.text(0, masters::frmdoctor::DeptName), "GENERAL MEDICINE");
        // The fee belongs to the doctor's department row. The later bill is made of the two
        // charges alone, 300 + 150 = 450, so this 200 must not appear in it.
        departments.setNumber(0, masters::frmdoctor::FirstVisitFees, 200);
        messages.clear();
        form.press(Qt::Key_F10);
        ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    }
    {  // two charges
        auto window = open("frmChargesSetup");
        tt::FormDriver form(*window);
        for (const auto& [name, amount] : {std::pair{"CONSULTATION", "300"}, {"DRESSING", "150"}}) {
            form.find<QLineEdit>("txtname").setText(name);
            auto& type = form.find<QComboBox>("cboType");
            type.setCurrentText("Fixed");
            // Setting a combo box from code does not emit activated; only a user's choice does. It
            // is emitted by hand so that the form reacts as it would to the clerk.
            emit type.activated(type.currentIndex());
            form.type("txtAmount", amount);
            form.find<QComboBox>("cboNature").setCurrentText("OP");
            messages.clear();
            form.press(Qt::Key_F10);
            ASSERT_EQ(messages.texts(), QStringList{"Data Saved Successfully"}) << name;
        }
    }

    // ---- a new patient ----
    registration::setRegistrationMode(false, false, false);
    {
        auto window = open("FrmRegistration");
        tt::FormDriver form(*window);
        EXPECT_EQ(form.text("cboTitle"), "Mr.");
        EXPECT_EQ(form.find<QComboBox>("CboSex").currentText(), "MALE");
        EXPECT_EQ(form.text("cmbAge"), "Years");
        // The title master is reached from the form, which keeps what was typed.
        form.type("TxtFirstName", "RAJAN");
        modals.setHandler([](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            tt::FormDriver master(dialog);
            master.click("btnNew");
            master.type("txtDescription", "Sister");
            master.click("btnSave");
            return QDialog::Accepted;
        });
        messages.clear();
        form.click("btnTitle");
        EXPECT_TRUE(messages.saw("Data Saved Successfully"))
            << messages.texts().join('|').toStdString() << " " << modals.shown().join('|').toStdString() << " "
            << errors().join('|').toStdString();
        // The title added is put in the box; the clerk then chooses the patient's own.
        EXPECT_EQ(form.text("cboTitle"), "Sister");
        EXPECT_EQ(form.text("TxtFirstName").toUpper(), "RAJAN");
        auto& title = form.find<QComboBox>("cboTitle");
        title.setCurrentIndex(title.findText("Mr."));
        EXPECT_EQ(form.text("cboTitle"), "Mr.");

        form.type("txtLastname", "KUMAR");
        form.type("TxtAge", "42");
        form.focus("CboMarital");
        // This local name hides the fixture's pick. The handler holds it by reference, so
        // assigning a new text before each F2 is enough and the handler need not be set again.
        QString pick = "O+";
        modals.setHandler([&pick](QDialog& dialog) { return pickNamed(dialog, pick); });
        form.focus("txtBloodGrp");
        form.press(Qt::Key_F2);
        EXPECT_EQ(form.text("txtBloodGrp"), "O+");
        pick = "Teacher";
        form.focus("txtOccup");
        form.press(Qt::Key_F2);
        EXPECT_EQ(form.text("txtOccup"), "Teacher") << "the occupations of the first start";
        pick = "Business";
        form.focus("txtFoccup");
        form.press(Qt::Key_F2);
        EXPECT_EQ(form.text("txtFoccup"), "Business");
        EXPECT_EQ(form.text("TxtDrName"), "DR. MEERA") << "the default doctor";
        EXPECT_EQ(form.text("TxtDrDept"), "GENERAL MEDICINE");
        messages.clear();
        // The answers are used in the order the questions appear, matching the first four messages
        // checked below. The fifth message, about the refused slip, comes with no answer queued
        // for it.
        messages.answer(Answer::Yes);  // "Want to Register"
        messages.answer(Answer::Ok);
        messages.answer(Answer::Ok);
        messages.answer(Answer::Yes);  // the slip, to a queue that refuses it
        tt::RefusingPrinterStandIn printer(QStringLiteral("Unsupported document-format \"application/pdf\"."));
        form.click("btnSave");
        const QStringList told = messages.texts();
        // This has to stop the test on a different count, because the fifth message is read by
        // index further down.
        ASSERT_EQ(told.size(), 5) << told.join('|').toStdString();
        EXPECT_EQ(told.mid(0, 4), (QStringList{"Want to Register", " Patient registered, Day count = 1",
                                               "Information Saved Successfully ", "Do You Want Print"}));
        EXPECT_TRUE(told[4].contains("was not printed: \"slips\" refused it: Unsupported document-format"))
            << told[4].toStdString();
        EXPECT_EQ(printer.requests().size(), 1u) << "the slip went to the print system once";
    }
    // The refusal is in the error log beside the patient, who stays registered.
    EXPECT_EQ(errors().filter("PrintOut").size(), 1) << errors().join('|').toStdString();
    const int patient = count("SELECT Patientcode FROM Gen_Patient WHERE UPPER(Patientname) = 'RAJAN'");
    ASSERT_GT(patient, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {patient}), 1);

    // ---- the bill of two services with a due, printed on the text printer ----
    qint32 billNo = 0;
    {
        auto window = open("frmOPBilling");
        tt::FormDriver form(*window);
        form.type("txtcode", QString::number(patient));
        form.press(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(form.text("txtname"), "RAJAN");
        auto& grid = form.find<ui::EntryGrid>("sprDetails");
        int row = 0;
        for (const char* service : {"CONSULTATION", "DRESSING"}) {
            // The handler copies the service's name, so it does not depend on the loop variable.
            // Return in the service cell opens the search, the typed 1 goes to whichever editor
            // has the focus next, and the second Return closes the entry.
            modals.setHandler([service](QDialog& dialog) { return pickNamed(dialog, service); });
            grid.moveTo(row, op::BillColumn::Service);
            form.press(Qt::Key_Return);
            QApplication::processEvents();
            QTest::keyClicks(form.focused(), "1");
            form.press(Qt::Key_Return);
            ++row;
        }
        form.find<QComboBox>("cboBilltype").setCurrentIndex(op::PayCash);
        // 400 is received on a net of 450, which leaves the due of 50 that the printed bill shows
        // and the due entry later collects.
        form.type("txtAmountRec", "400");
        messages.clear();
        messages.answer(Answer::Ok);
        messages.answer(Answer::Yes);  // print
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
        billNo = count("SELECT MAX(Billno) FROM OP_Billing");
    }
    // The checks that follow look the bill up by this number, so the test stops here if the first
    // bill did not get number 1.
    ASSERT_EQ(billNo, 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT NetAmount FROM OP_Billing WHERE Billno = 1")),
              Money::fromString("450"));
    QFile printed(printerFile);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "the bill went to the text printer";
    const QByteArray bill = printed.readAll();
    // The full name, and net, received and due.
    for (const char* text : {"OP BILL", "RAJAN KUMAR", "DR. MEERA", "CONSULTATION", "DRESSING", "450.00", "400.00",
                             "Due Amount :"})
        EXPECT_TRUE(bill.contains(text)) << text << "\n" << bill.toStdString();
    // Cuts out the text from the label to the end of its line. The blank in " 50.00" matters:
    // without it a wrong due of 450.00 would pass as well, since it ends in the same characters.
    const qsizetype due = bill.indexOf("Due Amount :");
    EXPECT_TRUE(bill.mid(due, bill.indexOf("\r\n", due) - due).endsWith(" 50.00")) << bill.toStdString();
    EXPECT_TRUE(bill.contains("\x1b@")) << "the printer's control codes";
    EXPECT_TRUE(bill.contains("\r\n"));

    // ---- the due collected ----
    {
        // Empty text leaves the wizard's list unfiltered. There is a single bill so far, and the
        // form must show its number and its open 50.00.
        modals.setHandler([](QDialog& dialog) { return pickInWizard(dialog, {}); });
        auto window = open("frmOPDue");
        tt::FormDriver form(*window);
        form.focus("txtBillno");
        form.press(Qt::Key_F2);
        EXPECT_EQ(form.text("txtBillno"), "1");
        EXPECT_EQ(form.text("txtDueAmount"), "50.00");
        form.type("txtAmtRec", "50");
        messages.clear();
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    }
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT DueRecvd FROM OP_Billing WHERE Billno = 1")),
              Money::fromString("50"));

    // ---- the patient found by name ----
    {
        modals.setHandler([](QDialog& dialog) { return pickInWizard(dialog, "RAJ"); });
        auto window = open("FrmOPEnquiry");
        tt::FormDriver form(*window);
        form.click("btnSearch");
        EXPECT_EQ(form.text("TxtFirstName").toUpper(), "RAJAN");
        EXPECT_EQ(form.text("TxtPatientID"), QString::number(patient));
    }

    // ---- the clerk signs in to the pharmacy, the program's own window ----
    ui::FormRegistry::clear();
    ctx.ModuleCode = runtime::Module::Pharmacy;
    // The user is reset so that the check after the login proves the window itself set the clerk.
    // With the old code left in place, a login that did nothing would pass.
    ctx.UserCode = 0;
    ctx.MsgTitle = "Pharmacy";
    pharma::resetPharmaContext();
    pharma::pharmaContext().StandaloneMode = true;
    pharma::Load_PharmaProperties();
    {
        pharma::frmLoginPHARMA login;
        ASSERT_EQ(tt::signIn(login, "clerk", "clerk-pass"), int(QDialog::Accepted))
            << messages.texts().join('|').toStdString();
    }
    ASSERT_EQ(ctx.UserCode, clerk);
    pharma::Set_CreatedByText();
    pharma::registerPharmacyForms();
    // Stays alive to the end of the test, because every later pharmacy step triggers an item of
    // its menu.
    pharma::frmMainPHARMA pharmacy;
    pharmacy.show();
    for (const char* item : {"mnuMaster", "mnuTransactions", "mnuItemDrugMaster", "mnuSupplierMaster",
                             "mnuPurchase", "mnuSales"}) {
        EXPECT_TRUE(pharmacy.item(item)->isVisible()) << item;
        EXPECT_TRUE(pharmacy.item(item)->isEnabled()) << item;
    }

    // ---- the drug and what it is made of, and its supplier ----
    struct Master {
        const char *item, *window, *nameBox, *name;
    };
    for (const Master& m : {Master{"mnuTypeofMedicine", "frmKOM", "txtname", "TABLET"},
                            Master{"mnuGenericMaster", "frmGeneric", "txtGenericname", "PARACETAMOL"},
                            Master{"mnuManufacturerMaster", "frmManufacturer", "txtManufacturername", "CIPLA"},
                            Master{"mnuTaxMaster", "frmTax", "txtDesc", "VAT"}})
        workIn(pharmacy, m.item, m.window, [&](tt::FormDriver& form) {
            form.type(m.nameBox, m.name);
            // Only a window that has a percentage box gets the 5, so one set of steps serves all
            // four masters. The drug's form later shows the pair as "VAT - 5%".
            if (form.has("txtPercentage"))
                form.type("txtPercentage", "5");
            messages.clear();
            form.press(Qt::Key_F10);
            EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"}) << m.window;
        });
    workIn(pharmacy, "mnuItemDrugMaster", "frmItem", [&](tt::FormDriver& form) {
        form.type("txtname", "PARACETAMOL 500");
        for (const auto& [search, name] : {std::pair{"cmdType", "TABLET"}, {"cmdGeneric", "PARACETAMOL"},
                                           {"cmdManufacturer", "CIPLA"}, {"cmdTax", "VAT"}}) {
            // Must come before the click: the search opens and is answered while the click is
            // being handled.
            pick = name;
            form.click(search);
        }
        EXPECT_EQ(form.text("txtType"), "TABLET");
        EXPECT_EQ(form.text("txtTax"), "VAT - 5%");
        messages.clear();
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"}) << errors().join('|').toStdString();
    });
    // The code is needed for the stock checks after the purchase and after the sale.
    const int drug = count("SELECT Itemcode FROM Phma_Item WHERE Itemname = 'PARACETAMOL 500'");
    ASSERT_GT(drug, 0);
    workIn(pharmacy, "mnuSupplierMaster", "frmSupplier", [&](tt::FormDriver& form) {
        form.type("txtname", "MEDLINE AGENCIES");
        form.type("txtContactperson", "SURESH");
        form.type("txtMobileno", "9847012345");
        messages.clear();
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{"Data Saved SuccessFully"}) << errors().join('|').toStdString();
    });

    // ---- a supplier's invoice on credit: ten strips of ten come into stock ----
    workIn(pharmacy, "mnuPurchase", "frmPurchase", [&](tt::FormDriver& form) {
        form.find<QComboBox>("cboPayment").setCurrentText("Credit");
        form.focus("cboPayment");
        // Return on the payment box is what the clerk would press to go on; the purchase number is
        // read after it and must be 1 on a fresh database.
        form.press(Qt::Key_Return);
        EXPECT_EQ(form.text("txtPurchaseno"), "1");
        pick = "MEDLINE AGENCIES";
        form.click("cmdSupp");
        EXPECT_EQ(form.text("txtSupplier"), "MEDLINE AGENCIES");
        form.type("txtInvoiceNo", "MA-0001");
        form.type("txtDrug", "PARA");
        // The first Return lists the drugs that match the typed letters, and the second takes one
        // from the list. The test stops in between if the list is empty.
        form.press(Qt::Key_Return);
        ASSERT_GT(form.find<QTreeWidget>("lvwDrug").topLevelItemCount(), 0);
        form.press(Qt::Key_Return);
        EXPECT_EQ(form.text("txtDrug"), "PARACETAMOL 500");
        form.type("txtBatch", "PB001");
        // Counted from today, so the batch is in date whenever the test runs.
        form.find<QDateEdit>("dtpExpiry").setDate(QDate::currentDate().addYears(2));
        for (const auto& [box, typed] : {std::pair{"txtPack", "10"}, {"txtPRate", "20"}, {"txtMRP", "30"},
                                         {"txtRQty", "10"}, {"txtOVAT", "5"}})
            form.type(box, typed);
        EXPECT_EQ(form.text("txtIVAT"), "5") << "the drug's tax";
        form.click("cmdAdd");
        EXPECT_EQ(form.find<ui::EntryGrid>("spDetails").rowCount(), 1);
        // The invoice amount is copied from the net amount the form worked out, so the two agree
        // without the test repeating the tax arithmetic.
        form.type("txtInvoiceAmt", form.text("txtNetAmount"));
        messages.clear();
        messages.answer(Answer::Yes);
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved"}))
            << errors().join('|').toStdString();
    });
    // Stock is kept in single units: ten strips in a pack of ten give 10 x 10 = 100.
    EXPECT_EQ(count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Itemcode = ? AND Batch = 'PB001'", {drug}), 100);
    const int purchaseVoucher = count("SELECT Vchno FROM Phtr_PurchaseMaster WHERE Purchaseno = 1");
    const int supplierLedger = count("SELECT Ledgercode FROM Phma_Supplier WHERE Suppliername = 'MEDLINE AGENCIES'");
    EXPECT_GT(supplierLedger, 0) << "the supplier master opened the supplier's account";
    // The purchase voucher must hold exactly one line that credits the supplier's own ledger with
    // the net amount of the purchase. A line on another account or with another amount gives 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ? AND Ledgercode = ? AND Credit = "
                    "(SELECT Netamount FROM Phtr_PurchaseMaster WHERE Purchaseno = 1)",
                    {purchaseVoucher, supplierLedger}),
              1)
        << "the invoice is owed to the supplier";

    // ---- the counter sells four, the drug chosen by a double-click on its row ----
    QString saleNet;
    workIn(pharmacy, "mnuSales", "frmSales", [&](tt::FormDriver& form) {
        // A sale may go to an in-patient or an out-patient from the first day.
        auto& types = form.find<QComboBox>("cboPatienttype");
        QStringList offered;
        for (int i = 0; i < types.count(); ++i)
            offered << types.itemText(i);
        EXPECT_EQ(offered, (QStringList{"IP", "OP", "General"}));
        EXPECT_EQ(types.currentText(), "General");
        form.type("txtItemName", "par");
        auto& drugs = form.find<QTreeWidget>("lstDrugs");
        ASSERT_GT(drugs.topLevelItemCount(), 0);
        EXPECT_EQ(drugs.topLevelItem(0)->text(2), "100") << "the stock the purchase brought";
        // The item's rectangle is in the coordinates of the list's viewport, so both mouse events
        // are sent there and not to the list widget. A click comes before the double-click, as
        // with a real mouse.
        const QPoint row = drugs.visualItemRect(drugs.topLevelItem(0)).center();
        QTest::mouseClick(drugs.viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(drugs.viewport(), Qt::LeftButton, {}, row);
        EXPECT_EQ(form.text("txtItemName"), "PARACETAMOL 500");
        EXPECT_EQ(form.focused()->objectName(), "txtQty");
        messages.clear();
        form.type("txtQty", "4");
        form.press(Qt::Key_Return);
        form.press(Qt::Key_Return);  // its one batch
        // Neither the quantity nor the choice of the batch may raise a message. The check comes
        // before the answers for the save are queued.
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        ASSERT_EQ(form.find<ui::EntryGrid>("Spr_SBill").filledRowCount(), 1);
        form.type("Txt_Pat_Name", "RAJAN KUMAR");
        // Read before the save, while the bill is still on the form, and compared with the stored
        // amount afterwards.
        saleNet = form.text("Txt_Net");
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);  // no print
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), (QStringList{"Record Saved ", " Do You Want to Print"}))
            << errors().join('|').toStdString();
    });
    // 100 units came in and 4 were sold, which leaves 96.
    EXPECT_EQ(count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Itemcode = ?", {drug}), 96);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0) << "the bill's holds end with its save";
    QSqlQuery sale = db().exec("SELECT NetAmt, Vchno, Patientname FROM Phtr_Sales");
    ASSERT_TRUE(sale.next());
    const Money sold = Money::fromVariant(sale.value(0));
    const int saleVoucher = sale.value(1).toInt();
    EXPECT_EQ(sold, Money::fromString(saleNet));
    // 30.00 for a strip of ten is 3.00 a unit, and four units make 12.00.
    EXPECT_EQ(sold, Money::fromString("12.00")) << "four at the strip's MRP of 30.00 for ten";
    EXPECT_EQ(sale.value(2).toString(), "RAJAN KUMAR");
    EXPECT_FALSE(sale.next()) << "one bill";
    // The cash drawer is debited what the bill came to, the sales account credited it.
    QStringList saleLines;
    // Sorted by line number, because the comparison below expects the cash debit first and the
    // sales credit second, with nothing between or after them.
    QSqlQuery lines = db().exec("SELECT Ledgercode, Debit, Credit FROM Acc_Voucherdtl WHERE Vchno = ? ORDER BY Sno",
                                {saleVoucher});
    while (lines.next())
        saleLines << QString("%1 %2 %3").arg(lines.value(0).toString(), Money::fromVariant(lines.value(1)).toString(),
                                             Money::fromVariant(lines.value(2)).toString());
    EXPECT_EQ(saleLines, (QStringList{QString("%1 %2 0.00").arg(runtime::Ledger::Cash).arg(sold.toString()),
                                      QString("%1 0.00 %2").arg(pharma::SalesLedger).arg(sold.toString())}));
    EXPECT_NE(saleVoucher, purchaseVoucher);

    // Every voucher of the day balances, and nothing failed on the way.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vchno) FROM Acc_Voucherdtl"), 4)
        << "the bill, the due, the purchase and the sale";
    // Debit and credit are summed for each voucher, so a shortfall in one cannot be hidden by a
    // surplus in another.
    QSqlQuery vouchers = db().exec("SELECT Vchno, SUM(Debit), SUM(Credit) FROM Acc_Voucherdtl GROUP BY Vchno");
    while (vouchers.next())
        EXPECT_EQ(Money::fromVariant(vouchers.value(1)), Money::fromVariant(vouchers.value(2)))
            << "voucher " << vouchers.value(0).toInt();
    // The slip refused during registration is the single entry allowed in the error log. A failure
    // in any other step that was logged without a message would show up here.
    EXPECT_EQ(errors().size(), 1) << "nothing failed but the refused slip: " << errors().join('|').toStdString();
}

namespace {

QString pharmacyOption(db::Database& db, const char* name) {
    // A missing row and a stored empty value both come back as an empty string. The test below
    // therefore also counts the rows, to show that the emptied option still exists.
    return db.scalar("SELECT Propertyvalue FROM Phma_property WHERE Propertyname = ?", {QString::fromLatin1(name)})
        .toString();
}

}  // namespace

// The patient types the administrator changed (even to none) stay through the next start.
TEST_F(FirstDayTest, ThePharmacyGetsItsPatientTypesOnceAndKeepsTheStoredOnes) {
    TERVIAN_REQUIRE_ENGINE();
    firststart::testing::startFresh(db());
    EXPECT_EQ(pharmacyOption(db(), "Patient type"), "IP,OP,General");
    EXPECT_EQ(pharmacyOption(db(), "Default Patient type"), "General");
    db().exec("UPDATE Phma_property SET Propertyvalue = '' WHERE Propertyname = 'Patient type'");
    // The name is rewritten in capitals along with the value. The next start has to recognise the
    // option regardless of case, or it would add a second row with the default General.
    db().exec("UPDATE Phma_property SET Propertyname = 'DEFAULT PATIENT TYPE', Propertyvalue = 'OP' "
              "WHERE Propertyname = 'Default Patient type'");
    // The second start finds one option empty and the other renamed. Neither may be treated as
    // absent, so both values must come back as they were stored.
    firststart::prepareDatabase();
    EXPECT_EQ(pharmacyOption(db(), "Patient type"), "");
    EXPECT_EQ(pharmacyOption(db(), "DEFAULT PATIENT TYPE"), "OP");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_property WHERE UPPER(Propertyname) LIKE '%PATIENT TYPE'"), 2)
        << "no second row beside one in other letters";
}
