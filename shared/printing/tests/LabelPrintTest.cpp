// Address labels: the layout of a page, and what reaches the text printer.
#include "shared/printing/frmLabelPrintSimple.h"

#include "platform/db/SaveOutcome.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

TEST(LabelLayoutTest, LabelsGoAcrossThenDown) {
    const QVector<QStringList> labels = {
        {"1", "Anil", "Fort"}, {"2", "Bina", "Fort"}, {"3", "Chitra", ""}, {"4", "Dev", ""}, {"5", "Esha kumari", "Palace"},
    };
    const printing::LabelLayout layout{2, 2, 1, 6};
    EXPECT_EQ(printing::labelLines(layout, 3, labels),
              QStringList({"1       2       ", "Anil    Bina    ", "Fort    Fort    ", "",
                           // the third line of this row is blank in both labels: it vanishes
                           "3       4       ", "Chitra  Dev     ", "",
                           "5               ", "Esha k          ", "Palace          ", ""}));
    EXPECT_TRUE(printing::labelLines(layout, 0, labels).isEmpty()) << "no field, no line";
    EXPECT_TRUE(printing::labelLines(layout, 3, {}).isEmpty()) << "no patient, no line";
    EXPECT_THROW(printing::labelLines({0, 2, 1, 6}, 3, labels), db::SaveRefused);
    EXPECT_EQ(printing::labelLines({2.5, 0.5, 0, 3.5}, 1, {{"abcdef"}, {"x"}, {"y"}}),
              QStringList({"abcdx   ", "y       "}))
        << "sizes round half to even";
}

class LabelPrintTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        runtime::loginContext().UserCode = 1;
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'Kochi', 1)");
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (1, 'Fort', '1', 1)");
        const auto patient = [&](int code, const char* name, const char* door, const QVariant& area) {
            db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Doorno, Areacode, Mobileno, Occupationcode, "
                      "Father_SpouseOccupation, BloodGroupCode) VALUES (?, ?, ?, ?, '98', NULL, NULL, NULL)",
                      {code, QString::fromUtf8(name), QString(door), area});
        };
        patient(3, "Chitra", "7/1", 1);
        patient(1, "Anil", "12", 1);
        patient(2, "बीना", "", QVariant());
        patient(4, "Dev", "9", 1);
        database().writeDbConfig();
        port_ = database().programFolder() + "/port.bin";
        QFile ini(database().programFolder() + "/dbconfig.ini");
        EXPECT_TRUE(ini.open(QIODevice::Append));
        ini.write(("[Printer]\nTEXTPRINTER=" + port_ + "\n").toUtf8());
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmTextPreview")
                delete window;
        tt::DatabaseTest::TearDown();
    }
    static void tick(QTreeWidget& list, std::initializer_list<int> rows) {
        for (int row : rows)
            list.topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    // The first patient's door number, to the text printer's port.
    static void labelsOfTheFirstPatientInPortMode(tt::FormDriver& driver) {
        driver.find<QCheckBox>("chkDMP").setChecked(true);
        tick(driver.find<QTreeWidget>("lvwCust"), {1});
        driver.press(Qt::Key_F5);
        tick(driver.find<QTreeWidget>("lvwSelected"), {0});
    }
    QByteArray port() {
        QFile file(port_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no output>");
    }
    QString port_;
    tt::ScriptedMessages messages;
};

TEST_F(LabelPrintTest, APageOfLabelsInPortMode) {
    TERVIAN_REQUIRE_ENGINE();
    printing::frmLabelPrintSimple form;
    tt::FormDriver driver(form);
    EXPECT_EQ(driver.text("txtColumnsPerRow"), "0") << "no saved settings";
    driver.type("txtColumnsPerRow", "2");
    driver.type("txtSpaceBetweenColoumn", "3");
    driver.type("txtSpaceBetweenRows", "1");
    driver.type("txtLabelWidth", "1x0");
    EXPECT_EQ(driver.text("txtLabelWidth"), "10") << "number boxes drop other keys";
    driver.find<QCheckBox>("chkDMP").setChecked(true);
    auto& fields = driver.find<QTreeWidget>("lvwCust");
    tick(fields, {5, 1, 2, 4});  // name, door, area, city: printed in list order

    driver.press(Qt::Key_F5);
    auto& patients = driver.find<QTreeWidget>("lvwSelected");
    ASSERT_EQ(patients.topLevelItemCount(), 4);
    EXPECT_EQ(patients.topLevelItem(0)->text(2), "Anil");
    tick(patients, {0, 1, 3});  // Anil, Chitra, and the Devanagari name (sorted last)
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Patient WHERE LabelPrint = 1").toInt(), 3)
        << "ticks keep the flags";
    db().exec("UPDATE Gen_Patient SET LabelPrint = 1 WHERE Patientcode = 4");  // another workstation's flag

    driver.press(Qt::Key_F12);
    EXPECT_EQ(QString::fromLatin1(port()),
              QString("Anil         Chitra       \r\n"
                      "12           7/1          \r\n"
                      "Fort         Fort         \r\n"
                      "Kochi        Kochi        \r\n"
                      "\r\n"
                      "????                      \r\n"
                      "\r\n"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 6").toInt(), 1);

    // Saved settings and fields come back on the next opening, ticked by name.
    driver.find<QComboBox>("cmbFontName").setCurrentIndex(0);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, " Settings are saved successfully ");
    printing::frmLabelPrintSimple again;
    tt::FormDriver second(again);
    EXPECT_EQ(second.text("txtLabelWidth"), "10");
    EXPECT_EQ(second.find<QComboBox>("cmbFontName").currentText(), "Courier New");
    auto& ticked = second.find<QTreeWidget>("lvwCust");
    for (int row = 0; row < ticked.topLevelItemCount(); ++row)
        EXPECT_EQ(ticked.topLevelItem(row)->checkState(0) == Qt::Checked, row == 1 || row == 2 || row == 4 || row == 5)
            << row;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_F(LabelPrintTest, ABrokenLayoutTouchesNoOutputAndPreviewWritesTheFile) {
    TERVIAN_REQUIRE_ENGINE();
    printing::frmLabelPrintSimple form;
    tt::FormDriver driver(form);
    labelsOfTheFirstPatientInPortMode(driver);
    messages.clear();
    driver.press(Qt::Key_F12);  // 0 labels across
    EXPECT_EQ(port(), "<no output>");
    // Refused at the box in words; it used to be "UnHandled Error Occured / Subscript out of
    // range", logged as a fault of the program.
    EXPECT_EQ(messages.texts(), QStringList{"Type the columns per row in digits, such as 2"});
    EXPECT_EQ(form.focusWidget(), &driver.find<QLineEdit>("txtColumnsPerRow"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    driver.type("txtColumnsPerRow", "1");
    driver.type("txtLabelWidth", "5");
    driver.press(Qt::Key_F11);
    QFile preview(database().programFolder() + "/Print3.txt");
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    EXPECT_EQ(preview.readAll(), "Anil \r\n");
    // The preview used to be readable by every user of the machine (0644).
    EXPECT_EQ(preview.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    EXPECT_EQ(port(), "<no output>") << "a preview prints nothing";

    // "Check all" on an empty selection still clears every flag.
    driver.find<QTreeWidget>("lvwSelected").clear();
    driver.click("chkCheckAll");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Patient WHERE LabelPrint = 1").toInt(), 0);
}

// A layout box holding what is no number (put there by a paste or by code) used to be read
// as 0 or as the number it began with ("1x0" as 1): each is refused at the box with words
// that say what to type, before anything is printed, previewed or saved.
TEST_F(LabelPrintTest, ALayoutBoxHoldingNoNumberIsRefusedAtTheBox) {
    TERVIAN_REQUIRE_ENGINE();
    printing::frmLabelPrintSimple form;
    tt::FormDriver driver(form);
    labelsOfTheFirstPatientInPortMode(driver);
    const struct {
        const char* box;
        const char* words;
    } boxes[] = {
        {"txtColumnsPerRow", "Type the columns per row in digits, such as 2"},
        {"txtSpaceBetweenColoumn", "Type the space between columns in digits, such as 5"},
        {"txtSpaceBetweenRows", "Type the space between label rows in digits, such as 2"},
        {"txtLabelWidth", "Type the label width in digits, such as 40"},
        {"txtFontSize", "Type the font size in digits, such as 12"},
    };
    for (const auto& b : boxes) {
        for (const auto& other : boxes)
            driver.find<QLineEdit>(other.box).setText("2");
        auto& box = driver.find<QLineEdit>(b.box);
        box.insert("x");  // a paste: the box keeps to digits
        EXPECT_EQ(box.text(), "2") << b.box;
        for (const int key : {Qt::Key_F12, Qt::Key_F11, Qt::Key_F10}) {
            box.setText("1x0");
            messages.clear();
            driver.press(key);
            EXPECT_EQ(messages.texts(), QStringList(b.words)) << b.box << " " << key;
            EXPECT_EQ(form.focusWidget(), &box) << b.box;
        }
    }
    EXPECT_EQ(port(), "<no output>");
    EXPECT_FALSE(QFile::exists(database().programFolder() + "/Print3.txt"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABELSETTINGS").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

}  // namespace
