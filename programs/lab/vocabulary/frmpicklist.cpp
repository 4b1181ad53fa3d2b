/*
 * Runs the pick list window, which has an entry face for one list and a paged view face over the
 * stored values. A list is reached either by choosing a test and property through searches or by
 * clicking a stored one; both routes set testCode_, propertyNo_ and propertyType_, which the value
 * search, the save and the delete rely on instead of the visible texts. mode_ tells a new list
 * from a change and decides the right asked and whether old rows are replaced. After a save or
 * delete, btnNew_Click resets this state and fnLoad refreshes the search list. The view face keeps
 * its own rows in viewRows_ and pages through them without asking the database again.
 */
#include "programs/lab/vocabulary/frmpicklist.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TextNumbers.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "programs/lab/vocabulary/VocabularyMasters.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <cmath>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::dbConn;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmpicklist");
const QString Caption = QStringLiteral("Test Pick List Master");
const QString NoTest = QStringLiteral("Select Property belonged TestName");
// Used both to count the pages in cmdShow_Click and to find the first row of a page in showPage;
// the two must agree or rows would be skipped or repeated.
constexpr int PageRows = 15;

// Tests of these two types hold a pick list per property; for other types the test has one list,
// shown under the name "Default" with property number 0. The comparison ignores case, and an empty
// type counts as a single-list test.
bool perProperty(const QString& inputType) {
    return inputType.compare(QLatin1String("MultiProperty"), Qt::CaseInsensitive) == 0
        || inputType.compare(QLatin1String("Table"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Builds both faces and connects them but reads no stored lists; that waits for formLoaded. The
// window opens on the entry face, ready for a new list, with delete and preview locked until a
// stored list is shown.
frmpicklist::frmpicklist(QWidget* parent) : LabEntryForm(FormName, Caption, parent) {
    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    auto* entry = new QGridLayout(fraEntry);
    txtTestName = new QLineEdit(this);
    txtTestName->setObjectName(QStringLiteral("txtTestName"));
    txtTestName->setMaxLength(30);
    txtTestName->setToolTip(QStringLiteral("Enter the Test Name"));
    cmdTest = new QPushButton(QStringLiteral("..."), this);
    cmdTest->setObjectName(QStringLiteral("cmdTest"));
    cmdTest->setToolTip(QStringLiteral("Click Here To Search Test Name"));
    txtproperty = new QLineEdit(this);
    txtproperty->setObjectName(QStringLiteral("txtproperty"));
    txtproperty->setMaxLength(30);
    txtproperty->setToolTip(QStringLiteral("Enter Property Description"));
    cmdProperty = new QPushButton(QStringLiteral("..."), this);
    cmdProperty->setObjectName(QStringLiteral("cmdProperty"));
    cmdProperty->setToolTip(QStringLiteral("Click Here To Search Property Description"));
    fpspicklist = new QTableWidget(this);
    fpspicklist->setObjectName(QStringLiteral("fpspicklist"));
    fpspicklist->setColumnCount(2);
    fpspicklist->setHorizontalHeaderLabels({QStringLiteral("Property Description"), QStringLiteral("PropertyCode")});
    // The hidden column carries a text beside each value; the save reads column 0 alone.
    fpspicklist->setColumnHidden(1, true);
    fpspicklist->horizontalHeader()->setStretchLastSection(true);
    // Values are not typed into the grid. They come from the search in testNameSearch or from a
    // stored list, and previewKey handles the keys pressed here.
    fpspicklist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    txtSearch = new QLineEdit(this);
    ui::markNotStored({txtSearch, txtTestName});  // find the list and the test
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(15);
    txtSearch->setToolTip(QStringLiteral("Enter Picklist to Search"));
    flgSearch = new QTreeWidget(this);
    flgSearch->setObjectName(QStringLiteral("flgSearch"));
    flgSearch->setRootIsDecorated(false);
    flgSearch->setHeaderLabels({QStringLiteral("TestCode"), QStringLiteral("Test name"), QStringLiteral("propertyCode"),
                                QStringLiteral("property"), QStringLiteral("inputtype")});
    // The hidden columns hold the test code, property number and input type. The click handler
    // reads the codes from columns 0 and 2, so moving a column means changing the handler and the
    // query in fnLoad as well.
    for (int column : {0, 2, 4})
        flgSearch->setColumnHidden(column, true);

    entry->addWidget(new QLabel(QStringLiteral("Test PickList"), this), 0, 0, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral("Test Name"), this), 1, 0);
    entry->addWidget(txtTestName, 1, 1);
    entry->addWidget(cmdTest, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("Property Description"), this), 2, 0);
    entry->addWidget(txtproperty, 2, 1);
    entry->addWidget(cmdProperty, 2, 2);
    entry->addWidget(fpspicklist, 3, 0, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral("Search PickList"), this), 0, 3);
    entry->addWidget(txtSearch, 1, 3);
    entry->addWidget(flgSearch, 2, 3, 2, 1);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"), QStringLiteral("Click Here to Save/Update Information"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"), QStringLiteral("Click here To Delete the Selected Picklist"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"), QStringLiteral("Click Here to Search The Pick list Details"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"), QStringLiteral("Click Here To Close The Window"));
    btnView = ui::commandButton(this, QStringLiteral("btnView"), QStringLiteral("&View"), QStringLiteral("Click Here to View"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("&Preview"), QStringLiteral("Click Here To Preview"));
    // Has to follow the creation of txtproperty, which buildViewFace limits to its column, and
    // precede the layout below, which takes in fraView.
    buildViewFace();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(fraView);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"),
                                     {btnNew, btnSave, btnDelete, btnPreview, btnSearch, btnView, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11}));

    connect(btnNew, &QPushButton::clicked, this, [this] { btnNew_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(btnView, &QPushButton::clicked, this, [this] { btnView_Click(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreview_Click(); });
    connect(cmdTest, &QPushButton::clicked, this, [this] { chooseTest(); });
    connect(cmdProperty, &QPushButton::clicked, this, [this] { chooseProperty(); });
    // Reloads on every change of the text, whether typed or set by code, so clearing a filled box
    // elsewhere in this class also triggers a load.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { fnLoad(txtSearch->text().trimmed()); });
    connect(flgSearch, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        handle(QStringLiteral("flgSearch_Click"), false, [&] {
            fnDisplayDetails(item->text(0).toInt(), qint16(item->text(2).toInt()));
        });
    });
    ClearGrid();
    btnDelete->setEnabled(false);
    btnPreview->setEnabled(false);
    setPropertyOpen(false);
    fraView->hide();
}

void frmpicklist::formLoaded() {
    Set_AdminRights(112);
    fnLoad(QString());
}

// Takes keys before the focused control sees them; returning true ends the handling here. In the
// grid, Enter searches a value, Insert adds a row and Delete removes one. In the test and property
// boxes, F2 or Return opens the search. Other keys go on to ui::Form.
bool frmpicklist::previewKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && focusWidget() == fpspicklist) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            testNameSearch();
            return true;
        }
        if (key == Qt::Key_Insert) {
            // The blank row goes in above the current one, or at the top when no row is current.
            // If it stays blank, the save leaves a gap in the value numbers.
            fpspicklist->insertRow(qMax(0, fpspicklist->currentRow()));
            return true;
        }
        if (key == Qt::Key_Delete && fpspicklist->currentRow() >= 0) {
            fpspicklist->removeRow(fpspicklist->currentRow());
            // The grid keeps at least one row, since testNameSearch writes into an existing row
            // and fnDisplayDetails looks at the last one.
            if (fpspicklist->rowCount() == 0)
                ClearGrid();
            return true;
        }
        const QString text = event->text();
        // Character codes 33 to 122 run from "!" to "z", so letters and digits bring the hint,
        // while a space (32) and control characters go on to the ordinary handling.
        if (text.size() == 1 && text[0].unicode() >= 33 && text[0].unicode() <= 122) {
            Messages::show(QStringLiteral("Pls Press Enter key to select Property"), titleText());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return)) {
        if (focusWidget() == txtTestName) {
            chooseTest();
            return true;
        }
        if (focusWidget() == txtproperty) {
            chooseProperty();
            return true;
        }
    }
    return ui::Form::previewKey(event);
}

