/*
 * Registers the SQL behind the laboratory's printed reports as named queries, each with the list
 * of parameters bound to its question marks. Binding goes by position, so the order of a query's
 * list and the order of the question marks in its text must change together. Most of the text is
 * put together from shared pieces: a company and date condition, an invoice line join, and two
 * column lists. The column aliases are a contract with the templates in LabReports.cpp, which name
 * their fields by them. registerLabReportViews has to run before a report reads any of these
 * names.
 */
#include "programs/lab/reports/LabReportViews.h"

#include "shared/lab/LabRoutines.h"
#include "platform/db/Money.h"
#include "platform/report/NamedQueries.h"
#include "programs/lab/search/LabPickDialogs.h"

namespace tervian::lab {

namespace {

namespace P = ViewParameter;

// Hands one query to the platform's registry. The binds are listed once per question mark, not
// once per parameter, so a parameter used twice in the SQL stands twice in the list.
void add(const char* name, const QStringList& binds, const QString& sql) {
    report::NamedQueries::add({QString::fromLatin1(name), binds, sql});
}

// The condition of the login's company and a date range on a column, both bounds in.
QString companyAndDates(const QString& company, const QString& dates) {
    // The text carries three question marks, in the order company, first day, last day. For
    // i.CompanyCode and i.InvoiceDate it gives "i.CompanyCode = CAST(? AS INTEGER) AND
    // i.InvoiceDate >= ? AND i.InvoiceDate <= ?". The column names go into the SQL as they are, so
    // they must be fixed text from this code and never a user's input.
    return QStringLiteral("%1 = CAST(? AS INTEGER) AND %2 >= ? AND %2 <= ?").arg(company, dates);
}
// The binds that belong to one use of companyAndDates, in the same order. A query that uses the
// condition twice needs the list twice: rpt_dailyCollection has one condition in each half of its
// UNION ALL, hence six binds.
const QStringList CompanyAndDates{P::Companycode, P::Fromdate, P::Todate};

// An invoice line in force of a live invoice, with its test and department.
const QString InvoiceLines = QStringLiteral(
    "FROM LABInvoice i "
    "INNER JOIN labInvoiceDtl l ON l.CompanyCode = i.CompanyCode AND l.YearCode = i.Yearcode "
    "AND l.InvoiceNo = i.InvoiceNo AND l.Activeflag = 1 "
    "LEFT JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
    "LEFT JOIN LAB_depart p ON p.DeptCode = l.DeptNo ");

}  // namespace

// Eleven names for the twelve rows of the report table, since the two pending test reports both
// read rpt_PendingResult. The due receipt's view, Rpt_dueEntry, is registered below but left out
// here, because no row of that table reads it. A view added to the table belongs here as well,
// spelt exactly as it is registered.
QStringList labReportViewNames() {
    return {"rpt_dailyCollection",   "rpt_billwiseCollection", "rpt_refdoctor",
            "rpt_PendingResult",     "rpt_labduereceived",     "rpt_labdueneedrecover",
            "VW_RPTTESTANALYISIS",   "vw_rptdeptwiseAnalysis", "rpt_patient_invoice_dtl",
            "vw_OtherLabResult",     "vw_OtherLabDue"};
}

// Builds each query's text from the shared pieces and registers it. An optional parameter is bound
// twice, once for the IS NULL test that switches the condition off and once for the comparison
// itself. In vw_OtherLabDue the bill and the payments are separate subqueries, so that several
// tests and several payments of one invoice don't multiply each other. A bill of 500 with 200 paid
// stays in with 300 due; with 500 paid the difference is 0 and the invoice drops out.
void registerLabReportViews() {
    // The three views of the result searches are registered by their own function, so one call to
    // this one makes all fifteen known.
    registerLabResultViews();

    // One due receipt with its invoice and the laboratory's name. An empty parameter
    // narrows nothing, so a template file that declares none is narrowed by its
    // selection formula instead.
    add("Rpt_dueEntry", {P::Companycode, P::Companycode, P::Yearcode, P::Yearcode, P::EntryNo, P::EntryNo},
        QStringLiteral(
            "SELECT d.CompanyCode, d.Yearcode, d.EntryNo, d.EntryDate, d.CreatedDate AS createddate, d.InvoiceNo, "
            "d.InvoiceDate, d.RefLabInvoiceYearCode, d.DueAmount, d.totalConcession AS TotalConcession, "
            "d.Rcvdamount AS RcvdAmount, d.BillDue, d.payMode AS PayMode, d.ChequeNo, d.ChequeDate, d.ChequeAmt, "
            "d.CreditCardNo, i.PatientID, i.Salutation1, i.PatientName, i.PatientAGE, i.PatientSex, i.MobileNo, "
            "i.DoctorName, c.Companyname AS CompanyName, c.Doorno AS CompanyDoorNo, c.Street AS CompanyStreet, "
            "c.City AS CompanyCity, c.Phoneno AS CompanyPhone "
            "FROM LABDUEENTY d "
            "LEFT JOIN LABInvoice i ON i.CompanyCode = d.CompanyCode AND i.Yearcode = d.RefLabInvoiceYearCode "
            "AND i.InvoiceNo = d.InvoiceNo "
            "LEFT JOIN lab_Company c ON c.Companycode = d.CompanyCode "
            "WHERE (CAST(? AS INTEGER) IS NULL OR d.CompanyCode = CAST(? AS INTEGER)) "
            "AND (CAST(? AS INTEGER) IS NULL OR d.Yearcode = CAST(? AS INTEGER)) "
            "AND (CAST(? AS INTEGER) IS NULL OR d.EntryNo = CAST(? AS INTEGER)) "
            "ORDER BY d.CompanyCode, d.Yearcode, d.EntryNo"));

    // The money taken on the days of the range: what invoices received when they were
    // made, and the due receipts taken.
    add("rpt_dailyCollection", CompanyAndDates + CompanyAndDates,
        QStringLiteral(
            "SELECT v.companycode, v.Createddate, v.CollectionType, v.DocumentNo, v.InvoiceNo, v.Yearcode, "
            "v.PatientName, v.PayMode, v.Amount FROM ("
            "SELECT i.CompanyCode AS companycode, i.CreatedDate AS Createddate, 'Invoice' AS CollectionType, "
            "i.InvoiceNo AS DocumentNo, i.InvoiceNo, i.Yearcode, i.PatientName, i.payMode AS PayMode, "
            "i.Rcvdamount AS Amount FROM LABInvoice i WHERE i.Activeflag = 1 AND %1 "
            "UNION ALL "
            "SELECT d.CompanyCode, d.CreatedDate, 'Due', d.EntryNo, d.InvoiceNo, d.Yearcode, i.PatientName, "
            "d.payMode, d.Rcvdamount FROM LABDUEENTY d "
            "LEFT JOIN LABInvoice i ON i.CompanyCode = d.CompanyCode AND i.Yearcode = d.RefLabInvoiceYearCode "
            "AND i.InvoiceNo = d.InvoiceNo WHERE %2) v "
            "ORDER BY v.Createddate, v.CollectionType DESC, v.Yearcode, v.DocumentNo")
            .arg(companyAndDates("i.CompanyCode", "i.CreatedDate"), companyAndDates("d.CompanyCode", "d.CreatedDate")));

    // Shared by the billwise, doctor and owed invoice views. Aliases such as Concession, NetAmount
    // and RcvdAmount are the field names the templates print and add up, so renaming one here
    // means renaming it in layoutOf too. The columns need the invoice table under the alias i.
    const QString invoiceColumns = QStringLiteral(
        "i.CompanyCode AS companycode, i.InvoiceDate AS invoicedate, i.InvoiceNo, i.Yearcode, i.PatientName, "
        "i.MobileNo, i.DoctorID AS doctorid, i.DoctorName, i.TotalAmount, i.totalConcession AS Concession, "
        "i.Netamount AS NetAmount, i.Rcvdamount AS RcvdAmount, i.duepayment AS DuePayment, "
        "i.dueconcession AS DueConcession, i.BillDue");
    // The leading space matters: this is joined straight on to the last condition of the query.
    const QString invoiceOrder = QStringLiteral(" ORDER BY i.InvoiceDate, i.Yearcode, i.InvoiceNo");

    // Takes invoices by their invoice date, while rpt_dailyCollection goes by the date a record
    // was created, so the two can differ for the same day. The multiple argument form of arg fills
    // all places in one pass, and the order clause is added afterwards.
    add("rpt_billwiseCollection", CompanyAndDates,
        QStringLiteral("SELECT %1 FROM LABInvoice i WHERE i.Activeflag = 1 AND %2")
                .arg(invoiceColumns, companyAndDates("i.CompanyCode", "i.InvoiceDate"))
            + invoiceOrder);

    // The doctor's code is the fourth bind because its question mark follows the three of the date
    // condition. It has no IS NULL way out as the department of rpt_PendingResult has: an empty
    // code equals nothing in SQL and gives no rows. The invoice date is selected a second time as
    // billdate, the name the doctor template reads.
    add("rpt_refdoctor", CompanyAndDates + QStringList{P::Code},
        QStringLiteral("SELECT %1, i.InvoiceDate AS billdate FROM LABInvoice i WHERE i.Activeflag = 1 AND %2 "
                       "AND i.DoctorID = CAST(? AS INTEGER)")
                .arg(invoiceColumns, companyAndDates("i.CompanyCode", "i.InvoiceDate"))
            + invoiceOrder);

    // The invoices still owed, by the one rule every list of dues keeps.
    add("rpt_labdueneedrecover", CompanyAndDates,
        QStringLiteral("SELECT %1 FROM LABInvoice i WHERE i.Activeflag = 1 AND %3 AND %2")
                .arg(invoiceColumns, companyAndDates("i.CompanyCode", "i.InvoiceDate"), owedInvoiceSql(QStringLiteral("i")))
            + invoiceOrder);

    // Shared by the four views that show one row per invoice line, and tied to the aliases i, l, t
    // and p of InvoiceLines. Tests and departments are left joined there, so a line whose test or
    // department has no master record still appears, with an empty TestName or DeptName.
    const QString lineColumns = QStringLiteral(
        "i.CompanyCode AS companycode, i.InvoiceDate AS invoicedate, i.InvoiceNo, i.Yearcode, i.PatientName, "
        "i.MobileNo, i.DoctorName, l.Invoice_line_no, l.Testcode, t.TestName, l.DeptNo AS DeptCode, p.DeptName, "
        "l.Quantity, l.Amount");

    // A test line still waiting for its result; an empty department takes every one.
    add("rpt_PendingResult", CompanyAndDates + QStringList{P::Code, P::Code},
        QStringLiteral("SELECT %1 %2 WHERE i.Activeflag = 1 AND COALESCE(l.IsResultEntered, 0) = 0 AND %3 "
                       "AND (CAST(? AS INTEGER) IS NULL OR l.DeptNo = CAST(? AS INTEGER)) "
                       "ORDER BY i.InvoiceDate, i.Yearcode, i.InvoiceNo, l.Invoice_line_no")
            .arg(lineColumns, InvoiceLines, companyAndDates("i.CompanyCode", "i.InvoiceDate")));

    // Goes by the receipt's own entry date. A receipt has a year of its own beside the year of the
    // invoice it pays, so the join must use RefLabInvoiceYearCode and not Yearcode; otherwise a
    // due settled in a later year would miss its invoice or meet another one with the same number.
    // The left join keeps a receipt whose invoice isn't found, without a patient name.
    add("rpt_labduereceived", CompanyAndDates,
        QStringLiteral(
            "SELECT d.CompanyCode AS companycode, d.EntryDate AS rcvddate, d.EntryNo, d.Yearcode, d.InvoiceNo, "
            "d.InvoiceDate, d.RefLabInvoiceYearCode, i.PatientName, d.DueAmount, d.totalConcession AS Concession, "
            "d.Rcvdamount AS RcvdAmount, d.BillDue, d.payMode AS PayMode FROM LABDUEENTY d "
            "LEFT JOIN LABInvoice i ON i.CompanyCode = d.CompanyCode AND i.Yearcode = d.RefLabInvoiceYearCode "
            "AND i.InvoiceNo = d.InvoiceNo WHERE %1 ORDER BY d.EntryDate, d.Yearcode, d.EntryNo")
            .arg(companyAndDates("d.CompanyCode", "d.EntryDate")));

    // Invoiced tests, by test and by department.
    add("VW_RPTTESTANALYISIS", CompanyAndDates,
        QStringLiteral("SELECT %1, i.InvoiceDate AS InvoiceDate %2 WHERE i.Activeflag = 1 AND %3 "
                       "ORDER BY t.TestName, l.Testcode, i.InvoiceDate, i.Yearcode, i.InvoiceNo, l.Invoice_line_no")
            .arg(lineColumns, InvoiceLines, companyAndDates("i.CompanyCode", "i.InvoiceDate")));
    // Same rows as the view by test, sorted by department instead. The name comes first because
    // the template groups on DeptName, and the number after it keeps two departments of the same
    // name apart within that order.
    add("vw_rptdeptwiseAnalysis", CompanyAndDates,
        QStringLiteral("SELECT %1 %2 WHERE i.Activeflag = 1 AND %3 "
                       "ORDER BY p.DeptName, l.DeptNo, i.InvoiceDate, i.Yearcode, i.InvoiceNo, l.Invoice_line_no")
            .arg(lineColumns, InvoiceLines, companyAndDates("i.CompanyCode", "i.InvoiceDate")));

    // A patient's invoice lines, found by the mobile number; an empty number finds the
    // invoices that carry none.
    add("rpt_patient_invoice_dtl", QStringList{P::Companycode, P::Fromdate, P::Todate, P::MobileNo},
        QStringLiteral("SELECT %1 %2 WHERE i.Activeflag = 1 AND %3 "
                       "AND TRIM(COALESCE(i.MobileNo, '')) = TRIM(COALESCE(CAST(? AS VARCHAR(15)), '')) "
                       "ORDER BY i.InvoiceDate, i.Yearcode, i.InvoiceNo, l.Invoice_line_no")
            .arg(lineColumns, InvoiceLines, companyAndDates("i.CompanyCode", "i.InvoiceDate")));

    // Invoices an outside laboratory does; an empty result flag takes all of them.
    add("vw_OtherLabResult", CompanyAndDates + QStringList{P::IsResultRec, P::IsResultRec},
        QStringLiteral("SELECT i.CompanyCode AS Companycode, i.InvoiceDate AS invoicedate, i.InvoiceNo, i.Yearcode, "
                       "i.PatientName, i.DoctorName, i.LabCode AS OLabcode, o.OLabname, "
                       "COALESCE(i.IsResultRec, 0) AS IsResultRec FROM LABInvoice i "
                       "LEFT JOIN LAB_OtherLab o ON o.OLabcode = i.LabCode "
                       "WHERE i.Activeflag = 1 AND i.LabCode <> 0 AND %1 "
                       "AND (CAST(? AS INTEGER) IS NULL OR COALESCE(i.IsResultRec, 0) = CAST(? AS INTEGER)) "
                       "ORDER BY i.InvoiceDate, i.Yearcode, i.InvoiceNo")
            .arg(companyAndDates("i.CompanyCode", "i.InvoiceDate")));

    // What each invoice sent out still owes its outside laboratory: the laboratory's
    // rates of the invoice's tests less what its payments paid for the invoice.
    add("vw_OtherLabDue", {P::Companycode},
        QStringLiteral(
            "SELECT v.Companycode, v.OLabcode, v.OLabname, v.InvoiceNo, v.Yearcode, v.invoicedate, v.PatientName, "
            "v.BillAmount, v.PaidAmount, v.BillAmount - v.PaidAmount AS DueAmount FROM ("
            "SELECT i.CompanyCode AS Companycode, i.LabCode AS OLabcode, o.OLabname, i.InvoiceNo, i.Yearcode, "
            "i.InvoiceDate AS invoicedate, i.PatientName, "
            "COALESCE((SELECT SUM(r.TestRate) FROM labInvoiceDtl l INNER JOIN Lab_OLTest r "
            "ON r.OLabcode = i.LabCode AND r.Testcode = l.Testcode WHERE l.CompanyCode = i.CompanyCode "
            "AND l.YearCode = i.Yearcode AND l.InvoiceNo = i.InvoiceNo AND l.Activeflag = 1), 0) AS BillAmount, "
            "COALESCE((SELECT SUM(pd.Amountpaid) FROM Lab_PaymentDetail pd INNER JOIN Lab_PaymentMaster pm "
            "ON pm.Paymentid = pd.Paymentid WHERE pm.Activeflag = 1 AND pm.OLabcode = i.LabCode "
            "AND pd.Companycode = i.CompanyCode AND pd.RefLabInvoiceYearCode = i.Yearcode "
            "AND TRIM(pd.Invoiceno) = CAST(i.InvoiceNo AS VARCHAR(20))), 0) AS PaidAmount "
            "FROM LABInvoice i LEFT JOIN LAB_OtherLab o ON o.OLabcode = i.LabCode "
            "WHERE i.Activeflag = 1 AND i.LabCode <> 0 AND i.CompanyCode = CAST(? AS INTEGER)) v "
            "WHERE %1 > 0 "
            "ORDER BY v.OLabname, v.OLabcode, v.invoicedate, v.Yearcode, v.InvoiceNo")
            .arg(db::MoneySql::paise(QStringLiteral("v.BillAmount - v.PaidAmount"))));
}

}  // namespace tervian::lab
