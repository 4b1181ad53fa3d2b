/*
 * Builds the settings of the due receipt search, looks up outside laboratories by name or code,
 * and registers the windows of this area with the form registry by name. The search is described
 * as data: a PickDialogConfig holds the boxes, the columns, a function that turns the filter input
 * into one SQL statement with its bound values, and the fields that a pick fills or a closing
 * clears. The registry keeps functions, not windows, so the login, the last pick and the open
 * invoice form are read when a window is built, not when it is registered.
 */
#include "programs/lab/outsidelab/OutsideLab.h"

#include "platform/db/Money.h"
#include "platform/ui/FormRegistry.h"
#include "programs/lab/outsidelab/Result_status.h"
#include "programs/lab/outsidelab/frmDeliveryEntry.h"
#include "programs/lab/outsidelab/frmLabPayment.h"
#include "programs/lab/outsidelab/frmOLResult.h"
#include "programs/lab/outsidelab/frmOtherLab.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QApplication>
#include <QLineEdit>
#include <cmath>

namespace tervian::lab {

PickDialogConfig dueSearchConfig() {
    PickDialogConfig config;
    config.formName = QStringLiteral("frmDueSearch");
    config.caption = QStringLiteral("Due Search");
    config.clientTwips = {11790, 5160};
    config.focus = PickFocus::LabFocusIn;
    config.invoiceDesign = true;
    config.number = {QStringLiteral("txtno"), QStringLiteral("In.No"), QStringLiteral("lblInvNo"),
                     QStringLiteral("Enter Invoice Number"), 1365};
    config.name = {QStringLiteral("txtName"), QStringLiteral("Name"), QStringLiteral("lblName"),
                   QStringLiteral("Enter the Patient Name"), 2505};
    config.doctor = PickBox{QStringLiteral("txtdoctor"), QStringLiteral("Ref.Doctor"), QStringLiteral("Label1"),
                            QStringLiteral("Enter Reference Doctor Name"), 4215};
    config.dateSearch = false;
    // The columns, the statement's SELECT list and the pick list below run in the same order,
    // seven entries each. A column added or moved in one has to be added or moved in the other
    // two.
    config.columns = {{QStringLiteral("InvoiceNo"), 1151},
                      {QStringLiteral("Patient Name"), 1900},
                      {QStringLiteral("Invoice Date"), 1300, PickColumn::Date},
                      {QStringLiteral("Doctor Name"), 2900},
                      {QStringLiteral("Recevd Amt "), 1440},
                      {QStringLiteral("EntryNo"), 1031},
                      {QStringLiteral("YearCode"), 1440}};
    config.statement = [](const db::Database&, const PickFilterInput& input) {
        // The receipt's invoice is the one of its company, the year it names and its number.
        QString sql = QStringLiteral(
            "SELECT i.InvoiceNo, i.PatientName, i.InvoiceDate, i.DoctorName, "
            "CAST(d.RcvdAmount AS DOUBLE PRECISION), d.EntryNo, d.YearCode FROM LABDUEENTY d "
            "INNER JOIN LABInvoice i ON i.CompanyCode = d.CompanyCode AND i.Yearcode = d.RefLabInvoiceYearCode "
            "AND i.InvoiceNo = d.InvoiceNo WHERE %1 > 0 AND d.YearCode = ? AND d.CompanyCode = ?")
            .arg(db::MoneySql::paise(QStringLiteral("d.RcvdAmount")));
        const runtime::LoginContext& ctx = runtime::loginContext();
        QVariantList values{ctx.YearCode, ctx.CompanyCode};
        QString order = QStringLiteral("d.EntryNo, d.YearCode");
        // Adds a condition's text and its values together, so the placeholders and the bound
        // values stay in step. The year and the company fill the first two placeholders and must
        // stay first in the list.
        const auto add = [&](const db::Condition& condition) {
            sql += QStringLiteral(" AND ") + condition.sql;
            values += condition.values;
        };
        switch (input.event) {
        case PickFilter::Number: {
            // Only the part before a slash counts, so "125/3" lists from invoice 125. Without a
            // slash a fraction is rounded up, as the first whole number not below 12.4 is 13. The
            // comparison is "at least", so the list starts at the number and runs on.
            const int slash = int(input.number.indexOf(QLatin1Char('/')));
            const double n = leadingNumber(slash < 0 ? input.number : input.number.left(slash));
            add({QStringLiteral("i.InvoiceNo >= ?"), {qint64(slash < 0 ? std::ceil(n) : std::nearbyint(n))}});
            order = QStringLiteral("i.SortInvoiceNo, d.EntryNo, d.YearCode");
            break;
        }
        // The searches by patient and by doctor keep to active invoices. The number search and the
        // opening list have no such condition, so a receipt of an inactive invoice shows only
        // there.
        case PickFilter::Name:
            add(beginsWith(QStringLiteral("i.PatientName"), input.name));
            add({QStringLiteral("i.Activeflag = 1"), {}});
            order = QStringLiteral("i.SortInvoiceNo, d.EntryNo, d.YearCode");
            break;
        case PickFilter::Doctor:
            add(beginsWith(QStringLiteral("i.DoctorName"), input.doctor));
            add({QStringLiteral("i.Activeflag = 1"), {}});
            order = QStringLiteral("i.SortInvoiceNo, d.EntryNo, d.YearCode");
            break;
        // No condition is added here: the list is the whole year's receipts in entry order. The
        // date search is switched off above.
        case PickFilter::Opening:
        case PickFilter::Dates:
            break;
        }
        return db::Condition{sql + QStringLiteral(" ORDER BY ") + order, values};
    };
    // The received amount is shown but not handed back, hence the None in its place.
    config.pick = {PickField::InvoiceNo,  PickField::PatientName, PickField::InvoiceDate, PickField::DoctorName,
                   PickField::None,       PickField::EntryNo,     PickField::YearCode};
    // Age and sex are cleared although a pick here does not fill them. Otherwise those of an
    // earlier pick would stay beside an emptied patient name.
    config.clearEmpty = {PickField::InvoiceNo,  PickField::PatientName, PickField::InvoiceDate, PickField::PatientAge,
                         PickField::PatientSex, PickField::DoctorName,  PickField::EntryNo,     PickField::YearCode};
    // Esc and the close box leave the entry number as it was.
    config.clearEscape = {PickField::InvoiceNo,  PickField::PatientName, PickField::InvoiceDate,
                          PickField::PatientAge, PickField::PatientSex,  PickField::DoctorName,
                          PickField::YearCode};
    return config;
}

std::optional<qint32> pickOutsideLab(const QString& typed) {
    masters::clsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Returnfield(QStringLiteral("OLabcode"));
    search.SearchField(QStringLiteral("OLabname"));
    search.Tablename(QStringLiteral("LAB_OtherLab"));
    search.SearchValue(typed);
    search.Execute();
    // A returned "0" counts as no pick, just like a search that was left, so callers never receive
    // it as a code.
    if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
        return std::nullopt;
    return search.Returnvalue().toInt();
}

std::optional<QString> outsideLabName(qint32 code) {
    const QVariant name =
        runtime::dbConn().readValue(QStringLiteral("SELECT OLabname FROM LAB_OtherLab WHERE OLabcode = ?"), {code});
    if (!name.isValid()) {
        ui::Messages::show(QStringLiteral("Invalid code"), runtime::loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
        return std::nullopt;
    }
    return runtime::textOf(name);
}

void registerOutsideLabForms() {
    using ui::FormRegistry;
    FormRegistry::add(QStringLiteral("frmOtherLab"), [](QWidget* parent) { return new frmOtherLab(parent); });
    FormRegistry::add(QStringLiteral("frmOLResult"), [](QWidget* parent) { return new frmOLResult(parent); });
    FormRegistry::add(QStringLiteral("frmLabPayment"), [](QWidget* parent) { return new frmLabPayment(parent); });
    FormRegistry::add(QStringLiteral("frmDeliveryEntry"), [](QWidget* parent) { return new frmDeliveryEntry(parent); });
    // The due search has no window class of its own: the shared pick dialog is built from a fresh
    // configuration at each opening.
    FormRegistry::add(QStringLiteral("frmDueSearch"),
                      [](QWidget* parent) { return new LabPickDialog(dueSearchConfig(), parent); });
    // Opened by the invoice form for its own invoice: the number in its number box, the
    // year it keeps in its "YearCode" property (the year of the invoice it loaded from
    // the last pick without one). Opened without an owner, it looks for the invoice form.
    FormRegistry::add(QStringLiteral("Result_status"), [](QWidget* parent) -> QWidget* {
        QWidget* invoiceForm = parent;
        if (!invoiceForm) {
            // A first match is taken even if hidden, and a visible one found later replaces it.
            // With one hidden and one visible invoice form the visible one is used, whatever their
            // order.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("frmInvoice")
                    && (!invoiceForm || window->isVisible()))
                    invoiceForm = window;
        }
        QString number;
        // The last pick's year is only the starting value; a valid "YearCode" property on the
        // invoice form overrides it.
        qint16 year = labPick().YearCode;
        if (invoiceForm) {
            if (auto* box = invoiceForm->findChild<QLineEdit*>(QStringLiteral("txtBillNo")))
                number = box->text();
            const QVariant own = invoiceForm->property("YearCode");
            if (own.isValid())
                year = qint16(own.toInt());
        }
        // The window gets the parent it was asked for. An invoice form found by the search above
        // lends only its number and year and does not become the owner.
        return new Result_status(number, year, parent);
    });
}

}  // namespace tervian::lab