void frmpicklist::setPropertyOpen(bool open) {
    txtproperty->setEnabled(open);
    cmdProperty->setEnabled(open);
}

// Dropping to no rows first discards the old cells; going straight to one row would keep the first
// value.
void frmpicklist::ClearGrid() {
    fpspicklist->setRowCount(0);
    fpspicklist->setRowCount(1);
}

void frmpicklist::placeCursorOnLastRow() { fpspicklist->setCurrentCell(fpspicklist->rowCount() - 1, 0); }

// The stored lists whose test name begins with the text.
void frmpicklist::fnLoad(const QString& text) {
    handle(QStringLiteral("fnLoad"), true, [&] {
        flgSearch->clear();
        db::Database& db = dbConn();
        // The dialect supplies both the condition and its bound values, so the typed text never
        // becomes part of the SQL. An empty text serves to list all tests that have a pick list.
        const db::Condition starts = db.dialect().startsWith(QStringLiteral("t.TestName"), text);
        // The table has a row per value, and DISTINCT folds these into one line per list. The five
        // columns are in the order of the tree's columns, because the loop below copies them by
        // position. Inactive rows are not filtered out here, though loadPickList skips them, so a
        // line can appear whose click answers "Record not found".
        QSqlQuery rows = db.read(
            QStringLiteral("SELECT DISTINCT p.Testcode, t.TestName, p.PropertyNo, p.propertyName, p.inputtype "
                           "FROM LAB_PickListDtl p JOIN LAB_TestMaster t ON t.TestCode = p.Testcode "
                           "WHERE %1 ORDER BY t.TestName, p.Testcode, p.PropertyNo")
                .arg(starts.sql),
            starts.values);
        while (rows.next()) {
            auto* item = new QTreeWidgetItem(flgSearch);
            for (int column = 0; column < 5; ++column)
                item->setText(column, runtime::textOf(rows.value(column)));
        }
        if (flgSearch->topLevelItemCount() == 0) {
            // The zeros stand in the two code columns because the row can be clicked like a real
            // one. The click then looks for test 0, under which savePickList stores nothing, and
            // ends in "Record not found".
            new QTreeWidgetItem(flgSearch, {QStringLiteral("0"), QStringLiteral("No Records to display"),
                                            QStringLiteral("0")});
            flgSearch->resizeColumnToContents(1);  // the words whole
        }
        flgSearch->setEnabled(true);
    });
}

