#pragma once

#include "programs/lab/vocabulary/LabEntryForm.h"
#include "programs/lab/vocabulary/PickListRecords.h"
#include "shared/masters/SaveResult.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::lab {

// "Test Pick List Master": the ready-made result texts of a test property, chosen from the
// result descriptions of the property's input type.
class frmpicklist : public LabEntryForm {
    Q_OBJECT
public:
    explicit frmpicklist(QWidget* parent = nullptr);

    masters::DocumentMode mode() const { return mode_; }
    // The value search for the grid's current row.
    void testNameSearch();
    // Empties the grid to one empty row.
    void ClearGrid();

    bool previewKey(QKeyEvent* event) override;

protected:
    void formLoaded() override;

private:
    void fnLoad(const QString& text);
    void fnDisplayDetails(qint32 testCode, qint16 propertyNo);
    bool fnValidation();
    void chooseTest();
    void chooseProperty();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnSearch_Click();
    void setPropertyOpen(bool open);
    void placeCursorOnLastRow();
    void buildViewFace();
    void btnView_Click();
    void cmdShow_Click();
    void cmdGo_Click();
    void showPage(int page);
    void setPaging(bool forward, bool back);
    void btnPreview_Click();

    QLineEdit* txtTestName = nullptr;
    QPushButton* cmdTest = nullptr;
    QLineEdit* txtproperty = nullptr;
    QPushButton* cmdProperty = nullptr;
    QTableWidget* fpspicklist = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* flgSearch = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPreview = nullptr;
    QFrame* fraEntry = nullptr;
    QFrame* fraView = nullptr;
    QLineEdit* txtView = nullptr;
    QPushButton* cmdShow = nullptr;
    QLineEdit* txtPageno = nullptr;
    QPushButton* cmdGo = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QTableWidget* flgView = nullptr;
    QLabel* lblRecords = nullptr;
    QList<QStringList> viewRows_;  // what the last Show found, paged in memory
    int page_ = 0;
    int pageCount_ = 0;

    masters::DocumentMode mode_ = masters::DocumentMode::Add;
    qint32 testCode_ = 0;  // 0: no test chosen
    qint16 propertyNo_ = 0;
    QString propertyType_;
};

}  // namespace tervian::lab
