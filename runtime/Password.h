#pragma once

#include <QString>

namespace tervian::runtime {

// The stored protected form of a password: a salted Argon2id hash of the typed text
// without its surrounding blanks. The same password gives a different form each time;
// compare with Verify_Password.
QString Encode_Password(const QString& password);

// True when the typed password (surrounding blanks removed) matches the stored form.
bool Verify_Password(const QString& storedForm, const QString& typedPassword);

}  // namespace tervian::runtime
