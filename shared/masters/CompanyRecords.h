#pragma once

#include "platform/db/SaveOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervian::masters {

// The company rows of the hospital (Gen_Company), the laboratory (lab_Company) and the
// pharmacy (Pharma_Company): one shape, their own codes, a new code in series 802.

struct CompanyEntry {
    qint32 code = 0;  // the row changed; 0 for a new company
    QString name;
    QString phyName;
    QString dlNo;
    QString vat;
    QString cst;
    QString doorNo;
    QString street;
    QString area;
    QString city;
    QString state;
    QString pincode;
    QString phone;
    QString mobile;
    QString email;
    QString remarks;
};

// Where a refusal sends the entry back: the boxes of a company window by their names.
namespace CompanyFields {
inline const QString Code = QStringLiteral("txtcode");
inline const QString Name = QStringLiteral("txtname");
inline const QString Phone = QStringLiteral("txtPhoneno");
inline const QString Mobile = QStringLiteral("txtMobileno");
inline const QString Email = QStringLiteral("txtEmail");
}  // namespace CompanyFields

// What sets one company table's save apart from another's.
struct CompanyBook {
    QString table;
    QString duplicateText;          // told for a name another company of the table holds
    bool nameTrimmedInDuplicate;    // the stored names compared without their blanks
    bool stampsWithTime;            // the days stored as midnight of the day
    bool modifierAsText;            // the modifying user's code stored as text
};
// The hospital's own table, and the laboratory's or pharmacy's table of that name.
CompanyBook hospitalCompanies();
CompanyBook companiesOf(const QString& table);

// One company as stored; nothing without its row.
std::optional<CompanyEntry> readCompany(const QString& table, qint32 code);

// The hospital's firm as the other company tables hold it, for a company window whose
// own row 1 was never saved (missing, or without a name): row 1 of the first of the
// laboratory's, the hospital's and the pharmacy's tables (the own one passed over) that
// has a name, so the name and address are typed once. Its code is 1; nothing when no
// other table holds the firm.
std::optional<CompanyEntry> firmHeldElsewhere(const QString& ownTable);
// True when the table's row 1 holds the firm under a name of its own.
bool firmSaved(const QString& table);

// The first rule the entry breaks ("Invalid Company code" for a change of a company that
// is not there, "Company should not be blank", "Invalid phone no", "Invalid mobile no",
// "Email should not contain invalid characters", the book's duplicate text), as a refusal
// at its field; nothing when it passes. The saves check it again under their lock.
std::optional<db::SaveOutcome> companyRefusal(const CompanyBook& book, const CompanyEntry& entry, bool changing);

// Adds the company under the next code (taken inside the transaction, and kept as series
// 802's last number); saved with the code, or refused by companyRefusal.
db::SaveOutcome addCompany(const CompanyBook& book, const CompanyEntry& entry);

// A table a change is copied into, with the name its message uses.
struct CompanyCopy {
    QString table;
    QString label;
};
// Changes the company of the entry's code and, in the same transaction, the rows of that
// code in the copies' tables; `missing` takes the labels of the copies without such a
// row (nothing copied there). Refused by companyRefusal; not found when the row went.
db::SaveOutcome changeCompany(const CompanyBook& book, const CompanyEntry& entry, const QList<CompanyCopy>& copies = {},
                              QStringList* missing = nullptr);

}  // namespace tervian::masters
