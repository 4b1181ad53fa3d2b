#include "programs/ip/billstatus/frmIPBillStatus.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/charges/StayForms.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/BillingFormParts.h"
#include "runtime/Conversions.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/registration/RegistrationPrint.h"

#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::ip {

using namespace tervian::runtime;
using db::Money;
using billing::billingBox;
using billing::isEnterKey;
using ui::Messages;

namespace {

const QString WindowName = QStringLiteral("frmIPBillStatus");
const QString Caption = QStringLiteral("IP Bill Status");
constexpr int ShownRows = 15;

namespace Column {
enum : int { Date = 0, Description, Due, Received, Kind };
}

// The admission with its patient, doctor and the bed it occupies now.
const QString AdmissionSql = QStringLiteral(
    "SELECT a.IPNo, a.PatientCode, ")
        + registration::patientNameSql(QStringLiteral("p"))
        + QStringLiteral(" AS Patientname, p.Age, p.Gender, d.Doctorname, a.DOA, w.Wardname, b.Bednumber "
    "FROM Gen_Patient p INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
    "INNER JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
    "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo "
    "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
    "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
    "WHERE a.AdmissionStatus = 1 AND t.OccupiedStatus = 1 AND t.AdmissionStatus = 1 AND ");

}  // namespace

frmIPBillStatus::frmIPBillStatus(QWidget* parent) : ui::Form(parent) {
    setObjectName(WindowName);
    setWindowTitle(Caption);
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    StayBoxes::build(*fraEntry, rows, "txtname", 5)
        .assignTo(txtcode, cmdPatientcode, txtname, txtAge, txtSex, txtIPno, txtDoctor);
    txtDOA = billingBox(fraEntry, "txtDOA", 0, true);
    txtWard = billingBox(fraEntry, "txtWard", 0, true);
    txtBed = billingBox(fraEntry, "txtBed", 0, true);
    optAuto = new QRadioButton(QStringLiteral("Auto"), fraEntry);
    optAuto->setObjectName(QStringLiteral("optAuto"));
    optManual = new QRadioButton(QStringLiteral("Manual"), fraEntry);
    optManual->setObjectName(QStringLiteral("optManual"));
    rows.add(QStringLiteral("Dt. of Adm."), txtDOA);
    rows.add(QStringLiteral("Ward"), txtWard);
    rows.add(QStringLiteral("Bed"), txtBed);
    auto* options = new QWidget(fraEntry);
    options->setLayout(ui::sideBySide({optAuto, optManual}, 0));
    options->layout()->setContentsMargins(0, 0, 0, 0);
    rows.addUnlabelled(options);

    using ui::CellKind;
    sprDetails = new ui::EntryGrid(this, QStringLiteral("sprDetails"),
                                   {
                                       {.header = QStringLiteral("Date"), .widthTwips = 2200, .locked = true},
                                       {.header = QStringLiteral("Description"), .widthTwips = 5200, .locked = true},
                                       {.header = QStringLiteral("Bill Amount"), .widthTwips = 1600, .locked = true},
                                       {.header = QStringLiteral("Amount Received"), .widthTwips = 1700, .locked = true},
                                       {.header = QString(), .widthTwips = 0, .locked = true},
                                   },
                                   ShownRows);

    txtTotalamt = billingBox(this, "txtTotalamt", 0, true);
    txtTotalReceived = billingBox(this, "txtTotalReceived", 0, true);
    txtTotalReceived->setToolTip(QStringLiteral("Advance Received Amount"));
    txtBalance = billingBox(this, "txtBalance", 0, true);
    txtBalance->setToolTip(QStringLiteral("Balance Amount"));
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    totals->addWidget(txtTotalamt);
    totals->addWidget(txtTotalReceived);
    totals->addWidget(new QLabel(QStringLiteral("Balance"), this));
    totals->addWidget(txtBalance);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click Here For New"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("Pre&view"),
                                   QStringLiteral("Click Here To Preview"));
    btnPrint = ui::commandButton(this, QStringLiteral("btnPrint"), QStringLiteral("&Print"),
                                 QStringLiteral("Click Here To Print"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(sprDetails, 1);
    layout->addLayout(totals);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {btnNew, btnPreview, btnPrint, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F11, Qt::Key_F12}));
    resize(ui::twipsSize(11500, 8000, this));
    bindKey(Qt::Key_F3, btnNew);
    bindKey(Qt::Key_F4, btnExit);
    bindKey(Qt::Key_F11, btnPreview);
    bindKey(Qt::Key_F12, btnPrint);

    connect(btnNew, &QPushButton::clicked, this, &frmIPBillStatus::btnNew_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmIPBillStatus::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmIPBillStatus::btnPrint_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPBillStatus::cmdPatientcode_Click);
    connect(optAuto, &QRadioButton::clicked, this, &frmIPBillStatus::optAuto_Click);
    connect(optManual, &QRadioButton::clicked, this, &frmIPBillStatus::optManual_Click);
    txtcode->installEventFilter(this);
    optAuto->setChecked(true);
    clock_ = [] { return QDateTime::currentDateTime(); };
}