// Fills the entry face from a stored list and switches the window to changing it. When nothing is
// found, it returns before touching the boxes or the hidden codes, so the entry in progress stays
// as it was.
void frmpicklist::fnDisplayDetails(qint32 testCode, qint16 propertyNo) {
    const std::optional<StoredPickList> stored = loadPickList(testCode, propertyNo);
    if (!stored) {
        Messages::show(QStringLiteral("Record not found"), titleText(), Messages::Icon::Information);
        return;
    }
    testCode_ = testCode;
    propertyNo_ = propertyNo;
    txtTestName->setText(stored->testName);
    propertyType_ = stored->list.inputType;
    // The test's own type decides whether the property can be chosen, while propertyType_ above
    // comes from the list. For a property of a "Table" test the two may differ, and the value
    // search needs the property's type.
    const bool open = perProperty(stored->testInputType);
    txtproperty->setText(open ? stored->list.propertyName : QStringLiteral("Default"));
    setPropertyOpen(open);
    ClearGrid();
    for (int i = 0; i < stored->list.values.size(); ++i) {
        int last = fpspicklist->rowCount() - 1;
        // The first value fills the blank row left by ClearGrid, and later ones add a row. Values
        // therefore stand without gaps: a list stored with numbers 1 and 3 shows in rows 1 and 2,
        // and an update then stores it as 1 and 2.
        if (fpspicklist->item(last, 0) && !fpspicklist->item(last, 0)->text().trimmed().isEmpty())
            fpspicklist->insertRow(++last);
        fpspicklist->setItem(last, 0, new QTableWidgetItem(stored->list.values[i]));
        fpspicklist->setItem(last, 1, new QTableWidgetItem(QString::number(stored->valueNumbers[i])));
    }
    // Leaves a blank last row for the next value; testNameSearch relies on it when it gathers the
    // values already taken.
    fpspicklist->insertRow(fpspicklist->rowCount());
    placeCursorOnLastRow();
    // From here on, a save replaces the rows of this test and property instead of adding a list.
    mode_ = masters::DocumentMode::Change;
    btnSave->setText(QStringLiteral("&Update"));
    btnDelete->setEnabled(true);
    btnPreview->setEnabled(true);
    fpspicklist->setFocus(Qt::OtherFocusReason);
}

