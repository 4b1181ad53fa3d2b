#pragma once

#include "platform/report/Report.h"

#include <QList>

namespace tervian::reports {

struct CatalogueEntry;

// A column of a list report: caption, the query's column, width in twips, number or date
// format; a total column is summed in the group and report footers and right-aligned.
struct ListColumn {
    const char* caption;
    const char* field;
    int width;
    const char* format = "";
    bool total = false;
};

// Rows grouped while a column keeps its value, headed by a label and a shown column.
struct ListGrouping {
    const char* field = nullptr;
    const char* label = nullptr;
    const char* shown = nullptr;
    const char* format = "";
};

// A list report over a catalogue entry's query: the company and the title over the date
// range (when the entry has one), the columns, an optional grouping, the totals and the
// "No Records Found" section. Its parameter fields are the entry's, typed by their values.
report::ReportDefinition listReportDefinition(const QString& title, const CatalogueEntry& entry,
                                              const ListGrouping& group, const QList<ListColumn>& columns);

}  // namespace tervian::reports
