#pragma once

#include "shared/masters/CompanyRecords.h"
#include "shared/masters/SaveResult.h"

#include <QLineEdit>
#include <QPushButton>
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

// Until the table's row 1 was saved with a name, a company window opens on the firm the
// other company tables hold (firmHeldElsewhere), so that the name and address are typed
// once: shown in the boxes, to be changed into row 1 when the row is there (the save
// button then reads "&Update") or added as it when it is not (the code box empty).
// Answers the mode the window edits it in; nothing, with the boxes untouched, when the
// window loads its own row 1 as ever.
inline std::optional<DocumentMode> openOnFirmHeldElsewhere(const CompanyBoxes& boxes, const QString& table,
                                                           QPushButton& save, bool fromStart) {
    if (firmSaved(table))
        return std::nullopt;
    const std::optional<CompanyEntry> firm = firmHeldElsewhere(table);
    if (!firm)
        return std::nullopt;
    boxes.show(*firm, fromStart);
    if (readCompany(table, 1)) {
        save.setText(QStringLiteral("&Update"));
        return DocumentMode::Change;
    }
    boxes.code->clear();
    return DocumentMode::Add;
}

}  // namespace tervian::masters