// The text typed in the box is just the starting point of the search; the test counts as chosen
// once its code is in testCode_. Ending the search without a pick, or with "0", leaves the current
// choice as it was.
void frmpicklist::chooseTest() {
    handle(QStringLiteral("cmdTest_Click"), false, [&] {
        const std::optional<QString> code = labPick(
            QStringLiteral("LAB_TestMaster"), QStringLiteral("TestName"), QStringLiteral("Testcode"), txtTestName->text(),
            QStringLiteral("and ((InputType IN ('MultiProperty', 'Table') AND TestCode IN "
                           "(SELECT s.TestCode FROM LAB_SubTest s WHERE s.ispicklist = ?)) "
                           "OR (IsPicklist = ? AND InputType NOT IN ('MultiProperty', 'Table')))"),
            {1, 1}, QStringLiteral("TestName"));
        if (!code || *code == QLatin1String("0"))
            return;
        QSqlQuery test = dbConn().read(
            QStringLiteral("SELECT TestCode, TestName, InputType FROM LAB_TestMaster WHERE TestCode = ?"), {code->toInt()});
        if (!test.next())
            return;
        testCode_ = test.value(0).toInt();
        txtTestName->setText(runtime::textOf(test.value(1)));
        const QString type = runtime::textOf(test.value(2));
        // Another test forgets the property chosen for the last one.
        propertyNo_ = 0;
        // A test with properties has no type to search by until chooseProperty supplies that of
        // the property; another test uses its own at once.
        propertyType_ = perProperty(type) ? QString() : type;
        txtproperty->setText(perProperty(type) ? QString() : QStringLiteral("Default"));
        setPropertyOpen(perProperty(type));
        moveToNextField();
    });
}

