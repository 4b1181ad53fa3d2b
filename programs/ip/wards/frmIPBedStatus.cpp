#include "programs/ip/wards/frmIPBedStatus.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/wards/WardReports.h"
#include "runtime/Conversions.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Rights.h"
#include "shared/registration/RegistrationPrint.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::textOf;

namespace {

// The beds of a ward with their current stay only, occupied beds first, then by number.
const char* const WardBeds =
    "SELECT b.Bedcode, b.Bednumber, b.OccupiedStatus, a.IPNo, a.PatientCode, p.Patientname, a.DOA "
    "FROM IP_BedSetup b "
    "LEFT JOIN IP_Admission a ON a.PatientCode = b.Patientcode AND a.AdmissionStatus = 1 AND b.OccupiedStatus = 1 "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "WHERE b.Wardcode = ? ORDER BY b.OccupiedStatus DESC, b.Bednumber, b.Bedcode";

}  // namespace

frmIPBedStatus::frmIPBedStatus(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmIPBedStatus"));
    setWindowTitle(QStringLiteral("IP Bed Status"));
    setConfirmClose(false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Bed Status"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);
    auto* top = new QHBoxLayout;
    cboWard = new QComboBox(this);
    cboWard->setObjectName(QStringLiteral("cboWard"));
    cboWard->setToolTip(QStringLiteral("Select the Ward Name"));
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
    fraBeds = new QWidget(this);
    fraBeds->setObjectName(QStringLiteral("fraBeds"));
    fraBeds->setMinimumSize(ui::twipsSize(ButtonsPerRow * 1650 + 240, 5000, this));
    layout->addWidget(fraBeds, 1);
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
    connect(cmdExit, &QPushButton::clicked, fraPatient, &QWidget::hide);
    connect(cmdBedstatus, &QPushButton::clicked, this, &frmIPBedStatus::cmdBedstatus_Click);
    connect(cmdShow, &QPushButton::clicked, this, &frmIPBedStatus::cmdShow_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    runtime::Handle(objectName(), QStringLiteral("Form_Load"), runtime::OnFailure::LogOnly, [this] { fnLoadWard(); });
}

void frmIPBedStatus::fnLoadWard() {
    cboWard->clear();
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT Wardcode, Wardname FROM IP_Wardsetup "
                                                  "ORDER BY Wardname, Wardcode"));
    while (rows.next())
        cboWard->addItem(textOf(rows.value(1)), rows.value(0).toInt());
}

void frmIPBedStatus::fnUnloadObject() {
    qDeleteAll(buttons_);
    buttons_.clear();
    buttonStays_.clear();
}

void frmIPBedStatus::cmdBedstatus_Click() {
    runtime::Handle(objectName(), QStringLiteral("cmdBedstatus_Click"), runtime::OnFailure::LogOnly, [this] {
        fnUnloadObject();
        lvwBedDetails->hide();
        fraBeds->show();
        if (cboWard->currentIndex() < 0)
            return;
        const int width = ui::twipsToPixels(1650, this);
        const int height = ui::twipsToPixels(495, this);
        const int left = ui::twipsToPixels(120, this);
        QSqlQuery rows = dbConn().exec(QString::fromLatin1(WardBeds), {cboWard->currentData().toInt()});
        while (rows.next()) {
            const int index = buttons_.size();
            auto* button = new QRadioButton(textOf(rows.value(1)), fraBeds);
            button->setObjectName(QStringLiteral("optBed_%1").arg(index));
            const bool occupied = rows.value(2).toInt() == 1;
            button->setStyleSheet(occupied ? QStringLiteral("background-color: #C00000; color: white;")
                                           : QStringLiteral("background-color: #008000; color: white;"));
            button->setGeometry(left + (index % ButtonsPerRow) * width, (index / ButtonsPerRow) * height, width,
                                height);
            button->show();
            connect(button, &QRadioButton::clicked, this, [this, index] { optBed_Click(index); });
            buttons_ << button;
            buttonStays_ << (occupied ? textOf(rows.value(3)) : QString());
        }
    });
}

void frmIPBedStatus::cmdShow_Click() {
    runtime::Handle(objectName(), QStringLiteral("cmdShow_Click"), runtime::OnFailure::LogOnly, [this] {
        fnUnloadObject();
        fraBeds->hide();
        lvwBedDetails->clear();
        lvwBedDetails->show();
        if (cboWard->currentIndex() < 0)
            return;
        QSqlQuery rows = dbConn().exec(QString::fromLatin1(WardBeds), {cboWard->currentData().toInt()});
        while (rows.next()) {
            auto* item = new QTreeWidgetItem(lvwBedDetails);
            item->setText(0, textOf(rows.value(0)));
            item->setText(1, textOf(rows.value(1)));
            item->setText(2, textOf(rows.value(3)));
            item->setText(3, rows.value(4).isNull() ? QString() : textOf(rows.value(4)));
            item->setText(4, textOf(rows.value(5)));
            item->setText(5, rows.value(6).isNull()
                                 ? QString()
                                 : rows.value(6).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }
    });
}

void frmIPBedStatus::optBed_Click(int index) {
    runtime::Handle(objectName(), QStringLiteral("optBed_Click"), runtime::OnFailure::LogOnly, [this, index] {
        const QString ipNo = buttonStays_.value(index);
        QSqlQuery row = dbConn().exec(
            QStringLiteral("SELECT a.PatientCode, p.Patientname FROM IP_Admission a "
                           "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                           "WHERE a.IPNo = ? AND a.AdmissionStatus = 1"),
            {ipNo});
        if (ipNo.isEmpty() || !row.next()) {
            // A vacant bed or a stay ended meanwhile: nothing stays selected.
            selectedPatient_ = 0;
            selectedIPNo_.clear();
            fraPatient->hide();
            return;
        }
        selectedPatient_ = row.value(0).toInt();
        selectedIPNo_ = ipNo;
        fraPatient->setTitle(textOf(row.value(1)));
        fraPatient->show();
    });
}

// ---- reports

void frmIPBedStatus::printBedStatus(bool toPrinter) {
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
        run.formName = objectName();
        run.procedureName = procedureName;
        run.formCaption = windowTitle();
        run.parent = this;
        run.reportFromFile = settings.printType == 3;
        run.reportFileName = run.reportFromFile ? settings.formatFileName.trimmed() : QString();
        run.printCode = printCode;
        runtime::runReport(false, run);
        runtime::Record_Action(objectName(), 8, 0);
    });
}

void frmIPBedStatus::cmdPatientDetails_Click() {
    runtime::ReportRun run;
    run.builtin = [] { return registration::crpOPPatientDetail(); };
    run.procedure = QStringLiteral("SP_RptOP_PatientDetail");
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

QList<runtime::ReportParameter> frmIPBedStatus::stayParameters() const {
    return {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         runtime::reportValue(runtime::loginContext().CompanyCode)},
        {QStringLiteral("{?@IPNo}"), QStringLiteral("@IPNo"), runtime::reportValue(selectedIPNo_)},
    };
}

void frmIPBedStatus::cmdBedTransfer_Click() {
    runtime::ReportRun run;
    run.builtin = [] { return crpIPBedTransfer(); };
    run.procedure = QStringLiteral("SP_RptIP_BedTransfer_IPno");
    run.parameters = stayParameters();
    printDetail(QStringLiteral("Crystal_Report_Print5"), BedTransferPrintCode, run);
}

}  // namespace tervian::ip
