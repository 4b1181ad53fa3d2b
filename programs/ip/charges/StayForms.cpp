/*
 * Gives the windows that make a stay's documents their common parts: the patient and company
 * boxes, the keys of the patient code, the pickers, the refusals and the report parameters. A code
 * typed or searched for reaches the window through the `search` and `validate` callbacks it passes
 * in, so loading the stay remains the window's work. The pickers hand back a key or a record,
 * empty when nothing was chosen. Nothing is kept here between calls: the login, the insurance mode
 * and the connection are read from the runtime, and a shown company's codes rest in the "tag"
 * property of its boxes.
 */
#include "programs/ip/charges/StayForms.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "shared/accounts/StayAccount.h"
#include "shared/billing/BillingFormParts.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ProgramShell.h"
#include "shared/masters/OnecolSearch.h"

#include <QDate>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::ip {

using billing::billingBox;
namespace StayAccounts = accounts::StayAccounts;

// The boxes are created on `owner` and laid into `rows`; the struct returned holds plain pointers
// to them, so it must not be used after the window is gone. `nameBox` is the object name the name
// box gets in this window.
StayBoxes StayBoxes::build(QWidget& owner, ui::FieldRows& rows, const char* nameBox, int codeLength) {
    StayBoxes b;
    b.txtcode = billingBox(&owner, "txtcode", codeLength);
    ui::markNotStored({b.txtcode});  // the patient's code finds the stay
    b.cmdPatientcode = ui::commandButton(&owner, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                         QStringLiteral("Select the Patient Code and Name"));
    b.txtname = billingBox(&owner, nameBox, 50, true);
    b.txtAge = billingBox(&owner, "txtAge", 0, true);
    b.txtSex = billingBox(&owner, "txtSex", 0, true);
    b.txtIPno = billingBox(&owner, "txtIPno", 0, true);
    b.txtDoctor = billingBox(&owner, "txtDoctor", 0, true);
    b.txtIPno->setToolTip(QStringLiteral("Enter IP Number"));
    b.txtDoctor->setToolTip(QStringLiteral("Enter Doctor Name"));
    // The stay shown whole: room for a usual name, sex, age, IP number and doctor; a longer
    // name or doctor shows its beginning, and its tip the whole of it.
    const auto roomFor = [](QLineEdit* box, const QString& sample) {
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 12);
    };
    // The code box too, which the name's room squeezed to a sliver: its longest code.
    roomFor(b.txtcode, QString(qMax(codeLength, 1), QLatin1Char('9')));
    roomFor(b.txtname, QStringLiteral("LAKSHMI NARAYANAN SWAMY"));
    roomFor(b.txtAge, QStringLiteral("100 Years"));
    roomFor(b.txtSex, QStringLiteral("Female"));
    roomFor(b.txtIPno, QStringLiteral("9999/2026-27"));
    roomFor(b.txtDoctor, QStringLiteral("DR. SUBRAMANIAN VENKATACHALAM"));
    // The prompt is copied before the connection is made, because the handler overwrites the tool
    // tip. Emptying the box thus brings back "Enter Doctor Name" instead of leaving the last
    // doctor's name there.
    for (QLineEdit* shown : {b.txtname, b.txtDoctor}) {
        const QString tip = shown->toolTip();
        QObject::connect(shown, &QLineEdit::textChanged, shown, [shown, tip](const QString& text) {
            // Setting a text leaves the cursor at its end, which would scroll a long name to its
            // tail. A box the user can type in is left alone, or the cursor would jump to the
            // start at each keystroke.
            if (shown->isReadOnly())
                shown->setCursorPosition(0);
            shown->setToolTip(text.isEmpty() ? tip : text);
        });
    }
    rows.add(QStringLiteral("Patient"), ui::sideBySide({b.txtcode, b.cmdPatientcode, b.txtname}, 2));
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({b.txtAge, b.txtSex}, 1));
    rows.add(QStringLiteral("IP No"), b.txtIPno);
    rows.add(QStringLiteral("Doctor"), b.txtDoctor);
    return b;
}

