/*
 * Prices laboratory tests for an insurance category in one sitting. Loading fills the grid with
 * the tests the chosen category lacks, the user types insurance rates, and saving reads the grid
 * back and stores the rates under that category. The grid does not remember its category: saving
 * takes it from the box, so changing the box empties the grid. A successful save empties it too,
 * while a refused one leaves the typed rates in place.
 */
#include "programs/insurance/masters/frmInsTestsetupDownload.h"

#include "kit/forms/EntryGrid.h"
#include "platform/db/SaveOutcome.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "programs/insurance/masters/TestDownloadRecords.h"
#include "shared/masters/InsuranceMasters.h"
#include "shared/masters/SaveResult.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::ins {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

namespace {

// The values are grid column numbers, so their order has to match the column list given to the
// grid in the constructor.
enum Column { TestCode, TestName, LabRate, InsuranceRate };

QString formName() { return QString::fromLatin1(frmInsTestsetupDownload::FormName); }

}  // namespace

frmInsTestsetupDownload::frmInsTestsetupDownload(QWidget* parent) : ui::Form(parent) {
    setObjectName(formName());
    setWindowTitle(QStringLiteral("Test Setup Download"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cboCategory = new QComboBox(this);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->setToolTip(QStringLiteral("Select the Company Category"));
    cmdLoad = ui::commandButton(this, QStringLiteral("cmdLoad"), QStringLiteral("Load Details"));
    // The closing flag is set on the three loaded columns and left out on the insurance rate, the
    // one the user types.
    sprDetails = new ui::EntryGrid(this, QStringLiteral("sprDetails"),
                                   {{QStringLiteral("Test Code"), ui::CellKind::Text, 1200, 0, 0, 0, 0, {}, true},
                                    {QStringLiteral("Test Name"), ui::CellKind::Text, 4500, 0, 0, 0, 0, {}, true},
                                    {QStringLiteral("Lab Rate"), ui::CellKind::Number, 1500, 2, 0, 99999999.99, 0, {}, true},
                                    {QStringLiteral("Insurance rate"), ui::CellKind::Number, 1500, 2, 0, 99999999.99}});
    // Enter goes down the lab rates, the row's figure to price against; on the last row it
    // stays, the grid offering the loaded tests only.
    for (const int column : {TestCode, TestName, LabRate, InsuranceRate})
        sprDetails->setEnterRule(column, [this](int row) {
            Handle(formName(), QStringLiteral("SprDetails_KeyDown"), OnFailure::LogOnly, [&] {
                // With three rows, Enter on row 0 goes to row 1 and on row 1 to row 2; on row 2
                // the test 2 < 2 fails and the cursor stays.
                if (row < sprDetails->rowCount() - 1)
                    sprDetails->moveTo(row + 1, LabRate);
            });
            // True is returned also when the cursor has stayed on the last row, so that case
            // counts as handled too.
            return true;
        });
    cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdClear = ui::commandButton(this, QStringLiteral("cmdClear"), QStringLiteral("&New"));
    cmdExit = ui::commandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Close"));

    auto* heading = new QLabel(QStringLiteral("Test Setup Download From Lab Test Master"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(ui::sideBySide({ui::fieldLabel(this, QStringLiteral("Company category")), cboCategory, cmdLoad}, 1));
    layout->addWidget(sprDetails);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {cmdSave, cmdClear, cmdExit}));
    QStatusBar* keys = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, {Qt::Key_F5, QStringLiteral("Load")}, Qt::Key_F10});
    ui::addClockPanel(*keys);
    layout->addWidget(keys);

    bindKey(Qt::Key_F3, cmdClear);
    connect(cmdLoad, &QPushButton::clicked, this, &frmInsTestsetupDownload::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmInsTestsetupDownload::cmdSave_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmInsTestsetupDownload::cmdClear_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Another category's rates are another download.
    connect(cboCategory, &QComboBox::currentIndexChanged, this, [this] {
        // Rows loaded for category 1 and saved after a switch to category 2 would be stored under
        // 2, where some may be priced already. Emptying the grid rules that out; while the box is
        // first filled there is nothing to lose.
        Handle(formName(), QStringLiteral("cboCategory_Click"), OnFailure::LogOnly, [&] { sprDetails->resetRows(0); });
    });
}

// F5 loads, beside the keys every form knows.
bool frmInsTestsetupDownload::previewKey(QKeyEvent* event) {
    // The keypad flag is masked out because it says where the key sits and not that a modifier is
    // held; Shift+F5 or Ctrl+F5 falls through to the base form.
    if (event->key() == Qt::Key_F5 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        cmdLoad_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

void frmInsTestsetupDownload::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    // Qt sends a show event each time the window is shown again, so the flag limits the loading to
    // the first. It is set before the call, so a show event arriving during the load does not
    // start another.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmInsTestsetupDownload::Form_Load() {
    Handle(formName(), QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        masters::fillCategories(*cboCategory);
        // Comes after the filling, so an exception there leaves the access unrecorded.
        Record_Action(formName(), RightAccess, QString());
    });
}

void frmInsTestsetupDownload::cmdClear_Click() {
    Handle(formName(), QStringLiteral("cmdClear_Click"), OnFailure::LogOnly, [&] { sprDetails->resetRows(0); });
}

// The laboratory's tests the category does not price yet, by name.
void frmInsTestsetupDownload::cmdLoad_Click() {
    Handle(formName(), QStringLiteral("cmdLoad_Click"), OnFailure::LogOnly, [&] {
        const QVariant category = masters::selectedCategory(*cboCategory);
        // This return and the one for an empty result come before the grid is reset, so a load
        // that finds nothing leaves the rows already there, with their typed rates.
        if (category.isNull()) {
            Messages::show(QStringLiteral("Select company category and then click load details"),
                           loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        const QList<DownloadedTest> rows = testsNotPriced(category.toInt());
        if (rows.isEmpty()) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Painting is held while the cells are filled one by one, so a long list appears at once.
        sprDetails->setUpdatesEnabled(false);
        sprDetails->resetRows(int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            sprDetails->setText(row, TestCode, QString::number(rows[row].code));
            sprDetails->setText(row, TestName, rows[row].name);
            // A test without a laboratory rate keeps an empty cell, so it is not mistaken for one
            // priced at zero.
            if (rows[row].hasRate)
                sprDetails->setMoney(row, LabRate, rows[row].rate);
        }
        sprDetails->setUpdatesEnabled(true);
    });
}

void frmInsTestsetupDownload::cmdSave_Click() {
    // The right is asked before the grid or the category is looked at, so a user without it gets
    // the same answer whatever the window holds.
    if (!Get_UserRights(formName(), RightSave)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    const QString nothing = QStringLiteral("Nothing to save");
    if (sprDetails->rowCount() == 0) {
        Messages::show(nothing, loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    const QVariant category = masters::selectedCategory(*cboCategory);
    if (category.isNull()) {
        Messages::show(QStringLiteral("Select Company category"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    const std::optional<masters::SaveResult> result =
        masters::runSave(*this, formName(), QStringLiteral("fnSaveDetails"), [&] {
            // pricedRows() is called inside the save so that the refusal it throws for a rate too
            // large is raised there. A count of zero stored rows is turned into a refusal, so it
            // does not pass for a successful save.
            return saveDownloadedRates(category.toInt(), pricedRows()) > 0
                       ? masters::SaveResult::saved()
                       : masters::SaveResult::refused(masters::Notice{nothing});
        });
    // No result and a refused one end alike: the grid keeps its rows and no save is recorded, so
    // the user can correct a rate and try again.
    if (!result || !result->isSaved())
        return;
    Messages::show(QStringLiteral("Data Saved Successfully"), loginContext().MsgTitle, Messages::Icon::Information);
    // Emptied after the save, so pressing Save again meets an empty grid and does not offer the
    // same tests twice.
    sprDetails->resetRows(0);
    Record_Action(formName(), RightSave, 0);
}

// The grid's rows as the save takes them; a rate too large to store stops the save there.
QList<DownloadedTest> frmInsTestsetupDownload::pricedRows() {
    QList<DownloadedTest> priced;
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        bool ok = true;
        const Money rate = sprDetails->money(row, InsuranceRate, &ok);
        if (!ok) {
            // The cursor goes to the offending cell before the throw. The throw drops the whole
            // list, so rows read before it are not passed on alone.
            sprDetails->moveTo(row, InsuranceRate);
            throw db::SaveRefused(Money::tooLargeMessage(), sprDetails->objectName());
        }
        // Rows go into the list whether or not a rate was typed; the number stored is what the
        // caller judges by.
        priced.append({sprDetails->text(row, TestCode).trimmed().toInt(), sprDetails->text(row, TestName).trimmed(), rate});
    }
    return priced;
}

}  // namespace tervian::ins
