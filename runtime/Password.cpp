/*
 * Hashes passwords for storage and checks typed ones with libsodium. Both directions trim the text
 * and encode it as UTF-8 alike; a change on one side only would stop stored forms matching.
 */
#include "runtime/Password.h"

#include "runtime/Errors.h"

#include <sodium.h>

namespace tervian::runtime {

namespace {
void ensureSodium() {
    // A repeated start gives 1, not an error, so only negative results are refused.
    if (sodium_init() < 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("The password library could not start."));
}
}  // namespace

QString Encode_Password(const QString& password) {
    ensureSodium();
    const QByteArray text = password.trimmed().toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw AppError(7, QStringLiteral("Out of memory while protecting the password."));
    return QString::fromLatin1(stored);
}

bool Verify_Password(const QString& storedForm, const QString& typedPassword) {
    ensureSodium();
    const QByteArray stored = storedForm.trimmed().toLatin1();
    // STRBYTES counts the closing zero, so a longer text cannot be a stored form.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray text = typedPassword.trimmed().toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size()))
        == 0;
}

}  // namespace tervian::runtime
