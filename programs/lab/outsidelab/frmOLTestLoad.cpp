/*
 * Shows the tests of one outside laboratory with their rates and stores the rates typed for it.
 * The opener must put the laboratory's code into the heading's "tag" before the window is shown,
 * since the first show event runs Form_Activate, which copies the code to OtherLabCode() and loads
 * the grid. Loading and saving both take the laboratory from OtherLabCode(), a value shared with
 * the laboratory master form, so it must not change while this window is open.
 */
#include "programs/lab/outsidelab/frmOLTestLoad.h"

#include "shared/masters/SaveResult.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::lab {

using ui::Messages;

namespace {
const QString FormName = QStringLiteral("frmOLTestLoad");
}

frmOLTestLoad::frmOLTestLoad(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Load Test"));
    setConfirmClose(false);
    // Esc and F4 do not close it: they would lose the rates typed. F10 still saves them,
    // which loses nothing.
    setCommonKeys(CommonKeys::NoEsc);
    auto* layout = new QVBoxLayout(this);
    lblHeading = new QLabel(QStringLiteral("Lab Name"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(lblHeading);
    // The order follows the Column enum. The maximum of the code column is the largest qint32, as
    // cmdSave_Click converts the cell back to that type.
    sprDetails = new ui::EntryGrid(
        this, QStringLiteral("sprDetails"),
        {
            {.header = QStringLiteral("Test Code"), .kind = ui::CellKind::Number, .widthTwips = 1100, .decimals = 0,
             .maximum = 2147483647, .locked = true},
            {.header = QStringLiteral("Test name"), .widthTwips = 4000, .locked = true},
            {.header = QStringLiteral("Normal Rate"), .kind = ui::CellKind::Number, .widthTwips = 1500, .locked = true},
            {.header = QStringLiteral("Other Lab rate"), .kind = ui::CellKind::Number, .widthTwips = 1500},
        });
    layout->addWidget(sprDetails);
    cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    cmdExit = ui::commandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {cmdSave, cmdExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F4, Qt::Key_F10}));
    connect(cmdSave, &QPushButton::clicked, this, &frmOLTestLoad::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOLTestLoad::cmdExit_Click);
    resize(ui::twipsSize(9500, 7000, this));
}

// Qt can send a show event more than once, for instance after the window was hidden. Loading again
// would write the stored rates over those typed and not yet saved, so only the first event loads.
void frmOLTestLoad::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (!activated_) {
        // Set before the load, so a load that fails is not tried again on the next show.
        activated_ = true;
        Form_Activate();
    }
}

void frmOLTestLoad::Form_Activate() {
    runtime::Handle(FormName, QStringLiteral("Form_Activate"), runtime::OnFailure::LogOnly, [this] {
        bool ok = false;
        const qint32 code = lblHeading->property("tag").toString().trimmed().toInt(&ok);
        // A missing or non-numeric tag ends here, before OtherLabCode() is touched. The error is
        // thrown inside Handle, which logs it; the grid then has no rows, and a save is refused
        // for want of tests.
        if (!ok)
            throw runtime::AppError(runtime::AppError::TypeMismatch, QStringLiteral("Type mismatch"));
        // Has to be set before fnLoadtest, which reads the laboratory from it.
        OtherLabCode() = code;
        fnLoadtest();
    });
}

void frmOLTestLoad::fnLoadtest() {
    runtime::Handle(FormName, QStringLiteral("fnLoadtest"), runtime::OnFailure::LogOnly, [this] {
        const std::vector<OutsideRate> rates = loadOutsideRates(OtherLabCode());
        // Returns before resetRows, so the grid is left as it was when there is nothing to list.
        if (rates.empty()) {
            Messages::show(QStringLiteral("Record not exists"));
            return;
        }
        sprDetails->resetRows(int(rates.size()));
        for (int row = 0; row < int(rates.size()); ++row) {
            const OutsideRate& rate = rates[size_t(row)];
            sprDetails->setNumber(row, TestCode, rate.testCode);
            sprDetails->setText(row, TestName, rate.testName);
            sprDetails->setMoney(row, NormalRate, rate.normalRate);
            sprDetails->setMoney(row, OtherLabRate, rate.outsideRate);
        }
    });
}

// Only the tests listed are replaced, in one transaction: an empty list (no active
// test) changes nothing, and a failure leaves the stored rates as they were.
void frmOLTestLoad::cmdSave_Click() {
    // The save right is asked although the window is opened without one: the rates change
    // what every later invoice of the laboratory owes, and a user who may only look at them
    // must not change them.
    if (!runtime::Get_UserRights(FormName, 2)) {
        Messages::show(runtime::AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
        return;
    }
    const std::optional<masters::SaveResult> result =
        masters::runSave(*this, FormName, QStringLiteral("cmdSave_Click"), [this] {
            std::vector<OutsideRate> rates;
            for (int row = 0; row < sprDetails->rowCount(); ++row) {
                const qint32 code = qint32(sprDetails->number(row, TestCode));
                // Rows without a positive test code are left out. The normal rate is passed empty,
                // since only the laboratory's own rate is edited here. Every listed test goes into
                // the save, whether or not its rate was changed.
                if (code > 0)
                    rates.push_back({code, sprDetails->text(row, TestName), {}, sprDetails->money(row, OtherLabRate)});
            }
            // Stops before saveOutsideRates, so a save with no listed test never reaches the
            // stored rates.
            if (rates.empty())
                return masters::SaveResult::refused(
                    masters::Notice{QStringLiteral("Record not exists"), masters::Notice::Title::Caption});
            saveOutsideRates(OtherLabCode(), rates);
            return masters::SaveResult::saved();
        });
    // Success is told only for a completed save; a refused result or none at all passes without
    // this message.
    if (result && result->isSaved())
        Messages::show(QStringLiteral("Saved Successfully"), windowTitle(), Messages::Icon::Information);
}

void frmOLTestLoad::cmdExit_Click() { closeWithoutAsking(); }

}  // namespace tervian::lab
