/*
 * Prints patient labels as plain text lines, several labels side by side, and stores the layout
 * used for them. Form_Load fills the field list and the layout boxes, and cmdProcess_Click or
 * cmdAddCustomer_Click fills the patient list. labelRun then turns ticked patients and ticked
 * fields into lines through selectedLabels and labelLines, and writes them to a preview file, a
 * port or a printer. areaCode_ and patientCode_ hold the codes found by the searches, next to the
 * text shown in the boxes. filling_ is set while code changes the patient list, so that those
 * changes are not taken for ticks of the user.
 */
#include "shared/printing/frmLabelPrintSimple.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/textprint/TextOutput.h"
#include "kit/textprint/TextPreview.h"
#include "platform/db/SaveOutcome.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/LabelRecords.h"
#include "shared/printing/PatientCommunication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmLabelPrintSimple");
const QString Caption = QStringLiteral("Simple Label Print");

// The field list: the name stored in LABELFIELDS and the column of the label query.
struct LabelField {
    const char* name;
    const char* field;
};
// The order carries meaning. Form_Load makes one row of the field list per entry, and
// selectedLabels uses the row number as the column number in the rows of labelsOf: MobileNo is
// entry 8 and is read from column 8. An entry moved or inserted here needs the same change in that
// query. The names are compared with the stored ones, so a renamed entry no longer matches
// settings saved before.
constexpr LabelField LabelFields[] = {
    {"OPNo", "PatientCode"},   {"PatientName", "PatientName"}, {"DoorNo", "DoorNo"},   {"Street", "Street"},
    {"AreaName", "AreaName"},  {"CityName", "CityName"},       {"StateName", "StateName"},
    {"PhoneNo", "PhoneNo"},    {"MobileNo", "MobileNo"},       {"EMail", "EMail"},
};

// Column positions in lvwSelected. They must match its header labels and the texts in
// addPatientRow, since PatientCode is read back from the row to identify the patient.
enum ListColumn { Sl, OpNo, PatientName, PatientCode };

// Rounds to the nearest whole number; under the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int whole(double value) { return int(std::nearbyint(value)); }

// A box of the layout: it takes a number in digits (a point for a part), refused at the
// box with the words given when it holds none; no longer than its column's whole figures.
QLineEdit* numberBox(QWidget* parent, const char* name, const char* text, const char* notANumber) {
    auto* box = new QLineEdit(QLatin1String(text), parent);
    box->setObjectName(QLatin1String(name));
    ui::AmountRule rule;
    rule.notAnAmount = QLatin1String(notANumber);
    ui::makeAmountBox(*box, rule);
    box->setMaxLength(8);
    return box;
}

// What a layout box holds (the save, the print and the preview refuse a box holding no
// number before they read it).
double numberIn(const QLineEdit& box) { return ui::amountIn(box).toDouble(); }

QLineEdit* lineBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Shows a whole number without a decimal part, 40.0 as "40", and keeps a fraction, 2.5 as "2.5". A
// value that does not convert to a number comes out as "0".
QString numberText(const QVariant& value) {
    const double number = value.toDouble();
    return number == std::floor(number) ? QString::number(qint64(number)) : QString::number(number);
}

}  // namespace

// Gives a text of exactly the width asked for, cut or filled with blanks: at width 5 "Ann" gets
// two blanks and "Augustine" becomes "Augus". This keeps the label columns aligned in a font of
// fixed pitch. A width of zero or less gives an empty text.
QString Arange(const QString& text, int width) {
    if (width <= 0)
        return {};
    return text.size() >= width ? text.left(width) : text + QString(width - text.size(), QLatin1Char(' '));
}

