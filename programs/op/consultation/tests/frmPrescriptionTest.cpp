/*
 * Drives the prescription form from patient pick to printed page and checks the grid, the messages
 * and the stored rows. The fixture seeds the masters, visits and a profile, then opens the form;
 * its helpers either script a search window for the next key press or write straight into the
 * fields and the grid. Answers and handlers are set before the key that needs them, because the
 * windows come up while that key is handled. Saved prescriptions take the numbers 1, 2 and so on
 * within a test, and later steps refer to them by number.
 */
#include "programs/op/consultation/ConsultationPrint.h"
#include "programs/op/consultation/frmPrescription.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"

#include "platform/report/Report.h"
#include "kit/forms/EntryGrid.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"
#include "programs/op/consultation/tests/PdfCapture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

// A pharmacy's masters, today's visits (one of an admitted patient), a doctor, and a
// stored profile.
class frmPrescriptionTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Set before the form is built, so that it opens under user, company, year and shift 1.
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.ShiftCode = 1;
        ctx.ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
        ctx.MsgTitle = "Tervian";
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL'), (2, 'AMOXICILLIN')");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1), "
                  "(2, 'AMOX 250', 2), (3, 'AMOX 500', 2)");
        // Profile 1 has two lines, item 1 with quantity 10 and item 3 with quantity 6. They differ
        // in dosage and timing too, so a test can tell which line landed in which row.
        db().exec("INSERT INTO Phma_PrescriptionProfile (Companycode, Yearcode, Entryno, Profilename, Sno, Genericcode, "
                  "Itemcode, Qty, Dosage, days, timings) VALUES (1, 1, 1, 'FEVER', 1, 1, 1, 10, '1 / 1 / 1', 3, "
                  "'After Food'), (1, 1, 1, 'FEVER', 2, 2, 3, 6, '1 / 0 / 1', 3, 'Before Food')");
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA'), (4, 'DR. RAO')");
        // The genders differ in case, and one name has a letter outside ASCII, which is why the
        // names go through fromUtf8().
        for (const auto& [code, name, gender] :
             {std::tuple{11, "ASHA", "female"}, {12, "RAVI", "MALE"}, {13, "ÅSE", "Male"}})
            db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                      "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES (?, ?, '30', ?, 1, NULL, NULL, "
                      "NULL, NULL)",
                      {code, QString::fromUtf8(name), gender});
        // Patients 11, 12 and 13 get bills 1, 2 and 3, all dated today and all with doctor 4, DR.
        // RAO.
        int bill = 0;
        for (int patient : {11, 12, 13})
            db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                      "VALUES (1, 1, ?, ?, ?, 4)",
                      {++bill, patient, QDate::currentDate()});
        // Patient 12 has a visit today like the others, so the admission alone sets him apart in
        // the patient search.
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, AdmissionStatus) "
                  "VALUES (1, 1, 1, 12, 1)");
        form = std::make_unique<frmPrescription>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    // The driver refers to the form and is dropped first; the form follows while the database
    // fixture is still up.
    void TearDown() override {
        driver.reset();
        form.reset();
        DatabaseTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }
    // The search window picks the row whose first cell is given (none: cancelled).
    void pickInSearch(const QString& first, QStringList* listed = nullptr) {
        // The handler runs when the window opens and stays in place until another one is set. What
        // it collects goes through a pointer, so the caller's list has to live until then.
        modals.setHandler([first, listed](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lstSearch");
            QTreeWidgetItem* chosen = nullptr;
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                if (listed)
                    *listed << list.topLevelItem(i)->text(0);
                if (list.topLevelItem(i)->text(0) == first)
                    chosen = list.topLevelItem(i);
            }
            // The rows have been listed by now, so a cancelled search still reports what it
            // offered. The cast gives both returns the type int, which the lambda's deduced return
            // type needs.
            if (!chosen)
                return int(QDialog::Rejected);
            list.setCurrentItem(chosen);
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    // The search wizard picks the row whose first cell is given (none: cancelled).
    void pickInWizard(const QString& first, QStringList* listed = nullptr) {
        // The wizard shows its rows in a table view over a model and is confirmed by its button,
        // so the tree handling of pickInSearch() does not fit it.
        modals.setHandler([first, listed](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTableView>("FpsList");
            // A default index is invalid, which marks that no row has matched.
            QModelIndex chosen;
            for (int i = 0; i < list.model()->rowCount(); ++i) {
                const QModelIndex cell = list.model()->index(i, 0);
                if (listed)
                    *listed << cell.data().toString();
                if (cell.data().toString() == first)
                    chosen = cell;
            }
            if (!chosen.isValid())
                return int(QDialog::Rejected);
            list.setCurrentIndex(chosen);
            dialog.click("CmbSelect");
            return window.result();
        });
    }
    // Fills a row without any search window. The codes matter here; "G" and "I" are fillers, and a
    // prescription loaded back shows the master's names instead. Missing rows are appended first:
    // with one row in the grid and row 2 asked for, the loop runs twice. The timing is left as the
    // grid has it.
    void putLine(int row, qint32 generic, qint32 item, const QString& qty = "5") {
        while (row >= grid().rowCount())
            grid().insertEmptyRow(grid().rowCount());
        grid().setText(row, DrugColumn::GenericCode, QString::number(generic));
        grid().setText(row, DrugColumn::Generic, "G");
        grid().setText(row, DrugColumn::ItemCode, QString::number(item));
        grid().setText(row, DrugColumn::Item, "I");
        grid().setText(row, DrugColumn::Qty, qty);
        grid().setText(row, DrugColumn::Days, "3");
    }
    // Sets the names alone, as if typed, so no patient or doctor code comes with them.
    void typeHeader(const QString& patient, const QString& doctor) {
        driver->find<QLineEdit>("txtPatientname").setText(patient);
        driver->find<QLineEdit>("txtDoctorname").setText(doctor);
    }
    QStringList lines(qint32 entryNo) {
        QStringList out;
        QSqlQuery q = db().exec("SELECT Sno, Itemcode, Qty FROM Phma_Prescriptiondtl WHERE Entryno = ? ORDER BY Sno",
                                {entryNo});
        while (q.next())
            out << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        return out;
    }
    // Saves a new prescription and declines the print. The answers are queued in the order the
    // boxes appear. An update asks only the first, so tests that update queue a single answer
    // themselves.
    void save() {
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);  // Do You Want To Print
        driver->press(Qt::Key_F10);
    }

    tervian::testing::ScriptedMessages messages;
    ScriptedModals modals;
    // Stays null, like the driver, when SetUp() returns early on a skip; reset() in TearDown()
    // accepts that.
    std::unique_ptr<frmPrescription> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmPrescriptionTest, ThePatientPickTakesTodaysVisitAndItsDoctor) {
    TERVIAN_REQUIRE_ENGINE();
    // The form offers the next free number as soon as it opens.
    EXPECT_EQ(driver->text("txtEntryno"), "1");
    QStringList listed;
    pickInSearch("13", &listed);
    driver->focus("txtPatientname");
    driver->press(Qt::Key_Return);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"11", "13"})) << "an admitted patient is not offered";
    EXPECT_EQ(driver->text("txtPatientname"), "ÅSE");
    EXPECT_EQ(driver->find<QComboBox>("cboSex").currentText(), "Male");
    EXPECT_EQ(driver->text("txtDoctorname"), "DR. RAO");
    // The quantities are both halves on purpose: 2.5 is stored as 2 and 3.5 as 4, where rounding
    // halves up would give 3 and 4. The middle row has item code 0 and drops out, so item 1 moves
    // up from the third row to Sno 2.
    putLine(0, 2, 3, "2.5");
    putLine(1, 1, 0);  // a generic without an item is not stored
    putLine(2, 1, 1, "3.5");
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want To Print"}));
    QSqlQuery h = db().exec("SELECT Patientcode, Doctorcode, Sex, Patienttype, Entrydate FROM Phma_Prescription "
                            "WHERE Entryno = 1");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 13);
    EXPECT_EQ(h.value(1).toInt(), 4);
    EXPECT_EQ(h.value(2).toString(), "Male");
    EXPECT_EQ(h.value(3).toString(), "OP");
    EXPECT_EQ(h.value(4).toDate(), QDate::currentDate());
    EXPECT_EQ(lines(1), (QStringList{"1:3:2", "2:1:4"})) << "halves to the even number, Sno without gaps";
    // The form has moved on to the next prescription by itself after the save.
    EXPECT_EQ(driver->text("txtEntryno"), "2");

    // After New, a doctor typed without a pick is saved without the last one's code.
    typeHeader("WALK IN", "DR. SOMEONE");
    putLine(0, 1, 1);
    save();
    // toInt() gives 0 for NULL as well, so this accepts either. What it rules out is code 4, left
    // from the prescription before; the next check does the same for patient 13.
    EXPECT_EQ(db().scalar("SELECT Doctorcode FROM Phma_Prescription WHERE Entryno = 2").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT Patientcode FROM Phma_Prescription WHERE Entryno = 2").toInt(), 0);
}

