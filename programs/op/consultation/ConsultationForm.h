#pragma once

#include "programs/op/consultation/ConsultationRecords.h"
#include "shared/masters/DocumentForm.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::op {

struct TodaysVisit;

// The tips of a window's patient boxes where the windows word them apart.
struct PatientBoxTips {
    const char* age;
    const char* sex;
    const char* doctor;
    const char* entryNo;
    const char* entryDate;
};

// What the diagnosis entry and the case sheet share: the patient boxes with the pick of
// the day's visit and its keys, the entry number and date boxes, the diagnosis grid, the
// checks before a save or delete, the save, update and delete through
// ConsultationRecords, and the opening (next number, action 1).
class ConsultationForm : public masters::DocumentForm {
    Q_OBJECT
public:
    ConsultationForm(masters::DocumentConfig config, QWidget* parent);

    // The entry as the form holds it.
    virtual ConsultationEntry entryOnForm() const = 0;

    bool previewKey(QKeyEvent* event) override;

    // The search over the day's visits: the picked visit is shown (a shown entry keeps
    // its patient), "Invalid code" told when it is gone meanwhile.
    void cmdPatientcode_Click();

protected:
    // Makes the patient boxes in the frame, in this order: the code (codeLength digits)
    // with its search button and the name, age, gender, doctor, entry number and date,
    // all but the code locked. A window that puts boxes of its own between them sets its
    // Tab order.
    void buildPatientBoxes(QWidget* frame, int codeLength, const PatientBoxTips& tips);
    // Empties the patient boxes, the entry number and the grid, drops the patient and
    // doctor held, and puts the current time in the date box.
    void clearPatientBoxes();
    // Shows the saved entry's patient, doctor, number and date.
    void showEntryPatient(const ConsultationEntry& entry);

    // The window's part of the patient's pick: its read of the visit (typed: the code was
    // typed, not picked), what it empties for another patient, what it shows of the visit
    // beyond the shared boxes, and the field Enter in the code box goes on to (none: the
    // window moves the focus itself).
    virtual std::optional<TodaysVisit> readVisit(qint32 patientCode, bool typed) const = 0;
    virtual void clearForPatient() = 0;
    virtual void visitShown(const TodaysVisit& visit, bool picked) = 0;
    virtual QWidget* fieldAfterPatient() const { return nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override;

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
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    ui::EntryGrid* sprDetails = nullptr;

    qint32 doctorCode_ = 0;
    qint32 patientCode_ = 0;  // of the shown entry or visit: an update keeps it

private:
    // A typed code takes its visit of the day: the shown patient's code is kept, another
    // code empties the window first; no visit is told and the code stays to be mended.
    void txtcode_Validate();
    void showVisit(const TodaysVisit& visit, bool picked);
};

// The entry date-time as the consultation forms show it.
inline const QString ConsultationDateFormat = QStringLiteral("dd/MM/yyyy HH:mm");
}  // namespace tervian::op
