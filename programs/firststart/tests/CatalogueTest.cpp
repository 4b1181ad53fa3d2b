// The first start's catalogue of the programs' windows and menu items, and the print
// settings and masters it gives a fresh database.
#include "programs/firststart/FirstDay.h"
#include "programs/firststart/SuiteCatalogue.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/ReportLogon.h"
#include "shared/admin/FormRecords.h"
#include "shared/printing/DefaultPrintSettings.h"
#include "shared/printing/frmPrintSettings.h"
#include "shared/printing/PrintFormatRecords.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Runs prepareDatabase on a test database and reads back with plain SQL what it left there: the
// window and menu catalogue, the print settings and the starting masters. The expected catalogue
// is not typed out as a list but worked out from the suite's own menu tables and registrations,
// with a few rows spelled out to pin names, types and levels. Each test then changes or prepares
// rows by hand where it must show that a later run adds what is absent and leaves kept values
// alone. The form registry and the login context are shared by the whole process, so the fixture
// sets the company before a test and empties the registry after it.
class CatalogueTest : public tt::DatabaseTest {
protected:
    // The base class may skip the test while setting up, and a skip does not leave this function
    // by itself, so the check returns before the context is touched. Company 1 is the code main
    // sets before it calls prepareDatabase, so the tests run under the same company.
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        runtime::loginContext().CompanyCode = 1;
    }
    // Tests leave the windows of the last program they registered behind. The registry outlives
    // the fixture, so it is emptied here, before the base class takes its own set-up down.
    void TearDown() override {
        ui::FormRegistry::clear();
        tt::DatabaseTest::TearDown();
    }
    // "name|module" of every row.
    QSet<QString> rows(const char* sql) {
        // Only the name is put in lower case, so a row of frmOPBilling under module 3 becomes
        // "frmopbilling|3" and compares equal however the menu table spells it. A set folds
        // duplicate rows into one, which is why callers that care about duplicates compare
        // COUNT(*) with the size as well.
        QSet<QString> found;
        QSqlQuery q = db().exec(QString::fromLatin1(sql));
        while (q.next())
            found.insert(q.value(0).toString().toLower() + "|" + q.value(1).toString());
        return found;
    }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

// The rights name a menu item or button gives a window, else the window's own name.
QString rightsNameOf(const runtime::ProgramMenu& menu, const QString& registered) {
    // The menu is searched before the toolbar, so a menu item's rights name wins where both open
    // the window. An item that opens the window without a rights name does not end the search; a
    // later one may still supply it.
    for (const runtime::MenuEntry& e : menu.menu)
        if (e.kind == runtime::MenuEntry::Kind::Item && e.opening.formName.compare(registered, Qt::CaseInsensitive) == 0
            && !e.opening.rightsName.isEmpty())
            return e.opening.rightsName;
    for (const runtime::ToolEntry& t : menu.toolbar)
        if (t.kind == runtime::ToolEntry::Kind::Opens
            && t.opening.formName.compare(registered, Qt::CaseInsensitive) == 0 && !t.opening.rightsName.isEmpty())
            return t.opening.rightsName;
    // Reached when nothing opens the window, or when whatever opens it gives no rights name of its
    // own. The registered spelling is returned unchanged; callers lower its case themselves.
    return registered;
}

}  // namespace

