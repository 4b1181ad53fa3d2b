// Finding a saved bill again on the sales bill window: the wizard offers the live bills
// of the year, a pick shows the bill as stored, a search closed without a pick leaves
// the form as it was, and a changed in-patient bill keeps its patient and stay.
#include "programs/pharmacy/sales/SalesLookups.h"
#include "programs/pharmacy/sales/tests/SalesFormFixture.h"

#include "kit/forms/EntryGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::pharma::testing::rupees;
using tervian::testing::FormDriver;

namespace {

class SalesSearchTest : public pharma::testing::SalesFormTest {
protected:
    void SetUp() override {
        SalesFormTest::SetUp();
        if (IsSkipped())
            return;
        a = batch(Paracetamol, "P1", 50, "2.50");
        b = batch(Cough, "C1", 20, "45.00");
    }
    // The wizard picks the bill of that number (0: closes without a pick) and keeps the
    // numbers it offered.
    void wizardPicks(qint32 billNo) {
        modals.setHandler([this, billNo](QDialog& window) {
            FormDriver wizard(window);
            auto& list = wizard.find<QTableView>("FpsList");
            offered.clear();
            int row = -1;
            for (int r = 0; r < list.model()->rowCount(); ++r) {
                offered << list.model()->index(r, 0).data().toString().trimmed();
                if (offered.last() == QString::number(billNo))
                    row = r;
            }
            if (row < 0)
                return int(QDialog::Rejected);
            list.setCurrentIndex(list.model()->index(row, 0));
            wizard.focus("FpsList");
            wizard.press(Qt::Key_Return);
            return window.result();
        });
    }
    QStringList gridRows() {
        auto& grid = driver->find<ui::EntryGrid>("Spr_SBill");
        QStringList rows;
        for (int r = 0; r < grid.filledRowCount(); ++r)
            rows << QString("%1 %2 %3 %4").arg(grid.text(r, 1), grid.text(r, 2), grid.text(r, 3), grid.text(r, 5));
        return rows;
    }

    qint32 a = 0, b = 0;
    QStringList offered;
};

}  // namespace

TEST_F(SalesSearchTest, APickedBillOfTheYearShowsAsStored) {
    TERVIAN_REQUIRE_ENGINE();
    PharmaSale first = cashBill({line(a, 4), line(b, 1)}, rupees("5"));
    first.patientName = "ANAND RAO";
    first.doctorName = "DR MENON";
    const qint32 shown = Save_NewSale(first, 0);
    PharmaSale cancelled = cashBill({line(a, 1)});
    const qint32 gone = Save_NewSale(cancelled, 0);
    db().exec("UPDATE Phtr_Sales SET Active = 0 WHERE SalesCode = ?", {gone});
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, PatientName, Active) "
              "VALUES (1, 23, 77, 'LAST YEAR', 1)");
    PharmaSale other = cashBill({line(a, 2)});
    const qint32 live = Save_NewSale(other, 0);

    open();
    wizardPicks(shown);
    driver->press(Qt::Key_F7);
    EXPECT_EQ(offered, (QStringList{QString::number(shown), QString::number(live)}));
    EXPECT_EQ(form->salesMode(), "Edit");
    EXPECT_EQ(driver->text("btnSave"), "&Update");
    EXPECT_EQ(driver->text("txtBillNo"), QString::number(shown));
    EXPECT_EQ(driver->text("Txt_Pat_Name"), "ANAND RAO");
    EXPECT_EQ(driver->text("txtDrName"), "DR MENON");
    EXPECT_EQ(driver->find<QComboBox>("cboType").currentText(), "Cash");
    EXPECT_EQ(driver->text("Txt_Net"), first.netAmt.toString());
    EXPECT_EQ(driver->text("Txt_Recd_Amt"), first.amountReceived.toString());
    EXPECT_EQ(driver->text("Txt_Ten_Amt"), first.amountReceived.toString());
    EXPECT_EQ(gridRows(), (QStringList{"PARACETAMOL 500 P1 4 10.00", "COUGH SYRUP C1 1 45.00"}));
    EXPECT_TRUE(driver->find<QWidget>("btnDelete").isEnabled());
}

