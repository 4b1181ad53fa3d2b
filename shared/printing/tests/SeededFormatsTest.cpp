// The text print formats a fresh database is given, each printed from a document of its
// kind and compared with its golden page: every amount the document holds, with two
// decimals, and the patient's full name. A database that has its formats keeps them.
#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "kit/textprint/TextPreview.h"
#include "platform/report/NamedQueries.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "shared/printing/DefaultPrintSettings.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// The captions of the kinds that are amounts.
bool isAmount(const textprint::KindField& field) {
    static const QSet<QString> amounts = {
        "TOTAL AMT", "DISCOUNT AMT", "NET AMOUNT", "AMOUNT RECD", "DUE AMOUNT", "CHARGES AMT", "LINE AMT",
        "RECVD AMT", "RECEIPT AMOUNT", "BILL AMOUNT", "RECEIVED AMOUNT", "DISCOUNT", "NETAMOUNT", "AMOUNT RECEIVED",
        "LINE AMOUNT DUE", "LINE AMOUNT RECVD", "CONCESSION", "TOTAL AMOUNT", "RECVD AMOUNT", "OTHER CHARGE",
        "TEST RATE", "AMOUNT", "TOTAL CONCESSION", "DISCOUNT AMOUNT", "MRP", "AMOUNT PAID"};
    return amounts.contains(field.caption.toUpper());
}

// What a document of any kind holds: a value for each caption, the amounts 150 on its
// first line and 2.5 on its second (where a line reads them), dates as stored.
QString sample(const textprint::KindField& field, int line) {
    static const QHash<QString, QString> names = {
        {"COMPANY NAME", "SUNRISE HOSPITAL"},  {"COMPANY ADDRESS", "12 MAIN ROAD COIMBATORE 641001"},
        {"ADDRESS", "12 MAIN ROAD"},           {"PATIENT NAME", "RAJAN KUMAR"},
        {"PATIENTNAME", "RAJAN KUMAR"},        {"DOCTOR NAME", "DR. MEERA"},
        {"DOCTORNAME", "DR. MEERA"},           {"TITLE DESC", "Mr."},
        // The laboratory invoice's two titles: the referring doctor's and the patient's.
        {"SALUTATION", "Dr."},                 {"SALUTATION1", "Mr."},
        {"DL", "TN-20B-1234"},
        {"PHONE NO", "0422 255 1234"},         {"COMPANY PHONENO", "0422 255 1234"},
        {"SUPPLIER NAME", "MEDIC DISTRIBUTORS"},
        {"PAYMENT MODE", "2"},                 {"PAY MODE", "CASH"},
        {"PAY TYPE", "CASH"},                  {"ISSUED BY", "ANITA"},
    };
    const QString caption = field.caption.toUpper();
    if (isAmount(field) || field.computed == textprint::Computed::AmountInWords)
        return line == 1 ? QStringLiteral("150") : QStringLiteral("2.5");
    if (caption.contains(QLatin1String("DATE")) || caption == QLatin1String("DOA") || caption == QLatin1String("DOD"))
        return QStringLiteral("2026-03-%1").arg(line + 8, 2, 10, QLatin1Char('0'));
    if (names.contains(caption))
        return names.value(caption);
    if (field.section == textprint::Section::Body || caption.contains(QLatin1String("NAME"))
        || caption.contains(QLatin1String("DESC")) || caption == QLatin1String("BATCH"))
        return QStringLiteral("%1 %2").arg(caption).arg(line);
    return QStringLiteral("%1").arg(100 + line);
}

// The kind's document as its named query gives it: two lines, every column of the kind,
// the amounts as the database's exact numbers.
void registerDocument(const textprint::DocumentKind& kind) {
    QStringList lines;
    for (int line = 1; line <= 2; ++line) {
        QStringList columns;
        QSet<QString> seen;
        for (const textprint::KindField& field : kind.fields) {
            if (field.column.isEmpty() || seen.contains(field.column.toUpper()))
                continue;
            seen.insert(field.column.toUpper());
            const QString value = QString(sample(field, line)).replace('\'', "''");
            const QString expression = isAmount(field) || field.computed == textprint::Computed::PaymentModeWord
                                               || field.computed == textprint::Computed::AmountInWords
                                           ? QStringLiteral("CAST('%1' AS NUMERIC(18,2))").arg(value)
                                           : QStringLiteral("CAST('%1' AS VARCHAR(60))").arg(value);
            columns << QStringLiteral("%1 AS \"%2\"").arg(expression, field.column);
        }
        for (qsizetype i = 0; i < kind.parameters.size(); ++i)
            columns << QStringLiteral("CAST(? AS VARCHAR(20)) AS p%1").arg(i);
        lines << QStringLiteral("SELECT %1 AS LineOrder, %2").arg(line).arg(columns.join(", "));
    }
    report::NamedQuery query{kind.source, {}, QStringLiteral("SELECT * FROM (%1 UNION ALL %2) d ORDER BY LineOrder")
                                                 .arg(lines[0], lines[1])};
    // Both lines bind the parameters.
    for (int line = 0; line < 2; ++line)
        for (const textprint::KindParameter& parameter : kind.parameters)
            query.binds << parameter.name;
    report::NamedQueries::add(query);
}

