/*
 * Shows the beds of one chosen ward, as coloured buttons or as a list, and opens reports on the
 * stay of the patient in an occupied bed. Both views read the same WardBeds query through
 * showWard, which hides the old view, checks the ward and hands its code to a loader. A click on a
 * bed button goes through optBed_Click to fnDisplayDetails, which stores selectedPatient_ and
 * selectedIPNo_. The detail buttons build a ReportRun from those fields and pass it to
 * printDetail, so a bed has to be picked before they have a stay to report on.
 */
#include "programs/ip/wards/frmIPBedStatus.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/wards/WardReports.h"
#include "runtime/Conversions.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Rights.h"
#include "shared/registration/RegistrationPrint.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::textOf;

namespace {

// The beds of a ward: each occupied bed with its patient's current stay, then each vacant
// bed; occupied first, then by number (as text). A bed of another status, or occupied
// without a patient or a current stay, is left out.
const char* const WardBeds =
    "SELECT b.Bedcode, b.Bednumber, b.OccupiedStatus, a.IPNo, a.PatientCode, p.Patientname, a.DOA "
    "FROM IP_BedSetup b "
    "LEFT JOIN IP_Admission a ON a.PatientCode = b.Patientcode AND a.AdmissionStatus = 1 AND b.OccupiedStatus = 1 "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "WHERE b.Wardcode = ? AND (b.OccupiedStatus = 0 OR (b.OccupiedStatus = 1 AND p.Patientcode IS NOT NULL)) "
    "ORDER BY b.OccupiedStatus DESC, b.Bednumber, b.Bedcode";

// The bed buttons' grid, in twips: the first button's place, each button's size and the
// steps between buttons of a row and between rows.
constexpr int BedLeft = 120;
// Also the margin kept under the last row when fnLoadBedStatus sets the height of fraBeds.
constexpr int BedTop = 120;
constexpr int BedWidth = 1650;
constexpr int BedHeight = 495;
// Each step has to exceed the button's size, or neighbours overlap: 1700 - 1650 leaves 50 twips
// between the buttons of a row, and 600 - 495 leaves 105 between rows.
constexpr int BedStepX = 1700;
constexpr int BedStepY = 600;

// The first two are button backgrounds and need to stay dark enough for white text;
// OccupiedRowColour is the text colour of an occupied row in the list.
const QColor VacantColour(43, 85, 43);
const QColor OccupiedColour(128, 0, 0);
const QColor OccupiedRowColour(255, 0, 0);

}  // namespace