// Places the labels row by row, left to right, and writes one line per field across the whole row.
// Three labels at two across make two label rows, the second with a blank cell on the right. It
// works on its arguments alone, so the print and the preview get the same lines from the same
// input.
QStringList labelLines(const LabelLayout& layout, int fieldsPerLabel, const QVector<QStringList>& labels) {
    const int across = whole(layout.columnsPerRow);
    // Checked after rounding, so 0.5 is refused as well. It also guards the division by across
    // below, and the refusal names the box it concerns.
    if (across < 1)
        throw db::SaveRefused(QStringLiteral("Type the columns per row in digits, such as 2"),
                              QStringLiteral("txtColumnsPerRow"));
    const int width = whole(layout.labelWidth);
    const QString gap(std::max(0, whole(layout.spaceBetweenColumns)), QLatin1Char(' '));
    const int emptyLines = std::max(0, whole(layout.spaceBetweenRows));
    QStringList lines;
    // With no field ticked the result is empty, without even the spacing lines.
    if (fieldsPerLabel < 1)
        return lines;
    // Division rounded up: 5 labels at 2 across give (5 + 1) / 2 = 3 rows, 4 labels give 5 / 2 =
    // 2, and no labels give 0.
    const qsizetype rowsOfLabels = (labels.size() + across - 1) / across;
    for (qsizetype labelRow = 0; labelRow < rowsOfLabels; ++labelRow) {
        for (int field = 0; field < fieldsPerLabel; ++field) {
            QString line;
            for (int column = 0; column < across; ++column) {
                // Position of the label in the full list. In the last row it can pass the end:
                // with 5 labels at 2 across, row 2 and column 1 give 5, and the cell is filled
                // with blanks instead.
                const qsizetype k = labelRow * across + column;
                const QString value = k < labels.size() ? labels.at(k).value(field).trimmed() : QString();
                // The gap follows the last column too, so two columns of width 40 with a gap of 5
                // make a line of 90 characters.
                line += Arange(value, width) + gap;
            }
            // A line is left out when the field is blank in all labels of this row. If one
            // neighbour has a value the line stays, and the others keep a blank cell, so columns
            // do not shift. Label rows can therefore differ in height.
            if (!line.trimmed().isEmpty())
                lines << line;
        }
        // The spacing follows every label row, the last one included.
        for (int i = 0; i < emptyLines; ++i)
            lines << QString();
    }
    return lines;
}

