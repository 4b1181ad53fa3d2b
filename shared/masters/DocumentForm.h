#pragma once

#include "platform/ui/Form.h"
#include "shared/masters/SaveResult.h"
#include "platform/ui/Messages.h"
#include "runtime/DocumentPrint.h"
#include "runtime/ReportLogon.h"

#include <QPointer>
#include <QString>
#include <optional>

class QFrame;
class QPushButton;
class QStatusBar;

namespace tervian::masters {

// What makes one document form: its window, numbering, messages and print code.
struct DocumentConfig {
    QString windowName;  // object name; the name of its rights, actions and log rows
    QString caption;

    // The document's table: the boxes named after its columns take no more than those
    // columns hold. The document is numbered by its records' save, never here.
    QString documentTable;
    qint16 printCode = 0;  // its PRINTSETTINGS row; 0: the document does not print
    QString documentKind;  // text print format kind, in capitals ("OP BILLING")

    // Empty saved or updated text: the form tells the user itself in afterSave. A saved
    // result's own notice is told in its place.
    QString msgSaved = QStringLiteral("Data Saved Successfully");
    QString msgUpdated = QStringLiteral("Data Updated Successfully");
    QString msgUpdateQuestion;  // asked before an update; empty: none
    QString msgPrintQuestion = QStringLiteral("Do You Want Print");  // after a new document; empty: none
    QString msgDeleteQuestion = QStringLiteral("Are You Sure To Delete");
    QString msgDeleted = QStringLiteral("Data Deleted Successfully");
    // Told when the delete question is answered No, and the form starts a new document;
    // empty: nothing is told and the document stays shown, still to be deleted.
    Notice deleteIgnored{QStringLiteral("Deletion Ignored"), Notice::Title::Caption, ui::Messages::Icon::Critical};
    bool printQuestionAfterUpdate = false;  // msgPrintQuestion after an update too
    bool ignoredDeleteRecorded = false;     // a delete answered No records the delete action too
    int deleteActionRows = 1;               // delete actions a delete (or a recorded No) leaves
    QString msgNotFound = QStringLiteral("Record not found");
    bool newAfterRefusedSave = true;  // a refused right 2 or 3 starts a new document
    bool newAfterRefusedDelete = false;  // a refused right 4 starts a new document (else the document stays)
    bool actionCarriesNumber = true;  // the user actions name the document number (else 0)
    bool textPrintFormat = true;      // print type 1 prints the text print format (else nothing)
};

// The document form: modes Add and Change (a shown document), the command buttons
// New, Save/Update, Delete, Search, Preview, Print and Close with rights 2, 3, 4, 8 and
// 6, the user actions, questions asked before the save, a failed save told to the user
// with the entry kept for another try, and Preview and Print through the print settings.
// A document form fills its value object from its fields and hands it to its records
// entry point in the hooks below; that entry point is the one the tests and the
// benchmarks call too, and it opens its own transaction, numbers a new document under
// its lock and checks the document's rules.
class DocumentForm : public ui::Form {
    Q_OBJECT
public:
    using SaveResult = masters::SaveResult;
    using Notice = masters::Notice;

    explicit DocumentForm(DocumentConfig config, QWidget* parent = nullptr);

    const DocumentConfig& config() const { return config_; }
    DocumentMode documentMode() const { return mode_; }
    bool adding() const { return mode_ == DocumentMode::Add; }
    // The mode by its letter, as the window has always named it: "A" or "C".
    QString mode() const;
    // The number of the document shown (0 in mode Add before a save).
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
    // Shows a saved document: mode Change, Update caption, Delete, Preview and Print on.
    void showDocument(qint32 number);
    // Changes the mode or the number alone (a document that turned out not to exist).
    void setMode(DocumentMode mode) { mode_ = mode; }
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
    // The hooks below call one records entry point each, which runs in a transaction of
    // its own and leaves nothing behind unless it answers Saved (a refusal it throws or
    // answers rolls it back whole); a refusal is told after the locks are gone and the
    // entry stays on the form. Nothing waits on the user inside them.
    // Writes a new document through the entry point that numbers it. Saved carries the
    // number it was saved under.
    virtual SaveResult saveDocument() = 0;
    // Writes the shown document back; NotFound when it is no longer there (msgNotFound is
    // told).
    virtual SaveResult updateDocument(qint32 number) { return SaveResult::notFound(); }
    // Removes the shown document; NotFound when it is no longer there (removed at another
    // counter meanwhile: msgNotFound is told instead of the deleted message). A db::DbError
    // of the kind IntegrityViolation (other records still hold it) removes nothing and is
    // told.
    virtual SaveResult deleteDocument(qint32 number) { return SaveResult::saved(number); }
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

    // Tells a result other than Saved (and puts the entry back to a refusal's field); false
    // for Saved.
    bool told(const SaveResult& result);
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
    // Shows a notice under its title.
    void notify(const Notice& notice) const;

    DocumentMode mode_ = DocumentMode::Add;
    qint32 documentNo_ = 0;
    bool shown_ = false;
};

}  // namespace tervian::masters