// Builds the widgets by hand. The ward list is read last and under runtime::Handle, when the
// buttons are already connected, so the window does not depend on that read to be complete.
frmIPBedStatus::frmIPBedStatus(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmIPBedStatus"));
    setWindowTitle(QStringLiteral("IP Bed Status"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Bed Status"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);
    auto* top = new QHBoxLayout;
    cboWard = new QComboBox(this);
    cboWard->setObjectName(QStringLiteral("cboWard"));
    cboWard->setToolTip(QStringLiteral("Select the Ward Name"));
    // A ward may be typed; only a ward of the list is shown.
    cboWard->setEditable(true);
    ui::keepToItems(*cboWard);
    cboWard->installEventFilter(this);
    // lineEdit() is null until the box is editable, so this has to follow setEditable. Box and
    // line edit are both watched because focus may be reported on either.
    cboWard->lineEdit()->installEventFilter(this);
    auto* cmdBedstatus = ui::commandButton(this, QStringLiteral("cmdBedstatus"), QStringLiteral("Bed Status"),
                                           QStringLiteral("Click Here to View the Bed Status"));
    auto* cmdShow = ui::commandButton(this, QStringLiteral("cmdShow"), QStringLiteral("Bed Details"),
                                      QStringLiteral("Click Here to View the Bed Details"));
    auto* btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                      QStringLiteral("Click Here To Close The Window"));
    top->addWidget(new QLabel(QStringLiteral("Ward Name"), this));
    top->addWidget(cboWard, 1);
    top->addWidget(cmdBedstatus);
    top->addWidget(cmdShow);
    auto* btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("Pre&view"),
                                         QStringLiteral("Click Here To Preview"));
    auto* btnPrint = ui::commandButton(this, QStringLiteral("btnPrint"), QStringLiteral("&Print"),
                                       QStringLiteral("Click Here To Preview"));
    top->addWidget(btnPreview);
    top->addWidget(btnPrint);
    top->addWidget(btnExit);
    layout->addLayout(top);
    // A ward of many beds scrolls rather than growing the window off the screen.
    scrBeds = new QScrollArea(this);
    scrBeds->setObjectName(QStringLiteral("scrBeds"));
    scrBeds->setFrameShape(QFrame::NoFrame);
    fraBeds = new QWidget;
    fraBeds->setObjectName(QStringLiteral("fraBeds"));
    // Wide enough for a full row: 2 * 120 + 7 * 1700 + 1650 = 13790 twips. The height of 5000 is a
    // start value that fnLoadBedStatus replaces after a load.
    fraBeds->resize(ui::twipsSize(BedLeft * 2 + (ButtonsPerRow - 1) * BedStepX + BedWidth, 5000, this));
    // The scroll area takes ownership of fraBeds, which is why that is made without a parent. The
    // area is not set to resize its widget, so fraBeds keeps the size the code gives it and scroll
    // bars appear when it exceeds the viewport.
    scrBeds->setWidget(fraBeds);
    // Taken from the size set above, so the resize has to come first.
    scrBeds->setMinimumSize(fraBeds->size() + QSize(24, 0));
    layout->addWidget(scrBeds, 1);
    lvwBedDetails = new QTreeWidget(this);
    lvwBedDetails->setObjectName(QStringLiteral("lvwBedDetails"));
    lvwBedDetails->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Bed Number"), QStringLiteral("IP Number"),
                                    QStringLiteral("OP Number"), QStringLiteral("Patient Name"),
                                    QStringLiteral("Date of Admission")});
    lvwBedDetails->setRootIsDecorated(false);
    lvwBedDetails->hide();
    layout->addWidget(lvwBedDetails, 1);
    fraPatient = ui::groupBox(this, QStringLiteral("fraPatient"), QStringLiteral("Patient Code"));
    auto* details = new QHBoxLayout(fraPatient);
    // Makes one button of the patient frame and appends it to the frame's row, so the order of the
    // calls below is the order on screen.
    const auto detailButton = [&](const char* name, const char* caption, const char* tip) {
        QPushButton* button = ui::commandButton(fraPatient, QString::fromLatin1(name), QString::fromLatin1(caption),
                                                QString::fromLatin1(tip));
        details->addWidget(button);
        return button;
    };
    QPushButton* patientDetails = detailButton("cmdPatientDetails", "Patient Details",
                                               "Click Here to View the Patient Details");
    QPushButton* billStatus = detailButton("cmdBillStatus", "Bill Status", "Click Here to View the Bill Status");
    QPushButton* advance = detailButton("cmdAdvanceAmount", "Advance Amount", "Click Here to View the Advance Amount");
    QPushButton* bedTransfer = detailButton("cmdBedTransfer", "Bed Transfer Details",
                                            "Click Here to View the Bed Transfer Details");
    QPushButton* charges = detailButton("cmdServiceCharges", "Service Charges Details",
                                        "Click Here to View the Service Charge Details");
    QPushButton* pharmacy = detailButton("cmdPhyDetails", "Pharmacy Details", "Click Here to View the Pharmacy Details");
    QPushButton* lab = detailButton("cmdLabDetails", "Lab Details", "Click Here to View the Lab Details");
    QPushButton* cmdExit = detailButton("cmdExit", "Exit", "Click Here to Exit");
    fraPatient->hide();
    layout->addWidget(fraPatient);
    connect(btnPreview, &QPushButton::clicked, this, &frmIPBedStatus::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmIPBedStatus::btnPrint_Click);
    connect(patientDetails, &QPushButton::clicked, this, &frmIPBedStatus::cmdPatientDetails_Click);
    connect(bedTransfer, &QPushButton::clicked, this, &frmIPBedStatus::cmdBedTransfer_Click);
    // The stay's own reports: each its print code, template and named query, the stay's IP number.
    const auto stayReport = [this](QPushButton* button, const char* routine, qint16 printCode,
                                   std::shared_ptr<report::Report> (*made)(), const char* procedure) {
        // The routine and procedure pointers are copied into the slot and read at a click, long
        // after this constructor has returned; string literals live that long, a temporary's
        // characters would not. stayParameters() also runs at the click, so the report follows the
        // bed selected then.
        connect(button, &QPushButton::clicked, this, [=, this] {
            runtime::ReportRun run;
            run.builtin = made;
            run.procedure = QString::fromLatin1(procedure);
            run.parameters = stayParameters();
            printDetail(QString::fromLatin1(routine), printCode, run);
        });
    };
    stayReport(billStatus, "Crystal_Report_Print2", IPBillStatusPrintCode, crpIPBillStatus, "SP_RptIP_BillStatus");
    stayReport(advance, "Crystal_Report_Print3", 26, crpIPReceiptDetails_IPno, "SP_RptIP_ReceiptDetails_IPno");
    stayReport(charges, "Crystal_Report_Print4", 27, crpIPChargedetail_IPno, "SP_RptIP_ChargesDetails_IPno");
    stayReport(pharmacy, "Crystal_Report_Print6", 29, crpIPPhyDetails, "SP_RptIP_PhyDetails_IPno");
    stayReport(lab, "Crystal_Report_Print7", LabDetailsPrintCode, crpIPLabDetails, "SP_RptIP_LabDetails_IPno");
    // Closes the patient frame, not the window; the selected stay is kept.
    connect(cmdExit, &QPushButton::clicked, fraPatient, &QWidget::hide);
    // Watched for the moment focus leaves it, when eventFilter turns enterMovesFocus_ off.
    advance->installEventFilter(this);
    connect(cmdBedstatus, &QPushButton::clicked, this, &frmIPBedStatus::cmdBedstatus_Click);
    connect(cmdShow, &QPushButton::clicked, this, &frmIPBedStatus::cmdShow_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // The views are hidden before the wards are read, so a read that fails still leaves none of
    // them on screen.
    runtime::Handle(objectName(), QStringLiteral("Form_Load"), runtime::OnFailure::LogOnly, [this] {
        fnCleartext();
        fnLoadWard();
    });
}

