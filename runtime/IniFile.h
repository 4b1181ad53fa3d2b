#pragma once

#include <QString>

namespace tervian::runtime {

// The value of one key of one section of an INI file, or empty text. Sections and keys
// match case-blind; a key must start its line and be followed at once by "="; the
// value is the rest of the line as written. A missing or unreadable file is an AppError
// naming the file (and, when missing, the key); reading never creates or changes it.
QString Read_IniKey(const QString& path, const QString& section, const QString& key);

// Reads SERVER, DATABASE, USERNAME, PASSWORD (and PROVIDER) of section Default of the
// named file in the program folder into the login context. A failure is logged and
// the keys not read stay empty.
void Get_IniValue(const QString& fileName);

// Why the last Get_IniValue could not read its file, or empty text when it could.
QString iniReadFailure();

}  // namespace tervian::runtime
