#pragma once

#include <QDate>
#include <QString>

namespace tervian::runtime {

// The text form of dates in every form, the working date and the command line.
// Set by the start-up (Set_DateFormat); nothing machine-wide is changed.
QString datePattern();
void Set_DateFormat(const QString& pattern);

QString dateText(const QDate& date);
// The date a text in the pattern names; invalid for anything else.
QDate parseDateText(const QString& text);

}  // namespace tervian::runtime
