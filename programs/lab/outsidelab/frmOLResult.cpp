/*
 * Lists an outside laboratory's invoices that await results and stores the ticked ones as
 * received. A pick goes through showLab, which keeps the laboratory's code in the name box's "tag"
 * property; fnLoadtest reads the code from there, so the tag has to be set before any listing.
 * Ticking a row fills in today's date, and saving gathers the ticked rows with a readable date and
 * then lists what is still pending. The company and year written into each row on loading are read
 * back on saving to identify the invoice.
 */
#include "programs/lab/outsidelab/frmOLResult.h"

#include "kit/forms/ColumnLimit.h"
#include "shared/masters/SaveResult.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/lab/outsidelab/OutsideLab.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

// Tries the four-digit year first and the two-digit form only when that fails. Text that fits
// neither form, an impossible day such as 31/02/2024 and a blank cell all end as the null date,
// which cmdSave_Click takes as "not received".
QDate receivedOnDate(const QString& text) {
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid()) {
        date = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        // Qt reads a two-digit year as 19yy, so "05/03/24" first becomes 5 March 1924 and the
        // added hundred years make it 2024. Without this step every short date would fall below
        // the 2011 limit.
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    // Both limits are inclusive: "01/01/11" becomes 1 January 2011 and passes, while "31/12/10"
    // becomes 31 December 2010 and gives the null date.
    if (!date.isValid() || date < QDate(2011, 1, 1) || date > QDate(2100, 12, 31))
        return {};
    return date;
}

frmOLResult::frmOLResult(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Lab Test Result "));
    setConfirmClose(false);
    auto* layout = new QVBoxLayout(this);
    txtLabname = new QLineEdit(this);
    txtLabname->setObjectName(QStringLiteral("txtLabname"));
    ui::markNotStored({txtLabname});  // finds the laboratory
    txtLabname->setToolTip(QStringLiteral("Select the Lab Name"));
    txtLabname->setProperty("tag", QString());
    cmdLab = ui::commandButton(this, QStringLiteral("cmdLab"), QStringLiteral("..."),
                               QStringLiteral("Click Here to Search the Lab Name"));
    auto* top = new QHBoxLayout;
    top->addWidget(ui::fieldLabel(this, QStringLiteral("Lab Name")));
    top->addLayout(ui::sideBySide({txtLabname, cmdLab}, 0), 1);
    layout->addLayout(top);
    lblHeading = new QLabel(QStringLiteral("Pending Result"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(lblHeading);
    // The columns must stand in the order of the Column enum, because cells are addressed by its
    // values. Company and Year have no width for the user but hold the keys that cmdSave_Click
    // reads back.
    sprDetails = new ui::EntryGrid(
        this, QStringLiteral("sprDetails"),
        {
            {.header = QStringLiteral("Bill no"), .widthTwips = 1100, .locked = true},
            {.header = QStringLiteral("OL.Entry no."), .widthTwips = 0, .locked = true},
            {.header = QStringLiteral("Patient name"), .widthTwips = 3500, .locked = true},
            {.header = QStringLiteral("Sent on"), .widthTwips = 1300, .locked = true},
            {.header = QStringLiteral("Received on"), .widthTwips = 1300, .maxLength = 10},
            {.header = QStringLiteral("Received"), .kind = ui::CellKind::Check, .widthTwips = 1000},
            {.header = QStringLiteral("Company"), .widthTwips = 0, .locked = true},
            {.header = QStringLiteral("Year"), .widthTwips = 0, .locked = true},
        });
    layout->addWidget(sprDetails);
    // Enter on the tick goes on to the next row's date.
    sprDetails->setEnterRule(Received, [this](int row) {
        // On the last row there is no next date to go to, so the cursor is not moved.
        if (row + 1 < sprDetails->rowCount())
            sprDetails->moveTo(row + 1, ReceivedOn);
        return true;
    });
    cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    // Stays disabled until fnLoadtest has listed at least one pending invoice.
    cmdSave->setEnabled(false);
    cmdExit = ui::commandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {cmdSave, cmdExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F4, Qt::Key_F10}));

    connect(cmdLab, &QPushButton::clicked, this, &frmOLResult::cmdLab_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmOLResult::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOLResult::cmdExit_Click);
    // itemChanged is emitted for changes made by code as well as by the user, so the methods here
    // that write cells block the grid's signals first.
    connect(sprDetails, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { sprDetails_Click(item->row(), item->column()); });
    resize(ui::twipsSize(10500, 6500, this));
}

