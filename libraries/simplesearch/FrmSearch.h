#pragma once

#include "libraries/simplesearch/SearchSettings.h"
#include "libraries/simplesearch/SimpleSearchExport.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tervian::simplesearch {

// The rows of the wizard's grid, fetched a page at a time as the user scrolls.
class PagedRows : public QAbstractTableModel {
    Q_OBJECT
public:
    // Gives up to `rows` rows from `offset`; sets *more when further rows wait.
    using Fetch = std::function<std::vector<QStringList>(int offset, int rows, bool* more)>;

    using QAbstractTableModel::QAbstractTableModel;

    // Starts over with new column headings and the first page of rows.
    void reset(const QStringList& headings, std::vector<QStringList> rows, bool more, Fetch fetch);
    void clear();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The displayed text of a cell, from 0; empty outside the rows and columns.
    QString text(int row, int column) const;
    bool hasMore() const { return more_; }

signals:
    void fetchFailed(const QString& description);
    void rowsFetched();

private:
    QStringList headings_;
    std::vector<QStringList> rows_;
    bool more_ = false;
    Fetch fetch_;
};

class RowCounter;

// The wizard's modal dialog. It reads the object's settings and writes only the return
// status and the return value.
class FrmSearch : public QDialog {
    Q_OBJECT
public:
    // Rows fetched by one page of the grid.
    static constexpr int PageRows = 100;

    explicit FrmSearch(SearchSettings& settings, QWidget* parent = nullptr);
    ~FrmSearch() override;

    // Run on the counting thread before each count, with the count's statement (tests
    // hold a count there to type while it runs); empty in the programs.
    TERVIAN_SIMPLESEARCH_EXPORT static std::function<void(const QString& sql)> beforeCount;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fill_SearchColumns();
    void Load_List();
    // `typing`: run by a change of the search text with instant search on.
    void Search_List(bool typing = false);
    // No rows: told in a message box, or, while the user types, beside the count, so the
    // keys typed next still reach the search text.
    void tellNothingFound(bool typing);
    void Hide_Columns();
    void Resize_Columns();
    void pick();
    bool keyDown(QWidget* control, int key);
    void colour(QWidget* control, bool gotFocus);

    // Runs a procedure; a failure is shown with its description and ends the procedure.
    void guarded(const std::function<void()>& procedure);
    // Lists the rows of a statement in an order; false when none came back. The first
    // page is shown at once, the whole count when the counter has made it.
    bool list(const QString& sql, const QString& order, const QVariantList& values);
    void showCount();
    // Counts the rows of the last list beside the window (RowCounter): a prefix of one
    // letter matches most of a big table, and counting it would hold up every key.
    void countBeside(const QString& sql, const QVariantList& values);
    void counted(quint64 list, int rows);
    // Learns which result columns are text, so a search column is matched and sorted
    // as text and an index on UPPER(column) serves both.
    void learnColumns();
    bool isTextColumn(const QString& expression) const;
    // The ORDER BY of the list sorted by a search column, ending in a total order.
    QString orderBy(const QString& column) const;
    // The query's result, narrowed by the condition when one is given.
    QString aroundResult(const QString& condition) const;
    // A search column as the query's result names it.
    static QString resultColumn(const QString& expression);
    int gridRows() const;

    SearchSettings& s;
    QString statement_;
    QHash<QString, bool> textColumns_;
    bool columnsKnown_ = false;
    int resultColumns_ = 0;
    int listed_ = 0;  // the rows of the last list, also those not fetched yet; -1 not counted yet
    quint64 lists_ = 0;  // lists made; a count is shown only for the latest
    // The event that starts the count of the list `countFor_` once its page is painted.
    static constexpr QEvent::Type CountAfterPaint = QEvent::Type(QEvent::User + 1);
    quint64 countFor_ = 0;
    // The connection the pages are read on: on PostgreSQL one of the search's own, its
    // planner kept for the session to the index that gives a page's order (opened with the
    // first page; the window's, the settings sent with each page, where it cannot be, or
    // while the caller's transaction is open).
    db::Database& pageConnection();
    std::unique_ptr<db::Database> pages_;
    bool pagesTried_ = false;
    std::unique_ptr<RowCounter> counter_;
    QString statementCounted_;  // the last list's statement and values, as counted
    QVariantList valuesCounted_;
    bool activated_ = false;

    QLabel* lblSearchTitle = nullptr;
    QLabel* lblSearchcolumn = nullptr;
    QComboBox* CmbSearchCol = nullptr;
    QLabel* lblSearchvalue = nullptr;
    QLineEdit* TxtSearchValue = nullptr;
    QPushButton* CmdSearch = nullptr;
    QCheckBox* ChkInstantSearch = nullptr;
    QTableView* FpsList = nullptr;
    PagedRows* rows_ = nullptr;
    QPushButton* CmbSelect = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLabel* lblRecords = nullptr;
    QLabel* lblNotFound = nullptr;
};

}  // namespace tervian::simplesearch