// The label is handed back with the boxes because hiding the boxes alone would leave it standing
// in its row.
StayCompanyBoxes StayCompanyBoxes::build(QWidget& owner, ui::FieldRows& rows) {
    StayCompanyBoxes b;
    b.txtInsCompany = billingBox(&owner, "txtInsCompany", 0, true);
    b.txtCategory = billingBox(&owner, "txtCategory", 0, true);
    b.lblInsCompany = new QLabel(QStringLiteral("Insurance company"), &owner);
    b.lblInsCompany->setObjectName(QStringLiteral("lblInsCompany"));
    // Both boxes share one row, so they go into a widget of their own; its margins are zeroed so
    // that they line up with the boxes of the other rows.
    auto* company = new QWidget(&owner);
    company->setLayout(ui::sideBySide({b.txtInsCompany, b.txtCategory}, 1));
    company->layout()->setContentsMargins(0, 0, 0, 0);
    rows.add(b.lblInsCompany, company);
    return b;
}

// True means the key is dealt with and must not reach the box. With "125" in the box Enter
// validates and F2 searches; with an empty box or "0" Enter searches too. A typed "a" is
// swallowed, while "7" returns false and is entered as usual.
bool patientCodeKey(QKeyEvent* event, QLineEdit& txtcode, const std::function<void()>& search,
                    const std::function<void()>& validate) {
    const int key = event->key();
    // Keys of the number pad carry a modifier of their own, which is masked out so that they work
    // like the main ones. Combinations such as Ctrl+C are left to the box.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // toInt gives 0 for a text that is no number, so an empty box counts as no code.
    const bool noCode = txtcode.text().trimmed().toInt() <= 0;
    if ((billing::isEnterKey(key) && noCode) || key == Qt::Key_F2) {
        search();
        return true;
    }
    if (billing::isEnterKey(key)) {
        validate();
        return true;
    }
    // Arrows have no text and Backspace an unprintable one, so both pass through to the box. The
    // test for empty must come first, since at(0) needs a character.
    return !event->text().isEmpty() && event->text().at(0).isPrint() && !event->text().at(0).isDigit();
}

// Compares as text with the patient already shown: with 125 on display, leaving " 125 " is no
// change, leaving "126" is. An emptied box differs as well, even from a shown patient of 0, so
// `validate` has to cope with no code.
bool leavesNewCode(QEvent* event, const QLineEdit& txtcode, qint32 shownPatient) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Opening the box's context menu or switching to another window also takes the focus, yet the
    // user has not finished with the code; validating then would interrupt the typing.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           txtcode.text().trimmed() != QString::number(shownPatient);
}

// Meant to be called from the window's event filter. It returns nothing, so the event still goes
// on to the box, and `shownPatient` must be the patient on display at the moment of the event.
void watchStayCode(QObject* watched, QEvent* event, QLineEdit& txtcode, QPushButton& cmdPatientcode,
                   qint32 shownPatient, const std::function<void()>& validate) {
    if (watched != &txtcode)
        return;
    if (event->type() == QEvent::FocusIn)
        cmdPatientcode.show();
    else if (leavesNewCode(event, txtcode, shownPatient))
        validate();
}

// Stops at the first empty box, the code before the name, so that the user gets one message and
// the focus lands where it belongs. True means something is missing and the caller should not go
// on.
bool tellEmptyPatient(QLineEdit& txtcode, QLineEdit& txtname) {
    for (auto [box, text] : {std::pair{&txtcode, QStringLiteral("Patient Code Is Empty")},
                             std::pair{&txtname, QStringLiteral("Patient Name Is Empty")}}) {
        if (!box->text().trimmed().isEmpty())
            continue;
        ui::Messages::show(text, runtime::loginContext().MsgTitle, ui::Messages::Icon::Critical);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return true;
    }
    return false;
}

