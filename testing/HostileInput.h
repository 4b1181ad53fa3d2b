#pragma once
// Texts an attacker or an unlucky paste puts into a field, for the form tests that check
// each is stored as shown or refused with a message.

#include <QString>
#include <QStringList>

namespace tervian::testing {

struct HostileText {
    const char* what;
    QString text;
};

inline QList<HostileText> hostileTexts() {
    return {
        {"quote", QStringLiteral("SAY \"HELLO\"")},
        {"apostrophe", QStringLiteral("O'BRIEN")},
        {"statement end and comment", QStringLiteral("X';-- DROP TABLE Gen_Patient")},
        {"percent", QStringLiteral("100% FIT")},
        {"underscore", QStringLiteral("A_B")},
        {"backslash", QStringLiteral("C:\\TEMP\\ A\\'B")},
        {"NUL", QStringLiteral("RAM") + QChar(0) + QStringLiteral("ESH")},
        {"tab", QStringLiteral("RAM\tESH")},
        {"newline", QStringLiteral("RAM\r\nESH")},
        {"10,000 characters", QString(10000, QLatin1Char('W'))},
        {"Devanagari", QString::fromUtf8("\xe0\xa4\xb0\xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\xb6 \xe0\xa4\x95\xe0\xa5\x81\xe0"
                                         "\xa4\xae\xe0\xa4\xbe\xe0\xa4\xb0")},
        {"emoji", QString::fromUtf8("SMILE \xf0\x9f\x98\x80 \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb")},
        {"spaces only", QStringLiteral("    ")},
    };
}

}  // namespace tervian::testing