TEST_F(CatalogueTest, EveryWindowAProgramOpensAndEveryGovernedMenuItemHasItsRowNamedAsTheUserOpensIt) {
    TERVIAN_REQUIRE_ENGINE();
    firststart::prepareDatabase();

    // The three sets bound the catalogue from different sides. FORMMASTER must lie between opened
    // and registered: nothing outside registered, nothing of opened left out. MENUSMASTER must
    // equal menus exactly.
    QSet<QString> registered, opened, menus;
    for (const firststart::SuiteProgram& program : firststart::suitePrograms()) {
        const QString module = QString::number(program.menu.moduleCode);
        // Without this the windows of the programs handled earlier would still be registered and
        // would be counted under the present program's module as well.
        ui::FormRegistry::clear();
        program.registerForms();
        for (const QString& name : ui::FormRegistry::names())
            registered.insert(rightsNameOf(program.menu, name).toLower() + "|" + module);
        // The menu table may name a window that the program does not register. Such a name is
        // passed over, since no row can be expected for it.
        for (const QString& name : program.menu.formNames())
            if (ui::FormRegistry::has(name))
                opened.insert(rightsNameOf(program.menu, name).toLower() + "|" + module);
        // The main window's own name stands for the program's level-0 row, which has no entry in
        // the menu table and so has to be added by hand.
        menus.insert(program.menu.formName.toLower() + "|" + module);
        for (const runtime::MenuEntry& e : program.menu.menu)
            if ((e.kind == runtime::MenuEntry::Kind::Menu || e.kind == runtime::MenuEntry::Kind::Item) && e.governed
                && !e.hidden)
                menus.insert(e.name.toLower() + "|" + module);
    }
    const QSet<QString> forms = rows("SELECT FormName, ModuleType FROM FORMMASTER");
    // QSet::subtract changes the set it is called on, so both checks work on a copy; forms and
    // opened are needed whole further down. What is left after subtracting is printed on failure,
    // which names the offending windows directly.
    EXPECT_EQ(QSet<QString>(forms).subtract(registered), QSet<QString>()) << "only windows the program registers";
    EXPECT_EQ(QSet<QString>(opened).subtract(forms), QSet<QString>()) << "every window a menu item or button opens";
    // A window that only a look-up's quick-add or another window opens is offered; one
    // that nothing in the program opens is not (the in-patient program registers the
    // department master with the clinical masters, but nothing there opens it).
    for (const char* reached : {"frmoccupation|8", "frmarea|9", "frmmenumaster|4", "frmduesearch|5"})
        EXPECT_TRUE(forms.contains(reached)) << reached;
    // Each of these is first shown to be registered. Its absence from FORMMASTER then proves that
    // it was left out for being out of reach, and not because the program never registered it.
    for (const char* unreached : {"frmdepartment|2", "frmdoctordept|2", "frmbackup|3", "frmadmin|4"}) {
        EXPECT_TRUE(registered.contains(unreached)) << unreached;
        EXPECT_FALSE(forms.contains(unreached)) << unreached;
    }
    EXPECT_EQ(rows("SELECT MenuName, ModuleCode FROM MENUSMASTER"), menus);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER").toInt(), forms.size()) << "one row per window and module";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MENUSMASTER").toInt(), menus.size());

    // Named by the menu item, the window's caption beside it where that differs; types by
    // the menu the item sits in.
    const auto form = [&](const char* name, int module) {
        // Gives description, type, active status and module code in that order. A window without a
        // row gives an empty list, whose value(0) is an empty string, so a missing row fails the
        // comparison instead of breaking the test.
        QSqlQuery q = db().exec("SELECT FormDescription, FormType, ActiveStatus, ModuleCode FROM FORMMASTER "
                                "WHERE FormName = ? AND ModuleType = ?",
                                {name, module});
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString()}
                        : QStringList{};
    };
    EXPECT_EQ(form("frmFormMaster", runtime::Module::Administration), (QStringList{"Form Master", "2", "1", "9"}));
    EXPECT_EQ(form("frmDoctorDept", runtime::Module::OutPatient).value(0),
              "Doctor Department Master (Dr.Department Details)");
    EXPECT_EQ(form("frmReports", runtime::Module::OutPatient), (QStringList{"Reports (Report)", "3", "1", "3"}))
        << "a window every report item opens is named by their menu";
    EXPECT_EQ(form("frmOccupation", runtime::Module::Insurance).value(0), "Occupation Details")
        << "no item opens it: its own caption";
    // The menu that holds the item decides the type: this window gets 1, the billing window below
    // 2, and the reports window above 3. The menu rows checked further down carry the same three
    // values in MenuType.
    EXPECT_EQ(form("frmChargesSetup", runtime::Module::OutPatient).value(1), "1");
    EXPECT_EQ(form("frmOPBilling", runtime::Module::OutPatient).value(1), "2");
    const auto menu = [&](const char* name, int module) {
        // The third value, menuSubOrder, is the depth of the entry in its program's tree. As with
        // form, a missing row gives an empty list.
        QSqlQuery q = db().exec("SELECT MenuDisplayName, MenuType, menuSubOrder FROM MENUSMASTER "
                                "WHERE MenuName = ? AND ModuleCode = ?",
                                {name, module});
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}
                        : QStringList{};
    };
    EXPECT_EQ(menu("mnuOpandIp", runtime::Module::Administration), (QStringList{"OP & Ip", "2", "1"}));
    EXPECT_EQ(menu("mnuOPBilling", runtime::Module::OutPatient), (QStringList{"OP Billing", "2", "2"}));
    EXPECT_EQ(menu("mnuDateWise", runtime::Module::OutPatient), (QStringList{"Date Wise", "3", "3"}));
    EXPECT_EQ(menu("mnuTittleMaster", runtime::Module::OutPatient), (QStringList{"Tittle Master", "1", "2"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT menuOrder) FROM MENUSMASTER").toInt(), menus.size())
        << "every item has a place of its own in the menu order";

    // In the menu order each program is one tree: its level-0 row names it, and every
    // entry of its menu table follows one level below its menu.
    QSqlQuery ordered = db().exec("SELECT m.ModuleCode, m.menuSubOrder, m.MenuName, m.MenuDisplayName, a.ModuleName "
                                  "FROM MENUSMASTER m JOIN Adm_Module a ON a.ModuleCode = m.ModuleCode "
                                  "ORDER BY m.menuOrder");
    QStringList trees;
    // No module has this code, so the first row read always starts a tree.
    int module = -1;
    while (ordered.next()) {
        const int level = ordered.value(1).toInt();
        // A tree starts wherever the module changes from one row to the next. If the rows of two
        // programs were mixed in the menu order, a program would start a second tree and the list
        // would hold more than the six expected lines. The rows after the first must be at level 1
        // or deeper, so no program has a second root.
        if (ordered.value(0).toInt() != module) {
            module = ordered.value(0).toInt();
            trees << QString("%1 %2 %3").arg(level).arg(ordered.value(3).toString(), ordered.value(4).toString());
        } else {
            EXPECT_GE(level, 1) << ordered.value(2).toString().toStdString();
        }
    }
    EXPECT_EQ(trees, (QStringList{"0 Out-Patient Out-Patient", "0 In-Patient In-Patient", "0 Laboratory Laboratory",
                                  "0 Administration Administration", "0 Insurance Insurance", "0 Pharmacy Pharmacy"}));
    for (const firststart::SuiteProgram& program : firststart::suitePrograms()) {
        QHash<QString, int> depth;
        for (const runtime::MenuEntry& e : program.menu.menu) {
            // Top entries get 1 and others one more than their parent, so a parent has to stand
            // before its children in the table: an unknown parent counts as 0 and its child would
            // come out as 1. mnuDateWise ends at 3 because its parent was recorded with 2. Depth
            // is noted for every entry, even one without a row, so children below it are still
            // counted right.
            depth.insert(e.name.toLower(), e.parent.isEmpty() ? 1 : depth.value(e.parent.toLower()) + 1);
            if ((e.kind == runtime::MenuEntry::Kind::Menu || e.kind == runtime::MenuEntry::Kind::Item) && e.governed
                && !e.hidden) {
                // A missing row would read as 0 here, and no entry has a depth below 1, so this
                // fails for an absent item as well as for one at the wrong level.
                EXPECT_EQ(menu(e.name.toLatin1().constData(), program.menu.moduleCode).value(2).toInt(),
                          depth.value(e.name.toLower()))
                    << e.name.toStdString();
            }
        }
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS").toInt(), 0) << "reading the windows records nothing";
}

TEST_F(CatalogueTest, ARunAfterAnUpgradeAddsWhatIsMissingAndKeepsWhatTheAdministratorChanged) {
    TERVIAN_REQUIRE_ENGINE();
    firststart::prepareDatabase();
    // Both counts are taken while the catalogue is complete. After two rows are deleted and
    // written again, the totals must return to these numbers, which shows that nothing was
    // doubled.
    const int forms = db().scalar("SELECT COUNT(*) FROM FORMMASTER").toInt();
    const int menus = db().scalar("SELECT COUNT(*) FROM MENUSMASTER").toInt();
    EXPECT_EQ(firststart::writeSuiteCatalogue(), 0) << "a second run finds everything there";

    runtime::loginContext().UserCode = 1;
    // The first window only gives the variable a value to start from; the loop replaces it with
    // the billing window. The entry is taken whole from formsOfModule because updateForm takes a
    // whole entry, and only its description is changed.
    admin::FormEntry billing = admin::formsOfModule(runtime::Module::OutPatient).first();
    for (const admin::FormEntry& f : admin::formsOfModule(runtime::Module::OutPatient))
        if (f.formName == "frmOPBilling")
            billing = f;
    billing.description = "Cash Counter Bill";
    // The description is changed through the administrator's own routine and must survive. The
    // plain UPDATE of frmFormMaster below touches nothing but the text and must be replaced, so a
    // changed description alone does not protect a row.
    ASSERT_TRUE(admin::updateForm(billing));
    // For menu rows a plain UPDATE is enough to be kept, in both the name and the place. The place
    // 500 also serves the last check, where the item added again has to come after it.
    db().exec("UPDATE MENUSMASTER SET MenuDisplayName = 'Bills', menuOrder = 500 WHERE MenuName = 'mnuOPBilling'");
    // A row as an older catalogue wrote it follows the window's caption.
    db().exec("UPDATE FORMMASTER SET FormDescription = 'old caption' WHERE FormName = 'frmFormMaster'");
    // Windows and items the programs brought since.
    db().exec("DELETE FROM FORMMASTER WHERE FormName = 'frmOPDue' AND ModuleType = 3");
    db().exec("DELETE FROM MENUSMASTER WHERE MenuName = 'mnuEnquiry' AND ModuleCode = 3");

    // One window and one menu item were deleted, so 1 + 1 rows are added. The refreshed
    // description of frmFormMaster is not counted, because its row was already there.
    EXPECT_EQ(firststart::writeSuiteCatalogue(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER").toInt(), forms);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MENUSMASTER").toInt(), menus);
    EXPECT_EQ(db().scalar("SELECT FormDescription FROM FORMMASTER WHERE FormCode = ?", {billing.code}).toString(),
              "Cash Counter Bill");
    EXPECT_EQ(db().scalar("SELECT MenuDisplayName FROM MENUSMASTER WHERE MenuName = 'mnuOPBilling'").toString(), "Bills");
    EXPECT_EQ(db().scalar("SELECT menuOrder FROM MENUSMASTER WHERE MenuName = 'mnuOPBilling'").toInt(), 500);
    EXPECT_EQ(db().scalar("SELECT FormDescription FROM FORMMASTER WHERE FormName = 'frmFormMaster'").toString(),
              "Form Master");
    EXPECT_GT(db().scalar("SELECT menuOrder FROM MENUSMASTER WHERE MenuName = 'mnuEnquiry' AND ModuleCode = 3").toInt(), 500)
        << "an item added later goes to the end of the order";
}

TEST_F(CatalogueTest, EveryDocumentGetsPrintSettingsWhoseTextFormatsReadOnlyTheirKindsFields) {
    TERVIAN_REQUIRE_ENGINE();
    // A document the administrator set up before keeps its settings.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintFormName, PrintType, PrinterType) "
              "VALUES (6, 'OP DUE ENTRY', 'frmOPDue', 3, 2)");
    // Document 6 already has its row at this point, so this run has to work around it. Its type
    // must still be 3 afterwards, and nothing may be stored under format code 2.
    firststart::prepareDatabase();
    EXPECT_EQ(db().scalar("SELECT PrintType FROM PRINTSETTINGS WHERE PrintFormCode = 6").toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT WHERE FormatCode = 2").toInt(), 0);

    // Document 6 is left out because its values are the test's own. The order by code matters,
    // since the collected list is later compared with printFormCodes entry by entry.
    QSqlQuery settings = db().exec("SELECT PrintFormCode, PrintType, PrinterType, PrintDesignCode FROM PRINTSETTINGS "
                                   "WHERE PrintFormCode <> 6 ORDER BY PrintFormCode");
    QStringList seen;
    while (settings.next()) {
        const int code = settings.value(0).toInt();
        const int type = settings.value(1).toInt();
        seen << QString("%1:%2").arg(code).arg(type);
        if (type != 1)
            continue;
        EXPECT_EQ(settings.value(2).toInt(), 1) << "text documents go to the text printer";
        // PrintDesignCode is the id of the stored format. The format must exist, and it must also
        // be the one its kind currently uses by default, which the second check compares by id.
        const std::optional<printing::PrintFormat> format = printing::readFormat(settings.value(3).toInt());
        ASSERT_TRUE(format) << code;
        EXPECT_EQ(printing::currentDefaultId(format->formatCode), format->formatId);
        for (const QString& section : {format->header, format->body, format->footer}) {
            EXPECT_EQ(printing::unresolvedCaption(format->formatCode, section), QString()) << code;
            EXPECT_TRUE(runtime::Data_Check_Preformat(section)) << code;
            for (const QString& line : section.split("<BR>", Qt::SkipEmptyParts)) {
                int width = 0;
                // Matches a field such as "[Name,20,L]" or the same in braces and captures its
                // width, here 20. Fields of 20, 10 and 30 in one line add up to 60 and just fit.
                // Only declared widths are added; plain text between the fields is not counted.
                static const QRegularExpression field(R"([\[{][^,\]}]*,(\d+),[LCR])");
                for (const QRegularExpressionMatch& m : field.globalMatch(line))
                    width += m.captured(1).toInt();
                EXPECT_LE(width, 60) << code << " " << line.toStdString();
            }
        }
    }
    // Every printed document: those with text formats through their kind's format, the
    // others through the program's template with its own header and footer heights.
    QStringList expected;
    for (const printing::PrintFormCode& document : printing::printFormCodes())
        if (document.code != 6)
            expected << QString("%1:%2").arg(document.code).arg(document.formatFamily ? 1 : 2);
    EXPECT_EQ(seen, expected);
    // The print settings show document r in row r: the codes run from 1 without a gap.
    for (int i = 0; i < printing::printFormCodes().size(); ++i)
        EXPECT_EQ(printing::printFormCodes()[i].code, i + 1)
            << printing::printFormCodes()[i].formatName
            << ": a printed document added to printing::printFormCodes() takes the next code";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTSETTINGS WHERE PageHeaderSize <> 0 OR PageFooterSize <> 0").toInt(),
              0);
    // The hand-made row of document 6 counts as present too, so there is nothing left to add for
    // any document.
    EXPECT_EQ(printing::ensureDefaultPrintSettings(), 0) << "a second run adds nothing";
}

// Prepares the database, changes and thins out the masters, then prepares it again. The second run
// must not refill a master that still has rows, and it is the first that finds a company name to
// give the pharmacy's firm.
TEST_F(CatalogueTest, AFreshDatabaseGetsTitlesBloodGroupsOccupationsStatesAndAnEmptyCompanyRowOnce) {
    TERVIAN_REQUIRE_ENGINE();
    firststart::prepareDatabase();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Occupation WHERE Occupationcode <> 0").toInt(), 17);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Occupation WHERE IsDefault = 1").toInt(), 0)
        << "registration asks for the occupation";
    EXPECT_EQ(db().scalar("SELECT Occupation FROM Gen_Occupation WHERE Occupationcode = 1").toString(), "Agriculturist");
    QSqlQuery company = db().exec("SELECT Companyname, Activeflag FROM lab_Company");
    ASSERT_TRUE(company.next()) << "Company Information opens on row 1";
    EXPECT_EQ(company.value(0).toString(), "");
    EXPECT_EQ(company.value(1).toInt(), 1);
    EXPECT_FALSE(company.next());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Company WHERE Companycode = 1").toInt(), 1)
        << "the general company master opens on row 1, not on \"Record not found\"";
    // The company row exists but its name is still empty. The pharmacy's firm appears only after
    // the second run, when the name has been filled in.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Pharma_Company").toInt(), 0) << "no firm to take yet";
    // The year the day falls in, April to March.
    EXPECT_EQ(db().scalar("SELECT Yearcode FROM Gen_Year WHERE Activeflag = 1").toInt(),
              runtime::financialYearOf(QDate::currentDate()));
    // The last day of March 2027 still belongs to 2026 and the next day opens 2027. A date from
    // January to March therefore gives the calendar year before its own.
    for (const auto& [day, year] : {std::pair{QDate(2026, 12, 28), 2026}, {QDate(2027, 3, 31), 2026},
                                    {QDate(2027, 4, 1), 2027}})
        EXPECT_EQ(runtime::financialYearOf(day), year) << day.toString("dd/MM/yyyy").toStdString();
    db().exec("UPDATE lab_Company SET Companyname = 'SUNRISE' WHERE Companycode = 1");
    // Company Information keeps its phones in phone and mobile; the drug licence and the
    // tax number are the general company master's alone.
    db().exec("UPDATE lab_Company SET phone = '04422334455', mobile = '9840012345' WHERE Companycode = 1");
    // Name and phone differ from those in lab_Company on purpose, so the copied firm shows which
    // master each column came from. The tax number has 11 characters, one more than the firm's
    // column takes.
    db().exec("UPDATE Gen_Company SET Companyname = 'SUNRISE GENERAL', DLNO = 'DL-TN-2026-0042', "
              "VAT = '33AABCS1234', Phoneno = '04400000000', Street = 'ANNA SALAI' WHERE Companycode = 1");
    db().exec("DELETE FROM Gen_Occupation WHERE Occupationcode > 2");
    EXPECT_EQ(db().scalar("SELECT Titledesc FROM Gen_Title WHERE IsDefault = 1").toString(), "Mr.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Title").toInt(), 7);
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Gen_Title WHERE Titledesc = 'Mrs.'").toString(), "Female");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_BloodGroup WHERE BloodGroupcode <> 0").toInt(), 8);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode <> 0").toInt(), 36)
        << "a city can be saved under its state on the first day";
    EXPECT_EQ(db().scalar("SELECT Statecode FROM Gen_State WHERE Statename = 'Tamil Nadu'").toInt(), 31);
    db().exec("DELETE FROM Gen_State WHERE Statecode > 3");
    db().exec("DELETE FROM Gen_Title WHERE Titlecode > 1");
    // One title, two occupations and three states are left at this point. Each of these counts
    // must come out the same, so a master counts as filled as soon as it holds rows, however few.
    firststart::prepareDatabase();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Title").toInt(), 1) << "titles the hospital keeps stay as they are";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Occupation WHERE Occupationcode <> 0").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode <> 0").toInt(), 3)
        << "the states the hospital keeps stay as they are";
    EXPECT_EQ(db().scalar("SELECT Companyname FROM lab_Company WHERE Companycode = 1").toString(), "SUNRISE");
    {
        QSqlQuery firm = db().exec("SELECT Companyname, DLNO, VAT, Phoneno, Mobileno, Street FROM Pharma_Company "
                                   "WHERE Companycode = 1");
        ASSERT_TRUE(firm.next());
        // Company Information comes first: its name and phone win over SUNRISE GENERAL and
        // 04400000000. The licence, the tax number and the street come from the general master,
        // because the first has nothing to offer for them.
        EXPECT_EQ(firm.value(0).toString(), "SUNRISE") << "the pharmacy's firm is the company information's";
        EXPECT_EQ(firm.value(1).toString(), "DL-TN-2026-0042") << "the sale slip's \"DL No :\"";
        EXPECT_EQ(firm.value(2).toString(), "33AABCS123") << "cut to the firm's column";
        EXPECT_EQ(firm.value(3).toString(), "04422334455") << "the sale slip's \"Phone :\", as Company Information keeps it";
        EXPECT_EQ(firm.value(4).toString(), "9840012345");
        EXPECT_EQ(firm.value(5).toString(), "ANNA SALAI") << "what Company Information leaves blank the general master gives";
    }
    db().exec("UPDATE Pharma_Company SET Companyname = 'SUNRISE PHARMACY' WHERE Companycode = 1");
    db().exec("UPDATE lab_Company SET Companyname = 'SUNRISE HOSPITAL' WHERE Companycode = 1");
    // Called directly, without a full preparation. Company Information was renamed just before, so
    // a copy that overwrote the firm would show up as SUNRISE HOSPITAL.
    EXPECT_TRUE(runtime::fillPharmacyCompany());
    EXPECT_EQ(db().scalar("SELECT Companyname FROM Pharma_Company WHERE Companycode = 1").toString(),
              "SUNRISE PHARMACY")
        << "a pharmacy firm with a name keeps it";

    // A firm copied while the masters lacked its licence, tax number and phone kept those
    // blanks for good: each blank column is filled at the next start, a typed value stays.
    db().exec("UPDATE Pharma_Company SET DLNO = '', VAT = NULL, Phoneno = '  ', Mobileno = '9000000001', "
              "Street = 'OWN STREET' WHERE Companycode = 1");
    // The three blanks differ in kind: an empty string, a NULL and two spaces. All are filled as
    // on the first copy, while the mobile number and the street stay although the masters hold
    // other values for them.
    EXPECT_TRUE(runtime::fillPharmacyCompany());
    {
        QSqlQuery firm = db().exec("SELECT Companyname, DLNO, VAT, Phoneno, Mobileno, Street FROM Pharma_Company "
                                   "WHERE Companycode = 1");
        ASSERT_TRUE(firm.next());
        EXPECT_EQ(firm.value(0).toString(), "SUNRISE PHARMACY");
        EXPECT_EQ(firm.value(1).toString(), "DL-TN-2026-0042") << "a blank is filled";
        EXPECT_EQ(firm.value(2).toString(), "33AABCS123") << "a missing value is filled";
        EXPECT_EQ(firm.value(3).toString(), "04422334455") << "blanks alone count as blank";
        EXPECT_EQ(firm.value(4).toString(), "9000000001") << "a typed value stays";
        EXPECT_EQ(firm.value(5).toString(), "OWN STREET");
    }
}