void frmpicklist::chooseProperty() {
    handle(QStringLiteral("cmdProperty_Click"), false, [&] {
        if (testCode_ == 0) {
            Messages::show(NoTest, windowTitle());
            txtTestName->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Limits the search to the marked properties of the chosen test, so testCode_ must be set
        // first; the check above sends the user to the test box when it is not.
        const std::optional<QString> code =
            labPick(QStringLiteral("LAB_SubTest"), QStringLiteral("propertyName"), QStringLiteral("Propertycode"),
                 txtproperty->text(), QStringLiteral("and ispicklist = ? and TestCode = ?"), {1, testCode_});
        if (!code || code->trimmed().isEmpty() || *code == QLatin1String("0"))
            return;
        // Reads the property by its code and test together, since the code alone is not relied on
        // to name one row. The type read here, not that of the test, becomes the filter for the
        // values.
        QSqlQuery property = dbConn().read(
            QStringLiteral("SELECT PropertyCode, PropertyName, InputType FROM LAB_SubTest WHERE PropertyCode = ? AND TestCode = ?"),
            {code->toInt(), testCode_});
        if (!property.next()) {
            Messages::show(QStringLiteral("Invalid code"), titleText(), Messages::Icon::Information);
            return;
        }
        propertyNo_ = qint16(property.value(0).toInt());
        txtproperty->setText(runtime::textOf(property.value(1)));
        propertyType_ = runtime::textOf(property.value(2));
        fpspicklist->setFocus(Qt::OtherFocusReason);
    });
}

// Picks one value from the result descriptions of the list's type and puts it in the current row.
// Values already in the grid are left out of the search.
void frmpicklist::testNameSearch() {
    handle(QStringLiteral("testNameSearch"), false, [&] {
        if (testCode_ == 0) {
            Messages::show(NoTest, windowTitle());
            txtTestName->setFocus(Qt::OtherFocusReason);
            return;
        }
        QString condition = QStringLiteral("and inputtype = ?");
        QVariantList values{propertyType_};
        QStringList taken;
        // Stops before the last row, which is normally the blank one waiting for a value. With
        // "Positive", "Negative" and a blank row, two texts are taken.
        for (int row = 0; row + 1 < fpspicklist->rowCount(); ++row)
            if (fpspicklist->item(row, 0))
                taken << fpspicklist->item(row, 0)->text();
        // Builds one placeholder per taken value: two values give "NOT IN (?, ?)". Without values
        // the clause is left off, because an empty bracket is not valid in standard SQL. The texts
        // are appended after propertyType_, matching the order of the placeholders.
        if (!taken.isEmpty()) {
            condition += QStringLiteral(" and propertyName NOT IN (%1)").arg(QStringList(taken.size(), QStringLiteral("?")).join(", "));
            for (const QString& text : taken)
                values << text;
        }
        const std::optional<QString> value = labPick(QStringLiteral("LAB_PROPERTYLIST"), QStringLiteral("propertyName"),
                                                  QStringLiteral("propertyName"), QString(), condition, values);
        if (!value)
            return;
        if (value->trimmed().isEmpty() || *value == QLatin1String("0")) {
            Messages::show(QStringLiteral("Invalid code"), titleText(), Messages::Icon::Information);
            return;
        }
        QSqlQuery found = dbConn().read(
            QStringLiteral("SELECT propertyName, InputType FROM LAB_PropertyList WHERE propertyName = ? AND InputType = ?"),
            {*value, propertyType_});
        if (!found.next())
            return;
        // With no current row, currentRow() is -1, and the value goes into the first row.
        const int row = qMax(0, fpspicklist->currentRow());
        fpspicklist->setItem(row, 0, new QTableWidgetItem(runtime::textOf(found.value(0))));
        fpspicklist->setItem(row, 1, new QTableWidgetItem(runtime::textOf(found.value(1))));
        // A blank row is added when the last one has been filled. If the pick went into a row
        // higher up, the blank last row is still there and the grid does not grow.
        const int last = fpspicklist->rowCount() - 1;
        if (fpspicklist->item(last, 0) && !fpspicklist->item(last, 0)->text().trimmed().isEmpty())
            fpspicklist->insertRow(last + 1);
        // With the cursor back on the last row, pressing Enter again picks the next value.
        placeCursorOnLastRow();
    });
}

// Makes the checks of savePickList beforehand, so the user is told without a transaction being
// opened. savePickList repeats them under its table lock, because another user may store or delete
// the list in between; a change to one set of checks belongs in both.
bool frmpicklist::fnValidation() {
    // Run by the save alone: a check that fails on the database is told as the save's.
    bool passed = false;
    handle(QStringLiteral("fnValidation"), true, [&] {
        auto fail = [&](const QString& message, QWidget& box) {
            Messages::show(message, titleText(), Messages::Icon::Information);
            // Enabled first, since a disabled widget cannot take the focus; txtproperty is locked
            // for tests with a single list.
            box.setEnabled(true);
            box.setFocus(Qt::OtherFocusReason);
        };
        if (mode_ == masters::DocumentMode::Change && !pickListStored(testCode_, propertyNo_))
            return fail(QStringLiteral("Invalid Property code"), *txtproperty);
        if (txtTestName->text().trimmed().isEmpty() || testCode_ == 0)
            return fail(QStringLiteral(" Test name should not be blank"), *txtTestName);
        bool anyValue = false;
        for (int row = 0; row < fpspicklist->rowCount(); ++row)
            anyValue |= fpspicklist->item(row, 0) && !fpspicklist->item(row, 0)->text().trimmed().isEmpty();
        if (!anyValue) {
            fail(QStringLiteral("Atleast One property required"), *fpspicklist);
            placeCursorOnLastRow();
            return;
        }
        if (mode_ == masters::DocumentMode::Add && pickListStored(testCode_, propertyNo_))
            return fail(QStringLiteral("PickList is already exists for this Property"), *txtproperty);
        // Reached when no check has failed. An error inside the work leaves passed false, so the
        // save does not go on.
        passed = true;
    });
    return passed;
}

void frmpicklist::btnSave_Click() {
    if (!fnValidation())
        return;
    const bool adding = mode_ == masters::DocumentMode::Add;
    if (askRight(adding ? runtime::RightSave : runtime::RightUpdate)) {
        PickList list{testCode_, propertyNo_, txtproperty->text(), propertyType_, {}};
        // Blank rows are passed on as empty texts and not dropped, because savePickList takes each
        // value's number from its position in this list.
        for (int row = 0; row < fpspicklist->rowCount(); ++row)
            list.values << (fpspicklist->item(row, 0) ? fpspicklist->item(row, 0)->text() : QString());
        // The second argument asks for replacement when not adding. If the save is refused or
        // fails, the method returns with the boxes and grid untouched, so the user can correct the
        // entry and try again.
        if (!runLabSave(*this, formName_, QStringLiteral("savePickListForTest"), [&] { savePickList(list, !adding); }))
            return;
        Messages::show(adding ? QStringLiteral("Data Saved Successfully") : QStringLiteral("Data Updated SUccessfully"),
                       titleText(), Messages::Icon::Information);
        runtime::Record_Action(FormName, adding ? runtime::RightSave : runtime::RightUpdate, 0);
    }
    btnNew_Click();
    fnLoad(QString());
}

void frmpicklist::btnDelete_Click() {
    handle(QStringLiteral("btnDelete_Click"), true, [&] {
        if (!askRight(runtime::RightDelete))
            return;
        // The right is checked before the question is put, and No is the preset answer, so a hasty
        // Enter does not delete.
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Pick List"), titleText(), Messages::Icon::Question,
                           Messages::Buttons::YesNo, Messages::Answer::No)
            == Messages::Answer::Yes) {
            deletePickList(testCode_, propertyNo_);
            Messages::show(QStringLiteral("Data Deleted Successfully"), titleText(), Messages::Icon::Information);
            runtime::Record_Action(FormName, runtime::RightDelete, 0);
        } else {
            Messages::show(QStringLiteral("Deletion Ignored"), Caption, Messages::Icon::Critical);
        }
        // Comes after the delete, which still needs testCode_ and propertyNo_; btnNew_Click sets
        // both to 0. The reset follows either answer.
        btnNew_Click();
        fnLoad(QString());
    });
}

