/*
 * Declares one window class whose entry fields, search list and paged view live side by side as
 * members, so the slots share them instead of passing data between windows. The mode, the current
 * code and the view's rows and page numbers are kept in the object and last from one button press
 * to the next. Other code reaches the form through its slots, its two read-only accessors and the
 * registration function.
 */
#pragma once

#include "platform/ui/Form.h"
#include "programs/lab/doctor/LabDoctorRecords.h"
#include "shared/masters/SaveResult.h"

#include <QVector>

// Forward declarations are enough because the class holds just pointers to these widgets; a source
// file that calls into one must include its Qt header.
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::lab {

// "Doctor": the laboratory program's own referring doctors (lab_Doctor). An entry face
// with the doctor's fields and a search list of names, a view face paged 15 rows at a
// time; new doctors numbered from the doctor series; the IC charges through the charges
// dialog; closing asks "Quit (Y/N)".
class frmLabDoctor : public ui::Form {
    Q_OBJECT
public:
    explicit frmLabDoctor(QWidget* parent = nullptr);

    // Declared here and defined in a source file, so a static initialiser in another source file
    // can't count on it being set yet.
    static const QString FormName;
    masters::DocumentMode mode() const { return mode_; }
    // Gives 0 on a form where no code has been set yet, from the member's initial value.
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

public slots:
    // The slots take no arguments, so a signal such as clicked(bool) can connect to them with its
    // argument dropped, and code can call them directly.
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnSearch_Click();
    void btnView_Click();
    void btnPreview_Click();
    void btnExit_Click();
    void cmdchangeICcharge_Click();
    void cmdShow_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdGo_Click();
    void flgSearch_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Qt calls this for objects on which this form was installed as event filter; returning true
    // stops the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool fnValidation();
    void fnCleartext();
    void fnLoad(const QString& filter);
    void fnDisplayDetails();
    void fnDisplayPagewise();
    void fnGridNoRecords(QTableWidget& grid, int fontSize);
    void showFace(bool entry);
    void setPageButtons(bool forward, bool back);
    LabDoctor entered() const;
    bool handle(const QString& procedure, const std::function<void()>& work);

    masters::DocumentMode mode_ = masters::DocumentMode::Add;
    qint32 currentCode_ = 0;
    bool quitConfirmed_ = false;
    QVector<QStringList> viewRows_;
    int pageCount_ = 0;
    int currentPage_ = 0;

    // Unlike the values above, these pointers have no initialiser and hold garbage until assigned,
    // so the constructor must set each before an event or slot reads it. No destructor is declared
    // to delete them; Qt frees a widget together with its parent.
    QFrame* fraEntry;
    QFrame* fraView;
    QLineEdit* txtcode;
    QLineEdit* txtTitle;
    QLineEdit* txtName;
    QLineEdit* txtDepartment;
    QLineEdit* txtDoorno;
    QLineEdit* txtStreet;
    ui::LookupField* area;
    QLineEdit* txtCity;
    QLineEdit* txtPincode;
    QLineEdit* txtState;
    QLineEdit* txtTelephonecode;
    QLineEdit* txtPhoneno;
    QLineEdit* txtMobileno;
    QLineEdit* txtEmail;
    QLineEdit* txtRemarks;
    QCheckBox* chkDefault;
    QPushButton* cmdchangeICcharge;
    QLineEdit* txtSearch;
    QTableWidget* flgSearch;
    QTableWidget* flgView;
    QLineEdit* txtView;
    QPushButton* cmdShow;
    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QLineEdit* txtPageno;
    QPushButton* cmdGo;
    QLabel* lblRecords;
    QPushButton* btnSave;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QPushButton* btnSearch;
    QPushButton* btnView;
    QPushButton* btnPreview;
    QPushButton* btnExit;
};

// Adds frmLabDoctor to the form registry.
void registerLabDoctorForm();

}  // namespace tervian::lab