// Creates the widgets, connects them, lays them out and loads the stored values at the end.
frmLabelPrintSimple::frmLabelPrintSimple(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);

    auto* settings = ui::groupBox(this, QStringLiteral("fraSettings"), QString());
    ui::FieldRows rows(*settings, 2);
    // The texts given to the number boxes here are start values; Form_Load replaces them with the
    // stored settings, or with 0 where there are none.
    txtColumnsPerRow = numberBox(settings, "txtColumnsPerRow", "2", "Type the columns per row in digits, such as 2");
    rows.add(QStringLiteral("Columns Per Row"), txtColumnsPerRow);
    txtSpaceBetweenColoumn =
        numberBox(settings, "txtSpaceBetweenColoumn", "5", "Type the space between columns in digits, such as 5");
    rows.add(QStringLiteral("Space Between Columns"), txtSpaceBetweenColoumn);
    txtSpaceBetweenRows =
        numberBox(settings, "txtSpaceBetweenRows", "2", "Type the space between label rows in digits, such as 2");
    rows.add(QStringLiteral("Space Between Label Rows"), txtSpaceBetweenRows);
    txtLabelWidth = numberBox(settings, "txtLabelWidth", "40", "Type the label width in digits, such as 40");
    rows.add(QStringLiteral("Label Width"), txtLabelWidth);
    cmbFontName = new QComboBox(settings);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontName->setEditable(true);
    ui::allowFreeText(*cmbFontName);  // stored as typed
    rows.add(QStringLiteral("Font Name"), cmbFontName);
    txtFontSize = numberBox(settings, "txtFontSize", "10", "Type the font size in digits, such as 12");
    rows.add(QStringLiteral("Fond Size"), txtFontSize);
    chkDMP = new QCheckBox(QStringLiteral("Draft Mode"), settings);
    chkDMP->setObjectName(QStringLiteral("chkDMP"));
    rows.addUnlabelled(chkDMP);

    lvwCust = new QTreeWidget(this);
    lvwCust->setObjectName(QStringLiteral("lvwCust"));
    lvwCust->setRootIsDecorated(false);
    lvwCust->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Field")});

    auto* filter = ui::groupBox(this, QStringLiteral("fraFilter"), QString());
    ui::FieldRows filterRows(*filter, 1);
    txtAreaID = lineBox(filter, "txtAreaID");
    txtAreaName = lineBox(filter, "txtAreaName");
    auto* btnSearchArea = ui::commandButton(filter, QStringLiteral("btnSearchArea"), QStringLiteral("..."));
    auto* btnClearArea = ui::commandButton(filter, QStringLiteral("btnClearArea"), QStringLiteral("X"));
    filterRows.add(QStringLiteral("Area Name"), ui::sideBySide({txtAreaID, txtAreaName, btnSearchArea, btnClearArea}, 1));
    txtStateId = lineBox(filter, "txtStateId");
    txtStateName = lineBox(filter, "txtStateName");
    auto* cmdStateSearch = ui::commandButton(filter, QStringLiteral("cmdStateSearch"), QStringLiteral("..."));
    auto* cmdStateClear = ui::commandButton(filter, QStringLiteral("cmdStateClear"), QStringLiteral("X"));
    filterRows.add(QStringLiteral("State Name"),
                   ui::sideBySide({txtStateId, txtStateName, cmdStateSearch, cmdStateClear}, 1));
    cmbSort = new QComboBox(filter);
    cmbSort->setObjectName(QStringLiteral("cmbSort"));
    filterRows.add(QStringLiteral("Sort Order"), cmbSort);
    auto* cmdProcess = ui::commandButton(filter, QStringLiteral("cmdProcess"), QStringLiteral("Process"));
    filterRows.addUnlabelled(cmdProcess);

    auto* selection = ui::groupBox(this, QStringLiteral("fraSelection"), QString());
    ui::FieldRows selectionRows(*selection, 1);
    txtCustID = lineBox(selection, "txtCustID");
    txtCustName = lineBox(selection, "txtCustName");
    auto* cmdSearchCustomer = ui::commandButton(selection, QStringLiteral("cmdSearchCustomer"), QStringLiteral("..."));
    auto* cmdAddCustomer = ui::commandButton(selection, QStringLiteral("cmdAddCustomer"), QStringLiteral("Add"));
    selectionRows.add(QStringLiteral("Patient Name"),
                      ui::sideBySide({txtCustID, txtCustName, cmdSearchCustomer, cmdAddCustomer}, 1));
    chkCheckAll = new QCheckBox(QStringLiteral("Check all"), selection);
    chkCheckAll->setObjectName(QStringLiteral("chkCheckAll"));
    selectionRows.addUnlabelled(chkCheckAll);
    lvwSelected = new QTreeWidget(selection);
    lvwSelected->setObjectName(QStringLiteral("lvwSelected"));
    lvwSelected->setRootIsDecorated(false);
    lvwSelected->setHeaderLabels(
        {QStringLiteral("Sl"), QStringLiteral("OP No"), QStringLiteral("Patient Name"), QStringLiteral("PatientCode")});
    selectionRows.addUnlabelled(lvwSelected);

    auto* btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save Settings"));
    auto* cmdPreview = ui::commandButton(this, QStringLiteral("cmdPreview"), QStringLiteral("&Preview"));
    auto* btnPrint = ui::commandButton(this, QStringLiteral("btnPrint"), QStringLiteral("&Print"));
    auto* cmdClose = ui::commandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    prbBar = new QProgressBar(this);
    prbBar->setObjectName(QStringLiteral("prbBar"));
    prbBar->hide();
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    for (const char* panel :
         {"F1 - Help", "F2 - Search", "F4 - Exit", "F5 - Process", "F10 - Save", "F11 - Preview", "F12 - Print"})
        status->addWidget(new QLabel(QLatin1String(panel), status), 1);

    connect(btnSave, &QPushButton::clicked, this, &frmLabelPrintSimple::btnSave_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmLabelPrintSimple::btnPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdClose_Click);
    connect(cmdProcess, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdProcess_Click);
    connect(btnSearchArea, &QPushButton::clicked, this, &frmLabelPrintSimple::btnSearchArea_Click);
    connect(btnClearArea, &QPushButton::clicked, this, &frmLabelPrintSimple::btnClearArea_Click);
    connect(cmdStateSearch, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdStateSearch_Click);
    connect(cmdStateClear, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdStateClear_Click);
    connect(cmdSearchCustomer, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdSearchCustomer_Click);
    connect(cmdAddCustomer, &QPushButton::clicked, this, &frmLabelPrintSimple::cmdAddCustomer_Click);
    connect(chkCheckAll, &QCheckBox::clicked, this, &frmLabelPrintSimple::chkCheckAll_Click);
    // itemChanged also fires for changes made by code and for other columns. Column 0 holds the
    // tick box, and lvwSelected_ItemCheck drops what happens while filling_ is set.
    connect(lvwSelected, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) {
                if (column == 0)
                    lvwSelected_ItemCheck(item);
            });

    auto* top = new QHBoxLayout;
    top->addWidget(settings, 1);
    top->addWidget(lvwCust, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(filter, 1);
    middle->addWidget(selection, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(prbBar);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {btnSave, cmdPreview, btnPrint, cmdClose}));
    layout->addWidget(status);
    resize(ui::twipsSize(14000, 9000, this));
    ui::limitToColumn(*cmbFontName, QStringLiteral("LABELSETTINGS"), QStringLiteral("FontName"));
    ui::markNotStored({txtAreaID, txtAreaName, txtStateId, txtStateName, txtCustID, txtCustName});

    // Must stay after the creation of the widgets, because it writes to the layout boxes, both
    // combo boxes and the field list.
    Form_Load();
}

