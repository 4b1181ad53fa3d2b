#pragma once

// The small windows of result entry: the remarks and normal-value editors, the result
// and culture pick lists, the current-row window of the result status list and the
// report style dialog. None of them writes to the database.

#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tervian::lab {

// The hand-over between the result entry form and its pick lists, one per process.
struct ResultPickHandOver {
    qint16 PropertyNo = 0;     // the property whose pick list is wanted; 0 the test's own
    qint32 TestCode = 0;       // the test on the form
    QString Caption;           // the pick window's caption
    QString PickedText;        // what the result pick list handed back; empty for nothing
    QString CultureInputType;  // whose descriptions the culture pick list offers
    QStringList CultureExclusions;  // names already chosen elsewhere; emptied by the list
    QString CulturePickedText;      // names picked in turn, joined by ","
};
ResultPickHandOver& resultPick();

// "REMARKS FOR  <test>": the remark of one test; F2 or Esc closes, and closing always
// hands the text back.
class FRMREMARKS : public ui::Form {
    Q_OBJECT
public:
    FRMREMARKS(const QString& testName, const QString& remarks, QWidget* parent = nullptr);
    QString text() const;
    bool previewKey(QKeyEvent* event) override;

private:
    QPlainTextEdit* remarks = nullptr;
};

// "NORMAL VALUE EDIT FORM": the normal value of one result line; Esc or F5 closes and
// hands the text back.
class NORMAL_FORM : public ui::Form {
    Q_OBJECT
public:
    explicit NORMAL_FORM(const QString& normalValue, QWidget* parent = nullptr);
    QString text() const;
    bool previewKey(QKeyEvent* event) override;

private:
    QPlainTextEdit* normal = nullptr;
};

// The result pick list of the test and property in resultPick(): Enter hands the
// selected text back in PickedText, Esc hands nothing back.
class frmPickListResult : public ui::Form {
    Q_OBJECT
public:
    explicit frmPickListResult(QWidget* parent = nullptr);
    void FetchPickList();
    bool previewKey(QKeyEvent* event) override;

protected:
    QListWidget* P_LIST = nullptr;
    void showFailure(const QString& description);
};

// The culture pick list: each Enter takes the selected description off the list and
// adds it to CulturePickedText; Esc closes, keeping what was picked.
class frmculturePickListResult : public frmPickListResult {
    Q_OBJECT
public:
    explicit frmculturePickListResult(QWidget* parent = nullptr);
    void FetchPickList();
    bool previewKey(QKeyEvent* event) override;

private:
    QStringList exclusions_;
};

// "Current Row Result": one row of the result status list in large boxes.
class Frm_status : public ui::Form {
    Q_OBJECT
public:
    Frm_status(const QString& property, const QString& result, const QString& normalValue, QWidget* parent = nullptr);
    bool previewKey(QKeyEvent* event) override;
};

// "Report Window": the style of the result report (three faces and their spacing) and
// its preview; every opening starts from "Arial - Single Space".
class frmLabReport : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    // The option chosen, and the report run it asks for.
    // Runs the preview of the style chosen, with or without the reference values.
    using Preview = std::function<void(int option, bool withReference)>;
    explicit frmLabReport(Preview preview, QWidget* parent = nullptr);

    static QString templateOf(int option);
    // The spacer sections an option shows: nothing for the Centre options.
    struct Spacing {
        bool change = false;
        bool first = false;
        bool second = false;
    };
    static Spacing spacingOf(int option);

    int selectedOption() const;
    bool withReference() const;
    bool previewKey(QKeyEvent* event) override;

public slots:
    void cmdpre_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Preview preview_;
    QList<QRadioButton*> optionsingle;
    QCheckBox* optionsReference = nullptr;
    QPushButton* cmdpre = nullptr;
    QPushButton* CancelButton = nullptr;
};

}  // namespace tervian::lab
