/*
 * Looks through a contact's phone, mobile and e-mail texts in that order and stops at the first
 * one holding a refused character, so a later fault shows up once the earlier one is corrected.
 */
#include "shared/masters/EntryTexts.h"

#include "runtime/FormHelpers.h"

namespace tervian::masters {

std::optional<ContactFault> contactFault(const QString& phone, const QString& mobile, const QString& email) {
    const QString numberChars = QStringLiteral(" ,-,/");
    // Check_Digits answers true when it finds a refused character. A blank text is skipped, so
    // none of the three is mandatory here.
    if (!phone.trimmed().isEmpty() && runtime::Check_Digits(phone.trimmed(), numberChars))
        return ContactFault{runtime::namingRefusedDigits(QStringLiteral("Invalid phone no"), phone.trimmed(), numberChars),
                            0};
    if (!mobile.trimmed().isEmpty() && runtime::Check_Digits(mobile.trimmed(), numberChars))
        return ContactFault{
            runtime::namingRefusedDigits(QStringLiteral("Invalid mobile no"), mobile.trimmed(), numberChars), 1};
    if (!email.trimmed().isEmpty() && runtime::Check_SpecialChars(email.trimmed(), QStringLiteral(".,@,_")))
        return ContactFault{runtime::namingRefusedChars(QStringLiteral("Email should not contain invalid characters"),
                                                        email.trimmed(), QStringLiteral(".,@,_")),
                            2};
    return std::nullopt;
}

}  // namespace tervian::masters
