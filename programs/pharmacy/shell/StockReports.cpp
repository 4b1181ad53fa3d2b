/*
 * Prints the pharmacy's stock in two ways. The template reports go through runTemplate, which
 * hands runtime::runReport a built-in template and the name of a query registered in
 * registerStockReportQueries; the two names have to agree. The text list asks for a range of
 * letters, reads the stock in drug order and feeds it row by row to a StockList, which lays out
 * fixed-width pages in memory. Only the finished bytes are written to the file and then sent to
 * the printer.
 */
#include "programs/pharmacy/shell/StockReports.h"

#include "kit/textprint/TextLines.h"
#include "kit/textprint/TextOutput.h"
#include "platform/db/Dialect.h"
#include "platform/db/Money.h"
#include "platform/files/PrivateFile.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/ReportLogon.h"
#include "shared/billing/BillAmounts.h"

#include <QDate>
#include <QDir>
#include <QInputDialog>
#include <cmath>

namespace tervian::pharma {

using runtime::dbConn;
using runtime::loginContext;
using textprint::blanks;
using textprint::BoldOff;
using textprint::BoldOn;
using textprint::WideOff;
using textprint::WideOn;

namespace {

const QString MainWindowName = QStringLiteral("frmMainPHARMA");

// The heading's company: the pharmacy's own firm, company 1 when none is given.
QString companyColumn() {
    // The one placeholder here is the only one in either named query, so it pairs with their
    // single declared parameter. A null code falls back to company 1, while a code without a row
    // gives a null name and still keeps the report's rows.
    return QStringLiteral("(SELECT p.Companyname FROM Pharma_Company p "
                          "WHERE p.Companycode = COALESCE(CAST(? AS INTEGER), 1)) AS Companyname");
}

// Only stores the template's function pointer in the run; the template is not built here. With
// withCompany false no parameter is put into the run.
void runTemplate(QWidget* parent, const QString& procedureName, std::shared_ptr<report::Report> (*builtin)(),
                 const QString& query, bool withCompany) {
    runtime::ReportRun run;
    run.formName = MainWindowName;
    run.procedureName = procedureName;
    run.formCaption = parent ? parent->windowTitle() : QString();
    run.parent = parent;
    run.builtin = builtin;
    run.procedure = query;
    if (withCompany)
        run.parameters = {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                           runtime::reportValue(loginContext().CompanyCode)}};
    run.tellFailures = true;
    runtime::runReport(false, run);
}

// ---- The text stock list ----------------------------------------------------------

constexpr int Width = 130;
// The budget counts in its own units, not in lines written: a heading sets it to 13, a drug's
// first batch adds 4 and each further batch 1. A page with one drug reaches 13 + 4 + 47 = 64 after
// 48 batches, so the 49th opens a new page. The check comes before a row is added, so a new drug
// begun at 63 still goes on the page and ends it at 67.
constexpr int PageBudget = 64;
constexpr int HeadingBudget = 13;
const QString Title = QStringLiteral("Total Stock Report");

// Half a blank goes to the even count, as the layout was drawn.
int indentOf(int room, int length) { return int(std::nearbyint(double(room - length) / 2.0)); }

// A whole number as the list writes it: its sign or a blank, the digits, a blank.
QString numberText(qint64 number) {
    // For numbers with the same digits the sign and the blank take the same room: 12 gives " 12 "
    // and -12 gives "-12 ".
    return (number < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::llabs(number))
           + QLatin1Char(' ');
}

// Cancelling does not stop the report: it returns the proposed text, as an empty or blank answer
// does. The answer is not cut to one letter, so "Par" is a usable bound; the caller turns it into
// capitals.
QString ask(QWidget& parent, const QString& prompt, const QString& proposed) {
    QInputDialog box(&parent);
    box.setObjectName(QStringLiteral("StockReport"));
    box.setWindowTitle(QStringLiteral("Stock Report"));
    box.setLabelText(prompt);
    box.setTextValue(proposed);
    if (ui::Modal::exec(box) != QDialog::Accepted)
        return proposed;
    const QString answer = box.textValue().trimmed();
    return answer.isEmpty() ? proposed : answer;
}

struct Heading {
    QString company;
    QString address;
};

// Takes the active company with the lowest code, not the login's company as the template reports
// do. Without an active company both texts stay empty and the list is still printed.
Heading companyHeading() {
    QSqlQuery row = dbConn().read(QStringLiteral("SELECT Companyname, Doorno, Street, Area, City, Pincode "
                                                 "FROM Pharma_Company WHERE Activeflag = 1 ORDER BY Companycode"));
    Heading heading;
    if (!row.next())
        return heading;
    heading.company = runtime::textOf(row.value(0)).trimmed();
    QStringList parts;
    // Columns 1 to 5 run from Doorno to Pincode. Empty parts are joined too, so a missing Area
    // leaves two blanks between Street and City.
    for (int column = 1; column <= 5; ++column)
        parts << runtime::textOf(row.value(column)).trimmed();
    heading.address = parts.join(QLatin1Char(' '));
    return heading;
}

// Builds the list in memory. The calls must come in the order open, row for each batch, close,
// then bytes. Rows of one drug must follow each other, because a drug's name is written only when
// the item code changes.
class StockList {
public:
    explicit StockList(Heading heading) : heading_(std::move(heading)) {}

