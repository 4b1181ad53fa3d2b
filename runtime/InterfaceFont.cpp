#include "runtime/InterfaceFont.h"

#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace tervian::runtime {

namespace {

const QString DefaultFamily = QStringLiteral("DejaVu Sans");
constexpr qreal DefaultPointSize = 9;

// A key of [Interface], or empty text when the file or the key is missing.
QString interfaceSetting(const QString& key) {
    const QString ini = QDir(programFolder()).filePath(QStringLiteral("dbconfig.ini"));
    if (!QFileInfo(ini).isFile())
        return {};
    try {
        return Read_IniKey(ini, QStringLiteral("Interface"), key).trimmed();
    } catch (...) {
        return {};  // an unreadable file is told by the connection's own reading
    }
}

}  // namespace

QFont interfaceFont() {
    const QString family = interfaceSetting(QStringLiteral("FONT"));
    bool sized = false;
    const qreal size = interfaceSetting(QStringLiteral("FONTSIZE")).toDouble(&sized);
    QFont font;
    // The default stays behind a named face the machine lacks, so a mistyped name falls
    // back to the face the windows were laid out with, not to the configuration's choice.
    font.setFamilies(family.isEmpty() ? QStringList{DefaultFamily} : QStringList{family, DefaultFamily});
    font.setPointSizeF(sized && size >= 6 && size <= 24 ? size : DefaultPointSize);
    return font;
}

void useInterfaceFont() {
    const QFont font = interfaceFont();
    for (const char* designed : {"Verdana", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(designed), font.families());
    QApplication::setFont(font);
}

}  // namespace tervian::runtime
