#pragma once

#include <QString>
#include <optional>

namespace tervian::masters {

// The texts of an entry as they are stored and checked, with no widget: records code
// checks them again inside its save.

// The text as it is stored: empty text as '', never NULL.
inline QString storedText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// The first fault of a contact's phone, mobile and e-mail texts as the masters check
// them: digits, blank, comma, hyphen and slash in the numbers, no special character but
// ". @ _" in the address. Its message and which text (0 phone, 1 mobile, 2 e-mail).
struct ContactFault {
    QString message;
    int field = 0;
};
std::optional<ContactFault> contactFault(const QString& phone, const QString& mobile, const QString& email);

}  // namespace tervian::masters