// The search yields only a code; the service is then read afresh from the same master, so type,
// rate and bounds come from the table and not from the search's row. `category` counts only for an
// insurance stay.
std::optional<StayService> pickStayService(bool insurance, qint32 category) {
    masters::clsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Returnfield(QStringLiteral("ChargesCode"));
    search.SearchField(QStringLiteral("ChargesDesc"));
    search.Tablename(insurance ? QStringLiteral("Ins_Charges") : QStringLiteral("Gen_Charges"));
    search.IsMulticondition(true);
    if (insurance)
        search.MulticonditionValue(QStringLiteral(" and Categorycode = ?"), {category});
    else
        search.MulticonditionValue(QStringLiteral(" and Chargesnature <> ?"), {QStringLiteral("OP")});
    search.SearchValue(QString());
    search.Execute();
    if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
        return std::nullopt;
    // The row can be removed between the pick and this read, which is why an empty result is told
    // to the user, unlike a search closed without a choice.
    std::optional<StayService> service = Load_StayService(insurance, search.Returnvalue().toInt());
    if (!service)
        ui::Messages::show(QStringLiteral("Invalid code"), runtime::loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
    return service;
}

// The form is destroyed when its modal run ends, which also takes it off `parent`. A null result
// or a form that is no dialog fails the cast, and nothing opens.
void openChargesMaster(QWidget* parent) {
    std::unique_ptr<QWidget> master(ui::FormRegistry::create(QStringLiteral("frmChargesSetup"), parent));
    if (auto* dialog = qobject_cast<QDialog*>(master.get()))
        ui::Modal::exec(*dialog);
}

// Returns the trimmed IP number of the chosen stay, or an empty string when the search was left.
// Stays with a live final bill are not offered. With the company name the inner join also drops
// stays that have no company row.
QString pickStay(StaySearch which, bool withCompanyName, int sortColumn) {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    search.LoadCriteria(withCompanyName ? QStringLiteral(" IPNo, Pat.Patientcode, Patientname, Lastname, InsCmpname, "
                                                         "Father_Spouse, Areaname, Pat.MobileNo ")
                                        : QStringLiteral(" IPNo, Pat.Patientcode, Patientname, Lastname, Father_Spouse, "
                                                         "Areaname, Pat.MobileNo "));
    search.SearchQuery(
        QStringLiteral("SELECT Adm.IPNo, Pat.Patientcode, Pat.Patientname, Pat.Lastname, ") +
        (withCompanyName ? QStringLiteral("Cmp.InsCmpname, ") : QString()) +
        QStringLiteral("Pat.Age, Pat.Dob, Pat.Father_Spouse, Area.Areaname, Pat.MobileNo FROM Gen_Patient Pat "
                       "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
                       "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode ") +
        (withCompanyName ? QStringLiteral("INNER JOIN Ins_Company Cmp ON Cmp.InsCmpcode = Adm.InsCmpCode ") : QString()) +
        QStringLiteral("WHERE Pat.Activeflag = 1 AND Adm.AdmissionStatus = 1") +
        (which == StaySearch::Unbilled ? companyCondition() : QString()) +
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM IP_FinalBill F WHERE F.IPno = Adm.IPNo AND F.Activeflag = 1)"));
    search.MaxRows(500);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    // InsCmpname is put in after the fourth criterion, so this column is the same in both forms of
    // the search. The columns behind it shift by one, which the caller's `sortColumn` must allow
    // for.
    search.DefaultSearchColNo(3);
    search.DefaultSortColNo(sortColumn);
    search.SearchTitle(QStringLiteral("Patient Search Wizard"));
    search.Execute();
    return search.Returnstatus() ? search.Returnvalue(1).trimmed() : QString();
}

// Begins with AND and names the alias Adm, so it fits only behind a WHERE in a query that joins
// the admission under that alias. COALESCE counts a NULL flag as no company; a bare <> would drop
// such stays, as NULL compares to neither true nor false.
QString companyCondition() {
    return runtime::programState().InsuranceMode ? QStringLiteral(" AND Adm.IsCompany = 1")
                                                 : QStringLiteral(" AND COALESCE(Adm.IsCompany, 0) <> 1");
}

// The final bill is tested first, so a stay that has one and also lacks a ledger is refused for
// the bill. A missing ledger stops new documents only; one already saved passes. True means
// refused and already told.
bool tellClosedStay(const QString& ipNo, bool forNewDocument) {
    QString refusal;
    if (StayAccounts::hasLiveFinalBill(ipNo))
        refusal = StayAccounts::FinalBillMade;
    else if (forNewDocument && StayAccounts::ledgerOf(ipNo) <= 0)
        refusal = StayAccounts::NoLedger;
    if (refusal.isEmpty())
        return false;
    ui::Messages::show(refusal, runtime::loginContext().MsgTitle, ui::Messages::Icon::Information);
    return true;
}

// Empties the boxes and their codes before reading, so a stay without a company, or a company no
// longer found, never shows the previous stay's. An invalid QVariant removes the "tag" property,
// which then reads as 0.
void showInsuranceCompany(QLineEdit& txtInsCompany, QLineEdit& txtCategory, qint32 insuranceCompany) {
    txtInsCompany.clear();
    txtCategory.clear();
    txtInsCompany.setProperty("tag", QVariant());
    txtCategory.setProperty("tag", QVariant());
    if (insuranceCompany <= 0)
        return;
    QSqlQuery row = runtime::dbConn().read(
        QStringLiteral("SELECT c.InsCmpname, g.Categorycode, g.CategoryDesc FROM Ins_Company c "
                       "LEFT JOIN Ins_CmpCategory g ON g.Categorycode = c.Categorycode WHERE c.InsCmpcode = ?"),
        {insuranceCompany});
    if (!row.next())
        return;
    txtInsCompany.setText(runtime::textOf(row.value(0)));
    txtInsCompany.setProperty("tag", insuranceCompany);
    // The left join keeps a company that has no category; its category columns come back NULL and
    // that box stays blank.
    if (!row.value(1).isNull()) {
        txtCategory.setText(runtime::textOf(row.value(2)));
        txtCategory.setProperty("tag", row.value(1).toInt());
    }
}

// Without `numberName` the list holds the company and the stay only. The braces are added here but
// the "@" is not: "@BillNo" with 57 gives "{?@BillNo}" and "@BillNo", both for 57.
QList<runtime::ReportParameter> stayReportParameters(const QString& ipNo, const char* numberName, qint32 number) {
    using runtime::reportValue;
    QList<runtime::ReportParameter> parameters{
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         reportValue(runtime::loginContext().CompanyCode)},
        {QStringLiteral("{?@IPNo}"), QStringLiteral("@IPNo"), reportValue(ipNo.trimmed())},
    };
    if (numberName) {
        const QString name = QString::fromLatin1(numberName);
        parameters.append({QStringLiteral("{?") + name + QLatin1Char('}'), name, reportValue(number)});
    }
    return parameters;
}

