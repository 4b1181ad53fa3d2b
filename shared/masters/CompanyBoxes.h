#pragma once

#include "shared/masters/CompanyRecords.h"
#include "shared/masters/SaveResult.h"

#include <QLineEdit>
#include <QList>

namespace tervian::masters {

// The boxes of a company window, as the company records take and give them.
struct CompanyBoxes {
    QLineEdit* code;
    QLineEdit* name;
    QLineEdit* phyName;
    QLineEdit* dlNo;
    QLineEdit* vat;
    QLineEdit* cst;
    QLineEdit* doorNo;
    QLineEdit* street;
    QLineEdit* area;
    QLineEdit* city;
    QLineEdit* state;
    QLineEdit* pincode;
    QLineEdit* phone;
    QLineEdit* mobile;
    QLineEdit* email;
    QLineEdit* remarks;

    // What the boxes hold, for the company of the code.
    CompanyEntry entry(qint32 companyCode) const {
        return {companyCode,     name->text(),   phyName->text(), dlNo->text(),    vat->text(),    cst->text(),
                doorNo->text(),  street->text(), area->text(),    city->text(),    state->text(),  pincode->text(),
                phone->text(),   mobile->text(), email->text(),   remarks->text()};
    }
    // Shows the stored company, each box from its start when `fromStart`.
    void show(const CompanyEntry& company, bool fromStart) const {
        const std::pair<QLineEdit*, QString> shown[] = {
            {code, QString::number(company.code)}, {name, company.name},       {phyName, company.phyName},
            {dlNo, company.dlNo},                  {vat, company.vat},         {cst, company.cst},
            {doorNo, company.doorNo},              {street, company.street},   {area, company.area},
            {city, company.city},                  {state, company.state},     {pincode, company.pincode},
            {phone, company.phone},                {mobile, company.mobile},   {email, company.email},
            {remarks, company.remarks}};
        for (const auto& [box, text] : shown) {
            box->setText(text);
            if (fromStart)
                box->setCursorPosition(0);
        }
    }
    // How the window tells a refusal of the company records: each of CompanyFields at its box,
    // whatever the window names it.
    Telling telling() const {
        return {.fields = {{CompanyFields::Code, code},
                           {CompanyFields::Name, name},
                           {CompanyFields::Phone, phone},
                           {CompanyFields::Mobile, mobile},
                           {CompanyFields::Email, email}}};
    }
    // True when what the boxes hold passes companyRefusal; else the refusal is told (under
    // the message title) and the entry goes back to its box.
    bool passes(const QWidget& window, const CompanyBook& book, qint32 companyCode, bool changing) const {
        const std::optional<db::SaveOutcome> refused = companyRefusal(book, entry(companyCode), changing);
        if (refused)
            tellUnsaved(window, SaveResult::from(*refused, window, telling()));
        return !refused;
    }
};

// How a company window opens on its table's firm (row 1).
enum class FirmOpening {
    Own,       // row 1 was saved with a name (or no other table holds the firm): the window loads it
    ToChange,  // the boxes show the firm the other tables hold; the save changes row 1
    ToAdd,     // the same, the code box empty: there is no row 1 and the save adds it
};
// Until the table's row 1 was saved with a name, shows in the boxes the firm the other
// company tables hold (firmHeldElsewhere), so that the name and address are typed once.
inline FirmOpening showFirmHeldElsewhere(const CompanyBoxes& boxes, const QString& table, bool fromStart) {
    if (firmSaved(table))
        return FirmOpening::Own;
    const std::optional<CompanyEntry> firm = firmHeldElsewhere(table);
    if (!firm)
        return FirmOpening::Own;
    boxes.show(*firm, fromStart);
    if (readCompany(table, 1))
        return FirmOpening::ToChange;
    boxes.code->clear();
    return FirmOpening::ToAdd;
}

}  // namespace tervian::masters