    // Writes the heading of page 1, which also sets the budget; row adds headings only from page 2
    // on.
    void open() {
        lines_.line(textprint::Condensed + QLatin1Char('_'));
        pageHeading(QStringLiteral("Page : 1"));
    }

    void row(qint32 itemCode, const QString& itemName, const QString& supplier, qint64 quantity, const QString& batch,
             const QString& expiry, db::Money mrp) {
        // The quantity is passed as a Money with two decimals: 3 pieces become 300 paise, that is
        // 3.00, and at an MRP of 12.50 the total is 37.50. This comes before any change to the
        // list, so an overflow leaves the serial number and the lines as they were.
        const std::optional<db::Money> total = mrp.timesQuantity(db::Money::fromPaise(quantity * 100));
        if (!total)
            throw runtime::AppError(runtime::AppError::Overflow, QStringLiteral("Overflow"));
        ++serial_;
        // The break is decided before the drug's name is written, so a name is not parted from its
        // first batch. When the break falls between two batches of one drug, the new page goes on
        // without repeating the name.
        if (budget_ >= PageBudget) {
            lines_.line(QStringLiteral("\f"));
            ++page_;
            pageHeading(QStringLiteral("Page : ") + numberText(page_));
        }
        // previousItem_ starts at 0, so without started_ a first row with item code 0 would get no
        // drug name.
        if (itemCode != previousItem_ || !started_) {
            lines_.line(QString());
            lines_.line(blanks(10) + BoldOn + QStringLiteral("Drug name    :") + itemName + BoldOff);
            detail(supplier, quantity, batch, expiry, mrp, *total);
            budget_ += 4;
            previousItem_ = itemCode;
            started_ = true;
        } else {
            detail(supplier, quantity, batch, expiry, mrp, *total);
            budget_ += 1;
        }
    }

    void close() { lines_.line(QString(Width, QLatin1Char('='))); }
    QByteArray bytes() const { return lines_.bytes(); }

private:
    void pageHeading(const QString& pageText) {
        // The room is a figure for centring, not the page width. A name of 19 characters gives 91
        // / 2 = 45.5 and is indented by 46; one of 17 gives 46.5 and is indented by 46 as well.
        lines_.line(blanks(indentOf(110, int(heading_.company.size()))) + WideOn + BoldOn + heading_.company + BoldOff
                    + WideOff);
        lines_.line(blanks(indentOf(100, int(heading_.address.size()))) + BoldOn + heading_.address + BoldOff);
        lines_.line(QString());
        lines_.line(blanks(indentOf(113, int(Title.size()))) + WideOn + BoldOn + Title + BoldOff + WideOff);
        lines_.line(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + blanks(110) + pageText);
        lines_.line(QString(Width, QLatin1Char('=')));
        lines_.line(QStringLiteral("S.No") + blanks(6) + QStringLiteral("Supplier Name") + blanks(38)
                    + QStringLiteral("Qty") + blanks(4) + QStringLiteral("BatchNo") + blanks(8)
                    + QStringLiteral("Expiry") + blanks(9) + QStringLiteral("MRP Rate") + blanks(8)
                    + QStringLiteral("Total Value"));
        lines_.line(QString(Width, QLatin1Char('=')));
        // Starts the count for the new page. Left out, the budget would stay at 64 or more and
        // each following row would get a page of its own.
        budget_ = HeadingBudget;
    }

