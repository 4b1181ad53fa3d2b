#include "shared/printing/frmCustomerReport.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/printing/PatientCommunication.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmCustomerReport");
const QString Caption = QStringLiteral("Patient Report");
enum Column { Sl, OpNo, Name, Area, City, Mobile, Email, Selected, ColumnCount };
const QColor Ticked(0x80, 0xFF, 0x80);

}  // namespace

frmCustomerReport::frmCustomerReport(QWidget* parent)
    : ui::Form(parent), area_(FormName, QStringLiteral("Gen_Area"), QStringLiteral("Areacode"), QStringLiteral("Areaname")) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);

    auto* filter = new QFrame(this);
    ui::FieldRows rows(*filter, 2);
    rows.add(QStringLiteral("Area Name"),
             area_.build(filter, {QStringLiteral("Enter or Select AreaID"), QStringLiteral("Enter Area Name"),
                                  QStringLiteral("Search for Area ID and Name"), QStringLiteral("Clear ID & Name")}),
             2);
    const SmsListControls controls = smsListControls(*this, *filter, rows);
    chkCheckAll = controls.chkCheckAll;
    lblSMSCount = controls.lblSMSCount;
    cmdSendSMS = controls.cmdSendSMS;
    txtSMSMessage = new QLineEdit(filter);
    txtSMSMessage->setObjectName(QStringLiteral("txtSMSMessage"));
    txtSMSMessage->setToolTip(QStringLiteral("Enter the Send SMS Details"));
    rows.add(QStringLiteral("Enter the Message"), txtSMSMessage, 2);

    grdCustomer = new QTableWidget(0, ColumnCount, this);
    grdCustomer->setObjectName(QStringLiteral("grdCustomer"));
    grdCustomer->setToolTip(QStringLiteral("Show ALl Data"));
    grdCustomer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCustomer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCustomer->verticalHeader()->hide();
    runtime::Set_GridHeader(QStringLiteral("Sl.~Patient OP No~Patient Name~Area Name~City Name~Mobile No~Email~Selected"),
                            QStringLiteral("500~0~5000~2200~1500~1700~3450~0"), *grdCustomer);
    grdCustomer->horizontalHeader()->setFixedHeight(ui::twipsToPixels(300, this));
    grdCustomer->verticalHeader()->setMinimumSectionSize(ui::twipsToPixels(250, this));

    connect(controls.btnProcess, &QPushButton::clicked, this, &frmCustomerReport::btnProcess_Click);
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmCustomerReport::cmdSendSMS_Click);
    connect(controls.btnExit, &QPushButton::clicked, this, &frmCustomerReport::btnExit_Click);
    connect(chkCheckAll, &QCheckBox::clicked, this, &frmCustomerReport::chkCheckAll_Click);
    connect(grdCustomer, &QTableWidget::cellClicked, this, [this](int row, int) { grdCustomer_Click(row); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(grdCustomer, 1);
    layout->addWidget(controls.buttons);
    resize(ui::twipsSize(15000, 8000, this));
}

bool frmCustomerReport::previewKey(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F4:
            closeWithoutAsking();
            return true;
        case Qt::Key_Escape:
            runtime::Terminate(true, *this);
            return true;
        case Qt::Key_F5:
            btnProcess_Click();
            return true;
        case Qt::Key_F8:
            cmdSendSMS_Click();
            return true;
        default:
            break;
        }
    }
    if (area_.codeBoxKey(*event))
        return true;
    return ui::Form::previewKey(event);
}

void frmCustomerReport::btnProcess_Click() {
    grdCustomer->setRowCount(0);
    Handle(FormName, QStringLiteral("btnProcess_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightProcess)) {
            Messages::show(runtime::AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        QString sql = QStringLiteral(
            "SELECT p.Patientcode, p.Patientname, a.Areaname, c.Cityname, p.Mobileno, p.Email "
            "FROM Gen_Patient p JOIN Gen_Area a ON a.Areacode = p.Areacode JOIN Gen_City c ON c.Citycode = a.Citycode");
        QVariantList values;
        if (area_.code() > 0) {
            sql += QStringLiteral(" WHERE p.Areacode = ?");
            values << area_.code();
        }
        sql += QStringLiteral(" ORDER BY p.Patientcode");
        QSqlQuery rows = runtime::dbConn().read(sql, values);
        while (rows.next()) {
            const int row = grdCustomer->rowCount();
            grdCustomer->insertRow(row);
            const QStringList cells = {QString::number(row + 1),   rows.value(0).toString(), rows.value(1).toString(),
                                       rows.value(2).toString(),   rows.value(3).toString(), rows.value(4).toString(),
                                       rows.value(5).toString(),   QString()};
            for (int column = 0; column < ColumnCount; ++column)
                grdCustomer->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        }
    });
}

void frmCustomerReport::tickRow(int row, bool ticked, bool byUser) {
    grdCustomer->item(row, Selected)->setText(ticked ? QStringLiteral("1") : QStringLiteral("0"));
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem* cell = grdCustomer->item(row, column);
        if (ticked)
            cell->setBackground(Ticked);
        else if (byUser)
            cell->setBackground(column == 0 ? palette().color(QPalette::Active, QPalette::Mid) : QColor(Qt::white));
    }
}

void frmCustomerReport::grdCustomer_Click(int row) {
    Handle(FormName, QStringLiteral("grdCustomer_Click"), OnFailure::LogOnly, [&] {
        if (row < 0 || row >= grdCustomer->rowCount())
            return;
        tickRow(row, grdCustomer->item(row, Selected)->text() != QLatin1String("1"), true);
    });
}

void frmCustomerReport::chkCheckAll_Click() {
    Handle(FormName, QStringLiteral("chkCheckAll_Click"), OnFailure::LogOnly, [this] {
        for (int row = 0; row < grdCustomer->rowCount(); ++row)
            tickRow(row, chkCheckAll->isChecked(), true);
    });
}

void frmCustomerReport::cmdSendSMS_Click() {
    Handle(FormName, QStringLiteral("cmdSendSMS_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightSMS)) {
            Messages::show(runtime::AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        const QString text = txtSMSMessage->text().trimmed();
        if (text.isEmpty()) {
            Messages::show(QStringLiteral("Please fill the message to Send"), Caption, Messages::Icon::Critical);
            return;
        }
        if (!gatewayIsSet(Caption))
            return;
        cmdSendSMS->setEnabled(false);
        SmsSending sending;
        lblSMSCount->setText(QStringLiteral("0"));
        const bool finished = Handle(FormName, QStringLiteral("cmdSendSMS_Click"), OnFailure::LogOnly, [&] {
            QVector<SmsJob> jobs;
            for (int row = 0; row < grdCustomer->rowCount(); ++row) {
                if (grdCustomer->item(row, Selected)->text() != QLatin1String("1"))
                    continue;
                const QString mobile = grdCustomer->item(row, Mobile)->text();
                if (!mobileDigits(mobile).isEmpty())
                    jobs.append({mobile, text});
            }
            sending.sendList(*this, jobs, [&] { lblSMSCount->setText(QString::number(sending.sent())); });
        });
        cmdSendSMS->setEnabled(true);
        if (finished)
            Messages::show(sending.summary(QStringLiteral("Message Send Sucessfully")), Caption,
                           sending.cancelled() ? Messages::Icon::Warning : Messages::Icon::Information);
    });
}

void frmCustomerReport::btnExit_Click() { runtime::Terminate(true, *this); }

}  // namespace tervian::printing
