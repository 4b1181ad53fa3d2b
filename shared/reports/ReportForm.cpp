#include "shared/reports/ReportForm.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::reports {

const QString ReportForm::Caption = QStringLiteral("Report");

ReportForm::ReportForm(const QString& formName, QWidget* parent) : Form(parent), m_formName(formName) {
    setObjectName(formName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closes at once, without a question
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsSize(8265, 6045, this));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(241, 241, 241));
    setPalette(background);
    setAutoFillBackground(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    setFont(verdana);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    lblHeading = new QLabel(QStringLiteral("Heading"), this);
    lblHeading->setObjectName("lblHeading");
    lblHeading->setAlignment(Qt::AlignCenter);
    QFont headingFont(QStringLiteral("Verdana"));
    headingFont.setPointSizeF(14.25);
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);
    lblHeading->setStyleSheet(QStringLiteral("color: white; background-color: rgb(23, 100, 136); padding: 6px;"));
    m_layout->addWidget(lblHeading);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 8, 12, 8);
}

void ReportForm::finishFrame(const char* executeTip) {
    chkDetail = new QCheckBox(QStringLiteral("with Detail"), this);
    chkDetail->setObjectName("chkDetail");
    m_body->addWidget(chkDetail);
    m_body->addStretch(1);

    cmdExecute = ui::commandButton(this, "cmdExecute", "&Execute", QString::fromLatin1(executeTip));
    cmdExit = ui::commandButton(this, "cmdExit", "&Close", "Click Here To Close The Window");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdExecute);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    m_body->addLayout(buttons);
    m_layout->addLayout(m_body, 1);

    QStatusBar* status = ui::keyStatusBar(this, {Qt::Key_F4});
    status->addWidget(new QLabel(QStringLiteral("F5 - Execute"), status), 1);
    m_layout->addWidget(status);

    connect(cmdExecute, &QPushButton::clicked, this, &ReportForm::cmdExecute_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ReportForm::cmdExit_Click);
    connect(this, &QDialog::finished, this, [] { runtime::programState().ReportType = 0; });
}

ReportForm::~ReportForm() { runtime::programState().ReportType = 0; }

bool ReportForm::previewKey(QKeyEvent* event) {
    bool used = false;
    runtime::Handle(m_formName, "Form_KeyDown", runtime::OnFailure::LogOnly, [&] {
        if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F5) {
            cmdExecute_Click();
            used = true;
        } else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F1) {
            used = true;  // the "F1 - Help" panel is text only; the help is Ctrl+K
        } else if (masters::apostropheAsBackquote(*event, QApplication::focusWidget())) {
            used = true;
        }
    });
    return used || Form::previewKey(event);
}

void ReportForm::cmdExit_Click() {
    runtime::Handle(m_formName, "cmdExit_Click", runtime::OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

bool ReportForm::mayPreview() const {
    if (runtime::Get_UserRights(m_formName, runtime::RightPreview))
        return true;
    ui::Messages::show(runtime::AccessDenied, Caption, ui::Messages::Icon::Critical);
    return false;
}

void ReportForm::preview(runtime::ReportRun run) {
    run.formName = m_formName;
    run.procedureName = QStringLiteral("cmdExecute_Click");
    run.formCaption = Caption;
    run.parent = this;
    if (runtime::runReport(false, run))
        runtime::User_Action(runtime::loginContext().UserCode, m_formName, 0, 0, 0, runtime::RightPreview);
}

qint32 ReportForm::chosenListCode(const QComboBox& list) {
    const int index = list.currentIndex();
    return index < 0 || list.count() == 0 ? 0 : list.itemData(index).toInt();
}

}  // namespace tervian::reports
