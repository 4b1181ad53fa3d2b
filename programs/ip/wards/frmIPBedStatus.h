#pragma once

#include "platform/ui/Form.h"
#include "runtime/ReportLogon.h"

#include <QList>
#include <optional>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QScrollArea;
class QTreeWidget;
class QWidget;

namespace tervian::ip {

// The bed status board: the beds of one ward as buttons, 8 a row, occupied beds first,
// or as a list; picking an occupied bed selects its current stay, whose reports the
// patient frame's buttons open. A selection stays until the next one. It only reads.
class frmIPBedStatus : public ui::Form {
    Q_OBJECT
public:
    explicit frmIPBedStatus(QWidget* parent = nullptr);

    static constexpr int ButtonsPerRow = 8;
    qint32 selectedPatientCode() const { return selectedPatient_; }
    QString selectedIPNo() const { return selectedIPNo_; }
    int bedButtonCount() const { return buttons_.size(); }
    QRadioButton* bedButton(int index) const { return buttons_.value(index); }

    void cmdBedstatus_Click();
    void cmdShow_Click();
    void optBed_Click(int index);
    void btnPreview_Click();
    void btnPrint_Click();
    void cmdPatientDetails_Click();
    void cmdBedTransfer_Click();

    bool previewKey(QKeyEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The company and the selected stay's IP number, as the stay's reports take them.
    QList<runtime::ReportParameter> stayParameters() const;
    void fnLoadWard();
    void fnCleartext();
    // The ward code of the ward list's text, or nothing ("Select ward name" told).
    std::optional<qint32> chosenWard();
    void showWard(const QString& procedure, void (frmIPBedStatus::*load)(qint32));
    void fnLoadBedStatus(qint32 ward);
    void fnLoadBedDetails(qint32 ward);
    void fnDisplayDetails(const QString& ipNo);
    void openWardMaster();
    void printBedStatus(bool toPrinter);
    // A detail report of the selected stay: its print settings choose the template (or
    // say why nothing prints), right 8 is asked and action 8 recorded; it always opens in
    // the viewer.
    void printDetail(const QString& procedureName, qint16 printCode, runtime::ReportRun run);
    void fnUnloadObject();

    QComboBox* cboWard = nullptr;
    QScrollArea* scrBeds = nullptr;
    QWidget* fraBeds = nullptr;
    QTreeWidget* lvwBedDetails = nullptr;
    QGroupBox* fraPatient = nullptr;
    QList<QRadioButton*> buttons_;
    qint32 selectedPatient_ = 0;
    QString selectedIPNo_;
    bool enterMovesFocus_ = false;
    bool loaded_ = false;
};

}  // namespace tervian::ip
