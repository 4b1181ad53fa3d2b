#pragma once

#include "platform/ui/Form.h"

#include <QVariantList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tervian::printing {

// What one search looks in. Columns, tables, condition and order are text from code
// only; the condition's values travel in conditionValues, bound to its "?" in order.
struct PreformatSearchSettings {
    QString SearchKeyField;   // first, hidden column: its value is the chosen number
    QString SearchRefField;   // shown first, matched by the reference box
    QString SearchNameField;  // shown second, matched by the name box
    QString SearchTable;      // a table, or tables separated by commas
    QString SearchCondition;  // optional, with "?" placeholders
    QVariantList conditionValues;
    QString SearchOrderField;  // optional, direction allowed
};

struct PreformatSearchResult {
    qint32 SearchCode = 0;
    QString SearchCodeText, SearchRefText, SearchNameText;
};

// "Search": the modal pick-list over three columns of a table, narrowed while the user
// types a reference or a name. The settings belong to this search alone.
class frmPreformatSearch : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;

    explicit frmPreformatSearch(PreformatSearchSettings settings, QWidget* parent = nullptr);

    // Puts a starting reference into the reference box (lists its rows at once).
    void setReference(const QString& text);
    const PreformatSearchResult& result() const { return result_; }
    // The query last built and its values.
    const QString& lastQuery() const { return query_; }
    const QVariantList& lastValues() const { return values_; }

    // Builds the query for an optional text condition on a column; false when a
    // required setting is blank.
    bool Make_SearchQry(const QString& column = {}, const QString& pattern = {});

    bool previewKey(QKeyEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    void Fill_Grid();
    void search(const QString& column, const QString& text, bool beginning);
    void txtRef_Change();
    void txtName_Change();
    void methodChanged();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void moveRow(int step);
    void handle(const QString& procedure, const std::function<void()>& work);

    PreformatSearchSettings settings_;
    PreformatSearchResult result_;
    QString query_;
    QVariantList values_;
    bool quiet_ = false;  // set while boxes change by code

    QLineEdit* txtRef = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdClear = nullptr;
    QTableWidget* grdSearch = nullptr;
    QRadioButton* optStandard = nullptr;
    QRadioButton* optAdvanced = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace tervian::printing