// New forgets the hidden test and property with the boxes, so a save never stores a list
// under a test the boxes do not show.
void frmpicklist::btnNew_Click() {
    mode_ = masters::DocumentMode::Add;
    testCode_ = 0;
    propertyNo_ = 0;
    propertyType_.clear();
    txtTestName->clear();
    txtproperty->clear();
    ClearGrid();
    // If the box held text, this alone reloads the unfiltered search list through textChanged.
    txtSearch->clear();
    txtTestName->setEnabled(true);
    txtTestName->setFocus(Qt::OtherFocusReason);
    setPropertyOpen(false);
    btnSave->setText(QStringLiteral("&Save"));
    btnDelete->setEnabled(false);
    btnPreview->setEnabled(false);
    fraView->hide();
    fraEntry->show();
}

void frmpicklist::btnSearch_Click() {
    fraView->hide();
    fraEntry->show();
    // Called directly because clearing a box that is already empty sends no textChanged; without
    // this line the list would not be refreshed in that case.
    fnLoad(QString());
    txtSearch->clear();
    txtSearch->setFocus(Qt::OtherFocusReason);
}

// ---- the view face: every stored value, paged ----

void frmpicklist::buildViewFace() {
    fraView = new QFrame(this);
    fraView->setObjectName(QStringLiteral("fraView"));
    // The two helpers give the view face's controls fraView as their parent, so hiding or showing
    // that frame covers them as well.
    auto box = [this](const char* name, const QString& tip) {
        auto* b = new QLineEdit(fraView);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        return b;
    };
    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        return ui::commandButton(fraView, QString::fromLatin1(name), caption, tip);
    };
    txtView = box("txtView", QStringLiteral("Enter PickList Start Characters "));
    txtPageno = box("txtPageno", QStringLiteral("Enter Page No "));
    ui::markNotStored({txtView, txtPageno});  // find lists
    ui::limitToColumn(*txtproperty, QStringLiteral("LAB_PickListDtl"), QStringLiteral("propertyName"));
    cmdShow = button("cmdShow", QStringLiteral("Show"), QStringLiteral("Click to View the List Based on PickList characters"));
    cmdGo = button("cmdGo", QStringLiteral("Go"), QStringLiteral("Click to View the Corresponding Page"));
    cmdFirst = button("cmdFirst", QStringLiteral("First"), QStringLiteral("Click to View First Page"));
    cmdPrevious = button("cmdPrevious", QStringLiteral("Prev"), QStringLiteral("Click to View Previous Page"));
    cmdNext = button("cmdNext", QStringLiteral("Next"), QStringLiteral("Click to View Next Page"));
    cmdLast = button("cmdLast", QStringLiteral("Last"), QStringLiteral("Click to View Last Page"));
    flgView = new QTableWidget(fraView);
    flgView->setObjectName(QStringLiteral("flgView"));
    flgView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgView->verticalHeader()->hide();
    lblRecords = new QLabel(fraView);
    lblRecords->setObjectName(QStringLiteral("lblRecords"));

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("PickList Start with"), fraView));
    filter->addWidget(txtView);
    filter->addWidget(cmdShow);
    filter->addWidget(new QLabel(QStringLiteral("Page No"), fraView));
    filter->addWidget(txtPageno);
    filter->addWidget(cmdGo);
    auto* paging = new QHBoxLayout;
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        paging->addWidget(b);
    paging->addStretch();
    paging->addWidget(lblRecords);
    auto* view = new QVBoxLayout(fraView);
    view->addWidget(new QLabel(QStringLiteral("PickList Detail"), fraView));
    view->addWidget(flgView);
    view->addLayout(filter);
    view->addLayout(paging);

    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("cmdFirst_Click"), false, [&] {
            showPage(1);
            setPaging(true, false);
        });
    });
    // pageCount_ is read at the click, not when the connection is made, so the button follows the
    // latest search.
    connect(cmdLast, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("cmdLast_Click"), false, [&] {
            showPage(pageCount_);
            setPaging(false, true);
        });
    });
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("CmdNext_Click"), false, [&] {
            // The bound keeps the number within the pages: on page 3 of 3, Next shows page 3
            // again.
            showPage(qMin(page_ + 1, pageCount_));
            if (page_ == pageCount_)
                setPaging(false, true);
        });
    });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("cmdPrevious_Click"), false, [&] {
            showPage(qMax(page_ - 1, 1));
            if (page_ == 1)
                setPaging(true, false);
        });
    });
}

