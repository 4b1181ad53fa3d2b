#include "programs/pharmacy/accounts/BankSearch.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

std::optional<PickedBank> searchBank(const QString& typed) {
    db::Database& db = runtime::dbConn();
    const db::Condition named = db.dialect().startsWith(QStringLiteral("Bankname"), typed.trimmed());
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(db);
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
    return PickedBank{search.Returnvalue(1).trimmed(), search.Returnvalue(2).trimmed(),
                      search.Returnvalue(3).trimmed().toInt(), search.Returnvalue(5).trimmed().toInt()};
}

}  // namespace tervian::pharma
