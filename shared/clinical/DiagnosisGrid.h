#pragma once

#include "shared/clinical/ConsultationLines.h"

#include <vector>

class QWidget;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::clinical {

// Columns of the diagnosis grid of both consultation forms.
namespace DiagColumn {
enum : int { Code = 0, ICD, Name };
}

// The rows the diagnosis grid keeps at least.
constexpr int DiagnosisGridRows = 7;

// The grid of a consultation form: hidden code, ICD code, diagnosis name.
ui::EntryGrid* diagnosisGrid(QWidget* parent);
// The grid's picked diagnoses in row order.
std::vector<ConsultationLine> diagnosisLines(const ui::EntryGrid& grid);
// Empties the grid and shows the lines, keeping every one (seven rows at least).
void showDiagnosisLines(ui::EntryGrid& grid, const std::vector<ConsultationLine>& lines);
// Runs the diagnosis search for the row and writes the pick into it.
void pickDiagnosisInto(ui::EntryGrid& grid, int row);

}  // namespace tervian::clinical
