#pragma once

#include "platform/report/SelectionFormula.h"

#include <QString>
#include <memory>

namespace tervian::textprint {

class TextOutput;

// The document being printed, shared by the routines of the text print engine instead
// of being passed from one to the other. One per program; one job runs at a time, on
// the user-interface thread. Overwritten at the start of each job, kept after it.
struct PrintJobState {
    QString DocKind;   // the kind's name in capitals, as the printing form passed it
    QString DocNo;     // trimmed
    QString DocIPNo;   // trimmed; empty for the kinds that take no admission number
    qint16 PageNo = 0;
    qint16 TotalPages = 0;
    qint16 CurrentRow = 0;  // body row being printed, from 1; runs on across pages
    bool InBody = false;    // body rows take row CurrentRow of their data, the rest the first row
    report::Decimal AmountTotal;  // running total of the pharmacy sales amounts printed
    std::shared_ptr<TextOutput> OutputFile;  // the open port or preview file
    QString OutputPath;
    qint16 SectionFontSize = 10;
    qint16 FieldSizeCode = 0;
};

PrintJobState& printJobState();

// True: printed lines go as text with their printer control codes to the text printer
// (raw queue or device); false: they are drawn on the system printer. False when the
// program starts; the printing forms set it from PrinterType before a job.
bool& PortMode();

// PortMode from a PRINTSETTINGS PrinterType: 1 sets it, 2 clears it, anything else
// leaves it as it was.
void setPortModeFromPrinterType(int printerType);

}  // namespace tervian::textprint
