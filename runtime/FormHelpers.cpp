#include "runtime/FormHelpers.h"

#include "platform/files/PrivateFile.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Vouchers.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableWidget>
#include <cmath>
#include <map>
#include <memory>

namespace tervian::runtime {

namespace {

// The code of a character in the single-byte code page (Western European); -1 for a
// character that the code page cannot hold.
int codePageCode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    static const std::map<char32_t, int> extras = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    const auto found = extras.find(c);
    return found == extras.end() ? -1 : found->second;
}

// Letters of other scripts (Devanagari, Greek, ...) lie outside the code page: they are
// ordinary letters of a name, not special characters.
bool isSpecial(char32_t c) {
    const int code = codePageCode(c);
    return (code >= 33 && code <= 38) || (code >= 40 && code <= 43) || code == 47 || (code >= 60 && code <= 64)
           || (code >= 91 && code <= 94) || (code >= 123 && code <= 125);
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Walks the text; true at the first character that is neither acceptable nor allowed.
bool holdsRefused(const QString& text, const QString& allowed, bool (*acceptable)(char32_t)) {
    for (const char32_t c : text.toUcs4()) {
        if (acceptable(c))
            continue;
        if (allowed.isEmpty() || !allowed.contains(QString::fromUcs4(&c, 1)))
            return true;
    }
    return false;
}

void showFailure() {
    ui::Messages::show(withoutSecrets(ErrorInfo::current().description), loginContext().MsgTitle, ui::Messages::Icon::Critical);
}

AppError noSuchColumn() {
    return AppError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                         "name or ordinal."));
}


std::map<qint32, std::unique_ptr<files::WholeFile>>& printFiles() {
    static std::map<qint32, std::unique_ptr<files::WholeFile>> files;
    return files;
}

std::function<void(const QString&)>& printerPage() {
    static std::function<void(const QString&)> sink;
    return sink;
}

}  // namespace

bool Check_SpecialChars(const QString& text, const QString& allowed) {
    return holdsRefused(text, allowed, [](char32_t c) { return !isSpecial(c); });
}

namespace {

// The characters of the text that are neither acceptable nor allowed, each once, in order.
QString refusedBy(const QString& text, const QString& allowed, bool (*acceptable)(char32_t)) {
    QString refused;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (acceptable(c) || (!allowed.isEmpty() && allowed.contains(one)) || refused.contains(one))
            continue;
        refused += one;
    }
    return refused;
}

bool notSpecial(char32_t c) { return !isSpecial(c); }

// The message, then the refused characters, each whole (one outside the basic plane is two
// code units) and a blank by its name, as the user could not see it.
QString naming(const QString& message, const QString& refused) {
    if (refused.isEmpty())
        return message;
    QStringList each;
    for (const char32_t c : refused.toUcs4())
        each << (QChar::isSpace(c) ? QStringLiteral("blank") : QString::fromUcs4(&c, 1));
    return message.trimmed() + QStringLiteral(": ") + each.join(QLatin1Char(' '));
}

}  // namespace

QString refusedSpecialChars(const QString& text, const QString& allowed) { return refusedBy(text, allowed, notSpecial); }

QString namingRefusedChars(const QString& message, const QString& text, const QString& allowed) {
    return naming(message, refusedSpecialChars(text, allowed));
}

QString namingRefusedDigits(const QString& message, const QString& text, const QString& allowed) {
    return naming(message, refusedBy(text, allowed, isDigit));
}

bool Check_Digits(const QString& text, const QString& allowed) { return holdsRefused(text, allowed, isDigit); }

void Fill_TextBox(const QString& sql, QLineEdit& box, const QVariantList& values) {
    box.clear();
    try {
        QSqlQuery query = dbConn().read(sql, values);
        if (!query.next())
            return;
        box.setProperty("tag", textOf(query.value(0)));
        if (query.record().count() < 2)
            throw noSuchColumn();
        box.setText(textOf(query.value(1)));
    } catch (...) {
        showFailure();
    }
}

