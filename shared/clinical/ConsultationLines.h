#pragma once

#include <QString>
#include <QStringList>

namespace tervian::clinical {

// One diagnosis of a consultation entry. Codes of 0 or less are rows without a pick
// and are not written.
struct ConsultationLine {
    qint32 diagnosisCode = 0;
    QString icdCode;        // read with the line, not stored
    QString diagnosisName;  // read with the line, not stored
};

// The attachments as stored: each path followed by "|".
QString joinAttachments(const QStringList& paths);
// The attachments of a stored value: the pieces a bar closes, empty ones dropped.
QStringList splitAttachments(const QString& stored);

}  // namespace tervian::clinical
