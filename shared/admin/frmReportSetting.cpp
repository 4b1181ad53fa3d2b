/*
 * Builds the settings window, fills it from the stored options of one group and writes them back
 * on Save. The constructor creates and tags the controls, then runs the load; from there on the
 * controls themselves hold the state, and a save reads them afresh. The option binding and the
 * controls meet only through object name and tag, so both must be set before the first load. The
 * method-type switch has a second source, the latest result entry, used when no option row exists
 * for it.
 */
#include "shared/admin/frmReportSetting.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/SettingsRecords.h"
#include "shared/masters/SaveResult.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmReportSetting::FormName = QStringLiteral("frmReportSetting");

namespace {

const QString Caption = QStringLiteral("Report Settings");

}  // namespace

// The binding is constructed before any control exists, so it can find them only later, when the
// load or a save uses it.
frmReportSetting::frmReportSetting(QWidget* parent) : ui::Form(parent), binding_(*this, {options::Report}) {
    settingsDialog(*this, FormName, Caption);
    setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));

    // The name given here is also the option's key: a renamed box would no longer match the rows
    // already stored.
    const auto check = [this](const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setProperty(options::TagProperty, options::Report);
        return box;
    };
    const auto footer = [this](const char* name) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setProperty(options::TagProperty, options::Report);
        box->setToolTip(QStringLiteral("Enter Report Footer"));
        box->setTabChangesFocus(true);
        return box;
    };
    chkcmpreqd = check("chkcmpreqd", "Enable Company Name in Header");
    chkcmpreqd->setToolTip(QStringLiteral("Click Here to Enable Company Name in Header"));
    txtreportFooter = footer("txtreportFooter");
    txtInvoiceFooter = footer("txtInvoiceFooter");
    // Kept as an option too, so the choice holds while no result entry exists.
    chkMethod = check("chkMethod", "Enable Method Type");
    cmdupdate = ui::commandButton(this, QStringLiteral("cmdupdate"), QStringLiteral("&Save"),
                                  QStringLiteral("Click Here to Save/Update Information"));
    cmdclose = ui::commandButton(this, QStringLiteral("cmdclose"), QStringLiteral("&Close"),
                                 QStringLiteral("Click Here To Close The Window"));
    bindKey(Qt::Key_F10, cmdupdate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkcmpreqd);
    layout->addWidget(ui::fieldLabel(this, QStringLiteral("Report Footer")));
    layout->addWidget(txtreportFooter, 1);
    layout->addWidget(ui::fieldLabel(this, QStringLiteral("Invoice Footer")));
    layout->addWidget(txtInvoiceFooter, 1);
    layout->addWidget(chkMethod);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdupdate, cmdclose}));
    layout->addWidget(settingsStatusBar(this, QStringLiteral("Save")));
    resize(ui::twipsSize(7500, 6500, this));

    // Each footer takes its limit from a different column. The invoice footer is also written to
    // SETTINGS, so its text has to fit there.
    ui::limitToColumn(*txtreportFooter, QStringLiteral("lab_property"), QStringLiteral("Propertyvalue"));
    ui::limitToColumn(*txtInvoiceFooter, QStringLiteral("SETTINGS"), QStringLiteral("LabInvioceFooterMsg"));
    connect(cmdupdate, &QPushButton::clicked, this, &frmReportSetting::cmdupdate_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmReportSetting::cmdclose_Click);

    // Comes last because the load writes through the control pointers, which have no value until
    // the lines above set them.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Form_Load(); });
}

void frmReportSetting::Form_Load() {
    const QList<options::Option> rows = options::readOptions(options::Report);
    binding_.load(rows, FormName);
    // Asks whether a row exists, not what it holds. A stored "off" counts as kept, so the box
    // stays clear even if the latest entry prints the method.
    const bool methodKept = std::any_of(rows.cbegin(), rows.cend(), [](const options::Option& row) {
        return row.name == QLatin1String("chkMethod");
    });
    if (!methodKept)
        // Settings saved before the switch was kept as an option: the latest entry holds it.
        chkMethod->setChecked(latestEntryPrintsMethod());
    Record_Action(FormName, RightAccess);
}

void frmReportSetting::cmdupdate_Click() {
    if (!Get_UserRights(FormName, RightSave)) {
        Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
        return;
    }
    // The footers and the switch go along beside the bound values because the save also writes
    // some of them outside the options. All are read in one go, so the copies agree.
    const ReportSettings settings{binding_.values(), txtreportFooter->toPlainText(), txtInvoiceFooter->toPlainText(),
                                  chkMethod->isChecked()};
    const auto saved = masters::runSave(
        *this, FormName, QStringLiteral("cmdupdate_Click"),
        [&] { return saveReportSettings(settings); },
        {.refusal = {{}, masters::Notice::Title::Caption, Messages::Icon::Critical}});
    // An empty result is tested before it is dereferenced; either way no success message appears
    // and no save is recorded.
    if (!saved || !saved->isSaved())
        return;
    Messages::show(QStringLiteral(" Property Data Updated"), loginContext().MsgTitle, Messages::Icon::Information);
    Record_Action(FormName, RightSave);
}

void frmReportSetting::cmdclose_Click() {
    // Edits not yet saved are dropped without a question.
    Handle(FormName, QStringLiteral("cmdclose_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

}  // namespace tervian::admin
