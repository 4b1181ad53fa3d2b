#include "shared/clinical/ConsultationLines.h"

namespace tervian::clinical {

QString joinAttachments(const QStringList& paths) {
    QString stored;
    for (const QString& path : paths)
        if (!path.isEmpty())
            stored += path + QLatin1Char('|');
    return stored;
}

QStringList splitAttachments(const QString& stored) {
    QStringList pieces = stored.split(QLatin1Char('|'));
    pieces.removeLast();  // the text after the last bar is no attachment
    pieces.removeAll(QString());
    return pieces;
}

}  // namespace tervian::clinical
