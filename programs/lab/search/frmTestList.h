#pragma once

// The test picker of laboratory billing: the active tests and profiles whose names begin
// with the typed text and that are not on the invoice yet, each at the rate that
// applies to the patient, handed back through testPick().

#include "platform/db/Database.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QTableWidget;
class QTreeView;

namespace tervian::lab {

class TestRows;

// What the picker lists for: the search text, the tests and profiles already on the
// invoice, and the rate source (testPick()'s insurance and outside-laboratory inputs and
// the program edition).
struct TestListInput {
    QString searchText;
    QList<qint64> excludedTests;
    QList<qint64> excludedProfiles;
    bool insured = false;
    int categoryCode = 0;
    bool standAloneLab = false;
    qint32 outsideLabCode = 0;
};

// The picker's statement: tests at the patient's rate (the insurance category's rate
// when insured; in the stand-alone edition with an outside laboratory only what it does
// at a rate above 0, at that rate unless insured; else the test's own two rates), then
// the profiles at their own rate, ordered by display order and name. Every value is
// bound. Columns: code, name, sample no, sample name, dept no, dept name, rate 1,
// rate 2, profile no.
db::Condition testListStatement(const TestListInput& input);

// The trimmed, numeric texts of one column of an invoice grid: the codes already on it.
QList<qint64> invoiceGridCodes(const QTableWidget& grid, int column);

// A rate as the list shows it: two decimals, a zero before the point below 1 ("0.50").
QString testRateText(const QVariant& rate);

class frmTestList : public QDialog {
    Q_OBJECT
public:
    // The codes of the tests and profiles already on the invoice are left out.
    frmTestList(QList<qint64> testsOnInvoice, QList<qint64> profilesOnInvoice, QWidget* parent = nullptr);

    // Refills the list from the search box's text.
    void FetchPatientList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void pick();
    void nothingPicked();

    QLineEdit* txtName_ = nullptr;
    QTreeView* list_ = nullptr;
    TestRows* rows_ = nullptr;
    QList<qint64> tests_;
    QList<qint64> profiles_;
    bool closed_ = false;
};

}  // namespace tervian::lab
