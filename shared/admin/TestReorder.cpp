#include "shared/admin/TestReorder.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/SettingsRecords.h"
#include "shared/masters/SaveResult.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString TestReorder::FormName = QStringLiteral("TestReorder");

namespace {

const QString Caption = QStringLiteral("Test Order");

}  // namespace

TestReorder::TestReorder(QWidget* parent) : ui::Form(parent) {
    settingsDialog(*this, FormName, Caption);

    targetList = new QListWidget(this);
    targetList->setObjectName(QStringLiteral("targetList"));
    targetList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    targetList->setFont(QFont(QStringLiteral("Verdana"), 10));
    cmdUp = ui::commandButton(this, QStringLiteral("cmdUp"), QString());
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdDown = ui::commandButton(this, QStringLiteral("cmdDown"), QString());
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdupdate = ui::commandButton(this, QStringLiteral("cmdupdate"), QStringLiteral("Update"),
                                  QStringLiteral("Click Here to Save/Update Information"));
    cmdExit = ui::commandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    bindKey(Qt::Key_F10, cmdupdate);

    auto* listRow = new QGridLayout;
    listRow->addWidget(targetList, 0, 0, 3, 1);
    listRow->addWidget(cmdUp, 0, 1);
    listRow->addWidget(cmdDown, 1, 1);
    listRow->setRowStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdupdate, cmdExit}));
    layout->addWidget(settingsStatusBar(this, QStringLiteral("Update")));
    resize(ui::twipsSize(6500, 7000, this));

    connect(cmdUp, &QPushButton::clicked, this, &TestReorder::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &TestReorder::cmdDown_Click);
    connect(cmdupdate, &QPushButton::clicked, this, &TestReorder::cmdupdate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &TestReorder::cmdExit_Click);

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        populateComboValue();
        Record_Action(FormName, RightAccess);
    });
}

void TestReorder::populateComboValue() {
    targetList->clear();
    Handle(FormName, QStringLiteral("populateComboValue"), OnFailure::LogOnly, [this] {
        for (const OrderedTest& test : testsInOrder()) {
            auto* entry = new QListWidgetItem(test.name + QLatin1Char('(') + test.department + QLatin1Char(')'));
            entry->setData(TestCodeRole, test.code);
            targetList->addItem(entry);
        }
    });
}

void TestReorder::moveCurrent(int step) {
    const int row = targetList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= targetList->count())
        return;
    QListWidgetItem* entry = targetList->item(row);
    entry->setSelected(false);
    targetList->takeItem(row);
    targetList->insertItem(target, entry);
    targetList->setCurrentItem(entry, QItemSelectionModel::Select);
}

void TestReorder::cmdUp_Click() {
    Handle(FormName, QStringLiteral("cmdUp_Click"), OnFailure::LogOnly, [this] { moveCurrent(-1); });
}

void TestReorder::cmdDown_Click() {
    Handle(FormName, QStringLiteral("cmdDown_Click"), OnFailure::LogOnly, [this] { moveCurrent(1); });
}

void TestReorder::cmdupdate_Click() {
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
        return;
    }
    // The whole order or none of it: a failing test rolls the others back and is told.
    QList<qint32> codes;
    for (int row = 0; row < targetList->count(); ++row)
        codes.append(targetList->item(row)->data(TestCodeRole).toInt());
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdupdate_Click"), [&] {
        saveTestOrder(codes);
        return masters::SaveResult::saved();
    });
    if (!saved || !saved->isSaved())
        return;
    Messages::show(QStringLiteral("Test Order saved Sucessfully"), loginContext().MsgTitle);
    Record_Action(FormName, RightUpdate);
}

void TestReorder::cmdExit_Click() {
    Handle(FormName, QStringLiteral("cmdExit_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

}  // namespace tervian::admin
