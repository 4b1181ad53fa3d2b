#pragma once

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QRadioButton;
class QPushButton;
class QTableWidget;

namespace tervian::masters {

// The program's one set of multi-column search settings: the caller writes the table,
// columns and condition before it shows frmSearch1 and reads the results after. Every
// text here comes from code; the typed text is only ever bound as a value.
struct MultiSearchSettings {
    QString MultiSearchTable;      // what follows FROM
    QString MultiSearchCodeField;  // first grid column, hidden; its value is the code returned
    QString MultiSearchIdField;    // second column, matched against txtId
    QString MultiSearchNameField;  // third column, matched against txtName
    QString MultiSearchCondition;  // fixed condition without WHERE, "?" placeholders only
    QVariantList MultiSearchConditionValues;  // the condition's values, in order
    QString MultiSearchDescField;  // name-box searches are also ordered by it, descending
    bool MultiSearchCodeAsText = false;  // the code comes back in MultiSearchCodeText

    qint32 MultiSearchCode = 0;  // 0: nothing picked
    QString MultiSearchCodeText;
    QString MultiSearchIdText;
    QString MultiSearchNameText;

    // Clears the four results.
    void clearResults();
};

MultiSearchSettings& multiSearchSettings();

// The match of a search box: its column beginning with the text (Standard) or
// containing it (Advanced), without regard to case; the text's own % and _ match
// themselves. An empty text gives an empty condition (no match).
db::Condition Match_Condition(const db::Database& db, const QString& column, const QString& text, bool advanced);

// A modal search over two columns of a table, one per box, with a three-column grid.
// The caller writes the settings, fills txtId and txtName, shows it through
// ui::Modal::exec and reads the results from the settings.
class frmSearch1 : public ui::Form {
    Q_OBJECT
public:
    explicit frmSearch1(QWidget* parent = nullptr);

    QLineEdit* txtId() const { return txtId_; }
    QLineEdit* txtName() const { return txtName_; }

    // Builds and keeps the grid's statement for a search of box 0 (txtId) or 1
    // (txtName) with its match; false when a table or column setting is blank or not
    // usable as a name.
    bool Make_SearchQry(int box, const db::Condition& match);
    // The statement last built, with its values.
    const db::Condition& statement() const { return statement_; }
    // Runs the kept statement and fills the grid.
    void Fill_Grid();

    bool previewKey(QKeyEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void search(int box);
    void searchOnBox(int box, int asBox);
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void option_Click();
    void moveTo(int row);
    bool boxKeyPress(QLineEdit* box, QKeyEvent* event);

    QLineEdit* txtId_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QTableWidget* grdSearch_ = nullptr;
    QRadioButton* optStandard_ = nullptr;
    QRadioButton* optAdvanced_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    db::Condition statement_;
    bool clearOnClose_ = false;
    bool activated_ = false;
};

}  // namespace tervian::masters
