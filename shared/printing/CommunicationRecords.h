#pragma once

#include "platform/db/SaveOutcome.h"

#include <QString>

namespace tervian::printing {

// The message templates of the patient communications (COMMASTER): one text a purpose
// (ComCode) and a kind of message (ComType).

inline const QString NoMessageToUpdate = QStringLiteral("No Message to update");
inline const QString PlaceholderUnclosed = QStringLiteral("Error on Adding Fileds");

// The stored text; empty without its row.
QString messageText(qint16 comCode, qint16 comType);
// True when every "<" of the text has a ">" after it.
bool placeholdersClosed(const QString& text);
// Stores the text without its blanks at the ends as the template of the purpose and kind,
// its row added when there is none. Refuses an empty text (NoMessageToUpdate) and a
// placeholder left open (PlaceholderUnclosed).
db::SaveOutcome saveMessageText(qint16 comCode, qint16 comType, const QString& text);

}  // namespace tervian::printing
