#pragma once

#include "platform/ui/Form.h"
#include "runtime/ReportLogon.h"

#include <QApplication>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tervian::reports {

// The frame every report form shares: the fixed "Report" dialog on its grey ground, the
// heading band above the filters, the hidden-or-shown "with Detail" box, "&Execute" and
// "&Close" below them and the key status bar. F5 runs, F1 is text only, an apostrophe types
// a backquote; closing, however it happens, sets the menu's report type back to 0.
class ReportForm : public ui::Form {
    Q_OBJECT
public:
    static const QString Caption;
    ~ReportForm() override;

    bool previewKey(QKeyEvent* event) override;

    // The form's run, which "&Execute" and F5 make.
    virtual void cmdExecute_Click() = 0;
    void cmdExit_Click();

protected:
    // Builds the dialog and its heading band; the form then adds its filters to body().
    ReportForm(const QString& formName, QWidget* parent);

    QVBoxLayout* body() const { return m_body; }
    // Puts the detail box, the buttons and the status bar below the filters; called once,
    // after them, so the focus passes through the filters first.
    void finishFrame(const char* executeTip);

    // True when the user may preview; otherwise the refusal is shown.
    bool mayPreview() const;
    // Runs the report into the viewer under the form's name and caption, and records the
    // preview when the viewer showed.
    void preview(runtime::ReportRun run);

    // The code of the list's chosen entry, 0 for none.
    static qint32 chosenListCode(const QComboBox& list);

    QLabel* lblHeading;
    QCheckBox* chkDetail = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    const QString m_formName;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_body;
};

// The hourglass while a list fills; back to the default pointer however the set-up ends.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace tervian::reports