// Checks the access right first, then builds the lists, then puts the stored layout and ticks on
// them. The field rows have to exist before the stored names can tick them.
void frmLabelPrintSimple::Form_Load() {
    // A right the database could not answer was told as that fault: the window goes as a
    // refused one does, without the refusal.
    bool rightRead = false;
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this, &rightRead] {
        const bool allowed = runtime::Get_UserRights(FormName, runtime::RightAccess);
        // Set as soon as the question is answered. A later failure, such as one while reading the
        // settings, is logged and leaves the window open.
        rightRead = true;
        if (!allowed) {
            Messages::show(runtime::AccessDeniedMenu, Caption, Messages::Icon::Critical);
            setEnabled(false);
            // The constructor is still running here, so the closing waits until the event loop has
            // control. Until then the disabled form takes no input.
            QTimer::singleShot(0, this, [this] { closeWithoutAsking(); });
            return;
        }
        runtime::Record_Action(FormName, runtime::RightAccess);
        for (const LabelField& field : LabelFields) {
            auto* item = new QTreeWidgetItem({QLatin1String(field.name), QLatin1String(field.field)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            lvwCust->addTopLevelItem(item);
        }
        cmbFontName->addItems({QStringLiteral("Courier New"), QStringLiteral("Draft 5cpi"), QStringLiteral("Draft 6cpi"),
                               QStringLiteral("Draft 10cpi"), QStringLiteral("Draft 12cpi"),
                               QStringLiteral("Draft 17cpi"), QStringLiteral("Draft 20cpi")});
        cmbFontName->setCurrentIndex(0);
        txtFontSize->setEnabled(true);
        txtFontSize->setText(QStringLiteral("12"));
        cmbSort->addItem(QStringLiteral("Patient Name"));
        cmbSort->setCurrentIndex(0);

        // Without stored settings the number boxes show 0. labelLines refuses 0 columns per row,
        // so a count has to be typed before labels can be printed or previewed.
        if (const auto settings = readLabelSettings()) {
            txtColumnsPerRow->setText(numberText(settings->columnsPerRow));
            txtSpaceBetweenColoumn->setText(numberText(settings->spaceBetweenColumns));
            txtSpaceBetweenRows->setText(numberText(settings->spaceBetweenRows));
            txtLabelWidth->setText(numberText(settings->labelWidth));
            cmbFontName->setEditText(settings->fontName);
            txtFontSize->setText(numberText(settings->fontSize));
        } else {
            for (QLineEdit* box : {txtColumnsPerRow, txtSpaceBetweenColoumn, txtSpaceBetweenRows, txtLabelWidth,
                                   txtFontSize})
                box->setText(QStringLiteral("0"));
            cmbFontName->setEditText(QStringLiteral("0"));
        }
        // Ticks the row whose name equals the stored one, blanks at the ends aside but with upper
        // and lower case distinct. A stored name that is not in the list is passed over.
        for (const QString& stored : labelFieldNames()) {
            const QString name = stored.trimmed();
            for (int row = 0; row < lvwCust->topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = lvwCust->topLevelItem(row);
                if (item->text(0).trimmed() == name) {
                    item->setCheckState(0, Qt::Checked);
                    break;
                }
            }
        }
    });
    // True here only when the reading of the right failed. A refused right has set rightRead and
    // arranged its own closing above, so the window is not closed twice.
    if (!rightRead) {
        setEnabled(false);
        QTimer::singleShot(0, this, [this] { closeWithoutAsking(); });
    }
}

