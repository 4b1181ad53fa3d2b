/*
 * Builds the window for an inpatient's diagnoses on top of DiagnosisForm, which supplies the
 * patient rows, the grid, the command row and the status bar that the constructor lays out. The
 * constructor ends by clearing to a fresh entry, and once a patient is picked the hook below moves
 * the cursor into the grid.
 */
#include "programs/ip/clinical/frmIPDiagnosis.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include <QHBoxLayout>
#include <QStatusBar>
#include "shared/clinical/DiagnosisGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::ip {

// Static because the constructor passes the result to the base class, before this object's own
// part exists.
masters::DocumentConfig frmIPDiagnosis::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = QStringLiteral("frmIPDiagnosis");
    c.caption = QStringLiteral("IP Diagnosis");
    c.documentTable = QStringLiteral("IP_Diagnosis");
    c.printCode = 18;
    c.textPrintFormat = false;
    c.actionCarriesNumber = false;
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete this IP Diagnosis");
    c.msgDeleted = QStringLiteral("Data Deleted");
    return c;
}

frmIPDiagnosis::frmIPDiagnosis(QWidget* parent) : DiagnosisForm(documentConfig(), false, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("IP Diagnosis Details"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);
    QGroupBox* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    buildPatientRows(fraEntry, rows);
    layout->addWidget(fraEntry);
    buildGrid(this);
    layout->addWidget(sprDetails, 1);
    auto* lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    layout->addWidget(lblDetails);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnDelete->setToolTip(QStringLiteral("Click here To Delete the Selected Diagnosis Details"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Diagnosis Details"));
    btnPrint->setToolTip(QStringLiteral("Click Here To Preview"));
    resize(ui::twipsSize(10500, 7000, this));
    connect(btnSearch, &QPushButton::clicked, this, &frmIPDiagnosis::btnSearch_Click);
    // Comes last, when the boxes and the grid it clears have been built.
    clearDocument();
}

// The patient is settled at this point, so typing goes on in the name column of the first line.
void frmIPDiagnosis::afterPatientPicked() { sprDetails->moveTo(0, clinical::DiagColumn::Name); }

}  // namespace tervian::ip
