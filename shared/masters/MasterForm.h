#pragma once

#include "platform/db/Dialect.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "shared/masters/MasterRecords.h"
#include "shared/masters/SaveResult.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQuery;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::report {
class Report;
}

namespace tervian::ui {
class FieldRows;
}

namespace tervian::masters {

// Rows the view face shows at a time.
constexpr int MasterPageRows = 15;

// The text of the delete that the database refuses because other rows refer to the code.
inline const QString ReferencedRowRefusal =
    QStringLiteral("Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");

// Everything that makes one master of the master window: its table, texts, messages,
// rules, grid and list report. The window itself is the same for all of them.
struct MasterConfig {
    QString windowName;  // object name; the name of its rights, actions and log rows
    QString caption;

    QString table;
    QString codeColumn;
    QString nameColumn;
    int nameLimit = 50;
    QString defaultColumn;          // empty: the master has no Default box
    // The 0/1 column of an Active box, ticked on a new row (empty: no Active box). A
    // listing shows it as yesNoText(column) gives it, in the view and the list report alike.
    QString activeColumn;
    bool hasNotRequiredRow = true;  // the code-0 row: never in the entry face; new rows need it
    QString allowedChars;           // special characters the name may hold all the same

    // Control names that differ between masters.
    QString codeBox = QStringLiteral("txtcode");
    QString nameBox = QStringLiteral("txtname");
    QString viewBox = QStringLiteral("txtView");
    QString pageBox = QStringLiteral("txtPageno");

    // Labels and headings.
    QString searchLabel, listTitle, entryHeading, codeLabel, nameLabel, viewHeading, viewLabel;
    QString pageLabel = QStringLiteral("Page No");
    QString searchTip, listTip, codeTip, nameTip;
    // Tool tips of the view face and the command buttons, named by their controls: the
    // pattern's, unless the master's window words its own (empty: no tip).
    struct Tips {
        QString viewBox, cmdShow, pageBox, cmdGo;
        QString cmdFirst = QStringLiteral("Click to view the first page");
        QString cmdPrevious = QStringLiteral("Click to view the previous page");
        QString cmdNext = QStringLiteral("Click to view the next page");
        QString cmdLast = QStringLiteral("Click to view the last page");
        QString btnNew = QStringLiteral("Click here To New");
        QString btnDelete;
        QString btnSave = QStringLiteral("Click Here to Save/Update Information");
        QString btnSearch;
        QString btnView = QStringLiteral("Click Here to View");
        QString btnPreview = QStringLiteral("Click Here To Preview");
        QString btnExit = QStringLiteral("Click Here To Close The Window");
        QString chkDefault;
        QString chkActive;
    } tips;

    // Messages of the checks, the save and the delete.
    QString msgInvalidCode, msgBlankName, msgInvalidChars, msgNameExists;
    QString msgSaved = QStringLiteral("Data Saved Successfully");
    QString msgUpdated = QStringLiteral("Data Updated Successfully");
    // Asked (Yes/No, no icon, message title) after the checks and before the right of a
    // save or an update; No leaves everything as it was. Empty: no question.
    QString msgSaveQuestion, msgUpdateQuestion;
    QString msgDeleteQuestion;
    // The button Enter presses on the delete question, and its icon.
    ui::Messages::Answer deleteQuestionDefault = ui::Messages::Answer::No;
    ui::Messages::Icon deleteQuestionIcon = ui::Messages::Icon::Question;
    QString msgDeleted = QStringLiteral("Data Deleted Successfully");
    QString msgDeleteIgnored = QStringLiteral("Deletion Ignored");
    QString msgAccessDenied;  // a refused right; empty: the runtime's "Access Deneid " 
    bool deleteQuestionUnderCaption = false;  // else under the message title

    // The master's own look at a table that refers to it before a delete (empty column:
    // left to the database); the refusal is titled with the caption. A table that does
    // not exist in the database holds no references.
    QString referenceTable = QStringLiteral("Gen_Patient");
    QString patientColumn;  // the referring column of referenceTable
    // Further tables whose rows name the code.
    QList<MasterReference> references;
    QString msgPatientRefusal;