// Keys are looked at here before the base form sees them. Enter and F2 open the laboratory search
// only while the name box has the focus; elsewhere they go on to the base form, so Enter in the
// grid is not taken.
bool frmOLResult::previewKey(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F4 || key == Qt::Key_Escape) {
        cmdExit_Click();
        return true;
    }
    if (key == Qt::Key_F10) {
        cmdSave_Click();  // also while Save is disabled
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) && focusWidget() == txtLabname) {
        cmdLab_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

void frmOLResult::cmdLab_Click() {
    Handle(FormName, QStringLiteral("cmdLab_Click"), OnFailure::LogOnly, [this] {
        // The text already typed is handed to the search. When no laboratory comes back, the
        // present one and its list stay as they are.
        if (const std::optional<qint32> code = pickOutsideLab(txtLabname->text()))
            showLab(*code);
    });
}

void frmOLResult::showLab(qint32 labCode) {
    Handle(FormName, QStringLiteral("cmdLab_Click"), OnFailure::LogOnly, [&] {
        const std::optional<QString> name = outsideLabName(labCode);
        // A code without a name changes nothing: the earlier laboratory, its tag and its rows
        // remain.
        if (!name)
            return;
        txtLabname->setText(*name);
        // Must come before fnLoadtest, which takes the laboratory from this tag and not from an
        // argument.
        txtLabname->setProperty("tag", QString::number(labCode));
        fnLoadtest();
        if (sprDetails->rowCount() > 0)
            sprDetails->moveTo(0, ReceivedOn);
    });
}

void frmOLResult::fnLoadtest() {
    Handle(FormName, QStringLiteral("fnLoadtest"), OnFailure::LogOnly, [this] {
        // Emptied before anything can return or fail, so rows of a laboratory shown earlier never
        // stay under the new name.
        sprDetails->resetRows(0);
        bool ok = false;
        const qint32 lab = txtLabname->property("tag").toString().toInt(&ok);
        if (!ok)
            return;  // no laboratory picked yet: nothing to list
        const std::vector<PendingResult> pending = loadPendingResults(lab);
        if (pending.empty()) {
            Messages::show(QStringLiteral("No Pending results for this Lab"));
            return;
        }
        // Holds back itemChanged until the block ends, so filling the rows does not run
        // sprDetails_Click for each cell written.
        const QSignalBlocker quiet(sprDetails);
        sprDetails->resetRows(int(pending.size()));
        for (int row = 0; row < int(pending.size()); ++row) {
            const PendingResult& p = pending[size_t(row)];
            sprDetails->setText(row, BillNo, QString::number(p.invoiceNo));
            sprDetails->setText(row, PatientName, p.patientName);
            sprDetails->setText(row, SentOn, p.invoiceDate.toString(QStringLiteral("dd/MM/yy")));
            // Company and year go with the row because cmdSave_Click rebuilds the invoice's key
            // from the grid alone; the loaded records are not kept.
            sprDetails->setText(row, Company, QString::number(p.companyCode));
            sprDetails->setText(row, Year, QString::number(p.yearCode));
        }
        cmdSave->setEnabled(true);
    });
}

// Acts only when a row becomes ticked. Taking the tick away leaves the date standing, which does
// no harm to the save because it asks for both. A date typed before the tick is replaced by
// today's, so another day has to be typed after ticking.
void frmOLResult::sprDetails_Click(int row, int column) {
    if (column != Received || !sprDetails->isChecked(row, Received))
        return;
    Handle(FormName, QStringLiteral("sprDetails_Click"), OnFailure::LogOnly, [&] {
        // Writing the date would emit itemChanged again and re-enter this handler.
        const QSignalBlocker quiet(sprDetails);
        sprDetails->setText(row, ReceivedOn, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
}

void frmOLResult::cmdSave_Click() {
    // The save right is asked although the window is opened without one: a result marked
    // received from the outside laboratory changes what the patient is handed and what the
    // laboratory is owed, so a user who may only look must not store it.
    if (!runtime::Get_UserRights(FormName, 2)) {
        Messages::show(runtime::AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
        return;
    }
    const std::optional<masters::SaveResult> result =
        masters::runSave(*this, FormName, QStringLiteral("cmdSave_Click"), [this] {
            std::vector<std::pair<PendingResult, QDate>> received;
            for (int row = 0; row < sprDetails->rowCount(); ++row) {
                const QString number = sprDetails->text(row, BillNo).trimmed();
                const QDate date = receivedOnDate(sprDetails->text(row, ReceivedOn));
                // A row counts only with a bill number, a tick and a date that receivedOnDate
                // accepts. With three rows, one complete, one ticked with "31/02/2024" and one
                // dated but not ticked, only the first is passed on and the other two are skipped
                // without a message.
                if (number.isEmpty() || !sprDetails->isChecked(row, Received) || !date.isValid())
                    continue;
                PendingResult invoice;
                invoice.companyCode = qint16(sprDetails->text(row, Company).toInt());
                invoice.yearCode = qint16(sprDetails->text(row, Year).toInt());
                invoice.invoiceNo = number.toInt();
                received.emplace_back(invoice, date);
            }
            // Nothing is sent to the records when no row qualifies. A count of zero from
            // markResultsReceived is treated like an empty selection and gives the same notice.
            if ((received.empty() ? 0 : markResultsReceived(received)) > 0)
                return masters::SaveResult::saved();
            return masters::SaveResult::refused(masters::Notice{QStringLiteral("Enter The Received On Date"),
                                                                masters::Notice::Title::Caption,
                                                                Messages::Icon::Critical});
        });
    // Without a result there is nothing to report, and the grid keeps its ticks and dates.
    if (!result)
        return;
    Handle(FormName, QStringLiteral("cmdSave_Click"), OnFailure::Tell, [&] {
        if (result->isSaved())
            Messages::show(QStringLiteral("Saved Successfully"), windowTitle(), Messages::Icon::Information);
        // Runs for a refused result too, so the list is rebuilt from the records and ticks or
        // dates that were not stored are dropped.
        fnLoadtest();
    });
}

void frmOLResult::cmdExit_Click() { closeWithoutAsking(); }

}  // namespace tervian::lab
