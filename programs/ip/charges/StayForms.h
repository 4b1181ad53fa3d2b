#pragma once

#include "programs/ip/charges/ChargeRecords.h"
#include "runtime/ReportLogon.h"

#include <QString>
#include <QVariantList>
#include <functional>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace tervian::ui {
class FieldRows;
}

namespace tervian::simplesearch {
class clsSimpleSearch;
}

namespace tervian::ip {

// The patient boxes every window of an admission's account starts with: the code with
// its search button and name, age and gender, the IP number and the doctor, laid out in
// the owner's rows. The name box is named as the window names it ("txtname", "txtName").
struct StayBoxes {
    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtDoctor = nullptr;

    static StayBoxes build(QWidget& owner, ui::FieldRows& rows, const char* nameBox, int codeLength);
    // Hands the boxes to the window's own members, in the order above.
    void assignTo(QLineEdit*& code, QPushButton*& search, QLineEdit*& name, QLineEdit*& age, QLineEdit*& sex,
                  QLineEdit*& ipNo, QLineEdit*& doctor) const {
        code = txtcode;
        search = cmdPatientcode;
        name = txtname;
        age = txtAge;
        sex = txtSex;
        ipNo = txtIPno;
        doctor = txtDoctor;
    }
};

// The insurance company of the admission and the company's category (both read only,
// side by side) under "Insurance company", as the owner's next row.
struct StayCompanyBoxes {
    QLabel* lblInsCompany = nullptr;
    QLineEdit* txtInsCompany = nullptr;
    QLineEdit* txtCategory = nullptr;

    static StayCompanyBoxes build(QWidget& owner, ui::FieldRows& rows);
};

// The keys of the patient code box: F2, and Enter without a code, run the search; Enter
// with a code reads it; only digits are typed. True when the key was used.
bool patientCodeKey(QKeyEvent* event, QLineEdit& txtcode, const std::function<void()>& search,
                    const std::function<void()>& validate);

// True when the event is the code box losing the focus to another field of the window
// while it holds a code other than the patient shown: the code is to be read.
bool leavesNewCode(QEvent* event, const QLineEdit& txtcode, qint32 shownPatient);

// The focus of the code box: entering it shows its search button; leaving it with a code
// not read yet reads that code (`validate`).
void watchStayCode(QObject* watched, QEvent* event, QLineEdit& txtcode, QPushButton& cmdPatientcode,
                   qint32 shownPatient, const std::function<void()>& validate);

// Tells an empty patient code ("Patient Code Is Empty") or name ("Patient Name Is Empty")
// and puts the entry back in its box; false when both are filled.
bool tellEmptyPatient(QLineEdit& txtcode, QLineEdit& txtname);

// The search over the services a stay's bill carries ("ChargesDesc" of the insurance
// category's charges in the insurance program, else of the charges not kept for
// out-patients), and the service picked read from its master ("Invalid code" told when it
// is no longer there). Empty when none was picked.
std::optional<StayService> pickStayService(bool insurance, qint32 category);

// Opens the charges master over the window, for a service to be added while billing.
void openChargesMaster(QWidget* parent);

// Which admissions the patient search offers.
enum class StaySearch {
    Unbilled,         // current, without a live final bill, of the program's company flag
    UnbilledAnyFlag,  // current, without a live final bill, private or company
};

// Runs the patient search over current admissions ("Patient Search Wizard", at most 500
// rows, IPNo first; in the insurance program with the company's name after the last
// name when asked) and returns the picked IP number, or empty text.
QString pickStay(StaySearch which, bool withCompanyName = false, int sortColumn = 1);

// The admissions a search offers: in the insurance program those of company patients,
// else the others (condition on the alias "Adm").
QString companyCondition();

// Why the stay takes or changes no document (its final bill is made, it has no ledger),
// told to the user; false when it does.
bool tellClosedStay(const QString& ipNo, bool forNewDocument);

// Shows an admission's insurance company and the company's category, each box keeping
// its code in its "tag"; both stay empty for 0 or a company not found.
void showInsuranceCompany(QLineEdit& txtInsCompany, QLineEdit& txtCategory, qint32 insuranceCompany);

// The opening of a stay's document window: the insurance boxes shown only in the insurance
// program, today's date and the next number as a preview (the save takes it again).
void openStayDocument(std::initializer_list<QWidget*> insuranceFields, bool insurance, QLineEdit& dateBox);
void previewNextNumber(QLineEdit& numberBox, const QString& table, const QString& column, qint16 flag = 0);

// Empties a stay document's boxes for the next one and puts today's date in its date box.
void clearStayBoxes(std::initializer_list<QLineEdit*> fields, QLineEdit& dateBox);

// The search over a stay's saved documents: the query's rows (at most 1000, instant,
// ascending), searched in one column and sorted by another (1-based) under the title.
// True when a row was picked; its values are read from the search.
bool runStayDocumentSearch(simplesearch::clsSimpleSearch& search, const QString& criteria, const QString& query,
                           const QVariantList& values, const QString& title, int searchColumn = 4,
                           int sortColumn = 4);

// The report parameters of a stay's prints: company and IP number, and the document's
// number under its name when one is given.
QList<runtime::ReportParameter> stayReportParameters(const QString& ipNo, const char* numberName = nullptr,
                                                     qint32 number = 0);
// The report run of a stay's document: its template and named query with those parameters.
runtime::ReportRun stayReportRun(std::function<std::shared_ptr<report::Report>()> builtin, const QString& procedure,
                                 const QString& ipNo, const char* numberName, qint32 number);

}  // namespace tervian::ip
