#include "shared/admin/frmUserAction.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/AdminWindows.h"
#include "shared/admin/UserActionRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmUserAction::FormName = QStringLiteral("frmUserAction");

namespace {

const QString Caption = QStringLiteral("User Action");
const QString DateText = QStringLiteral("dd/MM/yyyy");
const QString ExcelFilter = QStringLiteral("Excel File (*.xlsx)");
const QString HtmlFilter = QStringLiteral("HTML File (*.htm)");

const char* const ActionNames[] = {"Access", "Save",    "Update", "Delete", "Process",
                                   "Print",  "Export",  "Preview", "SMS",   "Email"};

enum Column { ColNumber, ColTime, ColLogin, ColForm, ColRef, ColAction, ColumnCount };

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QDateEdit* datePicker(QWidget* parent, const char* name, const char* tip) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setToolTip(QString::fromLatin1(tip));
    picker->setDisplayFormat(DateText);
    picker->setCalendarPopup(true);
    return picker;
}

QComboBox* combo(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

}  // namespace

QString frmUserAction::actionName(int number) {
    return number >= 1 && number <= 10 ? QString::fromLatin1(ActionNames[number - 1]) : QString();
}

frmUserAction::frmUserAction(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closing asks through Terminate
    setStyleSheet(QStringLiteral("QDialog { background: rgb(241, 241, 241); }"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    setFont(verdana);

    auto* filters = ui::groupBox(this, QStringLiteral("fraFilter"), QString());
    dtpFrom = datePicker(filters, "dtpFrom", "Select FromDate");
    dtpTo = datePicker(filters, "dtpTo", "Select To Date");
    cmbUserAction = combo(filters, "cmbUserAction", "Select UserAction");
    cmbUserAction->addItem(QStringLiteral("All"), 0);
    for (int n = 1; n <= 10; ++n)
        cmbUserAction->addItem(actionName(n), n);
    cmbFormName = combo(filters, "cmbFormName", "Select FormName");
    cmbUserName = combo(filters, "cmbUserName", "Select User Name");
    chkComplete = new QCheckBox(QStringLiteral("Complete"), filters);
    chkComplete->setObjectName(QStringLiteral("chkComplete"));
    chkComplete->setToolTip(QStringLiteral("Select Your Option"));
    ui::FieldRows rows(*filters, 2);
    rows.add(QStringLiteral("From Date"), dtpFrom);
    rows.add(QStringLiteral("To Date"), dtpTo);
    rows.add(QStringLiteral("User Action"), cmbUserAction);
    rows.add(QStringLiteral("Form Name"), cmbFormName);
    rows.add(QStringLiteral("User Name"), cmbUserName);
    rows.add(QString(), chkComplete);

    btnProcess = ui::commandButton(this, QStringLiteral("btnProcess"), QStringLiteral("P&rocess"),
                                   QStringLiteral("Click here to Process"));
    cmdExport = ui::commandButton(this, QStringLiteral("cmdExport"), QStringLiteral("&Export"),
                                  QStringLiteral("Click here to Export"));
    btnRemove = ui::commandButton(this, QStringLiteral("btnRemove"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click Here To Delete The Selected UserAction Details"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));

    grdUserAction = new QTableWidget(0, ColumnCount, this);
    grdUserAction->setObjectName(QStringLiteral("grdUserAction"));
    grdUserAction->setToolTip(QStringLiteral("UserAction"));
    grdUserAction->verticalHeader()->hide();
    grdUserAction->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {btnProcess, cmdExport, btnRemove, btnExit}));
    layout->addWidget(grdUserAction, 1);
    resize(ui::twipsSize(15105, 9540, this));

    connect(btnProcess, &QPushButton::clicked, this, &frmUserAction::btnProcess_Click);
    connect(btnRemove, &QPushButton::clicked, this, &frmUserAction::btnRemove_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmUserAction::cmdExport_Click);
    connect(btnExit, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnExit_Click"), [this] { Terminate(false, *this); }); });

    Form_Load();
}

bool frmUserAction::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void frmUserAction::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Record_Action(FormName, RightAccess);
        Grid_Align();
        Load_User();
        Load_Form();
        cmbUserAction->setCurrentIndex(0);
        dtpFrom->setDate(QDate::currentDate());
        dtpTo->setDate(QDate::currentDate());
    });
}

void frmUserAction::Grid_Align() {
    handle(QStringLiteral("Grid_Align"), [&] {
        grdUserAction->setRowCount(0);
        grdUserAction->setHorizontalHeaderLabels({QStringLiteral("SI"), QStringLiteral("Action Date Time"),
                                                  QStringLiteral("Login Name"), QStringLiteral("Form Display Name"),
                                                  QStringLiteral("Refer No"), QStringLiteral("User Action")});
        const int widths[] = {500, 2500, 2000, 3500, 2000, 2000};
        for (int c = 0; c < ColumnCount; ++c)
            grdUserAction->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
    });
}

void frmUserAction::Load_User() {
    handle(QStringLiteral("Load_User"), [&] {
        cmbUserName->clear();
        cmbUserName->addItem(QStringLiteral("All"), 0);
        QSqlQuery rows = dbConn().read(
            QStringLiteral("SELECT Usercode, Username FROM Adm_user WHERE Activeflag = 1 ORDER BY Usercode"));
        while (rows.next())
            cmbUserName->addItem(textOf(rows.value(1)), rows.value(0).toInt());
        cmbUserName->setCurrentIndex(0);
    });
}