    // A value longer than its field writes no blanks after it.
    void detail(const QString& supplier, qint64 quantity, const QString& batch, const QString& expiry,
                db::Money mrp, db::Money total) {
        const QString serial = QString::number(serial_);
        const QString digits = QString::number(quantity);
        const QString mrpText = billing::twoDecimalText(mrp);
        const QString totalText = billing::twoDecimalText(total);
        // A positive quantity takes 9 columns whatever its digits: 25 is written as 4 characters
        // and 5 blanks. MRP and total are padded on the left so that their decimals line up. With
        // an expiry of 7 characters the line is 8 + 53 + 9 + 14 + 7 + 14 + 18 = 123 characters,
        // inside the 130 of the rules.
        lines_.line(serial + blanks(8 - int(serial.size())) + supplier + blanks(53 - int(supplier.size()))
                    + numberText(quantity) + blanks(7 - int(digits.size())) + batch + blanks(14 - int(batch.size()))
                    + expiry + blanks(14 - int(mrpText.size())) + mrpText + blanks(18 - int(totalText.size()))
                    + totalText);
    }

    Heading heading_;
    textprint::TextLines lines_;
    // Numbers the batches through the whole list; neither a new drug nor a new page restarts it.
    qint64 serial_ = 0;
    qint64 page_ = 1;
    int budget_ = 0;
    // Means something only once started_ is true.
    qint32 previousItem_ = 0;
    bool started_ = false;
};

// The rows of the drugs from the first letter to the last, and those beginning with the
// last letter, compared in capitals.
QSqlQuery stockRows(const QString& first, const QString& last) {
    // The upper bound alone would lose most of the last letter: for A to C, "CROCIN" sorts after
    // "C" and fails the range, and only the second condition brings it in.
    db::Database& db = dbConn();
    const QString name = db::Dialect::caseKey(QStringLiteral("i.Itemname"));
    const db::Condition begins = db.dialect().startsWith(QStringLiteral("i.Itemname"), last);
    // The values must stand in the order of the placeholders: the two bounds first, then those of
    // the startsWith condition.
    QVariantList values{first, last};
    values += begins.values;
    // writeList reads these columns by position, so a change in the select list has to be made
    // there too. The inner join leaves out a batch whose supplier has no row, which the template
    // report keeps. Sorting by name first is what brings a drug's batches together.
    return db.read(QStringLiteral("SELECT s.Itemcode, i.Itemname, sp.Suppliername, s.Batch, s.Qty, s.MRP, "
                                  "s.Expirydate, s.OVAT, s.SRATE FROM Phtr_Stock s "
                                  "INNER JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                                  "INNER JOIN Phma_Supplier sp ON sp.Suppliercode = s.SupplierCode "
                                  "WHERE s.Qty <> 0 AND ((%1 >= ? AND %1 <= ?) OR %2) "
                                  "ORDER BY i.Itemname, s.SupplierCode, s.Expirydate, s.StockCode")
                       .arg(name, begins.sql),
                   values);
}

void writeList(QWidget& mainWindow) {
    const QString first = ask(mainWindow,
                              QStringLiteral("Enter Starting letter of Drug, Eg:, Enter A to select Drug start from A "),
                              QStringLiteral("A"))
                              .toUpper();
    const QString last =
        ask(mainWindow, QStringLiteral("Enter Ending letter of Drug, Eg:, Enter Z to select Drug until Z "),
            QStringLiteral("Z"))
            .toUpper();
    StockList list(companyHeading());
    QString error;
    // The file is emptied before the stock is read, so an empty selection or a later failure does
    // not leave an earlier list behind.
    if (!files::writePrivately(stockReportFile(), {}, &error))
        throw runtime::AppError(75, error);

    QSqlQuery rows = stockRows(first, last);
    if (!rows.next()) {
        ui::Messages::show(QStringLiteral("No stock to print"), loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
        return;
    }
    list.open();
    // The test for an empty selection already stands on the first row, so the loop moves on only
    // at its end; a plain while on next would skip that row.
    do {
        const QDate expiry = rows.value(6).toDate();
        bool ok = true;
        // A batch without an MRP counts as 0 and does not touch ok, which therefore starts as
        // true. A value that cannot be converted stops the whole list instead of printing a wrong
        // amount.
        const db::Money mrp = rows.isNull(5) ? db::Money() : db::Money::fromVariant(rows.value(5), &ok);
        if (!ok)
            throw runtime::AppError(runtime::AppError::TypeMismatch, QStringLiteral("Type mismatch"));
        list.row(runtime::toWholeNumber<qint32>(rows.value(0)), runtime::textOf(rows.value(1)).trimmed(),
                 runtime::textOf(rows.value(2)).trimmed(),
                 rows.isNull(4) ? 0 : runtime::toWholeNumber<qint64>(rows.value(4)),
                 runtime::textOf(rows.value(3)).trimmed(),
                 expiry.isValid() ? expiry.toString(QStringLiteral("MM/yyyy")) : QString(), mrp);
    } while (rows.next());
    list.close();

    // The list is written in one go once all rows have passed, so a row that throws leaves the
    // file empty. If this write fails, nothing is sent to the printer.
    if (!files::writePrivately(stockReportFile(), list.bytes(), &error))
        throw runtime::AppError(75, error);
    textprint::TextPrinter::configured().send(list.bytes());
}

}  // namespace

// Both queries carry the company name in each row. The stock query drops only quantities of
// exactly 0, so negative ones are listed. The reorder query adds up a drug's batches: with a level
// of 10, batches of 4 and 6 are listed and a stock of 11 is not. A drug with level 0 is never
// listed.
void registerStockReportQueries() {
    report::NamedQueries::add({
        QStringLiteral("SP_Rpt_Totalstock"),
        {QStringLiteral("@companycode")},
        QStringLiteral("SELECT s.StockCode, s.Itemcode, i.Itemname, s.SupplierCode, sp.Suppliername, s.Batch, s.Qty, "
                       "s.MRP, s.Expirydate, s.OVAT, s.SRATE, s.MRP * s.Qty AS TotalValue, %1 "
                       "FROM Phtr_Stock s INNER JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                       "LEFT JOIN Phma_Supplier sp ON sp.Suppliercode = s.SupplierCode "
                       "WHERE s.Qty <> 0 "
                       "ORDER BY i.Itemname, s.Itemcode, s.SupplierCode, s.Expirydate, s.StockCode")
            .arg(companyColumn()),
    });
    // A drug without a batch on hand has stock 0.
    report::NamedQueries::add({
        QStringLiteral("Vw_Rpt_ROL"),
        {QStringLiteral("@companycode")},
        QStringLiteral("SELECT i.Itemcode, i.Itemname, i.Reorderlevel, COALESCE(st.Stock, 0) AS Stock, %1 "
                       "FROM Phma_Item i LEFT JOIN (SELECT Itemcode, SUM(Qty) AS Stock FROM Phtr_Stock "
                       "GROUP BY Itemcode) st ON st.Itemcode = i.Itemcode "
                       "WHERE i.Reorderlevel > 0 AND COALESCE(st.Stock, 0) <= i.Reorderlevel "
                       "ORDER BY i.Itemname, i.Itemcode")
            .arg(companyColumn()),
    });
}

// The static is built on the first call and then shared, so a change made to the returned report
// would show in later runs too.
std::shared_ptr<report::Report> crpPharmaTotalStockReport() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("PharmaTotalStock"));
    return report;
}

