#pragma once

#include "platform/ui/Form.h"

#include <QHash>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tervian::admin {

// Empties the masters and transactions the user ticks, in one run that is undone whole
// when a step fails. The laboratory and pharmacy programs see their own frames and the
// accounts' only.
class frmClearDatas : public ui::Form {
    Q_OBJECT
public:
    explicit frmClearDatas(QWidget* parent = nullptr);
    static const QString FormName;
    bool previewKey(QKeyEvent* event) override;

    // The caption of a choice box, by its control name.
    QString caption(const QString& box) const;

public slots:
    void btnNew_Click();
    void btnProcess_Click();
    void btnExit_Click();
    void chkMasterSelectAll_Click();
    void chkTranscationSelectAll_Click();

private:
    QGroupBox* addFrame(QWidget* page, const char* name, const char* title,
                        std::initializer_list<std::pair<const char*, const char*>> boxes, QList<QCheckBox*>& tab);
    void showFramesOfModule(int moduleCode);
    void selectAll(const QCheckBox* selectBox, const QList<QCheckBox*>& tab);

    QTabWidget* SSTab1;
    QCheckBox* chkMasterSelectAll;
    QCheckBox* chkTranscationSelectAll;
    QLabel* lblDeletetableDisplay;
    QPushButton* btnNew;
    QPushButton* btnProcess;
    QPushButton* btnExit;
    QList<QCheckBox*> masterBoxes_;
    QList<QCheckBox*> transactionBoxes_;
    QHash<QString, QGroupBox*> frames_;
};

}  // namespace tervian::admin
