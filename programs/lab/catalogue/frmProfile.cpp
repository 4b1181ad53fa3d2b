/*
 * Edits a profile as one row of LAB_PROFILE plus an ordered list of tests held in a grid. The grid
 * is the working copy: showOwnFields fills it from the stored tests, the name lookup changes it,
 * ownChecks judges it and saveOwnRows turns its rows back into a list of codes. The code column,
 * not the visible name, decides whether a row counts as filled. The row's own columns travel
 * separately through ownValues.
 */
#include "programs/lab/catalogue/frmProfile.h"

#include "kit/forms/ColumnLimit.h"
#include "programs/lab/catalogue/CatalogueRecords.h"
#include "platform/db/Money.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace tervian::lab {

using runtime::dbConn;
using runtime::textOf;

// Static because the constructor needs the configuration before the form itself exists.
masters::MasterConfig frmProfile::masterConfig() {
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("frmProfile");
    c.caption = QStringLiteral("Profile Master");
    c.table = QStringLiteral("LAB_PROFILE");
    c.codeColumn = QStringLiteral("ProfileNo");
    c.nameColumn = QStringLiteral("ProfileName");
    c.nameLimit = 30;
    c.allowedChars = QStringLiteral("-");
    c.codeBox = QStringLiteral("txtprofileCode");
    c.nameBox = QStringLiteral("txtProfileDesc");
    c.searchLabel = QStringLiteral("Search Test Profile");
    c.entryHeading = QStringLiteral("Test Profile");
    c.codeLabel = QString();
    c.nameLabel = QStringLiteral("Profile Name");
    c.viewHeading = QStringLiteral("Profile Details");
    c.viewLabel = QStringLiteral("Profile starts with ");
    // As the list reads once it is filled, at the opening already.
    c.searchHeaders = {QStringLiteral("Profile No"), QStringLiteral("Profile name")};
    c.msgInvalidCode = QStringLiteral("Invalid Profile code");
    c.msgBlankName = QStringLiteral("Profile name should not be blank");
    c.msgInvalidChars = QStringLiteral("Profile name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("profile name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Profile");
    c.createdByColumn = QStringLiteral("CreatedBy");
    c.createdDateColumn = QStringLiteral("CreatedDate");
    c.modifiedByColumn = QStringLiteral("ModifiedBy");
    c.modifiedDateColumn = QStringLiteral("ModifiedDate");
    // One line per test of each profile; a profile without tests has one line.
    c.viewColumns = {QStringLiteral("p.ProfileName"), QStringLiteral("p.Rate1"), QStringLiteral("p.Rate2"),
                     QStringLiteral("t.TestName")};
    // A test on three profiles appears three times in this view, once under each profile.
    c.viewFrom = QStringLiteral("LAB_PROFILE p LEFT JOIN LAB_PROFILEDETAIL d ON d.ProfileNo = p.ProfileNo "
                                "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.TestCode");
    c.viewNameExpression = QStringLiteral("p.ProfileName");
    // ProfileNo comes first to keep the lines of a profile together; TestCode settles the order of
    // tests with equal sequence numbers.
    c.viewOrder = QStringLiteral("p.ProfileNo, d.Sort_seq_no, d.TestCode");
    // Captions and widths pair up by position between the tildes, with the serial number ahead of
    // the four view columns. Adding a view column therefore means extending both strings. Rate2
    // has width 0 here, so it is fetched but not seen.
    c.viewCaptions = QStringLiteral("SL.~Profile Name~Rate1~Rate2~Test Name");
    c.viewWidths = QStringLiteral("600~3500~1200~0~5200");
    c.emptyCaptions = QStringLiteral("Sno~Profile name~Rate1~Rate2~TestName");
    c.emptyWidths = QStringLiteral("600~3500~1200~1200~4200");
    c.reportTemplate = QStringLiteral("crpProfilesList");
    c.reportQuery = QStringLiteral("vw_profile");
    return c;
}

// The id 16 selects both the number series and the access rights. build() is called here and not
// in a base constructor, because virtual calls made there would not reach this class's overrides.
frmProfile::frmProfile(QWidget* parent) : LabMasterForm(masterConfig(), 16, parent) { build(); }

void frmProfile::buildOwnFields(ui::FieldRows& fields) {
    txtrate1 = makeBox("txtrate1", 30);
    txtrate1->setAlignment(Qt::AlignRight);
    txtrate1->setText(QStringLiteral("0.00"));
    // The rate takes a decimal point, as the test's rate box does: a box of digits only
    // turned 150.50 typed into 15050.
    txtrate1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d{0,2}")), txtrate1));
    // Never shown, yet needed: it carries Rate2 from showOwnFields to ownValues, so changing a
    // profile writes back the second rate it was loaded with.
    txtrate2 = makeBox("txtrate2", 30);
    txtrate2->hide();
    ui::markNotStored({txtrate1, txtrate2});  // rates: numbers
    fields.add(QStringLiteral("Rate"), txtrate1);

    // The columns must stay in the order of the enum Column, whose values index them. The code is
    // locked because it comes from the lookup and is not typed.
    fpsprofile = new ui::EntryGrid(this, QStringLiteral("fpsprofile"),
                                   {{.header = QStringLiteral("Test Name"), .widthTwips = 4500, .maxLength = 50},
                                    {.header = QStringLiteral("TestCode"), .kind = ui::CellKind::Number,
                                     .widthTwips = 1200, .decimals = 0, .locked = true}},
                                   1);
    // Two ways to a test: the SELECT finds one by its code, the function searches by the typed
    // name. The function asks for the current row when it runs, so it leaves out the row being
    // edited at that moment.
    const ui::LookupSpec tests{
        QString(), QString(), QString(), QStringLiteral("LAB_TestMaster"), QStringLiteral("TestName"),
        QStringLiteral("TestCode"), QString(), QString(), QString(), QString(), 50,
        QStringLiteral("SELECT TestCode, TestName FROM LAB_TestMaster WHERE TestCode = ?"),
        [this](const ui::LookupSpec&, const QString& typed) { return testNameSearch(typed, fpsprofile->currentRow()); },
    };
    fpsprofile->setLookup(TestName, TestCode, tests);
    fields.addUnlabelled(fpsprofile);
}

// The test list without the tests the other rows already hold (bound values).
std::optional<QString> frmProfile::testNameSearch(const QString& typed, int row) const {
    // Both lists grow together, one question mark for each bound code, in the same order.
    QStringList marks;
    QVariantList codes;
    for (int r = 0; r < fpsprofile->rowCount(); ++r) {
        // The row being edited does not block its own test, which can be picked again. With codes
        // 4 and 9 in rows 0 and 1, a search from row 1 excludes only 4, while one from an empty
        // row 2 excludes both.
        if (r == row)
            continue;
        const QString code = fpsprofile->text(r, TestCode).trimmed();
        if (!code.isEmpty()) {
            marks << QStringLiteral("?");
            codes << code.toInt();
        }
    }
    masters::clsOnecolSearch search;
    search.ConnectionString(dbConn());
    search.Returnfield(QStringLiteral("TestCode"));
    search.SearchField(QStringLiteral("TestName"));
    search.Tablename(QStringLiteral("LAB_TestMaster"));
    search.SearchValue(typed);
    // With no codes held the condition is dropped altogether, since an empty NOT IN () is not
    // valid SQL in common databases.
    search.IsMulticondition(!codes.isEmpty());
    search.MulticonditionValue(codes.isEmpty() ? QString()
                                               : QStringLiteral(" and TestCode NOT IN (%1)").arg(marks.join(QStringLiteral(", "))),
                               codes);
    search.Execute();
    // An empty optional tells the lookup that nothing was picked, as distinct from a returned
    // code.
    if (!search.picked())
        return std::nullopt;
    return search.Returnvalue();
}

// One empty row remains so that there is a place to type the first test.
void frmProfile::ClearGrid() { fpsprofile->resetRows(1); }

// showOwnFields reads these columns by name from the row it is given, so the two have to change
// together.
QStringList frmProfile::ownDisplayColumns() const { return {QStringLiteral("Rate1"), QStringLiteral("Rate2")}; }

// The profile's tests in their order, a test no longer in the test list left out.
void frmProfile::showOwnFields(const QSqlQuery& row) {
    txtrate1->setText(db::Money::fromVariant(row.value(QStringLiteral("Rate1"))).toString());
    txtrate2->setText(db::Money::fromVariant(row.value(QStringLiteral("Rate2"))).toString());
    // Starts from no rows at all, because the loop appends at rowCount(); a leftover blank row
    // would stand ahead of the first test.
    fpsprofile->resetRows(0);
    for (const ProfileTest& test : storedProfileTests(currentCode())) {
        // A test skipped here is also missing from the list that the next save builds from the
        // grid.
        if (!test.inTestList)
            continue;
        const int r = fpsprofile->rowCount();
        fpsprofile->insertEmptyRow(r);
        fpsprofile->setText(r, TestName, test.name);
        fpsprofile->setText(r, TestCode, QString::number(test.code));
    }
    // A profile with nothing to show still gets a row to type in.
    if (fpsprofile->rowCount() == 0)
        ClearGrid();
}

void frmProfile::clearOwnFields() {
    txtrate1->setText(QStringLiteral("0.00"));
    txtrate2->clear();
    ClearGrid();
}

// Collects the row numbers that hold a code, so blank rows, and names typed without a code, do not
// count towards the two tests a profile needs.
masters::MasterForm::CheckResult frmProfile::ownChecks() {
    QList<int> filled;
    for (int r = 0; r < fpsprofile->rowCount(); ++r)
        if (!fpsprofile->text(r, TestCode).trimmed().isEmpty())
            filled << r;
    if (filled.size() < 2) {
        ui::Messages::show(QStringLiteral("Atleast two Test required"), messageTitle(), ui::Messages::Icon::Information);
        fpsprofile->setEnabled(true);
        // A lone row is already the one counted, or still blank; a second is added and the cursor
        // goes to the last row, here row 1.
        if (fpsprofile->rowCount() == 1)
            fpsprofile->insertEmptyRow(1);
        fpsprofile->moveTo(fpsprofile->rowCount() - 1, TestName);
        return CheckResult::Fail;
    }
    // Compares each filled row with the later ones and stops at the first match, placing the
    // cursor on the later row. Codes 4, 9, 4 in rows 0 to 2 stop at row 2, so the earlier entry
    // keeps its place.
    for (int i = 0; i < filled.size(); ++i) {
        for (int j = i + 1; j < filled.size(); ++j) {
            if (fpsprofile->text(filled[i], TestCode).trimmed() == fpsprofile->text(filled[j], TestCode).trimmed()) {
                ui::Messages::show(QStringLiteral("Delete duplicate Test Name (F2 to delete)"), messageTitle(),
                                   ui::Messages::Icon::Information);
                fpsprofile->setEnabled(true);
                fpsprofile->moveTo(filled[j], TestName);
                return CheckResult::Fail;
            }
        }
    }
    return CheckResult::Pass;
}

QList<masters::ColumnValue> frmProfile::ownValues() const {
    QList<masters::ColumnValue> values{
        {QStringLiteral("Rate1"), db::Money::fromString(txtrate1->text().trimmed()).toVariant()},
        {QStringLiteral("Rate2"), db::Money::fromString(txtrate2->text().trimmed()).toVariant()},
    };
    // A new profile starts active, with its creator and today's date as its first modification. On
    // a change these values are left out, so Activeflag is not reset to 1 from here.
    if (adding())
        values << masters::ColumnValue{QStringLiteral("Activeflag"), 1}
               << masters::ColumnValue{QStringLiteral("ModifiedBy"), creator()}
               << masters::ColumnValue{QStringLiteral("ModifiedDate"), QDate::currentDate()};
    return values;
}

// The tests of the profile, written again on every save: each row's number is its place.
masters::SaveResult frmProfile::saveOwnRows(qint32 code) {
    QList<qint32> tests;
    for (int r = 0; r < fpsprofile->rowCount(); ++r)
        tests << fpsprofile->text(r, TestCode).trimmed().toInt();
    // The position in the list is all that conveys the order of the tests, so it must be filled
    // from the top row down.
    saveProfileTests(code, tests, creator());
    return SaveResult::saved(code);
}

// Works from the code alone and not from the grid, so edits made on screen have no bearing on what
// is deleted.
masters::SaveResult frmProfile::deleteOwnRows(qint32 code) {
    deleteProfileTests(code);
    return SaveResult::saved(code);
}

}  // namespace tervian::lab