    // Departures from the pattern.
    bool orderSearchByName = false;       // else by code
    bool newAfterRefusedSave = true;      // a refused right 2 or 3 starts a new entry
    bool keepViewFilter = false;          // View keeps the filter and page boxes
    bool emptyNameOnInvalidChars = false; // the invalid-characters failure empties the name
    bool checkNameOnLeave = false;        // leaving the name box runs the character check
    bool codeBoxEnterDisplays = false;    // Enter in the code box shows the row of its number
    bool searchEmptiesBox = false;        // Search also empties the search box
    bool changeNeedsCode = false;         // mode "C": the code shown must still be in the table
    // The page buttons follow the page after every change of page (First and Prev while
    // past page 1, Next and Last while before the last); else the pattern's rule.
    bool pageButtonsFollowPage = false;
    // F11 runs the preview whatever the Preview button's state (hidden or disabled);
    // else F11 presses the button only while it is visible and enabled.
    bool previewKeyAlwaysPreviews = false;
    // A delete that finds its row gone meanwhile says "Record not found" and records
    // nothing; else it reports the delete.
    bool deleteNeedsRow = false;
    // The duplicate-name check runs once more inside the saving transaction, under the
    // table's lock, so two desks storing one name at once store it once.
    bool recheckNameInSave = false;
    // Shown (information icon) when the database refuses a save because of a reference;
    // empty: the refusal is the save's failure.
    QString msgSaveReferenced;
    // The master has no list report: the preview asks right 8, records action 8 and
    // shows nothing.
    bool previewRecordsOnly = false;
    // The status bar ends with the time of day.
    bool statusClock = false;

    // The view face: the select list (first column = column 1 of the grid), the FROM
    // clause (empty: the table), the name expression the filter matches, the layouts.
    QStringList viewColumns;
    QString viewFrom;
    QString viewNameExpression;
    QString viewOrder;  // empty: the first view column
    QString viewCaptions, viewWidths;
    QString emptyCaptions, emptyWidths;
    Qt::Alignment cellAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QList<int> rightAlignedViewColumns;  // view columns (of viewColumns) shown right-aligned

    // The list report: its template and the named query that gives its rows.
    QString reportTemplate;
    QString reportQuery;

    // Rows the view face shows at a time.
    int pageRows = MasterPageRows;
    // The question closing asks; empty: the form's "Exit (Y/N)".
    QString closeQuestion;
    // The search list: its name, its two headers and the width of the name column in
    // twips (a code column without width is hidden); a search that finds nothing shows
    // one row saying so.
    QString searchListName = QStringLiteral("lvwSearch");
    QStringList searchHeaders{QStringLiteral("Code"), QStringLiteral("Description")};
    // A further column of the table the list shows third (a second key of the row);
    // searchHeaders then names it too.
    QString searchExtraColumn;
    int searchCodeWidth = -1;  // -1: as wide as the list makes it
    bool searchNoRecordsRow = false;
    // The names of the creation and change columns.
    QString createdByColumn = QStringLiteral("Createdby");
    QString createdDateColumn = QStringLiteral("Createddt");
    QString modifiedByColumn = QStringLiteral("Modifiedby");
    QString modifiedDateColumn = QStringLiteral("Modifieddt");
    bool checksBeforeDelete = true;  // a delete runs the entry's checks first
    bool uniqueNames = true;         // two rows may not share a name
    bool previewNeedsRow = false;    // preview only while a stored row is shown
};

// The master window: an entry face (search box and list, the fields of one row) and a
// view face (a read-only grid paged over a snapshot), modes Add (new) and Change, the
// save and the delete through the master records (numbering inside their transaction), name checks, the Default rule, rights 2, 3,
// 4 and 8 with the user actions, and the list report preview. A master configures it
// and adds its own fields through the hooks below.
class MasterForm : public ui::Form {
    Q_OBJECT
public:
    using SaveResult = masters::SaveResult;

    explicit MasterForm(MasterConfig config, QWidget* parent = nullptr);
    ~MasterForm() override;

    const MasterConfig& config() const { return config_; }
    DocumentMode documentMode() const { return mode_; }
    bool adding() const { return mode_ == DocumentMode::Add; }
    // The mode by its letter, as the window has always named it: "A" or "C".
    QString mode() const { return adding() ? QStringLiteral("A") : QStringLiteral("C"); }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

protected:
    enum class CheckResult { Pass, Fail, FailAndGoOn };

    // Builds the controls; a master's constructor calls it once, after its own members
    // exist, so the hooks below can add its fields.
    void build();