class SeededFormatsTest : public tt::DatabaseTest {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<textprint::frmTextPreview*>(w))
                delete w;
        tt::DatabaseTest::TearDown();
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(SeededFormatsTest, EverySeededFormatPrintsItsDocumentAsItsGoldenPage) {
    TERVIAN_REQUIRE_ENGINE();
    runtime::loginContext().CompanyCode = 1;
    runtime::loginContext().YearCode = 1;
    textprint::PortMode() = false;  // the preview's plain pages
    // The pharmacy bill's header takes the phone and the address from the pharmacy's firm.
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, DLNO, Doorno, Street, Area, City, Pincode, Phoneno, "
              "Activeflag) VALUES (1, 'SUNRISE PHARMACY', 'TN-20B-1234', '12', 'MAIN ROAD', 'RS PURAM', 'COIMBATORE', "
              "'641002', '0422 255 1234', 1)");
    textprint::forgetDocumentData();
    runtime::ensureSettingsRow();  // the format numbers' counter
    printing::ensureDefaultPrintSettings();
    const QDir golden(QStringLiteral(TERVIAN_SEEDED_FORMATS_GOLDEN_DIR));
    const bool update = qEnvironmentVariableIsSet("TERVIAN_UPDATE_GOLDEN");
    int printed = 0;
    for (const textprint::DocumentKind& kind : textprint::documentKinds()) {
        QSqlQuery format = db().exec("SELECT FormatNo FROM PRINTINGPREFORMAT WHERE FormatCode = ? AND DefaultNumber = 1",
                                     {kind.formatCode});
        ASSERT_TRUE(format.next()) << "kind " << kind.formatCode << " has its seeded format";
        registerDocument(kind);
        QFile::remove(textprint::previewFilePath());
        textprint::Make_PreviewPreFormat(QStringLiteral("7"), format.value(0).toInt(), kind.name.toUpper(), 10, 0,
                                         QStringLiteral("7"));
        QFile preview(textprint::previewFilePath());
        ASSERT_TRUE(preview.open(QIODevice::ReadOnly)) << kind.name.toStdString();
        const QByteArray page = preview.readAll();
        const QString name = QStringLiteral("%1.txt").arg(kind.formatCode, 2, 10, QLatin1Char('0'));
        QFile expected(golden.filePath(name));
        if (update) {
            ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
            expected.write(page);
        } else {
            ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(QString::fromUtf8(page), QString::fromUtf8(expected.readAll())) << name.toStdString();
        }
        ++printed;
    }
    EXPECT_EQ(printed, 10);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0) << "every caption read its value";
    EXPECT_EQ(messages.texts(), QStringList{});
}

// An upgraded database keeps the format it has, and that format prints its amounts as
// it always did: the two decimals come with the seeded formats' marks only.
TEST_F(SeededFormatsTest, AStoredFormatIsKeptAndPrintsItsAmountsAsBefore) {
    TERVIAN_REQUIRE_ENGINE();
    runtime::loginContext().CompanyCode = 1;
    runtime::loginContext().YearCode = 1;
    textprint::PortMode() = false;
    textprint::forgetDocumentData();
    runtime::ensureSettingsRow();
    const QString header = QStringLiteral("[Net Amount,10,R][Due Amount,10,R]<BR>");
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode, DefaultNumber, BranchCode) "
              "VALUES (1, 'OP BILL', 'OP Bill', ?, '', '', 1, 'Courier New', 10, 1, 1, 0)",
              {header});
    printing::ensureDefaultPrintSettings();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT WHERE FormatCode = 1").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT PHeaderText FROM PRINTINGPREFORMAT WHERE FormatNo = 1").toString(), header);
    EXPECT_EQ(db().scalar("SELECT PrintDesignCode FROM PRINTSETTINGS WHERE PrintFormCode = 5").toInt(), 1);

    registerDocument(*textprint::documentKindOfCode(1));
    QFile::remove(textprint::previewFilePath());
    textprint::Make_PreviewPreFormat(QStringLiteral("7"), 1, QStringLiteral("OP BILLING"), 10, 0, QStringLiteral("7"));
    QFile preview(textprint::previewFilePath());
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    EXPECT_TRUE(preview.readAll().startsWith("       150       150\r\n"));
    EXPECT_EQ(messages.texts(), QStringList{});
}