// Calls the same methods as the buttons. Keys with a modifier go straight to the base class.
bool frmLabelPrintSimple::previewKey(QKeyEvent* event) {
    QWidget* focused = focusWidget();
    if (event->modifiers() != Qt::NoModifier)
        return ui::Form::previewKey(event);
    switch (event->key()) {
    case Qt::Key_F4:
        cmdClose_Click();
        return true;
    case Qt::Key_F5:
        cmdProcess_Click();
        return true;
    case Qt::Key_F10:
        btnSave_Click();
        return true;
    case Qt::Key_F11:
        cmdPreview_Click();
        return true;
    case Qt::Key_F12:
        btnPrint_Click();
        return true;
    case Qt::Key_F2:
        // The search depends on which code box has the focus; the name boxes have none. F2 counts
        // as used even when no search starts.
        if (focused == txtAreaID)
            btnSearchArea_Click();
        else if (focused == txtStateId)
            cmdStateSearch_Click();
        else if (focused == txtCustID)
            cmdSearchCustomer_Click();
        return true;
    case Qt::Key_F1:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;  // no meaning on this form
    default:
        return ui::Form::previewKey(event);
    }
}

// The values are given by position, so their order must follow the members of LabelLayout. All
// four are numbers, and a swapped pair would still compile.
LabelLayout frmLabelPrintSimple::layoutOnForm() const {
    return {numberIn(*txtColumnsPerRow), numberIn(*txtSpaceBetweenColoumn), numberIn(*txtSpaceBetweenRows),
            numberIn(*txtLabelWidth)};
}

