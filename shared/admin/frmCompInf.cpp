/*
 * Shows the firm's name, address and phone numbers in one window and saves them as a single
 * record. On loading, displayData fills the boxes from the saved record or, while that has no
 * name, from the firm held in another company master. Update gathers all boxes into a record,
 * saves it through runSave and then calls displayData again, so the window ends up showing what
 * was stored.
 */
#include "shared/admin/frmCompInf.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/SettingsRecords.h"
#include "shared/masters/CompanyRecords.h"
#include "shared/masters/SaveResult.h"
#include "shared/masters/EntryFields.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmCompInf::FormName = QStringLiteral("frmCompInf");

namespace {

const QString Caption = QStringLiteral("Company Informations");

}  // namespace

frmCompInf::frmCompInf(QWidget* parent) : ui::Form(parent) {
    settingsDialog(*this, FormName, Caption);

    auto* details = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Company Details"));
    ui::FieldRows rows(*details, 1);
    // Passes on the parent and converts the texts, so that each line below gives only the object
    // name, the length limit and the tip.
    const auto box = [&](const char* name, int limit, const char* tip) {
        return masters::entryBox(details, QString::fromLatin1(name), limit, QString::fromLatin1(tip));
    };
    TxtCompName = box("TxtCompName", 60, "Enter the Company Name");
    Txtdoorno = box("Txtdoorno", 50, "Enter the Door Number");
    txtstreet = box("txtstreet", 50, "Enter the Street Name");
    txtarea = box("txtarea", 50, "Enter the Area Name");
    txtcity = box("txtcity", 50, "Enter the City Name");
    txtstate = box("txtstate", 50, "Enter the State Name");
    txtpincode = box("txtpincode", 7, "Enter the Pincode");
    // The columns hold 50 characters.
    txtphone = box("txtphone", 50, "Enter Company Phone Number");
    txtmobile = box("txtmobile", 50, "Enter Company Mobile Number");
    txtmobile1 = box("txtmobile1", 50, "Enter Company Mobile Number");
    rows.add(QStringLiteral("Name"), TxtCompName);
    rows.add(QStringLiteral("Door No"), Txtdoorno);
    rows.add(QStringLiteral("Street"), txtstreet);
    rows.add(QStringLiteral("Area"), txtarea);
    rows.add(QStringLiteral("City"), txtcity);
    rows.add(QStringLiteral("State"), txtstate);
    rows.add(QStringLiteral("Pin Code "), txtpincode);
    rows.add(QStringLiteral("Phone No"), txtphone);
    // Both mobile boxes share one row, yet they are separate fields in the record.
    rows.add(QStringLiteral("MobileNo"), ui::sideBySide({txtmobile, txtmobile1}, -1));

    cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"),
                                  QStringLiteral("Click here To Update the Company Information"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    bindKey(Qt::Key_F10, cmdUpdate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdUpdate, btnExit}));
    layout->addWidget(settingsStatusBar(this, QStringLiteral("Update")));

    // The column name is given outright here because the name of the box does not spell it. The
    // other boxes are matched by their names, so they must already exist, and renaming one can
    // cost it its column limit.
    ui::limitToColumn(*TxtCompName, QStringLiteral("lab_Company"), QStringLiteral("Companyname"));
    ui::limitToColumnsByName(*this, QStringLiteral("lab_Company"));
    connect(cmdUpdate, &QPushButton::clicked, this, &frmCompInf::cmdUpdate_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmCompInf::btnExit_Click);

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        // Handle is used again inside displayData, so a failure in reading is logged under that
        // name and not as a loading error.
        displayData();
        Record_Action(FormName, RightAccess);
    });
}

void frmCompInf::displayData() {
    Handle(FormName, QStringLiteral("displayData"), OnFailure::LogOnly, [this] {
        std::optional<CompanyInformation> company = readCompanyInformation();
        // Until it is saved here, the firm opens as the other company masters hold it, so
        // that its name and address are typed once.
        if (!company || company->name.trimmed().isEmpty())
            if (const std::optional<masters::CompanyEntry> firm = masters::firmHeldElsewhere(QStringLiteral("lab_Company")))
                company = CompanyInformation{firm->name, firm->doorNo, firm->street, firm->area,  firm->city,
                                             firm->state, firm->pincode, firm->phone, firm->mobile, QString()};
        // With neither a record nor another firm, the boxes keep what they hold.
        if (!company)
            return;
        const std::pair<QLineEdit*, QString> shown[] = {
            {TxtCompName, company->name}, {Txtdoorno, company->doorNo},   {txtstreet, company->street},
            {txtarea, company->area},     {txtcity, company->city},       {txtstate, company->state},
            {txtpincode, company->pincode}, {txtphone, company->phone},   {txtmobile, company->mobile},
            {txtmobile1, company->mobile1}};
        for (const auto& [box, text] : shown)
            box->setText(text);
    });
}

void frmCompInf::cmdUpdate_Click() {
    // The right is checked when the button is used, so a user without it can still open the window
    // and read the data.
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
        return;
    }
    // The order must be that of the fields in CompanyInformation, as in displayData. The texts are
    // taken as typed, without trimming.
    const CompanyInformation company{TxtCompName->text(), Txtdoorno->text(),  txtstreet->text(),
                                     txtarea->text(),     txtcity->text(),    txtstate->text(),
                                     txtpincode->text(),  txtphone->text(),   txtmobile->text(),
                                     txtmobile1->text()};
    // runSave carries out the lambda and is given the notices for a refused save and for a missing
    // record, so this method adds no message of its own on failure.
    const auto saved = masters::runSave(
        *this, FormName, QStringLiteral("cmdupdate_Click"),
        [&] { return saveCompanyInformation(company); },
        {.refusal = {{}, masters::Notice::Title::Message, Messages::Icon::None},
         .notFound = {QStringLiteral("Record not found"), masters::Notice::Title::Message, Messages::Icon::Critical}});
    // Both tests are needed: there may be no result at all, or a result that is not a save. Either
    // way the typed texts stay in the boxes, and no action is recorded.
    if (!saved || !saved->isSaved())
        return;
    Messages::show(QStringLiteral("Data Updated Successfully"), loginContext().MsgTitle);
    Record_Action(FormName, RightUpdate);
    // Reads the record back, so that the boxes show the stored values and not merely the typed
    // ones.
    displayData();
}

void frmCompInf::btnExit_Click() {
    Handle(FormName, QStringLiteral("btnExit_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

}  // namespace tervian::admin
