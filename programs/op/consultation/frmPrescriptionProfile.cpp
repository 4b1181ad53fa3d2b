/*
 * Lets a user keep named sets of drug lines, and supplies the drug grid and its look-ups as free
 * functions. Look-ups write code and name into a grid row, drugLines turns the rows into records,
 * and showDrugLines puts records back. The form's overrides of DocumentForm check the input and
 * pass the result to the profile record functions. A search or Enter in the number field ends in
 * fnLoadDetail, which fills the form and then calls showDocument. Handlers, look-ups and
 * validation run their work through log, so a failure inside them goes to Handle with LogOnly.
 */
#include "programs/op/consultation/frmPrescriptionProfile.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/db/Transaction.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/op/consultation/ConsultationParts.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "programs/op/consultation/frmPrescription.h"
#include "shared/masters/OnecolSearch.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::op {

using namespace tervian::runtime;
using ui::Messages;

namespace {

// Also the key in the form registry and the name given to the error handler, the report run and
// the recorded action, so all of these change together.
const QString WindowName = QStringLiteral("frmPrescriptionProfile");
const QString Caption = QStringLiteral("Prescription Profile - Details ");

// A null column reads as empty text, so a grid cell filled from it looks the same as a blank one.
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Whole number of a cell, halves to the even neighbour.
qint64 wholeOf(double value) { return qint64(std::nearbyint(value)); }

// Runs the one-column search; the picked code, 0 without a pick.
qint32 pickCode(const QString& table, const QString& searchField, const QString& returnField,
                const QString& condition = {}, const QVariantList& values = {}) {
    // The condition is appended SQL: it brings its own leading "and", and each ? in it takes one
    // entry of values.
    masters::clsOnecolSearch search;
    search.ConnectionString(dbConn());
    search.Returnfield(returnField);
    search.SearchField(searchField);
    search.Tablename(table);
    search.IsMulticondition(!condition.isEmpty());
    if (!condition.isEmpty())
        search.MulticonditionValue(condition, values);
    search.SearchValue(QString());
    search.Execute();
    // A closed search and a returned "0" both give 0, so callers test for one value. A code of 0
    // can therefore not be picked.
    if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
        return 0;
    return search.Returnvalue().toInt();
}

// Offered when drugGrid is called with withLists. Without it the Dosage column is a plain text
// cell of up to 50 characters.
const QStringList DosageList{QStringLiteral("1 / 0 / 0"), QStringLiteral("1 / 1 / 0"), QStringLiteral("1 / 1 / 1"),
                             QStringLiteral("0 / 1 / 0"), QStringLiteral("0 / 1 / 1"), QStringLiteral("0 / 0 / 1"),
                             QStringLiteral("1 / 0 / 1")};
const QStringList TimingList{QStringLiteral("After Food"), QStringLiteral("Before Food")};

}  // namespace

std::optional<qint32> searchProfile() {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(dbConn());
    // Distinct folds rows that share number and name into one. The column order matters: the calls
    // below search and sort on column 2, the name, and the result is taken from column 1, the
    // number.
    search.SearchQuery(QStringLiteral(" Select  Distinct Entryno, Profilename from Phma_PrescriptionProfile "));
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(2);
    search.DefaultSortColNo(2);
    search.LoadCriteria(QStringLiteral(" Entryno, Profilename "));
    search.SearchTitle(QStringLiteral("Prescription Search Wizard"));
    search.Execute();
    // Leaving the wizard without a pick gives nullopt rather than 0, so the caller can leave its
    // form untouched.
    if (!search.Returnstatus())
        return std::nullopt;
    return search.Returnvalue(1).toInt();
}

