/*
 * Builds the diagnosis grid and moves data between it, the consultation lines and the
 * Gen_Diagnosis table. A pick fills the three cells of a row, diagnosisLines later collects the
 * rows into lines, and showDiagnosisLines puts such lines back. The code cell decides whether a
 * row counts as a diagnosis; the ICD code and name only travel with it.
 */
#include "shared/clinical/DiagnosisGrid.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QSqlQuery>
#include <algorithm>

namespace tervian::clinical {

using runtime::dbConn;
using runtime::loginContext;
using ui::Messages;

namespace {

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}  // namespace

ui::EntryGrid* diagnosisGrid(QWidget* parent) {
    using ui::CellKind;
    // The code column has no width, and its maximum is the largest qint32, the type diagnosisLines
    // casts the cell to.
    auto* grid = new ui::EntryGrid(parent, QStringLiteral("sprDetails"),
                                   {
                                       {.header = QStringLiteral("Diag code"), .kind = CellKind::Number,
                                        .widthTwips = 0, .decimals = 0, .maximum = 2147483647, .locked = true},
                                       {.header = QStringLiteral("ICD Code"), .widthTwips = 2000, .locked = true},
                                       {.header = QStringLiteral("Diagnosis name"), .widthTwips = 6000,
                                        .maxLength = 50},
                                   },
                                   DiagnosisGridRows);
    grid->setToolTip(QStringLiteral("List"));
    // A removed row leaves seven rows at least, an empty one at the bottom.
    QObject::connect(grid, &ui::EntryGrid::rowRemoved, grid, [grid](int) {
        // Rows are appended at the end: a grid cut from 7 rows to 6 gets one back, one cut from 9
        // to 8 gets none.
        while (grid->rowCount() < DiagnosisGridRows)
            grid->insertEmptyRow(grid->rowCount());
    });
    return grid;
}

std::vector<ConsultationLine> diagnosisLines(const ui::EntryGrid& grid) {
    std::vector<ConsultationLine> lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const qint32 code = qint32(grid.number(row, DiagColumn::Code));
        // A row without a positive code is left out even when its name cell holds text.
        if (code <= 0)
            continue;
        lines.push_back({code, grid.text(row, DiagColumn::ICD), grid.text(row, DiagColumn::Name)});
    }
    return lines;
}

void showDiagnosisLines(ui::EntryGrid& grid, const std::vector<ConsultationLine>& lines) {
    // Three lines give 7 rows and ten lines give 10, so the row index below never passes the end
    // of the grid.
    grid.resetRows(std::max(DiagnosisGridRows, int(lines.size())));
    int row = 0;
    for (const ConsultationLine& line : lines) {
        grid.setText(row, DiagColumn::Code, QString::number(line.diagnosisCode));
        grid.setText(row, DiagColumn::ICD, line.icdCode);
        grid.setText(row, DiagColumn::Name, line.diagnosisName);
        ++row;
    }
}

void pickDiagnosisInto(ui::EntryGrid& grid, int row) {
    masters::clsOnecolSearch search;
    search.ConnectionString(dbConn());
    search.Returnfield(QStringLiteral("Diagnosiscode"));
    search.SearchField(QStringLiteral("Diagnosisname"));
    search.Tablename(QStringLiteral("Gen_Diagnosis"));
    search.IsMulticondition(false);
    search.SearchValue(QString());
    search.Execute();
    // A returned "0" counts as no pick, and the row keeps what it held.
    if (search.picked() && search.Returnvalue() != QLatin1String("0")) {
        QSqlQuery found = dbConn().read(QStringLiteral("SELECT Diagnosiscode, ICDcode, Diagnosisname FROM "
                                                       "Gen_Diagnosis WHERE Diagnosiscode = ?"),
                                        {search.Returnvalue().toInt()});
        // The search returns just the code, so the ICD code and name are read by it; a code
        // without a record leaves the row unchanged.
        if (found.next()) {
            grid.setText(row, DiagColumn::Code, textOf(found.value(0)));
            grid.setText(row, DiagColumn::ICD, textOf(found.value(1)));
            grid.setText(row, DiagColumn::Name, textOf(found.value(2)));
        } else {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
        }
    }
    // Picked or not, the next row becomes the active one.
    if (row + 1 >= grid.rowCount())
        grid.insertEmptyRow(grid.rowCount());
    // From the last row, such as row 6 of 7, the row appended above is the one the cursor moves
    // to.
    grid.moveTo(row + 1, DiagColumn::Name);
}

}  // namespace tervian::clinical
