#pragma once

#include "programs/op/consultation/ConsultationRecords.h"
#include "shared/masters/DocumentForm.h"

class QLineEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::op {

// What the diagnosis entry and the case sheet share: the patient, entry number and date
// boxes, the diagnosis grid, the checks before a save or delete, the save, update and
// delete through ConsultationRecords, and the opening (next number, action 1).
class ConsultationForm : public masters::DocumentForm {
    Q_OBJECT
public:
    ConsultationForm(masters::DocumentConfig config, QWidget* parent);

    // The entry as the form holds it.
    virtual ConsultationEntry entryOnForm() const = 0;

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void firstShown() override;

    // Makes the diagnosis grid: Enter in the ICD code or name picks a diagnosis, F6 opens
    // the diagnosis master, End goes on to Save.
    void buildDiagnosisGrid(QWidget* parent);
    // Shows the next entry number, a preview only: the save takes it again.
    void showNextNumber();
    // Shows the loaded lines; with two to six of them the cursor waits on the first
    // empty row's column, else the grid just takes the focus.
    void showLoadedLines(const std::vector<clinical::ConsultationLine>& lines, int column);
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
};

// The entry date-time as the consultation forms show it.
inline const QString ConsultationDateFormat = QStringLiteral("dd/MM/yyyy HH:mm");
}  // namespace tervian::op