TEST_F(frmPrescriptionTest, ALineLessPrescriptionLoadedAfterOneWithLinesStoresNone) {
    TERVIAN_REQUIRE_ENGINE();
    typeHeader("ASHA", "DR. MEENA");
    putLine(0, 1, 1);
    putLine(1, 2, 2);
    save();
    // A header without lines has to be inserted directly, because the form refuses to save one.
    // Its sex is not in the form's list and its doctor is NULL, for the blank fields checked
    // below.
    db().exec("INSERT INTO Phma_Prescription (Companycode, Yearcode, Entryno, Entrydate, Patienttype, Patientcode, "
              "Patientname, Sex, Age, Doctorcode, Activeflag) VALUES (1, 1, 2, ?, 'OP', 0, 'RAVI', 'other', '40', "
              "NULL, 1)",
              {QDate::currentDate()});

    // Prescription 1 is shown first so that its two lines are in the grid when the empty one is
    // loaded; any left over would be counted by filledRowCount().
    form->fnDisplayDetails(1);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(grid().rowCount(), 3) << "the lines and one empty row";
    EXPECT_EQ(grid().text(1, DrugColumn::Item), "AMOX 250");
    form->fnDisplayDetails(2);
    EXPECT_EQ(driver->text("txtPatientname"), "RAVI");
    EXPECT_EQ(driver->find<QComboBox>("cboSex").currentText(), "") << "a sex not in the list shows blank";
    EXPECT_EQ(driver->text("txtDoctorname"), "");
    EXPECT_EQ(grid().filledRowCount(), 0) << "nothing of the prescription shown before";
    // With a doctor filled in, the empty field plays no part in the refusal that follows.
    driver->find<QLineEdit>("txtDoctorname").setText("DR. RAO");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Select Atleast One Generic"});
    EXPECT_TRUE(lines(2).isEmpty());
    // The refused save has not touched the lines of the other prescription either.
    EXPECT_EQ(lines(1).size(), 2);

    // An update rewrites the lines and keeps the patient code.
    db().exec("UPDATE Phma_Prescription SET Patientcode = 11, Doctorcode = 3 WHERE Entryno = 1");
    form->fnDisplayDetails(1);
    // Takes out item 1 and leaves item 2 with quantity 5, which is then stored as Sno 1, not 2.
    grid().removeRowAt(0);
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"}) << "no print question after an update";
    EXPECT_EQ(lines(1), QStringList{"1:2:5"});
    EXPECT_EQ(db().scalar("SELECT Patientcode FROM Phma_Prescription WHERE Entryno = 1").toInt(), 11);
}