// Next and Last go together, as do Previous and First: forward means that later pages can be
// reached, back that earlier ones can.
void frmpicklist::setPaging(bool forward, bool back) {
    cmdNext->setEnabled(forward);
    cmdLast->setEnabled(forward);
    cmdPrevious->setEnabled(back);
    cmdFirst->setEnabled(back);
}

void frmpicklist::btnView_Click() {
    handle(QStringLiteral("btnView_Click"), false, [&] {
        fraEntry->hide();
        fraView->show();
        txtPageno->clear();
        // The filter is emptied before cmdShow_Click reads it, so the view opens on the values of
        // all tests.
        txtView->clear();
        // Five captions and five widths, split at "~": the serial number that showPage puts in
        // front, then the four columns read by cmdShow_Click.
        Set_GridHeader(QStringLiteral("SL.~Test Name~Property~PickList~Input Type"),
                       QStringLiteral("600~4000~1800~3100~2100"), *flgView);
        cmdShow_Click();
    });
}

// Every stored value whose text begins with the filter, read once and paged in memory.
void frmpicklist::cmdShow_Click() {
    handle(QStringLiteral("cmdShow_Click"), false, [&] {
        txtView->setText(txtView->text().trimmed());
        db::Database& db = dbConn();
        const db::Condition starts = db.dialect().startsWith(QStringLiteral("p.SubPropertyName"), txtView->text());
        QSqlQuery rows = db.read(
            QStringLiteral("SELECT t.TestName, p.propertyName, p.SubPropertyName, p.inputtype FROM LAB_PickListDtl p "
                           "JOIN LAB_TestMaster t ON t.TestCode = p.Testcode WHERE %1 "
                           "ORDER BY t.TestName, p.Testcode, p.PropertyNo, p.SubPropertyNo")
                .arg(starts.sql),
            starts.values);
        // Holds a copy of the result, so paging shows the state at the last Show; values saved
        // since then appear after Show is pressed again. Inactive values are included, unlike in
        // the printed list.
        viewRows_.clear();
        while (rows.next())
            viewRows_.append({runtime::textOf(rows.value(0)), runtime::textOf(rows.value(1)),
                              runtime::textOf(rows.value(2)), runtime::textOf(rows.value(3))});
        flgView->clearSpans();
        flgView->setRowCount(0);
        if (viewRows_.isEmpty()) {
            // With a page count of 0, showPage turns away any page number, so the paging handlers
            // cannot overwrite the "no records" display.
            page_ = pageCount_ = 0;
            Set_GridHeader(QStringLiteral("Sno~Test Name~Property~Pick List~InputType"),
                           QStringLiteral("600~4000~1800~3100~2100"), *flgView);
            masters::showNoRecords(*flgView, 20);
            lblRecords->setText(QStringLiteral(" "));
            setPaging(false, false);
            return;
        }
        // Rounds up to whole pages: 30 rows give 44 / 15 = 2 pages, and 31 give 45 / 15 = 3.
        pageCount_ = int((viewRows_.size() + PageRows - 1) / PageRows);
        showPage(1);
        setPaging(pageCount_ > 1, false);
    });
}

