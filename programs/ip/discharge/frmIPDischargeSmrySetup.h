#pragma once

#include "programs/ip/discharge/DischargeRecords.h"
#include "shared/masters/DocumentForm.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::ip {

// The templates discharge summaries are written from: a header type and lines of a
// heading, a sub-heading and a rich-text description. Lines are entered in the boxes and
// the editor, added to the grid or written over its active line, and saved together;
// a ticked "Del" line is not saved. Preview lists the company's templates.
class frmIPDischargeSmrySetup : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPDischargeSmrySetup(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Loads the template of the code (its lines, mode "C"); false when it is not there.
    bool fnDisplayDetails(qint32 code);
    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnSearch_Click();
    void btnPreview_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();

protected:
    bool fnValidation() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;

private:
    enum Column { Del, Heading, SubHeading, Description };
    SummaryTemplate entered() const;
    int lineCount() const;
    void showLine(int row);
    void clearLineBoxes();

    QLineEdit* txtcode = nullptr;
    QLineEdit* txtType = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtSubHeader = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QTextEdit* rtxtDetails = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
};

// Registers the discharge windows and the templates' list query.
void registerDischargeForms();

}  // namespace tervian::ip