void pickGenericInto(ui::EntryGrid& grid, int row) {
    // Works in two steps: the search yields a code, then code and name are read back together from
    // the table, so the row gets a matching pair.
    const qint32 code =
        pickCode(QStringLiteral("Phma_Generic"), QStringLiteral("Genericname"), QStringLiteral("GenericCode"));
    // Without a pick the row keeps its generic and its item.
    if (code == 0)
        return;
    QSqlQuery found =
        dbConn().read(QStringLiteral("SELECT Genericcode, Genericname FROM Phma_Generic WHERE Genericcode = ?"), {code});
    if (!found.next()) {
        Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    // The code cell has width 0, so the user sees the name alone. Both must be written together,
    // because drugLines goes by the code.
    grid.setText(row, DrugColumn::GenericCode, textOf(found.value(0)));
    grid.setText(row, DrugColumn::Generic, textOf(found.value(1)));
    // A changed generic drops the item of the old one.
    grid.setText(row, DrugColumn::ItemCode, QString());
    grid.setText(row, DrugColumn::Item, QString());
}

void pickItemInto(ui::EntryGrid& grid, int row, const QString& caption) {
    // The row's hidden generic code filters the search, so the generic has to be picked before the
    // item.
    const qint32 generic = qint32(wholeOf(grid.number(row, DrugColumn::GenericCode)));
    const qint32 code =
        pickCode(QStringLiteral("Phma_Item i INNER JOIN Phma_Generic g ON g.Genericcode = i.Genericcode"),
                 QStringLiteral("i.Itemname"), QStringLiteral("i.ItemCode"), QStringLiteral(" and i.Genericcode = ?"),
                 {generic});
    // No early return without a pick: the check at the end must still run. A row that already had
    // an item keeps it silently, while a row without one gets the message.
    if (code != 0) {
        QSqlQuery found =
            dbConn().read(QStringLiteral("SELECT Itemcode, Itemname FROM Phma_Item WHERE Itemcode = ?"), {code});
        if (!found.next()) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
        } else {
            grid.setText(row, DrugColumn::ItemCode, textOf(found.value(0)));
            grid.setText(row, DrugColumn::Item, textOf(found.value(1)));
            // Dosage and quantity were entered for the previous item and are emptied. Days and
            // timing stay as they are.
            grid.setText(row, DrugColumn::Dosage, QString());
            grid.setText(row, DrugColumn::Qty, QString());
        }
    }
    // Reached after a pick, after no pick and after an invalid code alike. It looks at the item's
    // name, not its code.
    if (grid.text(row, DrugColumn::Item).isEmpty()) {
        Messages::show(QStringLiteral("Item Name Is Empty"), caption, Messages::Icon::Critical);
        grid.moveTo(row, DrugColumn::Generic);
    }
}

ui::EntryGrid* drugGrid(QWidget* parent, const QString& tip, int rows, bool withLists) {
    using ui::CellKind;
    // The columns must stand in the order of the DrugColumn enum, since cells are read and written
    // by those indexes. A column put in before Qty without a new enum entry would shift Qty, Days
    // and Timing. The two code columns are locked and have width 0, so the look-ups fill them, not
    // the user.
    auto* grid = new ui::EntryGrid(
        parent, QStringLiteral("sprDetails"),
        {
            {.header = QStringLiteral("Generic code"), .kind = CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 2147483647, .locked = true},
            {.header = QStringLiteral("Generic Name"), .widthTwips = 2800, .maxLength = 50},
            {.header = QStringLiteral("Item code"), .kind = CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 2147483647, .locked = true},
            {.header = QStringLiteral("Item Name"), .widthTwips = 2800, .maxLength = 60},
            {.header = QStringLiteral("Dosage"), .kind = withLists ? CellKind::Combo : CellKind::Text,
             .widthTwips = 1300, .maxLength = 50, .items = withLists ? DosageList : QStringList()},
            {.header = QStringLiteral("Qty"), .kind = CellKind::Number, .widthTwips = 800, .decimals = 0,
             .maximum = DrugQuantities.mostAsDouble()},
            {.header = QStringLiteral("Days"), .kind = CellKind::Number, .widthTwips = 800, .decimals = 0,
             .maximum = DrugDays.mostAsDouble()},
            {.header = QStringLiteral("Timing"), .kind = withLists ? CellKind::Combo : CellKind::Text,
             .widthTwips = 1600, .maxLength = 50, .items = withLists ? TimingList : QStringList()},
        },
        rows);
    grid->setToolTip(tip);
    return grid;
}

std::vector<DrugLine> drugLines(const ui::EntryGrid& grid) {
    std::vector<DrugLine> lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        DrugLine line;
        line.genericCode = qint32(wholeOf(grid.number(row, DrugColumn::GenericCode)));
        line.itemCode = qint32(wholeOf(grid.number(row, DrugColumn::ItemCode)));
        // The codes decide, not the names: a row with typed names but no codes is left out. Rows
        // with generic and item codes (1, 1), (1, 0) and (2, 4) give two lines, the first and the
        // third.
        if (line.genericCode <= 0 || line.itemCode <= 0)
            continue;
        line.genericName = grid.text(row, DrugColumn::Generic);
        line.itemName = grid.text(row, DrugColumn::Item);
        line.dosage = grid.text(row, DrugColumn::Dosage);
        // Rounding to the even neighbour makes 2.5 into 2 and 3.5 into 4.
        line.qty = qint32(wholeOf(grid.number(row, DrugColumn::Qty)));
        // The field is a qint16, which ends at 32767, so a DrugDays limit raised above that would
        // need a wider field here.
        line.days = qint16(wholeOf(grid.number(row, DrugColumn::Days)));
        line.timings = grid.text(row, DrugColumn::Timings);
        lines.push_back(line);
    }
    return lines;
}