// Gathers the layout, the font and the ticked field names from the form, then stores them in one
// call to saveLabelSettings. Fields are stored by name, which is what Form_Load looks for.
void frmLabelPrintSimple::btnSave_Click() {
    const LabelLayout layout = layoutOnForm();
    // The last member, the list of fields, starts empty and is filled by the loop below.
    LabelSettingsEntry settings{layout.columnsPerRow, layout.spaceBetweenColumns, layout.spaceBetweenRows,
                                layout.labelWidth,    cmbFontName->currentText().trimmed(),
                                numberIn(*txtFontSize), {}};
    for (int row = 0; row < lvwCust->topLevelItemCount(); ++row)
        if (lvwCust->topLevelItem(row)->checkState(0) == Qt::Checked)
            settings.fields << lvwCust->topLevelItem(row)->text(0).trimmed();
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("btnSave_Click"), [&] {
        saveLabelSettings(settings);
        return masters::SaveResult::saved();
    });
    // Without a completed save neither the success message nor the action record follows.
    if (!saved || !saved->isSaved())
        return;
    Messages::show(QStringLiteral(" Settings are saved successfully "), Caption, Messages::Icon::Information);
    runtime::Record_Action(FormName, runtime::RightSave);
}

void frmLabelPrintSimple::btnSearchArea_Click() {
    Handle(FormName, QStringLiteral("btnSearchArea_Click"), OnFailure::LogOnly, [this] {
        areaCode_ = 0;
        // searchMaster fills these two temporary boxes. The visible ones are written only when a
        // code other than 0 came back, so a search without a choice leaves their text alone.
        QLineEdit code, name;
        code.setText(txtAreaID->text());
        areaCode_ = searchMaster(QStringLiteral("Gen_Area"), QStringLiteral("Areacode"), QStringLiteral("Areaname"),
                                 txtAreaID->text(), code, name);
        if (areaCode_ != 0) {
            txtAreaID->setText(code.text());
            txtAreaName->setText(name.text());
        }
    });
}

// The code must go together with the text: cmdProcess_Click looks at the text to decide whether to
// filter, and at areaCode_ for the value.
void frmLabelPrintSimple::btnClearArea_Click() {
    txtAreaID->clear();
    txtAreaName->clear();
    areaCode_ = 0;
    txtAreaID->setFocus();
}

void frmLabelPrintSimple::cmdStateSearch_Click() {
    Handle(FormName, QStringLiteral("cmdStateSearch_Click"), OnFailure::LogOnly, [this] {
        stateCode_ = 0;
        QLineEdit code, name;
        stateCode_ = searchMaster(QStringLiteral("Gen_State"), QStringLiteral("Statecode"),
                                  QStringLiteral("Statename"), txtStateId->text(), code, name);
        if (stateCode_ != 0) {
            txtStateId->setText(code.text());
            txtStateName->setText(name.text());
        }
    });
}

void frmLabelPrintSimple::cmdStateClear_Click() {
    txtStateId->clear();
    txtStateName->clear();
    stateCode_ = 0;
    txtStateId->setFocus();
}

void frmLabelPrintSimple::cmdSearchCustomer_Click() {
    Handle(FormName, QStringLiteral("cmdSearchCustomer_Click"), OnFailure::LogOnly, [this] {
        patientCode_ = 0;
        QLineEdit code, name;
        // The chosen area's patients; every patient while no area is chosen.
        const bool inArea = !txtAreaID->text().trimmed().isEmpty();
        // The condition and its values belong together: one question mark with one value when an
        // area is given, otherwise both empty.
        patientCode_ = searchMaster(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"),
                                    QStringLiteral("Patientname"), txtCustID->text(), code, name,
                                    inArea ? QStringLiteral("Areacode = ?") : QString(),
                                    inArea ? QVariantList{areaCode_} : QVariantList{});
        if (patientCode_ != 0) {
            txtCustID->setText(code.text());
            txtCustName->setText(name.text());
        }
    });
}

