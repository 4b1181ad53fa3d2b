/*
 * Sets up a search window over the bank table, runs it and packs the picked row into a
 * BankSearchRow.
 */
#include "shared/masters/BankSearch.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "runtime/LoginContext.h"

namespace tervian::masters {

std::optional<BankSearchRow> searchBankWizard(const db::Condition& named) {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    // named.sql follows WHERE directly, so it must not be empty, and named.values must match its
    // placeholders.
    search.SearchQuery(
        QStringLiteral("SELECT Bankname, Accountnumber, Bankcode, Contactperson, Ledgercode FROM Phma_Bank WHERE ") +
            named.sql,
        named.values);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(1);
    search.DefaultSortColNo(1);
    search.LoadCriteria(QStringLiteral(" Bankname, Accountnumber, Bankcode,Contactperson, Ledgercode  "));
    search.SearchTitle(QStringLiteral("Bank Search Wizard"));
    search.Execute();
    if (!search.Returnstatus())
        return std::nullopt;
    // Columns count from 1 in the order of the SELECT; 4, the contact person, is passed over.
    // Reordering the SELECT would shift these values.
    return BankSearchRow{search.Returnvalue(1), search.Returnvalue(2), search.Returnvalue(3), search.Returnvalue(5)};
}

}  // namespace tervian::masters
