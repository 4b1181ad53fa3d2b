// Shared parts and the Reports folder's copies of the built-in templates.
#include "platform/report/Templates.h"

#include "testing/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian::report;

namespace {

// ASSERT_TRUE leaves only this helper when the open fails: the test is marked failed, yet its
// remaining lines still run.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class TemplatesTest : public ::testing::Test {
protected:
    // The folder setting lives outside the fixture object, so TearDown has to clear it or a later
    // test would still look in a folder that is gone.
    void SetUp() override { setReportsFolder(folder_.path()); }
    void TearDown() override { setReportsFolder(QString()); }
    QString path(const char* name) const { return QDir(folder_.path()).filePath(QString::fromLatin1(name)); }

    // Destroyed with the fixture, after TearDown, so the setting is cleared before the directory
    // and its files are removed.
    QTemporaryDir folder_;
};

TEST_F(TemplatesTest, APartStandsInPlaceOfItsIncludeWithItsValues) {
    // The company part brings three items and the template's own Text line makes the fourth. The
    // last two includes each open a section of their own, which gives three sections.
    const ReportDefinition def = parseTemplate(
        "[Report]\nTitle = Bill\n\n[PageHeader]\nHeight = 1200\n"
        "Include = CompanyAddressTitle; Address = CmpAddress; Title = OP BILL\n"
        "Text = 0, 1150, 1800, 300, \"Patient\"\n"
        "Include = PageFooter\nInclude = NoData\n");
    // The size checks are ASSERTs because the lines after them index into the lists.
    ASSERT_EQ(def.sections.size(), 3);
    const SectionDefinition& header = def.sections[0];
    ASSERT_EQ(header.items.size(), 4);
    EXPECT_EQ(header.items[0].value, "Companyname");
    EXPECT_EQ(header.items[1].value, "CmpAddress");
    EXPECT_EQ(header.items[2].value, "OP BILL");
    EXPECT_EQ(header.items[2].font.points, 12);
    EXPECT_EQ(header.items[3].value, "Patient");  // the template goes on after the part
    EXPECT_EQ(def.sections[1].name, "TervianFooter");
    EXPECT_EQ(def.sections[2].kind, SectionKind::NoData);
}

TEST_F(TemplatesTest, AFileInTheReportsFolderTakesThePlaceOfTheBuiltInOne) {
    const ReportDefinition builtin = builtinTemplate(QStringLiteral("StateList"));
    EXPECT_EQ(builtin.title, "State List");

    write(path("StateList.tvr"), "[Report]\nTitle = Our States\n\n[Detail]\nHeight = 300\nInclude = Stamp\n");
    write(path("Stamp.tvp"), "Text = 0, 0, 1000, 300, \"Seal\"\n");
    // The same name is asked for a second time, so this also fails if the first result is kept and
    // the folder is not looked at again.
    const ReportDefinition own = builtinTemplate(QStringLiteral("StateList"));
    EXPECT_EQ(own.title, "Our States");
    ASSERT_EQ(own.sections.size(), 1);
    EXPECT_EQ(own.sections[0].items[0].value, "Seal");

    // A hospital's part serves the built-in templates too.
    write(path("NoData.tvp"), "[NoData]\nHeight = 300\nText = 0, 0, 5000, 300, \"Nothing to print\"\n");
    // With the override gone, the built-in StateList is used again, while its include of NoData
    // now finds the file in the folder.
    QFile::remove(path("StateList.tvr"));
    const ReportDefinition withOwnPart = builtinTemplate(QStringLiteral("StateList"));
    ASSERT_NE(withOwnPart.find(SectionKind::NoData), nullptr);
    EXPECT_EQ(withOwnPart.find(SectionKind::NoData)->items[0].value, "Nothing to print");
}

TEST_F(TemplatesTest, AFaultyIncludeIsNamed) {
    write(path("Loop.tvp"), "Include = Loop\n");
    write(path("Broken.tvp"), "Text = 0, 0, 100\n");
    // The second member is a fragment that the error's description has to contain, not the whole
    // message.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"[Detail]\nInclude = Nowhere", "carries no report template Nowhere.tvp"},
        {"[Detail]\nInclude = CompanyTitle", "Report template line 2: the part CompanyTitle needs a value for Title"},
        {"[Detail]\nInclude = CompanyTitle; Title", "has no name"},
        {"[Detail]\nInclude = Loop", "the part Loop includes itself"},
        {"[Detail]\nInclude = Broken", "Report part Broken line 1:"},
        {"[Detail]\nInclude = ../StateList", "is not the name of a report template"},
        {"[Detail]\nInclude = ", "names no part"},
    };
    for (const Case& c : cases) {
        try {
            parseTemplate(QString::fromLatin1(c.text));
            // Reached only when no ReportError was thrown. ADD_FAILURE does not stop the test, so
            // the remaining cases are still tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.says))) << e.description().toStdString();
        }
    }
    EXPECT_THROW(builtinTemplate(QStringLiteral("NoSuchReport")), ReportError);
}

}  // namespace