void showDrugLines(ui::EntryGrid& grid, const std::vector<DrugLine>& lines, int minimumRows) {
    // Sizes the grid before writing, so nothing of a longer earlier set is left below. Five lines
    // with a minimum of 1 give five rows; no lines with a minimum of 1 give one blank row.
    grid.resetRows(std::max(minimumRows, int(lines.size())));
    int row = 0;
    for (const DrugLine& line : lines) {
        grid.setText(row, DrugColumn::GenericCode, QString::number(line.genericCode));
        grid.setText(row, DrugColumn::Generic, line.genericName);
        grid.setText(row, DrugColumn::ItemCode, QString::number(line.itemCode));
        grid.setText(row, DrugColumn::Item, line.itemName);
        grid.setText(row, DrugColumn::Dosage, line.dosage);
        grid.setText(row, DrugColumn::Qty, QString::number(line.qty));
        grid.setText(row, DrugColumn::Days, QString::number(line.days));
        grid.setText(row, DrugColumn::Timings, line.timings);
        ++row;
    }
}

frmPrescriptionProfile::frmPrescriptionProfile(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .documentTable = QStringLiteral("Phma_PrescriptionProfile"),
                    .msgPrintQuestion = QString(),
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Prescription Profile"),
                    .textPrintFormat = false},
                   parent) {
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    auto* lblHeading = new QLabel(QStringLiteral("Prescription Details"), fraEntry);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setStyleSheet(QStringLiteral("color: white; background: blue;"));
    ui::FieldRows rows(*fraEntry, 2);
    txtEntryno = new QLineEdit(fraEntry);
    txtEntryno->setObjectName(QStringLiteral("txtEntryno"));
    txtEntryno->setToolTip(QStringLiteral("Enter The Profile Number"));
    // Filled by loading and emptied by clearing, not typed. Its text tells a stored profile from a
    // new one during validation.
    txtEntryno->setReadOnly(true);
    txtname = new QLineEdit(fraEntry);
    txtname->setObjectName(QStringLiteral("txtname"));
    txtname->setToolTip(QStringLiteral("Enter The Profile Name"));
    txtname->setMaxLength(100);
    ui::limitToColumn(*txtname, QStringLiteral("Phma_PrescriptionProfile"), QStringLiteral("Profilename"));
    rows.addUnlabelled(lblHeading);
    rows.newRow();
    rows.add(QStringLiteral("Profile No"), txtEntryno);
    rows.add(QStringLiteral("Profile Name"), txtname);
    // Starts with one row and without lists, so dosage and timing are free text on this form.
    sprDetails = drugGrid(this, QStringLiteral("Presciption Profile List"), 1);
    // The lambda reads sprDetails when the look-up runs, so it works on the form's current grid.
    sprDetails->setLookup(DrugColumn::Generic, [this](int row) {
        log(QStringLiteral("SprDetails_KeyDown"), [&] { pickGenericInto(*sprDetails, row); });
    });
    sprDetails->setLookup(DrugColumn::Item, [this](int row) {
        log(QStringLiteral("SprDetails_KeyDown"), [&] { pickItemInto(*sprDetails, row, Caption); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(sprDetails, 1);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnDelete->setToolTip(QStringLiteral("Click here To Delete the Selected Profile"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Profile Details"));
    btnPreview->setText(QStringLiteral("&Preview"));
    btnPrint->hide();
    resize(ui::twipsSize(11000, 6500, this));
    connect(btnSearch, &QPushButton::clicked, this, &frmPrescriptionProfile::btnSearch_Click);
    // The profile previews on its own template, whatever the print settings say.
    disconnect(btnPreview, &QPushButton::clicked, this, &DocumentForm::btnPreview_Click);
    // With the base slot disconnected one click runs this handler alone; with both connected it
    // would run two previews.
    connect(btnPreview, &QPushButton::clicked, this, &frmPrescriptionProfile::btnPreview_Click);
    // Turns the name to capitals when the field is left or Enter is pressed: "fever" becomes
    // "FEVER". Setting the text from code does not emit editingFinished, so this does not call
    // itself again.
    connect(txtname, &QLineEdit::editingFinished, this, [this] { txtname->setText(txtname->text().toUpper()); });
}

// Fixes the window name and the LogOnly mode for the handlers of this form, which pass just their
// procedure name and the work.
bool frmPrescriptionProfile::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

void frmPrescriptionProfile::clearDocument() {
    // One blank row is left for the first drug. Emptying the number as well makes the next
    // validation count as one for a new profile.
    sprDetails->resetRows(1);
    txtEntryno->clear();
    txtname->clear();
    txtname->setFocus(Qt::OtherFocusReason);
}

PrescriptionProfile frmPrescriptionProfile::profileOnForm(qint32 number) const {
    // Takes over the rows that have both codes, so incomplete rows are dropped here without a
    // message.
    return {number, txtname->text(), drugLines(*sprDetails)};
}

bool frmPrescriptionProfile::fnValidation() {
    // Starts as false and turns true after the last check, so an error that Handle catches in the
    // middle also refuses the save.
    bool passed = false;
    log(QStringLiteral("fnValidation"), [&] {
        const QString name = txtname->text().trimmed();
        if (name.isEmpty()) {
            Messages::show(QStringLiteral("Profile name should not be blank"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            txtname->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The form's own number goes along with the name. An empty number field converts to 0,
        // which stands for a profile not yet saved.
        if (profileNameTaken(name, txtEntryno->text().trimmed().toInt())) {
            Messages::show(QStringLiteral("Profile name already exists "), loginContext().MsgTitle,
                           Messages::Icon::Information);
            txtname->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Only lines with a generic and an item are stored: refuse a profile of none.
        if (drugLines(*sprDetails).empty()) {
            Messages::show(QStringLiteral("Select Atleast One Generic"), Caption, Messages::Icon::Critical);
            sprDetails->setFocus(Qt::OtherFocusReason);
            return;
        }
        passed = true;
    });
    return passed;
}

masters::SaveResult frmPrescriptionProfile::saveDocument() {
    // 0 means not yet numbered: the number comes from Save_NewProfile, whose return value is
    // passed on as the saved document's number.
    PrescriptionProfile profile = profileOnForm(0);
    return SaveResult::saved(Save_NewProfile(profile));
}

masters::SaveResult frmPrescriptionProfile::updateDocument(qint32 number) {
    // Update_Profile returns false when no profile has this number, and savedIf carries that on to
    // the base form.
    return SaveResult::savedIf(Update_Profile(profileOnForm(number)));
}

masters::SaveResult frmPrescriptionProfile::deleteDocument(qint32 number) {
    // Success means that this call came back without throwing.
    Delete_Profile(number);
    return SaveResult::saved();
}

void frmPrescriptionProfile::fnLoadDetail(qint32 entryNo) {
    log(QStringLiteral("fnLoadDetail"), [&] {
        const std::optional<PrescriptionProfile> profile = Load_Profile(entryNo);
        if (!profile)
            return;  // nothing found: the form stays as it was
        txtEntryno->setText(QString::number(profile->entryNo));
        txtname->setText(profile->profileName);
        // A minimum of 0 gives exactly as many rows as the profile has lines, with no blank row
        // added.
        showDrugLines(*sprDetails, profile->lines, 0);
        // Called last, when number, name and grid already hold the loaded profile.
        showDocument(profile->entryNo);
    });
}

void frmPrescriptionProfile::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        if (const std::optional<qint32> picked = searchProfile())
            fnLoadDetail(*picked);
    });
}

bool frmPrescriptionProfile::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // Enter on the number pad arrives with the keypad modifier. Masking it out treats both Enter
    // keys alike, while Shift or Ctrl with Enter still falls through to the code below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && focus == txtEntryno &&
        isEnterKey(event->key())) {
        // Reads the shown profile again from the database, which replaces edits not yet saved. An
        // empty field asks for number 0.
        log(QStringLiteral("txtEntryno_KeyDown"), [&] { fnLoadDetail(txtEntryno->text().trimmed().toInt()); });
        return true;
    }
    if (typeBackquote(*event, focus))
        return true;
    // The base class gets the keys that neither check above has used.
    return DocumentForm::previewKey(event);
}

void frmPrescriptionProfile::btnPreview_Click() {
    log(QStringLiteral("btnPreview_Click"), [&] {
        // Asked first, so a refused right builds no report and records no action.
        if (!askRight(RightPreview))
            return;
        // The report is handed over as a function that creates it, not as a finished object. The
        // number is taken from the text of the number field.
        ReportRun run = documentRun([] { return crpOPPrescriptionProfile(); },
                                    QStringLiteral("SP_RptOP_PrescriptionProfile"),
                                    qint32(leadingWhole(txtEntryno->text())));
        run.formName = WindowName;
        run.procedureName = QStringLiteral("btnPreview_Click");
        run.formCaption = Caption;
        run.parent = this;
        runReport(false, run);
        // Comes after the run, so a report that throws leaves no recorded preview.
        Record_Action(WindowName, RightPreview, 0);
    });
}

void registerPrescriptionForms() {
    // The registered names are what a form is opened by, so this must run before either form is
    // asked for by name. Each factory passes the caller's parent on to the new form.
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmPrescriptionProfile(parent); });
    ui::FormRegistry::add(QStringLiteral("frmPrescription"), [](QWidget* parent) { return new frmPrescription(parent); });
}

}  // namespace tervian::op
