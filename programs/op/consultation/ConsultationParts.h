#pragma once

#include "runtime/ReportLogon.h"
#include "shared/billing/DocumentReport.h"

#include <QString>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace tervian::op {

// The pieces the consultation and prescription forms share.

// A text box named as the form names it; locked boxes only show.
QLineEdit* consultationBox(QWidget* parent, const char* name, const char* tip, int maxLength = 0, bool locked = true);

// The bold heading above a form's fields.
QLabel* headingLabel(QWidget* parent, const QString& text);

bool isEnterKey(int key);

// A typed apostrophe goes in as a backquote in the editable field with the focus (line,
// multi-line or grid cell editor). True when the key was an apostrophe.
bool typeBackquote(const QKeyEvent& event, QWidget* focus);

// Shows a master form modally by its registered name, without a rights check.
void showMasterForm(const QString& name, QWidget* parent);

// The whole number a text begins with, leading blanks skipped; 0 when it begins with none.
qint64 leadingWhole(const QString& text);

// The report run of a consultation document: its template and named query with the
// login's company and year and the document's number ("@Entryno").
using billing::documentRun;

// The search wizard over the current year's consultation entries of one kind: the
// joins and conditions after the patient's, bound to the values; the picked entry's
// number and year.
std::optional<std::pair<qint32, qint16>> searchConsultation(const QString& kindCondition);

}  // namespace tervian::op