    // Hooks of a master with fields of its own.
    virtual void buildOwnFields(ui::FieldRows& fields) { Q_UNUSED(fields); }
    virtual void formLoaded() {}
    // Select list and FROM clause of the display of a row (code, name, default first).
    virtual QStringList ownDisplayColumns() const { return {}; }
    virtual QString displayFrom() const;
    // A column of the master's table as the display statement names it (joins qualify it).
    virtual QString qualified(const QString& column) const { return column; }
    virtual void showOwnFields(const QSqlQuery& row) { Q_UNUSED(row); }
    virtual void clearOwnFields() {}
    // Checks between the character check and the duplicate check.
    virtual CheckResult ownChecks() { return CheckResult::Pass; }
    // The duplicate name is sought within this condition (areas: their city).
    virtual db::Condition duplicateScope() const { return {}; }
    // What names one row beside its code, for a master keyed by code and more: the row
    // about to be shown, or the row shown that a change or a delete acts on.
    enum class RowUse { Display, Change };
    virtual db::Condition rowScope(RowUse use) const { Q_UNUSED(use); return {}; }
    virtual QList<ColumnValue> ownValues() const { return {}; }
    // Masters the window's own rows name beyond its look-ups (a grid's picks): held by the
    // save like each look-up's pick, and refused in words when one was removed meanwhile.
    virtual QList<MasterLink> ownLinks() const { return {}; }
    virtual void trimOwnFields() {}
    virtual void beforeSave() {}
    // The code of a new row, taken inside the insert's transaction (the largest code of
    // the table plus one unless the master keeps a series of its own).
    virtual qint32 nextCode();
    // Who the creation and change columns name (the signed-in user's code).
    virtual QVariant creator() const;
    // Rows of other tables that belong to the row: written (through the area's records)
    // inside the save's transaction after the row itself, and removed inside the delete's
    // transaction before it. A result that is not a save, or a failure, rolls the whole
    // back; the result is told as the save's.
    virtual SaveResult saveOwnRows(qint32 code) { return SaveResult::saved(code); }
    virtual SaveResult deleteOwnRows(qint32 code) { return SaveResult::saved(code); }
    // True when other rows name the code, so it may not be deleted; the default looks at
    // the configuration's reference tables.
    virtual bool isReferenced(qint32 code);
    // The master's table and rules as its records keep them.
    MasterTable masterTable() const;
    // The checks before a delete; the default runs those of a save.
    virtual bool deleteChecksPass() { return checksPass(); }
    // Command buttons of the master's own, placed before New.
    virtual QList<QPushButton*> ownButtons() { return {}; }
    // The list report template the preview shows (made once and reused).
    virtual std::shared_ptr<report::Report> listReport() const;

    // Shows a failed check: the message, the box enabled and focused.
    void failCheck(const QString& message, QWidget& box);
    QString messageTitle() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Shows the row of the code (mode Change), or "Record not found".
    void displayCode(qint32 code);

    // The pattern's procedures and handlers, named as the window has them.
    void Form_Load();
    bool fnValidation();
    void fnLoad(const QString& text);
    void fnDisplayDetails();
    void fnGridNoRecords(QTableWidget& grid, int fontSize);
    void fnDisplayPagewise();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnSearch_Click();
    void btnView_Click();
    virtual void btnPreview_Click();
    void btnExit_Click();
    void cmdShow_Click();
    void cmdGo_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void lvwSearch_Click(QTreeWidgetItem* item);
    void txtSearch_Change();
    void txtCode_Validate();
    void nameLostFocus();

    // Controls of the pattern.
    QFrame* fraEntry = nullptr;
    QFrame* fraView = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvwSearch = nullptr;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtname = nullptr;
    QCheckBox* chkDefault = nullptr;
    QCheckBox* chkActive = nullptr;
    QTableWidget* flgView = nullptr;
    QLineEdit* txtView = nullptr;
    QPushButton* cmdShow = nullptr;
    QLineEdit* txtPageno = nullptr;
    QPushButton* cmdGo = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QLabel* lblRecords = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnExit = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    bool handle(const QString& label, bool tell, const std::function<void()>& work);
    bool checksPass();
    bool nameTaken(const QString& name);
    // The row the fields hold, as the save gives it to the records.
    MasterEntry entry();
    // What a records outcome tells: the master's messages and the field the entry goes
    // back to; `own` is what the master's own rows answered.
    SaveResult resultOf(const db::SaveOutcome& outcome, const std::optional<SaveResult>& own);
    db::Condition rowCondition(const QString& codeColumn, qint32 code, RowUse use) const;
    bool askRight(int right);
    // Reads the row of the code for display; false (and "Record not found") without one.
    // `filling` turns true once the fields start taking the row.
    bool readRow(qint32 code, const std::function<void(const QSqlQuery&)>& show, bool* filling = nullptr);
    // The Default and Active boxes from a row readRow gave.
    void showFlags(const QSqlQuery& row);
    void setPageButtons(bool forward, bool back);
    void pageButtonsForCurrentPage();
    void setEntryFace(bool entry);
    void layOutGrid(const QString& captions, const QString& widths);

    MasterConfig config_;
    DocumentMode mode_ = DocumentMode::Add;
    qint32 currentCode_ = 0;
    qint32 shownCode_ = 0;  // the row the fields show in mode Change
    QString firstListedCode_;
    bool loaded_ = false;
    bool built_ = false;
    bool quitConfirmed_ = false;

    QVector<QVariantList> viewRows_;  // the snapshot of the last Show
    int totalRows_ = 0;
    int pageCount_ = 0;
    int currentPage_ = 0;
};

// Adds the six patient masters to the form registry under their window names.
void registerPatientMasters();

}  // namespace tervian::masters