bool frmIPBillStatus::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

void frmIPBillStatus::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        log(QStringLiteral("Form_Load"), [&] {
            optAuto->setChecked(true);
            Record_Action(WindowName, RightAccess, QString());
        });
    }
}

void frmIPBillStatus::fnCleartext() {
    for (QLineEdit* field : {txtcode, txtname, txtAge, txtSex, txtIPno, txtDoctor, txtDOA, txtWard, txtBed,
                             txtTotalamt, txtTotalReceived, txtBalance})
        field->clear();
    lines_.clear();
    shownPatient_ = 0;
    sprDetails->resetRows(ShownRows);
}

void frmIPBillStatus::btnNew_Click() {
    fnCleartext();
    txtcode->setEnabled(true);
    txtcode->setFocus(Qt::OtherFocusReason);
}

bool frmIPBillStatus::showAdmission(const QString& condition, const QVariant& value) {
    QSqlQuery row = dbConn().read(AdmissionSql + condition + QStringLiteral(" ORDER BY t.Tr_FromDate DESC, t.Entryno DESC"),
                                  {value});
    if (!row.next())
        return false;
    txtIPno->setText(textOf(row.value(0)).trimmed());
    shownPatient_ = row.value(1).toInt();
    txtcode->setText(QString::number(shownPatient_));
    txtname->setText(textOf(row.value(2)));
    txtAge->setText(textOf(row.value(3)));
    txtSex->setText(textOf(row.value(4)));
    txtDoctor->setText(textOf(row.value(5)));
    txtDOA->setText(row.value(6).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    txtWard->setText(textOf(row.value(7)));
    txtBed->setText(textOf(row.value(8)));
    return true;
}

bool frmIPBillStatus::fnDisplay() {
    bool shown = false;
    log(QStringLiteral("fnDisplay"), [&] {
        shown = showAdmission(QStringLiteral("a.IPNo = ?"), ipNo_.trimmed());
        if (!shown)
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
    });
    return shown;
}

// The gathering runs whole or not at all: a failure leaves no part of a bill on show.
void frmIPBillStatus::fnLoadLines() {
    lines_.clear();
    try {
        lines_ = gatherStay(ipNo_, optAuto->isChecked(), GatheringHost::BillStatus, clock_());
    } catch (...) {
        lines_.clear();
        if (!isCurrentDatabaseFault(FaultAt::Action, true)) {
            const ErrorInfo error = ErrorInfo::current();
            Log_Error(WindowName, QStringLiteral("fnLoadTransactions"), error);
            Messages::show(QStringLiteral("The charges of this admission could not be read: ") + error.description,
                           loginContext().MsgTitle, Messages::Icon::Critical);
        }
    }
    sprDetails->resetRows(gridRowsFor(int(lines_.size())));
    int row = 0;
    for (const FinalBillLine& line : lines_) {
        sprDetails->setText(row, Column::Date, line.dateText());
        sprDetails->setText(row, Column::Description, line.description);
        sprDetails->setText(row, Column::Due, billing::twoDecimalText(line.amountDue));
        sprDetails->setText(row, Column::Received, billing::twoDecimalText(line.amountReceived));
        sprDetails->setText(row, Column::Kind, QString::number(line.kind));
        ++row;
    }
}

void frmIPBillStatus::fnCalcTotal() {
    log(QStringLiteral("fnCalcTotal"), [&] {
        const BillTotals totals = billTotals(lines_);
        txtTotalamt->setText(billing::twoDecimalText(totals.billed));
        txtTotalReceived->setText(billing::twoDecimalText(totals.received));
        txtBalance->setText(billing::twoDecimalText(totals.balance));
    });
}

void frmIPBillStatus::refresh() {
    fnLoadLines();
    fnCalcTotal();
}

void frmIPBillStatus::txtcode_Validate() {
    log(QStringLiteral("txtcode_Validate"), [&] {
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty())
            return;
        fnCleartext();
        if (!showAdmission(QStringLiteral("a.PatientCode = ?"), code.toInt())) {
            Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        ipNo_ = txtIPno->text().trimmed();
        refresh();
        focusNextChild();
    });
}

void frmIPBillStatus::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        const QString picked = pickStay(StaySearch::UnbilledAnyFlag, false, 3);
        if (picked.isEmpty())
            return;
        ipNo_ = picked;
        // An admission without its display row keeps no other patient's fields on show.
        if (!fnDisplay()) {
            for (QLineEdit* field : {txtcode, txtname, txtAge, txtSex, txtDoctor, txtDOA, txtWard, txtBed})
                field->clear();
            txtIPno->setText(ipNo_);
        }
        refresh();
    });
}