// Appends a row numbered one above the present count, so the fourth row gets 4. The patient code
// is stored as text in the last column, apart from the OP number shown, and is what later steps
// read back. The tick is set before the row joins the list.
void frmLabelPrintSimple::addPatientRow(const QString& opNo, const QString& name, qint32 patientCode, bool ticked) {
    auto* item = new QTreeWidgetItem(
        {QString::number(lvwSelected->topLevelItemCount() + 1), opNo, name, QString::number(patientCode)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    lvwSelected->addTopLevelItem(item);
}

// Replaces the list with the patients found, all unticked; here the OP No column shows the patient
// code. The process right is checked and the action recorded before the query runs.
void frmLabelPrintSimple::cmdProcess_Click() {
    Handle(FormName, QStringLiteral("cmdProcess_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightProcess)) {
            Messages::show(runtime::AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        runtime::Record_Action(FormName, runtime::RightProcess);
        // The text box decides whether an area applies. When it is blank, std::nullopt is passed
        // instead of a code.
        const QList<std::pair<qint32, QString>> patients = labelPatients(
            txtAreaID->text().trimmed().isEmpty() ? std::nullopt : std::optional<qint32>(areaCode_));
        if (patients.isEmpty())
            return;  // nobody found: the list stays as it was
        // Held from the clearing to the last new row, so that filling the list does not reach
        // markForLabel.
        filling_ = true;
        lvwSelected->clear();
        for (const auto& [code, name] : patients)
            addPatientRow(QString::number(code), name, code, false);
        filling_ = false;
    });
    // Repeated outside Handle because a failure in the middle of the filling skips the reset
    // inside. If the flag stayed set, later ticks of the user would be ignored.
    filling_ = false;
}

// Passes a tick or untick of the user on at once, by patient code. Changes made under filling_
// stop at the first line.
void frmLabelPrintSimple::lvwSelected_ItemCheck(QTreeWidgetItem* item) {
    if (filling_)
        return;
    Handle(FormName, QStringLiteral("lvwSelected_ItemCheck"), OnFailure::LogOnly, [&] {
        markForLabel(item->text(PatientCode).toInt(), item->checkState(0) == Qt::Checked);
    });
}

// Sets every row to the state of the box and hands the patient codes over in one call. Without
// filling_, each row that changes would cause its own call to markForLabel.
void frmLabelPrintSimple::chkCheckAll_Click() {
    Handle(FormName, QStringLiteral("chkCheckAll_Click"), OnFailure::LogOnly, [this] {
        const bool ticked = chkCheckAll->isChecked();
        QList<qint32> marked;
        filling_ = true;
        for (int row = 0; row < lvwSelected->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = lvwSelected->topLevelItem(row);
            item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            // When the box is unticked the list stays empty, and markOnlyForLabels gets no codes.
            if (ticked)
                marked << item->text(PatientCode).toInt();
        }
        filling_ = false;
        markOnlyForLabels(marked);
    });
    filling_ = false;
}

void frmLabelPrintSimple::cmdAddCustomer_Click() {
    Handle(FormName, QStringLiteral("cmdAddCustomer_Click"), OnFailure::LogOnly, [this] {
        // Text alone is not enough: a number typed without a search leaves patientCode_ at 0, and
        // nothing is added.
        if (txtCustID->text().trimmed().isEmpty() || patientCode_ == 0)
            return;
        filling_ = true;
        addPatientRow(txtCustID->text(), txtCustName->text(), patientCode_, true);
        filling_ = false;
        // Boxes and code are emptied together, so pressing Add again does not add the same row a
        // second time, and the focus is back for the next patient.
        txtCustID->clear();
        txtCustName->clear();
        patientCode_ = 0;
        txtCustID->setFocus();
    });
    filling_ = false;
}

// Builds one list of texts per row returned by labelsOf, holding the ticked fields in the order of
// the field list. With OPNo and MobileNo ticked, fields is {0, 8}, *fieldsPerLabel is 2 and each
// label takes columns 0 and 8. The count is set even when no patient is ticked, and the pointer
// must not be null.
QVector<QStringList> frmLabelPrintSimple::selectedLabels(int* fieldsPerLabel) const {
    QVector<int> fields;
    for (int row = 0; row < lvwCust->topLevelItemCount(); ++row)
        if (lvwCust->topLevelItem(row)->checkState(0) == Qt::Checked)
            fields << row;
    *fieldsPerLabel = int(fields.size());
    // Taken from the ticks now in the list; the marks passed on by markForLabel are not consulted
    // here.
    QList<qint32> ticked;
    for (int row = 0; row < lvwSelected->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = lvwSelected->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked)
            ticked << item->text(PatientCode).toInt();
    }
    QVector<QStringList> labels;
    // The labels follow the order of the rows labelsOf returns. A column missing from a row gives
    // an empty text, which labelLines treats as blank.
    for (const QVariantList& row : labelsOf(ticked)) {
        QStringList label;
        for (const int field : fields)
            label << row.value(field).toString();
        labels << label;
    }
    return labels;
}

// Does the work of both buttons: check the boxes, check the right, collect the labels, lay them
// out, then open one output and write to it. preview selects the right, the name under which a
// failure is reported and the kind of output.
void frmLabelPrintSimple::labelRun(bool preview) {
    const QString procedure = preview ? QStringLiteral("cmdPreview_Click") : QStringLiteral("btnPrint_Click");
    // A layout box holding no number is told at the box, not read as 0.
    if (refuseControlCharacters())
        return;
    // Uses OnFailure::Tell where the other handlers here only log, because a refusal from
    // labelLines, such as 0 columns per row, concerns the user.
    Handle(FormName, procedure, OnFailure::Tell, [&] {
        const int right = preview ? runtime::RightPreview : runtime::RightPrint;
        if (!runtime::Get_UserRights(FormName, right)) {
            Messages::show(runtime::AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        runtime::Record_Action(FormName, right);
        int fieldsPerLabel = 0;
        const QVector<QStringList> labels = selectedLabels(&fieldsPerLabel);
        // At least 1, because Qt shows a bar with the range 0 to 0 as a busy indicator; that would
        // happen with no labels.
        prbBar->setRange(0, std::max<int>(1, int(labels.size())));
        prbBar->show();
        // The layout is made before any output is opened.
        const QStringList lines = labelLines(layoutOnForm(), fieldsPerLabel, labels);
        const int fontSize = int(std::nearbyint(numberIn(*txtFontSize)));
        // One pointer for the three kinds of output, so that writing, closing and abandoning below
        // are the same for all. The preview is tested first, so Draft Mode has no effect on it.
        std::unique_ptr<textprint::TextOutput> output;
        QString previewPath;
        if (preview) {
            previewPath = QDir(runtime::programFolder()).filePath(QStringLiteral("Print3.txt"));
            output = std::make_unique<textprint::FileOutput>(previewPath);
        } else if (chkDMP->isChecked()) {
            output = std::make_unique<textprint::PortOutput>();
        } else {
            // begin() is called through the PrinterOutput pointer before it is moved into output,
            // and ahead of the first line. The chosen font name is used on this path only.
            auto printer = std::make_unique<textprint::PrinterOutput>(cmbFontName->currentText().trimmed(), fontSize);
            printer->begin();
            output = std::move(printer);
        }
        // Output is either closed after the last line or abandoned. A failure in close() itself
        // also leads to abandon(), and the exception goes on to Handle so that it is told.
        try {
            for (const QString& line : lines)
                output->writeLine(line, false, fontSize);
            output->close();
        } catch (...) {
            output->abandon();
            prbBar->hide();
            throw;
        }
        prbBar->hide();
        // Opened after close(), when all lines have been handed to the file.
        if (preview)
            textprint::showTextPreview(previewPath);
    });
    // Covers the ways out that miss the lines above: labelLines or the opening of an output can
    // throw after the bar is shown but before the try block begins.
    prbBar->hide();
}

void frmLabelPrintSimple::btnPrint_Click() { labelRun(false); }

void frmLabelPrintSimple::cmdPreview_Click() { labelRun(true); }

void frmLabelPrintSimple::cmdClose_Click() { closeWithoutAsking(); }

}  // namespace tervian::printing