void frmUserAction::Load_Form() {
    handle(QStringLiteral("Load_Form"), [&] {
        cmbFormName->clear();
        cmbFormName->addItem(QStringLiteral("All"), 0);
        QSqlQuery rows = dbConn().read(QStringLiteral(
            "SELECT FormCode, FormDescription FROM FORMMASTER WHERE ActiveStatus = 1 ORDER BY FormCode"));
        while (rows.next())
            cmbFormName->addItem(textOf(rows.value(1)), rows.value(0).toInt());
        cmbFormName->setCurrentIndex(0);
    });
}

UserActionFilter frmUserAction::filter() const {
    UserActionFilter f;
    f.from = dtpFrom->date();
    f.to = dtpTo->date();
    if (cmbUserName->currentIndex() > 0)
        f.userCode = cmbUserName->currentData().toInt();
    if (cmbUserAction->currentIndex() > 0)
        f.action = cmbUserAction->currentData().toInt();
    if (cmbFormName->currentIndex() > 0) {
        f.formCode = cmbFormName->currentData().toInt();
        f.formDescription = cmbFormName->currentText();
    }
    return f;
}

void frmUserAction::btnProcess_Click() {
    handle(QStringLiteral("btnProcess_Click"), [&] {
        if (!Get_UserRights(FormName, RightProcess)) {
            Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        grdUserAction->setRowCount(0);
        QSqlQuery rows = userActions(filter());
        grdUserAction->setUpdatesEnabled(false);
        while (rows.next()) {
            const int row = grdUserAction->rowCount();
            grdUserAction->insertRow(row);
            const QString cells[] = {QString::number(row + 1),      textOf(rows.value(0)), textOf(rows.value(1)),
                                     textOf(rows.value(2)),         textOf(rows.value(3)),
                                     actionName(rows.value(4).isNull() ? 0 : rows.value(4).toInt())};
            for (int c = 0; c < ColumnCount; ++c)
                grdUserAction->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
        grdUserAction->setUpdatesEnabled(true);
    });
}

void frmUserAction::btnRemove_Click() {
    handle(
        QStringLiteral("btnRemove_Click"),
        [&] {
            if (!Get_UserRights(FormName, RightDelete)) {
                Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                return;
            }
            if (Messages::show(QStringLiteral("Are You Sure To Delete"), {}, Messages::Icon::Question,
                               Messages::Buttons::YesNo, Messages::Answer::No)
                != Messages::Answer::Yes) {
                Messages::show(QStringLiteral("Deletion Ignored"), Caption, Messages::Icon::Information);
                return;
            }
            const bool complete = chkComplete->isChecked();
            deleteUserActions(filter(), complete);
            const QString reference = complete ? QStringLiteral("Complete")
                                               : dtpFrom->date().toString(DateText) + QStringLiteral(" - ")
                                                     + dtpTo->date().toString(DateText);
            // Recorded after the deletion, so an emptied log still says who emptied it.
            Record_Action(FormName, RightDelete, reference);
            Messages::show(QStringLiteral("Deleted Successfully"), Caption, Messages::Icon::Information);
            grdUserAction->setRowCount(0);
        },
        true);
}

void frmUserAction::cmdExport_Click() {
    handle(
        QStringLiteral("cmdExport_Click"),
        [&] {
            if (!Get_UserRights(FormName, RightExport)) {
                Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                return;
            }
            if (grdUserAction->rowCount() == 0) {
                Messages::show(QStringLiteral("No Results to Export"), Caption, Messages::Icon::Information);
                return;
            }
            QFileDialog dialog(this, Caption);
            dialog.setObjectName(QStringLiteral("CommonDialog1"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilters({ExcelFilter, HtmlFilter});
            dialog.selectNameFilter(ExcelFilter);
            dialog.selectFile(QStringLiteral("UserActionReport"));
            if (ui::Modal::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return;
            QString path = dialog.selectedFiles().constFirst();
            if (path.trimmed().isEmpty())
                return;
            const bool asHtml = dialog.selectedNameFilter() == HtmlFilter;
            const QString extension = asHtml ? QStringLiteral(".htm") : QStringLiteral(".xlsx");
            if (!path.endsWith(extension, Qt::CaseInsensitive))
                path += extension;
            const QString title = QStringLiteral("UserAction Report as on ") + dtpFrom->date().toString(DateText);
            QString reason;
            // The workbook is written beside the window, with its progress and Cancel.
            if (!ExportToExcel(path, QString(), title, *grdUserAction, asHtml, &reason)) {
                // An export that failed or was cancelled is not recorded as done. A Cancel is
                // what the user asked for: nothing more is said of it.
                if (exportCancelled(reason))
                    return;
                // The reason under the message: the user can mend a missing folder or a full
                // disk.
                Messages::show(QStringLiteral("Unable To Export The Data's !!")
                                   + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason),
                               Caption, Messages::Icon::Warning);
                return;
            }
            Messages::show(QStringLiteral("Data's Are Exported Successfully"), Caption, Messages::Icon::Information);
            Record_Action(FormName, RightExport, CurrentRefNo());
        },
        true);
}

bool frmUserAction::previewKey(QKeyEvent* event) {
    if (event->text() == QLatin1String("'"))
        return true;  // apostrophes are dropped
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return ui::Form::previewKey(event);
    if (closingKey(*this, FormName, event->key()))
        return true;
    switch (event->key()) {
    case Qt::Key_F2:
        if (dtpFrom->isEnabled())
            dtpFrom->setFocus();
        return true;
    case Qt::Key_F5:
        btnProcess_Click();
        return true;
    case Qt::Key_F12:
        cmdExport_Click();
        return true;
    default:
        return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::admin
