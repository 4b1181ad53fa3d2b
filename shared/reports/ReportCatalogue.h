#pragma once

#include "runtime/ReportLogon.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tervian::reports {

// The shift code a report receives for the text of the shift list: "First Shift" 1,
// "Second Shift" 2, "Third Shift" 3, "General Shift" 0, "All" 4; any other text keeps
// the code given.
qint16 fnShiftCode(const QString& shiftText, qint16 current);

// What a run of the report form takes from its fields.
struct ReportChoice {
    qint16 companyCode = 1;
    qint16 shift = 0;
    QDate from, to;
    qint32 chosenCode = 0;  // the code chosen in the master list, 0 for none
    QString listText;       // the list's text as chosen or typed
    bool detail = true;     // the "with Detail" box
};

// One report of a report form: its template, the named query that feeds it and the
// parameter values of the choice, by exact formula name.
struct CatalogueEntry {
    QString templateName;
    QString procedure;
    QList<runtime::ReportParameter> parameters;
    bool readsShift = true;  // type 21 has no shift
    std::optional<qint16> printCode;  // the print settings that size its header and footer
};

// A catalogue entry's parameter: its formula name and the short name it is fetched by
// ("{?@Companycode}" is fetched as "@Companycode").
runtime::ReportParameter catalogueParameter(const char* formula, const QVariant& value);

}  // namespace tervian::reports