runtime::ReportRun stayReportRun(std::function<std::shared_ptr<report::Report>()> builtin, const QString& procedure,
                                 const QString& ipNo, const char* numberName, qint32 number) {
    runtime::ReportRun run;
    run.builtin = std::move(builtin);
    run.procedure = procedure;
    run.parameters = stayReportParameters(ipNo, numberName, number);
    return run;
}

namespace {

QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// Setting the visibility both ways lets one window serve either kind of stay. The company label
// has to be among the fields, as hiding a box does not hide its label.
void openStayDocument(std::initializer_list<QWidget*> insuranceFields, bool insurance, QLineEdit& dateBox) {
    for (QWidget* field : insuranceFields)
        field->setVisible(insurance);
    dateBox.setText(today());
}

// Clears the texts only; company codes held in "tag" remain until showInsuranceCompany runs.
// Clearing the name and doctor boxes also restores their tips through the textChanged handler.
void clearStayBoxes(std::initializer_list<QLineEdit*> fields, QLineEdit& dateBox) {
    for (QLineEdit* field : fields)
        field->clear();
    dateBox.setText(today());
}

// The search object belongs to the caller, who reads the chosen row from it after true comes back.
// `values` fill the placeholders of `query` in order.
bool runStayDocumentSearch(simplesearch::clsSimpleSearch& search, const QString& criteria, const QString& query,
                           const QVariantList& values, const QString& title, int searchColumn, int sortColumn) {
    search.ConnectionString(runtime::dbConn());
    search.LoadCriteria(criteria);
    search.SearchQuery(query, values);
    search.MaxRows(1000);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(searchColumn);
    search.DefaultSortColNo(sortColumn);
    search.SearchTitle(title);
    search.Execute();
    return search.Returnstatus();
}

// For display only: nothing is reserved. A charge bill takes its number at save under the
// numbering lock, so it can differ from this one when another counter saves first.
void previewNextNumber(QLineEdit& numberBox, const QString& table, const QString& column, qint16 flag) {
    numberBox.setText(QString::number(runtime::Get_MaxNo(table, column, flag)));
}

}  // namespace tervian::ip
