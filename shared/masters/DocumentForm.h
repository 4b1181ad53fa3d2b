#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "runtime/DocumentPrint.h"
#include "runtime/ReportLogon.h"

#include <QString>

class QFrame;
class QPushButton;
class QStatusBar;

namespace tervian::masters {

// What makes one document form: its window, numbering, messages and print code.
struct DocumentConfig {
    QString windowName;  // object name; the name of its rights, actions and log rows
    QString caption;

    // The document number: the next value of this column, taken inside the save's
    // transaction under the table lock. Empty: the document numbers itself.
    QString numberTable;
    QString numberColumn;
    qint16 numberFlag = 0;  // runtime::WholeTable numbers over the whole table
    qint16 printCode = 0;  // its PRINTSETTINGS row; 0: the document does not print
    QString documentKind;  // text print format kind, in capitals ("OP BILLING")

    // Empty saved or updated text: the form tells the user itself in afterSave.
    QString msgSaved = QStringLiteral("Data Saved Successfully");
    QString msgUpdated = QStringLiteral("Data Updated Successfully");
    QString msgUpdateQuestion;  // asked before an update; empty: none
    QString msgPrintQuestion = QStringLiteral("Do You Want Print");  // after a new document; empty: none
    QString msgDeleteQuestion = QStringLiteral("Are You Sure To Delete");
    QString msgDeleted = QStringLiteral("Data Deleted Successfully");
    QString msgDeleteIgnored = QStringLiteral("Deletion Ignored");
    bool deleteIgnoredUnderMessageTitle = false;  // else under the caption
    bool deleteIgnoredInformation = false;        // "Deletion Ignored" with the information icon (else critical)
    bool deletedUnderCaption = false;             // msgDeleted under the caption (else the message title)
    bool printQuestionAfterUpdate = false;        // msgPrintQuestion after an update too
    bool ignoredDeleteRecorded = false;           // a delete answered No records the delete action too
    int deleteActionRows = 1;                     // delete actions a delete (or a recorded No) leaves
    QString msgNotFound = QStringLiteral("Record not found");
    bool newAfterRefusedSave = true;  // a refused right 2 or 3 starts a new document
    bool actionCarriesNumber = true;  // the user actions name the document number (else 0)
    bool textPrintFormat = true;      // print type 1 prints the text print format (else nothing)
    bool tellPrintFailures = false;   // a failed Preview or Print is shown besides logged
};

// The document form: modes "A" (new) and "C" (a shown document), the command buttons
// New, Save/Update, Delete, Search, Preview, Print and Close with rights 2, 3, 4, 8 and
// 6, every save one transaction with its number taken inside it, the user actions,
// questions asked before the transaction starts, a failed save told to the user with
// the entry kept for another try, and Preview and Print through the print settings.
// A document form fills its value object from its fields and hands it to its records
// code in the hooks below.
class DocumentForm : public ui::Form {
    Q_OBJECT
public:
    explicit DocumentForm(DocumentConfig config, QWidget* parent = nullptr);

    const DocumentConfig& config() const { return config_; }
    // "A" while a new document is entered, "C" while a saved one is shown.
    QString mode() const { return mode_; }
    // The number of the document shown (0 in mode "A" before a save).
    qint32 documentNo() const { return documentNo_; }

public slots:
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void btnExit_Click();

protected:
    // Makes the command buttons (all but Search, unless asked) in a frame "fraButton".
    QFrame* buildCommandRow(bool withSearch = true);
    // The status bar naming the keys of the buttons built.
    QStatusBar* buildStatusBar();
    // Shows a saved document: mode "C", Update caption, Delete, Preview and Print on.
    void showDocument(qint32 number);
    // Changes the mode or the number alone (a document that turned out not to exist).
    void setMode(const QString& mode) { mode_ = mode; }
    void setDocumentNo(qint32 number) { documentNo_ = number; }

    // Runs once, when the form is first shown: where a form loads its lists and rights.
    virtual void firstShown() {}
    void showEvent(QShowEvent* event) override;

    // The entry checks: true when the entry passes (each failure shows its message).
    virtual bool fnValidation() { return true; }
    // Checks only a save makes, after fnValidation and before the right: true to go on.
    virtual bool saveChecks() { return true; }
    // Questions put before the save; false stops it. Nothing waits on the user while
    // the transaction holds its locks.
    virtual bool confirmSave() { return true; }
    // Checks of a delete after the entry checks and before its question; false stops it.
    virtual bool confirmDelete() { return true; }
    // The hooks run inside the save's transaction: the records code's statements run on
    // the program's connection, which holds it.
    // Writes a new document; number is the one taken for it (0
    // when the document numbers itself). Returns the number it was saved under, or
    // SaveRefused when a rule checked under the transaction's lock refuses the document:
    // everything rolls back and saveRefused() tells the user, the entry kept.
    virtual qint32 saveDocument(qint32 number) = 0;
    static constexpr qint32 SaveRefused = -1;
    virtual void saveRefused() {}
    // Writes the shown document back; false when it is no longer there, or when a rule
    // checked under the transaction's lock refused it (then updateRefused() tells the user
    // and answers true).
    virtual bool updateDocument(qint32 number) { return false; }
    virtual bool updateRefused() { return false; }
    // Removes the shown document inside the transaction; false when it is no longer there
    // (removed at another counter meanwhile: msgNotFound is told instead of the deleted
    // message), or when a rule checked under the transaction's lock refused it (then
    // deleteRefused() tells the user and answers true). A db::DbError of the kind
    // IntegrityViolation (other records still hold it) removes nothing and is told.
    virtual bool deleteDocument(qint32 number) { return true; }
    virtual bool deleteRefused() { return false; }
    // Empties the fields for a new document.
    virtual void clearDocument() {}
    // After the saved or updated message (the print question follows a new document).
    virtual void afterSave(bool added) {}
    // After the print question of a new document: whether it was answered Yes.
    virtual void afterPrintQuestion(bool printed) {}
    // The report run of Preview and Print (template, named query, parameters).
    virtual runtime::ReportRun reportRun() const;
    // False when the form holds nothing to print: Preview and Print then ask their right
    // and record their action, but print nothing and look for no print settings.
    virtual bool hasPrintableDocument() const { return true; }
    // The request of the text print format (print type 1).
    virtual runtime::TextPrintRequest textPrint() const;

    // Shows the refusal of a right under the window's title; false when refused.
    bool askRight(int right);

    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExit = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    bool handle(const QString& label, const std::function<void()>& work);
    QVariant actionReference(qint32 number) const;
    void recordDeleteActions(qint32 number);
    void printOrPreview(bool toPrinter);

    DocumentConfig config_;
    QString mode_ = QStringLiteral("A");
    qint32 documentNo_ = 0;
    bool shown_ = false;
};

}  // namespace tervian::masters
