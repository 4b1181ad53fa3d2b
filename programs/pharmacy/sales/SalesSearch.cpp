/*
 * Runs the search wizard over the bill query and its two bound values, and turns the picked row
 * into the bill number and year that identify the bill.
 */
#include "programs/pharmacy/sales/SalesSearch.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

QString salesSearchQuery() {
    return QStringLiteral("SELECT Salescode, Billdate, Salestype, Patientname, Active, Yearcode, Doctorname, Netamt, "
                          "AmountReceived, Dueamt FROM Phtr_Sales WHERE Active = 1 AND Companycode = ? AND Yearcode = ?");
}

// The order is that of the statement's two placeholders: company, then year.
QVariantList salesSearchValues() {
    const runtime::LoginContext& ctx = runtime::loginContext();
    return {ctx.CompanyCode, ctx.YearCode};
}

std::optional<ShownBill> searchSalesBill() {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    search.SearchQuery(salesSearchQuery(), salesSearchValues());
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(1);
    search.DefaultSortColNo(1);
    search.LoadCriteria(QStringLiteral(" Salescode, Salestype, Patientname, Doctorname, Netamt, Active "));
    search.SearchTitle(QStringLiteral("Search Wizard"));
    search.Execute();
    if (!search.Returnstatus())
        return std::nullopt;
    // Values are read by their place in the SELECT list, counted from 1: Salescode is 1, Yearcode
    // is 6. Reordering the columns means changing these numbers too.
    return ShownBill{search.Returnvalue(1).trimmed().toInt(), qint16(search.Returnvalue(6).trimmed().toInt())};
}

}  // namespace tervian::pharma
