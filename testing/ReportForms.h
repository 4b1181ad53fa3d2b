#pragma once
// Report forms under test: the filters a case sets, the run by F5 with the viewer's report
// read back (its parameter values and the preview's text), and the checks of one run.

#include "platform/report/Report.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace tervian::testing {

// The report's pages as text, the columns kept in their places.
QString pdfText(const report::Report& report);

// "name=[value]" of each parameter field ("[value:type]" with withTypes); "<empty>" for no value.
QStringList fieldValues(report::Report& report, bool withTypes = false);

struct ShownReport {
    QStringList values;
    QString text;
    QStringList modals;
};

// Presses F5 on the form and answers the windows it opens, reading the viewer's report.
ShownReport runByF5(FormDriver& form, bool withTypes = false);

// What a case sets on a report form before its run. Boxes the form lacks are passed over.
struct ReportFilters {
    QString start, end;          // the letter boxes
    QString startNo, endNo;      // the number boxes
    std::optional<bool> detail;  // the detail box; none leaves it as the form set it
    QDate from, to;              // the dates; an invalid one takes the test's range
    qint32 code = 0;             // the list's entry by its code, none for 0
    QString shift;               // the shift list's text; empty leaves it
    QString typed;               // text typed into the list; empty for none
};

// Picks the list's entry of the code; a failure when the list has none.
void chooseListEntry(FormDriver& form, qint32 code);

// What one run must have shown: the template's values as fieldValues reads them, the texts
// the preview holds and those it must not.
struct ExpectedPreview {
    QStringList values;
    QStringList shows;
    QStringList hides;
};

// How a case's run is read and checked.
struct PreviewReading {
    bool withTypes = false;     // the values with their types
    bool foldBlanks = false;    // the text's runs of blanks read as one
    bool wholeTexts = true;     // no caption or value cut short
};

// A report form's test on a fresh database: user 1 of company 1 signed in to "Hospital"
// under the program's message title; the menu's report type and the current report put
// back after each test.
class ReportFormFixture : public DatabaseTest {
protected:
    struct Setting {
        QString formName;  // the form whose previews count
        QString msgTitle;
        QDate from, to;  // the range a case runs over unless it gives its own
    };
    explicit ReportFormFixture(Setting setting) : m_setting(std::move(setting)) {}

    // Signs in; the derived SetUp adds its form and data when IsSkipped() stays false.
    void SetUp() override;
    void TearDown() override;

    // The previews the form recorded.
    int previews();
    // Sets the filters on the form, the test's range where a case gives no dates.
    void fill(FormDriver& form, const ReportFilters& filters);
    // Runs the form by F5 and checks the run: the viewer alone opened with the values and
    // texts expected, one more preview recorded, no message shown.
    void expectPreview(FormDriver& form, const ExpectedPreview& expected, const PreviewReading& reading = {});

    ScriptedMessages messages;

private:
    Setting m_setting;
};

}  // namespace tervian::testing