void frmIPBillStatus::optAuto_Click() {
    if (txtname->text().trimmed().size() > 3 && ipNo_.trimmed().size() > 5) {
        fnDisplay();
        refresh();
        sprDetails->setFocus(Qt::OtherFocusReason);
    }
}

void frmIPBillStatus::optManual_Click() { optAuto_Click(); }

void frmIPBillStatus::print(bool toPrinter) {
    Handle(WindowName, toPrinter ? QStringLiteral("btnPrint_Click") : QStringLiteral("btnPreview_Click"),
           OnFailure::LogOnly, [&] {
               ReportRun run;
               run.formName = WindowName;
               run.procedureName = QStringLiteral("Crystal_Report_Print");
               run.formCaption = windowTitle();
               run.parent = this;
               run.builtin = [] { return crpIPBillStatus(); };
               run.procedure = QStringLiteral("SP_RptIP_BillStatus");
               run.printCode = IPBillStatusPrintCode;
               run.parameters = stayReportParameters(ipNo_);
               Print_Document(toPrinter, run, std::nullopt);
           });
}

void frmIPBillStatus::btnPreview_Click() { print(false); }
void frmIPBillStatus::btnPrint_Click() { print(true); }

bool frmIPBillStatus::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (focusWidget() == txtcode &&
        patientCodeKey(event, *txtcode, [this] { cmdPatientcode_Click(); }, [this] { txtcode_Validate(); }))
        return true;
    if (mods == Qt::NoModifier && (key == Qt::Key_F7 || key == Qt::Key_F10))
        return true;
    return Form::previewKey(event);
}

bool frmIPBillStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtcode && leavesNewCode(event, *txtcode, shownPatient_))
        txtcode_Validate();
    return Form::eventFilter(watched, event);
}

void registerIPBillStatusForms() {
    registerIPPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmIPBillStatus(parent); });
}

}  // namespace tervian::ip
