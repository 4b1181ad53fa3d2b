// Imaging report templates: lines keep their numbers for the reports that used them.
#include "programs/lab/tests/CatalogueFixture.h"

#include "programs/lab/imaging/ImagingTemplates.h"
#include "testing/TestMain.h"

#include <QSqlQuery>

using namespace tervian;
using namespace tervian::lab::testing;

namespace {

class ImagingTemplatesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        addDept(1, "ULTRASOUND", 2);
        addSample(1, "NONE");
        addTest(1, "USG ABDOMEN");
    }
    QStringList storedLines() {
        QSqlQuery rows = db().exec("SELECT Sno, Headername, Sex, ActiveFlag, Yearcode FROM lab_xrayscansetupdtl "
                                   "WHERE TestCode = 1 ORDER BY Sno");
        QStringList out;
        while (rows.next())
            out << QString("%1 %2 %3 %4 %5").arg(rows.value(0).toString(), rows.value(1).toString(),
                                                rows.value(2).toString(), rows.value(3).toString(),
                                                rows.value(4).toString());
        return out;
    }
    static QStringList headers(const lab::ImagingTemplate& t) {
        QStringList out;
        for (const lab::TemplateLine& line : t.lines)
            out << QString("%1:%2").arg(line.sno).arg(line.header);
        return out;
    }
};

TEST_F(ImagingTemplatesTest, LinesKeepTheirNumbersThroughRemovalsReordersAndYears) {
    EXPECT_FALSE(lab::loadTemplate(1));
    lab::ImagingTemplate t{1, lab::ScanHeaderType,
                           {{0, "LIVER", "Normal in size.", "ALL"},
                            {0, "UTERUS", "Normal.", lab::storedSex("Only Female")},
                            {0, "IMPRESSION", "No abnormality.", "ALL"}}};
    lab::saveTemplate(t);
    EXPECT_EQ(headers(t), (QStringList{"1:LIVER", "2:UTERUS", "3:IMPRESSION"}));
    EXPECT_EQ(storedLines(), (QStringList{"1 LIVER ALL 1 24", "2 UTERUS Female 1 24", "3 IMPRESSION ALL 1 24"}));

    // Next year the middle line goes, a new one comes first and the last moves up.
    runtime::loginContext().YearCode = 25;
    lab::ImagingTemplate loaded = *lab::loadTemplate(1);
    EXPECT_EQ(lab::shownSex(loaded.lines[1].sex), "Only Female");
    loaded.lines.removeAt(1);
    loaded.lines.prepend({0, "KIDNEYS", "Both kidneys normal.", "ALL"});
    lab::saveTemplate(loaded);
    EXPECT_EQ(headers(*lab::loadTemplate(1)), (QStringList{"4:KIDNEYS", "1:LIVER", "3:IMPRESSION"}));
    EXPECT_EQ(storedLines(), (QStringList{"1 LIVER ALL 1 24", "2 UTERUS Female 0 24", "3 IMPRESSION ALL 1 24",
                                          "4 KIDNEYS ALL 1 24"}))
        << "the removed line stays for the reports that used it; the header keeps its year";
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_xrayscansetup WHERE Testcode = 1"), 1);

    lab::deleteTemplate(1);
    EXPECT_FALSE(lab::loadTemplate(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_xrayscansetupdtl"), 0);
}

TEST(ImagingSex, ShownAndStoredForms) {
    const char* cases[][2] = {{"ALL", "ALL"}, {"Only Male", "Male"}, {"Only Female", "Female"}, {"", "ALL"}};
    for (const auto& c : cases) {
        EXPECT_EQ(lab::storedSex(c[0]), c[1]) << c[0];
        if (*c[0])
            EXPECT_EQ(lab::shownSex(c[1]), c[0]);
    }
}

}  // namespace