// Closed without a pick the form keeps the new bill it held, and its save stores a new
// bill; a bill deleted before its pick is read leaves a new bill.
TEST_F(SalesSearchTest, ASearchWithoutAPickKeepsTheNewBill) {
    TERVIAN_REQUIRE_ENGINE();
    PharmaSale earlier = cashBill({line(a, 3)});
    const qint32 shown = Save_NewSale(earlier, 0);
    open();
    wizardPicks(shown);
    driver->click("btnSearch");
    driver->click("btnNew");
    EXPECT_EQ(form->salesMode(), "New");

    wizardPicks(0);
    driver->click("btnSearch");
    EXPECT_EQ(form->salesMode(), "New");
    EXPECT_EQ(driver->text("btnSave"), "&Save");
    EXPECT_EQ(offered, QStringList{QString::number(shown)});

    // A bill taken away between the list and its reading.
    modals.setHandler([&](QDialog& window) {
        FormDriver wizard(window);
        wizard.focus("FpsList");
        wizard.press(Qt::Key_Return);
        db().exec("DELETE FROM Acc_Voucherdtl");
        db().exec("DELETE FROM Phtr_SalesDtl");
        db().exec("DELETE FROM Phtr_Sales");
        return window.result();
    });
    driver->click("btnSearch");
    EXPECT_TRUE(messages.saw("Record not found"));
    EXPECT_EQ(form->salesMode(), "New");
    EXPECT_EQ(driver->text("btnSave"), "&Save");
}

TEST_F(SalesSearchTest, AChangedInPatientBillKeepsItsPatientAndStay) {
    TERVIAN_REQUIRE_ENGINE();
    // Also when the hospital's list of patient types no longer offers the bill's.
    for (const char* types : {"IP,OP,General", "General"}) {
        SCOPED_TRACE(types);
        db().exec("DELETE FROM Phma_property");
        PharmaSale stay = cashBill({line(a, 2)});
        stay.patientType = "IP";
        stay.patientTypeCode = 1;
        stay.patientCode = 21;
        stay.ipNo = ipNo;
        const qint32 billNo = Save_NewSale(stay, 0);
        const qint32 vchNo = stay.vchNo;
        db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Patient type', ?)", {QString(types)});
        open();
        wizardPicks(billNo);
        driver->click("btnSearch");
        ASSERT_EQ(form->salesMode(), "Edit");
        messages.answer(ui::Messages::Answer::No);  // no print
        driver->click("btnSave");
        EXPECT_EQ(count("SELECT PatientCode FROM Phtr_Sales WHERE SalesCode = ?", {billNo}), 21);
        EXPECT_EQ(count("SELECT PatientTypeCode FROM Phtr_Sales WHERE SalesCode = ?", {billNo}), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales WHERE SalesCode = ?", {billNo}), 1);
        EXPECT_EQ(voucherLines(vchNo).value(0).section(' ', 0, 0), QString::number(AdmissionLedger))
            << voucherLines(vchNo).join("|").toStdString();
    }
}

// The sales window with all its commands, and the two stock dialogs, fit the counter's
// 1366x768 screen.
TEST_F(SalesSearchTest, TheWindowsFitTheCountersScreen) {
    TERVIAN_REQUIRE_ENGINE();
    open();
    frmProductlkup lookup;
    frmBrandlist brands;
    for (QWidget* w : std::initializer_list<QWidget*>{form.get(), &lookup, &brands}) {
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        EXPECT_LE(least.width(), 1366) << w->objectName().toStdString();
        EXPECT_LE(least.height(), 768) << w->objectName().toStdString();
        EXPECT_LE(w->width(), 1366) << w->objectName().toStdString();
        EXPECT_LE(w->height(), 768) << w->objectName().toStdString();
    }
    EXPECT_EQ(driver->find<QWidget>("btnSearch").toolTip(), "Click Here to Search The Sales Details");
}