// Qt sends a show event on each showing, also when a minimised window is restored; loaded_ lets
// the access be recorded for the first one alone.
void frmIPBedStatus::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    runtime::Record_Action(objectName(), runtime::RightAccess, QString());
}

// Keeps enterMovesFocus_ for previewKey. Focus entering the ward box sets it, and it stays set
// while focus moves on to other widgets. Events are observed, not consumed: the base class's
// answer is returned.
bool frmIPBedStatus::eventFilter(QObject* watched, QEvent* event) {
    const bool ward = watched == cboWard || watched == cboWard->lineEdit();
    if (ward && event->type() == QEvent::FocusIn)
        enterMovesFocus_ = true;
    else if (!ward && event->type() == QEvent::FocusOut)
        enterMovesFocus_ = false;  // leaving the Advance Amount button
    return ui::Form::eventFilter(watched, event);
}

// Until the ward box has had focus, and again after focus has left Advance Amount, plain Enter is
// swallowed here and does not reach the base class.
bool frmIPBedStatus::previewKey(QKeyEvent* event) {
    // Keypad Enter arrives with KeypadModifier, so it has to be let in beside the unmodified keys.
    // With Shift, Ctrl or Alt held, Enter and F3 go straight to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!enterMovesFocus_)
                return true;
            break;
        case Qt::Key_F3:
            // In an editable box the focus may lie on the inner line edit, hence the ancestor
            // test. F3 pressed elsewhere falls through to the base class.
            if (focusWidget() && (focusWidget() == cboWard || cboWard->isAncestorOf(focusWidget()))) {
                openWardMaster();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return ui::Form::previewKey(event);
}

// F3 in the ward list: the ward master, after its right 1; the list is read again only
// when the board next opens.
void frmIPBedStatus::openWardMaster() {
    runtime::Handle(objectName(), QStringLiteral("cboWard_KeyDown"), runtime::OnFailure::LogOnly, [this] {
        // Asked before the window is created, so a refusal builds no ward master.
        if (!runtime::Get_UserRights(QStringLiteral("frmWardsetup"), runtime::RightAccess)) {
            ui::Messages::show(runtime::AccessDeniedMenu, windowTitle(), ui::Messages::Icon::Critical);
            return;
        }
        // Made without a parent, so the pointer is the owner and frees the window when this block
        // ends. A null result or a window that is not a QDialog makes the cast null, and nothing
        // opens.
        std::unique_ptr<QWidget> master(ui::FormRegistry::create(QStringLiteral("frmWardsetup"), nullptr));
        if (auto* dialog = qobject_cast<QDialog*>(master.get()))
            ui::Modal::exec(*dialog);
    });
}

// Fills the box with ward names and keeps each ward's code as item data, which chosenWard reads
// back. Ordering by code after name gives wards of the same name a fixed order.
void frmIPBedStatus::fnLoadWard() {
    cboWard->clear();
    QSqlQuery rows = dbConn().read(QStringLiteral("SELECT Wardcode, Wardname FROM IP_Wardsetup "
                                                  "ORDER BY Wardname, Wardcode"));
    while (rows.next())
        cboWard->addItem(textOf(rows.value(1)), rows.value(0).toInt());
}

// Hides both views and the patient frame without emptying them: the bed buttons, the list rows and
// the selected stay survive until something replaces them.
void frmIPBedStatus::fnCleartext() {
    fraPatient->hide();
    lvwBedDetails->hide();
    scrBeds->hide();
}

// Deletes the bed buttons at once. The list has to be cleared with them, as bedButton and
// optBed_Click would otherwise use dangling pointers, and fnLoadBedStatus takes its next index
// from the list's size, which has to start at 0 again. The call comes from showWard, not from a
// bed button's own click, so a button is not deleted while its signal is running.
void frmIPBedStatus::fnUnloadObject() {
    qDeleteAll(buttons_);
    buttons_.clear();
    fraPatient->hide();
}

// Matches the text in the box against the list. A negative index means that no ward matches; the
// user is sent back to the box and the caller has to stop on nullopt.
std::optional<qint32> frmIPBedStatus::chosenWard() {
    const int index = ui::typedItem(*cboWard);
    if (index < 0) {
        ui::Messages::show(QStringLiteral("Select ward name"), runtime::loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
        cboWard->setEnabled(true);
        cboWard->setFocus();
        return std::nullopt;
    }
    // Typed text may have found the item without selecting it, so the box is moved to the ward
    // whose code is returned.
    cboWard->setCurrentIndex(index);
    return cboWard->itemData(index).toInt();
}

// "Bed Status" and "Bed Details": the chosen ward's beds in one view, the other cleared.
void frmIPBedStatus::showWard(const QString& procedure, void (frmIPBedStatus::*load)(qint32)) {
    // The old view goes before the ward is checked, so a refused ward leaves an empty board and
    // not the beds of an earlier ward beside a different name.
    fnCleartext();
    const std::optional<qint32> ward = chosenWard();
    if (!ward)
        return;
    // Runs for the list view too, so bedButtonCount() is 0 once Bed Details has been loaded.
    fnUnloadObject();
    runtime::Handle(objectName(), procedure, runtime::OnFailure::LogOnly, [&] { (this->*load)(*ward); });
}

void frmIPBedStatus::cmdBedstatus_Click() {
    showWard(QStringLiteral("fnLoadBedStatus"), &frmIPBedStatus::fnLoadBedStatus);
}

// Lays the ward's beds out in query order. showWard has already removed the earlier buttons;
// without that, new ones would be placed after them.
void frmIPBedStatus::fnLoadBedStatus(qint32 ward) {
    lvwBedDetails->hide();
    scrBeds->show();
    QSqlQuery rows = dbConn().read(QString::fromLatin1(WardBeds), {ward});
    const QSize size = ui::twipsSize(BedWidth, BedHeight, this);
    int bottom = 0;
    while (rows.next()) {
        // The size before the append is the new button's place in buttons_. Its position, object
        // name and click handler all rest on this number.
        const int index = buttons_.size();
        // PatientCode comes from the admission join, which requires OccupiedStatus = 1, so a null
        // here means a vacant bed.
        const bool occupied = !rows.value(4).isNull();
        const QString caption = QStringLiteral("Bed - ") + textOf(rows.value(1))
                                + (occupied ? QStringLiteral(" IPno.-") + textOf(rows.value(3))
                                            : QStringLiteral(" Vacant"));
        auto* button = new QRadioButton(caption, fraBeds);
        button->setObjectName(QStringLiteral("optBed_%1").arg(index));
        button->setToolTip(caption);
        // Read back by optBed_Click: the IP number of the stay, or "0" for a vacant bed.
        button->setProperty("tag", occupied ? textOf(rows.value(3)) : QStringLiteral("0"));
        // Each button stands alone, so code can clear the one clicked.
        button->setAutoExclusive(false);
        button->setChecked(false);
        // Qt leaves a child's background unfilled unless this is set. The Window and Button roles
        // get the same colour below, so the fill does not depend on which of them the widget uses.
        button->setAutoFillBackground(true);
        QPalette colours = button->palette();
        colours.setColor(QPalette::Window, occupied ? OccupiedColour : VacantColour);
        colours.setColor(QPalette::Button, occupied ? OccupiedColour : VacantColour);
        colours.setColor(QPalette::WindowText, Qt::white);
        colours.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(colours);
        // Remainder gives the column, quotient the row. Index 10 falls in column 2 of row 1: 120 +
        // 2 * 1700 = 3520 twips across and 120 + 600 = 720 down.
        const QPoint place(ui::twipsToPixels(BedLeft + (index % ButtonsPerRow) * BedStepX, this),
                           ui::twipsToPixels(BedTop + (index / ButtonsPerRow) * BedStepY, this));
        button->setGeometry(QRect(place, size));
        bottom = std::max(bottom, button->geometry().bottom());
        // fraBeds may already be visible, and Qt does not by itself show a child added to a
        // visible parent.
        button->show();
        connect(button, &QRadioButton::clicked, this, [this, index] { optBed_Click(index); });
        buttons_ << button;
    }
    // Leaves BedTop free under the last row, and is at least as tall as the scroll area. A ward
    // without beds has a bottom of 0. The width stays as the constructor set it.
    fraBeds->resize(fraBeds->width(), std::max(bottom + ui::twipsToPixels(BedTop, this), scrBeds->height()));
}

void frmIPBedStatus::cmdShow_Click() {
    showWard(QStringLiteral("fnLoadBedDetails"), &frmIPBedStatus::fnLoadBedDetails);
}

// Fills the list from the same query, in the same order as the buttons. Rows of an earlier ward
// are cleared here, since fnUnloadObject removes the bed buttons but not these.
void frmIPBedStatus::fnLoadBedDetails(qint32 ward) {
    lvwBedDetails->show();
    lvwBedDetails->clear();
    QSqlQuery rows = dbConn().read(QString::fromLatin1(WardBeds), {ward});
    while (rows.next()) {
        const bool occupied = !rows.value(4).isNull();
        auto* item = new QTreeWidgetItem(lvwBedDetails);
        // The indices follow the select list of WardBeds: 3 is IPNo, 4 PatientCode, 5 Patientname,
        // 6 DOA. A change to that list has to be carried here and into fnLoadBedStatus.
        item->setText(0, textOf(rows.value(0)));
        item->setText(1, textOf(rows.value(1)));
        item->setText(2, textOf(rows.value(3)));
        item->setText(3, occupied ? textOf(rows.value(4)) : QString());
        item->setText(4, textOf(rows.value(5)));
        item->setText(5, rows.value(6).isNull()
                             ? QString()
                             : rows.value(6).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        // Font and text colour belong to a single column of an item, so a whole row is styled
        // column by column.
        for (int column = 0; column < lvwBedDetails->columnCount(); ++column) {
            QFont bold = item->font(column);
            bold.setBold(true);
            item->setFont(column, bold);
            if (occupied)
                item->setForeground(column, OccupiedRowColour);
        }
    }
}

// The index is the button's place in buttons_. One outside the list gets a null pointer from
// value(), and the call does nothing.
void frmIPBedStatus::optBed_Click(int index) {
    runtime::Handle(objectName(), QStringLiteral("optBed_Click"), runtime::OnFailure::LogOnly, [this, index] {
        QRadioButton* button = buttons_.value(index);
        if (!button)
            return;
        fraPatient->hide();
        const QString tag = button->property("tag").toString();
        // The radio button serves as a push button, so its mark is taken off again. setChecked
        // does not emit clicked, so this cannot call the method a second time.
        button->setChecked(false);
        if (tag != QLatin1String("0")) {
            fraPatient->show();
            fnDisplayDetails(tag);
            return;
        }
        // A vacant bed keeps the selection the detail buttons act on.
        ui::Messages::show(QStringLiteral("Bed is vacant"));
    });
}

// Reads the stay again by IP number, because the button shows the state at the time it was drawn.
// Patient code and IP number are taken from one row, so the report by patient and the reports by
// stay concern the same person.
void frmIPBedStatus::fnDisplayDetails(const QString& ipNo) {
    runtime::Handle(objectName(), QStringLiteral("fnDisplayDetails"), runtime::OnFailure::LogOnly, [&] {
        QSqlQuery row = dbConn().read(QStringLiteral("SELECT a.PatientCode, p.Patientname, a.IPNo FROM IP_Admission a "
                                                     "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                                                     "WHERE a.IPNo = ? AND a.AdmissionStatus = 1"),
                                      {ipNo});
        if (!row.next()) {
            // The stay ended meanwhile: the earlier selection and caption stay.
            ui::Messages::show(QStringLiteral("Record not found"), runtime::loginContext().MsgTitle,
                               ui::Messages::Icon::Information);
            return;
        }
        selectedPatient_ = row.value(0).toInt();
        selectedIPNo_ = textOf(row.value(2));
        fraPatient->setTitle(QStringLiteral(" Patient name : ") + textOf(row.value(1))
                             + QStringLiteral(" / Patient code : ") + textOf(row.value(0)));
    });
}

// ---- reports

void frmIPBedStatus::printBedStatus(bool toPrinter) {
    // Independent of the ward chosen on the form: the company code is the sole parameter.
    runtime::ReportRun run;
    run.formName = objectName();
    run.procedureName = QStringLiteral("Crystal_Report_Print");
    run.formCaption = windowTitle();
    run.parent = this;
    run.builtin = [] { return crpIPBedStatusDetails(); };
    run.procedure = QStringLiteral("SP_Rpt_BedStatusDetails");
    run.parameters = {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                       runtime::reportValue(runtime::loginContext().CompanyCode)}};
    run.printCode = BedStatusPrintCode;
    runtime::Print_Document(toPrinter, run, std::nullopt);
}

// Preview and Print use OnFailure::Tell, while the other handlers of this form use LogOnly.
void frmIPBedStatus::btnPreview_Click() {
    runtime::Handle(objectName(), QStringLiteral("btnPreview_Click"), runtime::OnFailure::Tell,
                    [this] { printBedStatus(false); });
}

void frmIPBedStatus::btnPrint_Click() {
    runtime::Handle(objectName(), QStringLiteral("btnPrint_Click"), runtime::OnFailure::Tell,
                    [this] { printBedStatus(true); });
}

void frmIPBedStatus::printDetail(const QString& procedureName, qint16 printCode, runtime::ReportRun run) {
    runtime::Handle(objectName(), procedureName, runtime::OnFailure::LogOnly, [&] {
        // The settings first: a report they give nothing to print with asks no right.
        const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(printCode);
        // Types 2 and 3 go on to print. No settings row gives NoPrintSettings, type 1 gives
        // NoTextPrintFormat, and another value such as 0 gives NoPrintType.
        if (!settings.found || (settings.printType != 2 && settings.printType != 3)) {
            ui::Messages::information(!settings.found            ? runtime::NoPrintSettings
                                      : settings.printType == 1 ? runtime::NoTextPrintFormat
                                                                : runtime::NoPrintType,
                                      windowTitle());
            return;
        }
        if (!runtime::Get_UserRights(objectName(), 8)) {
            ui::Messages::show(runtime::AccessDenied, windowTitle(), ui::Messages::Icon::Critical);
            return;
        }
        // Callers supply the template, the query and the parameters; what the detail reports have
        // in common is set here. run was taken by value, so the caller's object is untouched.
        run.formName = objectName();
        run.procedureName = procedureName;
        run.formCaption = windowTitle();
        run.parent = this;
        // Type 3 names a template file in the settings; with type 2 the file name is left empty.
        run.reportFromFile = settings.printType == 3;
        run.reportFileName = run.reportFromFile ? settings.formatFileName.trimmed() : QString();
        run.printCode = printCode;
        runtime::runReport(false, run);
        // Comes after the run, so a report that throws on the way is not recorded.
        runtime::Record_Action(objectName(), 8, 0);
    });
}

// Goes by patient code, where the stay's reports go by IP number.
void frmIPBedStatus::cmdPatientDetails_Click() {
    runtime::ReportRun run;
    run.builtin = [] { return registration::crpOPPatientDetail(); };
    run.procedure = QStringLiteral("SP_RptOP_PatientDetail");
    // selectedPatient_ is 0 until a bed has been picked; the lookup is then skipped and empty text
    // passed.
    const QString occupation = selectedPatient_ > 0 ? fatherOccupationOf(selectedPatient_) : QString();
    run.parameters = {
        {QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
         runtime::reportValue(runtime::loginContext().CompanyCode)},
        {QStringLiteral("{?@Patientcode}"), QStringLiteral("@Patientcode"), runtime::reportValue(selectedPatient_)},
        {QStringLiteral("{?@FatherOccupation}"), QStringLiteral("@FatherOccupation"),
         runtime::reportValue(occupation)},
    };
    printDetail(QStringLiteral("Crystal_Report_Print1"), registration::RegistrationPrintCode, run);
}

// Built from the selection at the time of the call, so it has to be taken when printing, not
// earlier. The stay queries in WardReports.h spell the name "@Companycode", the bed status query
// "@companycode".
QList<runtime::ReportParameter> frmIPBedStatus::stayParameters() const {
    return {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         runtime::reportValue(runtime::loginContext().CompanyCode)},
        {QStringLiteral("{?@IPNo}"), QStringLiteral("@IPNo"), runtime::reportValue(selectedIPNo_)},
    };
}

// Takes the same path as the stayReport buttons, but as a public method that can be called without
// a click.
void frmIPBedStatus::cmdBedTransfer_Click() {
    runtime::ReportRun run;
    run.builtin = [] { return crpIPBedTransfer(); };
    run.procedure = QStringLiteral("SP_RptIP_BedTransfer_IPno");
    run.parameters = stayParameters();
    printDetail(QStringLiteral("Crystal_Report_Print5"), BedTransferPrintCode, run);
}

}  // namespace tervian::ip