void Fill_Combo(const QString& sql, QComboBox& combo, const QVariantList& values) {
    combo.clear();
    try {
        QSqlQuery query = dbConn().read(sql, values);
        if (query.record().count() < 2)
            throw noSuchColumn();
        while (query.next()) {
            combo.addItem(textOf(query.value(1)), toWholeNumber<qint32>(query.value(0)));
        }
        combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
    } catch (...) {
        combo.setCurrentIndex(-1);
        showFailure();
    }
}

bool upperCaseBox(QLineEdit& box) {
    const QString upper = box.text().toUpper();
    if (upper == box.text())
        return true;
    if (upper.size() > box.maxLength()) {
        ui::Messages::show(QStringLiteral("The name in capitals is longer than %1 characters; "
                                          "please shorten it")
                               .arg(box.maxLength()),
                           loginContext().MsgTitle, ui::Messages::Icon::Information);
        return false;
    }
    box.setText(upper);
    return true;
}

int twipsToPixels(double twips) { return ui::twipsToPixels(twips); }

void Set_GridHeader(const QString& captions, const QString& widths, QTableWidget& grid) {
    try {
        const QStringList captionList = captions.isEmpty() ? QStringList() : captions.split(QLatin1Char('~'));
        const QStringList widthList = widths.isEmpty() ? QStringList() : widths.split(QLatin1Char('~'));
        grid.clearContents();
        grid.setRowCount(0);
        grid.setColumnCount(int(captionList.size()));
        for (int column = 0; column < captionList.size(); ++column) {
            auto* header = new QTableWidgetItem(captionList[column]);
            header->setTextAlignment(Qt::AlignCenter);
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
            grid.setHorizontalHeaderItem(column, header);
            if (column >= widthList.size())
                throw AppError(9, QStringLiteral("Subscript out of range"));
            const long twips = std::lround(ui::leadingNumber(widthList[column]));
            grid.setColumnHidden(column, twips == 0);
            if (twips != 0)
                grid.setColumnWidth(column, twipsToPixels(double(twips)));
        }
    } catch (...) {
        showFailure();
    }
}

void PrintLine(qint16 toFile, qint32 fileNumber, const QString& text) {
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("PrintLine"), OnFailure::LogOnly, [&] {
        if (toFile == -1) {
            const auto found = printFiles().find(fileNumber);
            if (found == printFiles().end())
                throw AppError(52, QStringLiteral("Bad file name or number"));
            const QByteArray line = text.toLatin1() + "\r\n";
            if (found->second->write(line) != line.size())
                throw AppError(57, QStringLiteral("Device I/O error: ") + found->second->errorString());
            return;
        }
        if (!printerPage())
            throw AppError(482, QStringLiteral("Printer error: no page is open on the default printer."));
        printerPage()(text);
    });
}

bool openPrintFile(qint32 fileNumber, const QString& path) {
    auto file = std::make_unique<files::WholeFile>(path);
    if (!file->openWhole())
        return false;
    printFiles()[fileNumber] = std::move(file);
    return true;
}

bool closePrintFile(qint32 fileNumber) {
    const auto found = printFiles().find(fileNumber);
    if (found == printFiles().end())
        return false;
    // The file takes its name's place only now, whole: a full disk leaves what was there.
    const bool written = found->second->commit();
    printFiles().erase(found);
    return written;
}

void setPrinterPage(std::function<void(const QString&)> sink) { printerPage() = std::move(sink); }

void tellNoBankLedger() { ui::Messages::information(NoBankLedgerMessage); }

void tellPostedAsCash(qint32 foundBefore, qint32 postedTo) {
    if (foundBefore != Ledger::Cash && postedTo == Ledger::Cash)
        tellNoBankLedger();
}

qint32 Get_BankLedger() {
    if (const std::optional<qint32> bank = Find_BankLedger())
        return *bank;
    tellNoBankLedger();
    return Ledger::Cash;
}

}  // namespace tervian::runtime