// Draws one page out of viewRows_ and makes it the current one. A number outside 1 to pageCount_
// is ignored and leaves the display alone. The paging buttons are the caller's business, through
// setPaging.
void frmpicklist::showPage(int page) {
    if (page < 1 || page > pageCount_)
        return;
    page_ = page;
    const int start = (page - 1) * PageRows;
    flgView->setUpdatesEnabled(false);
    flgView->clearSpans();
    flgView->setRowCount(0);
    int shown = 0;
    for (int i = start; i < viewRows_.size() && shown < PageRows; ++i, ++shown) {
        flgView->insertRow(shown);
        // The serial number counts within the page and starts at 1 on each, while the label below
        // counts through the whole result.
        const QStringList cells = QStringList{QString::number(shown + 1)} + viewRows_[i];
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            flgView->setItem(shown, column, item);
        }
    }
    flgView->setUpdatesEnabled(true);
    // start + shown is the position of the last row on the page. With 31 rows, page 3 starts at 30
    // and shows one row, giving "31 of 31 Records / 3 of 3 Pages".
    lblRecords->setText(QStringLiteral("%1 of %2 Records / %3 of %4 Pages")
                            .arg(start + shown)
                            .arg(viewRows_.size())
                            .arg(page_)
                            .arg(pageCount_));
}

void frmpicklist::cmdGo_Click() {
    handle(QStringLiteral("cmdGo_Click"), false, [&] {
        bool isNumber = false;
        const double value = txtPageno->text().trimmed().toDouble(&isNumber);
        if (!isNumber || !std::isfinite(value) || value < 0.5)
            return;  // 0, no number, or a page before the first: nothing to show
        if (value > pageCount_) {
            Messages::show(QStringLiteral("Maximum page is %1").arg(pageCount_), titleText(), Messages::Icon::Information);
            return;
        }
        // Fractions go to the nearest page, so 2.6 shows page 3 if there is one. In the default
        // rounding mode a half goes to the even number: 2.5 shows page 2, and 0.5 becomes 0, which
        // showPage ignores. The upper limit has been checked above, so the value fits an int.
        showPage(int(std::nearbyint(value)));
    });
}

// The list of every stored value.
void frmpicklist::btnPreview_Click() {
    // The query name is the one registerVocabularyForms registers for the pick list report, and
    // the two must stay the same. The report covers the active values of all lists, not just the
    // one on the entry face.
    previewReport(pickListReport, QStringLiteral("vw_PickList"),
                  {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                    runtime::reportValue(runtime::loginContext().CompanyCode)}});
}

}  // namespace tervian::lab