TEST_F(frmPrescriptionTest, ACancelledProfilePickKeepsTypedLinesAndAPickReplacesThem) {
    TERVIAN_REQUIRE_ENGINE();
    putLine(0, 2, 2);
    // No row has an empty first cell, so the handler rejects the window.
    pickInWizard("");  // cancelled
    driver->click("cmdLoadProfile");
    EXPECT_EQ(grid().text(0, DrugColumn::ItemCode), "2");
    QStringList listed;
    pickInWizard("1", &listed);
    driver->click("cmdLoadProfile");
    EXPECT_EQ(listed, QStringList{"1"}) << "one row per profile";
    // Loading a profile adds no empty row at the end, unlike fnDisplayDetails(), which shows three
    // rows for two lines.
    ASSERT_EQ(grid().rowCount(), 2) << "exactly the profile's lines";
    EXPECT_EQ(grid().text(0, DrugColumn::Item), "PCM 500");
    EXPECT_EQ(grid().text(1, DrugColumn::Dosage), "1 / 0 / 1");
    EXPECT_EQ(grid().text(1, DrugColumn::Timings), "Before Food");
    EXPECT_EQ(driver->focused()->objectName(), "txtPatientname");

    // The profile window opens over the prescription from its button and from F6.
    registerPrescriptionForms();
    // Takes the place of the wizard handler and closes the profile window at once, so control
    // comes back to the prescription each time.
    modals.setHandler([](QDialog&) { return int(QDialog::Rejected); });
    driver->click("cmdProfile");
    driver->focus("txtEntryno");
    driver->press(Qt::Key_F6);
    // The list covers the whole test: the wizard cancelled and then used, the profile window by
    // button and by F6.
    EXPECT_EQ(modals.shown(), (QStringList{"FrmSearch", "FrmSearch", "frmPrescriptionProfile", "frmPrescriptionProfile"}));
}