// One shared template serves both reorder reports.
std::shared_ptr<report::Report> crpPharmaROLReport() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("PharmaROL"));
    return report;
}

void gfnTotalStockReport(QWidget* parent) {
    runTemplate(parent, QStringLiteral("gfnTotalStockReport"), &crpPharmaTotalStockReport,
                QStringLiteral("SP_Rpt_Totalstock"), true);
}

// Differs from gfnCompanyROLReport only in passing no company code; the drugs listed are the same.
void gfnROLReport(QWidget* parent) {
    runTemplate(parent, QStringLiteral("gfnROLReport"), &crpPharmaROLReport, QStringLiteral("Vw_Rpt_ROL"), false);
}

void gfnCompanyROLReport(QWidget* parent) {
    runTemplate(parent, QStringLiteral("gfnCompanyROLReport"), &crpPharmaROLReport, QStringLiteral("Vw_Rpt_ROL"),
                true);
}

// writeList asks for this path twice, to empty the file and to fill it, so both calls have to give
// the same answer.
QString stockReportFile() { return QDir(runtime::programFolder()).filePath(QStringLiteral("RPT_Stockreport.txt")); }

void gfnTextStockReport(QWidget& mainWindow) {
    try {
        writeList(mainWindow);
    } catch (const std::exception& e) {
        // When this returns true, the message box below is left out.
        if (runtime::isCurrentDatabaseFault(runtime::FaultAt::Action, true))
            return;
        const runtime::ErrorInfo error = runtime::ErrorInfo::from(e);
        ui::Messages::show(QStringLiteral("Errno: %1  Desc:%2").arg(error.number).arg(error.description),
                           mainWindow.windowTitle(), ui::Messages::Icon::Information);
    }
}

}  // namespace tervian::pharma