TEST_F(frmPrescriptionTest, TheGridKeysPickWithinTheGenericAndAddRowsFromTheTiming) {
    TERVIAN_REQUIRE_ENGINE();
    pickInSearch("2");
    grid().moveTo(0, DrugColumn::Generic);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(grid().text(0, DrugColumn::Generic), "AMOXICILLIN");
    QStringList items;
    pickInSearch("", &items);  // cancelled: the item is still empty
    grid().moveTo(0, DrugColumn::Item);
    driver->press(Qt::Key_Return);
    items.sort();
    EXPECT_EQ(items, (QStringList{"2", "3"})) << "only the items of the row's generic";
    EXPECT_EQ(messages.texts(), QStringList{"Item Name Is Empty"});
    // After the message the cursor is back in the generic column, so the next step has to move to
    // the timing itself.
    EXPECT_EQ(grid().currentColumn(), DrugColumn::Generic);
    grid().moveTo(0, DrugColumn::Timings);
    driver->press(Qt::Key_Return);
    // The row is added although the item of row 0 is still empty, and the new row starts with a
    // timing already filled in.
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(grid().text(1, DrugColumn::Timings), "After Food");
    grid().moveTo(1, DrugColumn::Days);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(grid().rowCount(), 2) << "Enter in the days adds no row";
}

TEST_F(frmPrescriptionTest, YesToThePrintQuestionPrintsTheNewNumber) {
    TERVIAN_REQUIRE_ENGINE();
    registerConsultationQueries();
    // Has to exist before the save that prints, because its constructor redirects the reports'
    // printer to the PDF file; its destructor undoes that when the test ends.
    PdfCapture pdf;
    // Row 4 is the one the prescription print goes by: changing it further down changes what F12
    // does.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (4, 'PRESCRIPTION DETAILS', 2, 1, 1)");
    // Prescription 1 is saved unprinted, as a decoy. The form moves to a new number after each
    // save, so the print has to use the number just saved, 2, and neither 1 nor 3.
    typeHeader("FIRST ONE", "DR. MEENA");
    putLine(0, 1, 1);
    save();
    typeHeader("ASHA", "DR. MEENA");
    putLine(0, 2, 3);
    // save() would answer No to the print question, so the answers are queued by hand.
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);  // Do You Want To Print
    driver->press(Qt::Key_F10);
    ASSERT_TRUE(pdf.printed()) << messages.texts().join(" / ").toStdString();
    const QString printed = pdf.text();
    // putLine() sets no timing, so "After Food" can only come from the grid's own default.
    for (const char* expected : {"Prescription Details", "ASHA", "AMOXICILLIN", "AMOX 500", "After Food"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains("FIRST ONE")) << "prescription 1 is not the one printed";

    // Type 3 now points to a template in the capture's folder that nobody has created, and the
    // print stops at the message.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = ? WHERE PrintFormCode = 4",
              {pdf.filePath("missing.rpt")});
    form->fnDisplayDetails(2);
    messages.clear();
    driver->press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
}

TEST_F(frmPrescriptionTest, TheProfilePreviewIgnoresThePrintSettings) {
    TERVIAN_REQUIRE_ENGINE();
    registerConsultationQueries();
    QTemporaryDir dir;
    // Codes 0 to 4 all lead to a missing template, so a preview that looked at any of these rows
    // would bring up a message, and the check for no messages would fail.
    for (int code = 0; code <= 4; ++code)
        db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrintFormatFileName) "
                  "VALUES (?, 'ANY', 3, ?)",
                  {code, dir.filePath("missing.rpt")});
    frmPrescriptionProfile profile;
    profile.setConfirmClose(false);
    FormDriver profileDriver(profile);
    profile.fnLoadDetail(1);
    QStringList shown;
    // A count cannot be -1, so the comparison with 0 also fails when the viewer never opened.
    int actionsWhileShown = -1;
    modals.setHandler([&](QDialog& window) {
        shown << window.objectName();
        // Counted while the viewer is still open: 0 here and 1 after the key press has returned
        // show that the action is written in between.
        actionsWhileShown = db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 8").toInt();
        return int(QDialog::Accepted);
    });
    profileDriver.press(Qt::Key_F11);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(shown, QStringList{"frmReportViewer"});
    EXPECT_EQ(actionsWhileShown, 0) << "the action follows the viewer's closing";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmPrescriptionProfile' AND "
                          "UserAction = 8")
                  .toInt(),
              1);
}

}  // namespace
