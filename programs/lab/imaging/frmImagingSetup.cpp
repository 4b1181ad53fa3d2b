/*
 * Edits the report templates of imaging tests: one form class serves scans and X-rays, and an
 * ImagingSetupKind supplies the captions, header type and department type that differ. A test
 * enters through pickTest for a new template or through the search and loadTemplate for a stored
 * one. Its paragraphs then live as rows of the grid, and the boxes above hold one paragraph at a
 * time, moved by takeLine and cmdAdd_Click. Nothing reaches the database until btnSave_Click
 * collects the rows into an ImagingTemplate. mode_ tells adding from changing, and btnNew_Click
 * returns the form to its starting state after a save or a delete.
 */
#include "programs/lab/imaging/frmImagingSetup.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"
#include "shared/masters/reports/ListReport.h"
#include "programs/lab/imaging/ImagingTemplates.h"
#include "programs/lab/imaging/frmImagingResult.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QComboBox>
#include <QStatusBar>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::lab {

using ui::Messages;

namespace {

// Grid columns: the six shown and the line's number, hidden.
enum Column { ColCode, ColType, ColName, ColHeader, ColText, ColSex, ColSno, ColumnCount };

// The listing of one test's template: its active lines in the grid's order.
std::shared_ptr<report::Report> crpImagingTemplate() {
    // Parsed on the first call and shared by later ones. Source names the query that
    // registerImagingForms adds, and the field names must match the column names of that query.
    // The columns end at the same right edge: 900 + 9566, 9000 + 1466 and 5466 + 5000 all give
    // 10466. In the detail band the heading ends at 900 + 8000 = 8900, short of the sex at 9000,
    // and the wrapped text starts at 320, below the 300 high first row.
    static const std::shared_ptr<report::Report> report = std::make_shared<report::Report>(report::parseTemplate(
        QStringLiteral("[Report]\nTitle = Report Template\nSource = rpt_imagingtemplate\n"
                       "Parameter = {?@companycode}, number\nParameter = {?@Testcode}, number\nFont = DejaVu Sans, 10\n\n")
        + masters::companyHeading(QStringLiteral("Report Template"))
        + QStringLiteral("[PageHeader]\nName = TervianHeader\nHeight = 800\n"
                         "Field = 0, 0, 6000, 300, TestName; font = DejaVu Sans, 10, bold\n"
                         "Field = 6100, 0, 2000, 300, HeaderType\n"
                         "Text = 0, 400, 800, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n"
                         "Text = 900, 400, 3000, 300, \"Header\"; font = DejaVu Sans, 10, bold\n"
                         "Text = 9000, 400, 1466, 300, \"Sex\"; font = DejaVu Sans, 10, bold\n"
                         "Line = 0, 750, 10466, 20\n\n"
                         "[Detail]\nHeight = 650\n"
                         "Special = 0, 0, 800, 300, RecordNumber\n"
                         "Field = 900, 0, 8000, 300, Headername; font = DejaVu Sans, 10, bold\n"
                         "Field = 9000, 0, 1466, 300, Sex\n"
                         "Field = 900, 320, 9566, 300, HeaderDesc; wrap = on\n\n"
                         "[PageFooter]\nName = TervianFooter\nHeight = 400\n"
                         "Special = 0, 80, 5000, 300, PrintDate\n"
                         "Special = 5466, 80, 5000, 300, PageNofM; align = right\n\n"
                         "[NoData]\nHeight = 400\nText = 0, 50, 10466, 300, \"No Records Found\"; align = center\n")));
    return report;
}

}  // namespace

// The number is the department type pickTest filters on, 2 here and 3 for X-ray. The header type
// is written into new templates and also limits the search, so a stored template is found only by
// the form whose kind it carries.
const ImagingSetupKind& scanSetupKind() {
    static const ImagingSetupKind kind{QStringLiteral("frmScansetup"), QStringLiteral("Scan  Setup "),
                                       QStringLiteral("Scan Setup"), ScanHeaderType, 2,
                                       QStringLiteral("Click Here to Search the Scan Details"),
                                       QStringLiteral("Click here To Delete the Selected Scan Details"),
                                       QStringLiteral("Scan setup Search")};
    return kind;
}

// Static like the scan kind, so the reference handed out stays valid after the call returns.
const ImagingSetupKind& xraySetupKind() {
    static const ImagingSetupKind kind{QStringLiteral("frmXraysetup"), QStringLiteral("X-ray Setup "),
                                       QStringLiteral("Xray Setup"), XrayHeaderType, 3,
                                       QStringLiteral("Click Here to Search The Xray Details"),
                                       QStringLiteral("Click here To Delete the Selected Xray Details"),
                                       QStringLiteral("Scan/X-Ray setup Search")};
    return kind;
}

// The kind is needed from the start, since the base class takes its form name and caption, and the
// buttons and heading take their texts from it.
frmImagingSetup::frmImagingSetup(const ImagingSetupKind& kind, QWidget* parent)
    : LabEntryForm(kind.formName, kind.caption, parent), kind_(kind) {
    // Makes a named box owned by the form. The length limit also cuts text that code sets, not
    // just what is typed.
    auto box = [this](const char* name, int limit) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMaxLength(limit);
        return b;
    };
    txtcode = box("txtcode", 5);
    txtcode->setReadOnly(true);
    txtType = box("txtType", 30);
    txtType->setReadOnly(true);
    txtName = box("txtName", 30);
    txtName->setReadOnly(true);
    cmbsex = new QComboBox(this);
    cmbsex->setObjectName(QStringLiteral("cmbsex"));
    // ALL has to stay at index 0: btnNew_Click and removeLine reset to that index, and takeLine
    // falls back to it. The wording is compared as text with the grid's sex column, so it must
    // agree with what shownSex gives and storedSex reads.
    cmbsex->addItems({QStringLiteral("ALL"), QStringLiteral("Only Male"), QStringLiteral("Only Female")});
    txtSubHeader = box("txtSubHeader", 50);
    rtxtDetails = new QPlainTextEdit(this);
    rtxtDetails->setObjectName(QStringLiteral("rtxtDetails"));
    sprDetails = new QTableWidget(0, ColumnCount, this);
    sprDetails->setObjectName(QStringLiteral("sprDetails"));
    sprDetails->setHorizontalHeaderLabels({QStringLiteral("Test Code"), QStringLiteral("Test Type"),
                                           QStringLiteral("Test Name"), QStringLiteral("Header"),
                                           QStringLiteral("Default Value"), QStringLiteral("sex"), QString()});
    // Hidden, yet it carries each line's stored number from loadTemplate to btnSave_Click, so a
    // row must keep it while its other cells change.
    sprDetails->setColumnHidden(ColSno, true);
    // Cells are never edited in place. Changes go through the boxes and cmdAdd_Click, and with no
    // cell editor open the table itself keeps the focus that previewKey tests for.
    sprDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sprDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdAdd = ui::commandButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add or Update"));
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"), kind.searchTip);
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"), kind.deleteTip);
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"));
    // Enabled by loadTemplate alone and disabled again by btnNew_Click, so there is a loaded
    // template whenever Delete can be clicked.
    btnDelete->setEnabled(false);
    // No button on the form: F11 reaches it after a template was loaded.
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("&Preview"));
    btnPreview->setEnabled(false);
    btnPreview->hide();

    auto* grid = new QGridLayout;
    auto* heading = new QLabel(kind.heading, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    grid->addWidget(heading, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Test Code"), this), 1, 0);
    grid->addWidget(txtcode, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Header Type"), this), 1, 2);
    grid->addWidget(txtType, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Test Name"), this), 2, 0);
    grid->addWidget(txtName, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sex"), this), 2, 2);
    grid->addWidget(cmbsex, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Header"), this), 3, 0);
    grid->addWidget(txtSubHeader, 3, 1, 1, 2);
    grid->addWidget(cmdAdd, 3, 3);
    grid->addWidget(rtxtDetails, 4, 0, 1, 4);
    grid->addWidget(sprDetails, 5, 0, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {btnNew, btnSearch, btnSave, btnDelete, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10}));

    connect(btnNew, &QPushButton::clicked, this, [this] { btnNew_Click(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreview_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(sprDetails, &QTableWidget::cellClicked, this, [this](int row, int) { takeLine(row); });
    ui::limitToColumns(QStringLiteral("lab_xrayscansetupdtl"), {{txtSubHeader, "Headername"}, {rtxtDetails, "HeaderDesc"}});
    // Raises the heading to capitals once typing ends. Text put in by setText does not emit this
    // signal, which is why cmdAdd_Click does the same again.
    connect(txtSubHeader, &QLineEdit::editingFinished, this, [this] { txtSubHeader->setText(txtSubHeader->text().toUpper()); });
}

// The caption given in the constructor becomes "&ADD OR UPDATE" in capitals, which cmdAdd_Click
// would not take as adding. Setting "&ADD" here is what lets the first line be appended.
void frmImagingSetup::formLoaded() {
    Set_AdminRights();
    cmdAdd->setText(QStringLiteral("&ADD"));
}

// Sees keys before the focused widget does; returning true uses the key up. F11 is used up even
// while Preview is disabled. The event type is tested in each branch, as other kinds of key event
// may arrive here too, and whatever is not handled goes on to the base form.
bool frmImagingSetup::previewKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F11) {
        if (btnPreview->isEnabled())
            btnPreview_Click();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->type() == QEvent::KeyPress && focusWidget() == sprDetails) {
        // Enter acts on what the boxes hold, not on the current row: cmdAdd_Click finds its row by
        // heading.
        if (enter) {
            cmdAdd_Click();
            return true;
        }
        if (event->key() == Qt::Key_Delete) {
            removeLine();
            return true;
        }
        // End leaves the grid for the next widget in place of its usual cell movement.
        if (event->key() == Qt::Key_End) {
            focusNextChild();
            return true;
        }
    }
    // A blank heading ends the lines: Enter goes to the Add button.
    if (event->type() == QEvent::KeyPress && enter && focusWidget() == txtSubHeader
        && txtSubHeader->text().trimmed().isEmpty()) {
        cmdAdd->setFocus(Qt::TabFocusReason);
        return true;
    }
    return ui::Form::previewKey(event);
}

// The table takes ownership of the new item and deletes the one it replaces, so no pointer to a
// cell's item may be kept across this call.
void frmImagingSetup::setCell(int row, int column, const QString& text) {
    sprDetails->setItem(row, column, new QTableWidgetItem(text));
}

// A cell that never got an item reads as empty text.
QString frmImagingSetup::cell(int row, int column) const {
    const QTableWidgetItem* item = sprDetails->item(row, column);
    return item ? item->text() : QString();
}

// A test through the laboratory search over the tests: its code, or nothing.
std::optional<qint32> frmImagingSetup::pickTemplateTest(const QString& condition, const QVariantList& values) {
    const std::optional<QString> code = labPick(QStringLiteral("LAB_TestMaster"), QStringLiteral("testname"),
                                                QStringLiteral("testcode"), QString(), condition, values);
    // A code of "0" counts as no choice, the same as an empty result, so callers need to test only
    // for nullopt.
    if (!code || *code == QLatin1String("0"))
        return std::nullopt;
    return code->toInt();
}

// The tests of this kind's departments without a template of either kind.
void frmImagingSetup::pickTest() {
    // The subquery on lab_xrayscansetup has no header type condition, so a test that already has a
    // scan template is not offered on the X-ray form either. Such a test is reached through the
    // search.
    const std::optional<qint32> code =
        pickTemplateTest(QStringLiteral("and DeptNo IN (SELECT d.DeptCode FROM LAB_depart d WHERE d.DeptType = ?) "
                                        "and TestCode NOT IN (SELECT s.Testcode FROM lab_xrayscansetup s)"),
                         {kind_.deptType});
    if (!code)
        return;
    // The pick yields only the code, so the name is read here. If the row is gone by then, the
    // boxes stay as btnNew_Click cleared them.
    QSqlQuery test = runtime::dbConn().read(QStringLiteral("SELECT TestCode, TestName FROM LAB_TestMaster WHERE TestCode = ?"),
                                            {*code});
    if (!test.next())
        return;
    txtcode->setText(runtime::textOf(test.value(0)));
    txtName->setText(runtime::textOf(test.value(1)));
    // Taken from the form's kind and not from the test; cmdAdd_Click copies it into the rows and
    // btnSave_Click stores it with the template.
    txtType->setText(kind_.headerType);
    txtSubHeader->setFocus(Qt::OtherFocusReason);
}

// Clears everything and then opens the test search at once. Saving and deleting end here too, so
// the user is led straight to the next test. Leaving the search without a choice leaves an empty
// form in Add mode.
void frmImagingSetup::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), false, [&] {
        txtcode->clear();
        txtName->clear();
        txtType->clear();
        txtSubHeader->clear();
        cmbsex->setCurrentIndex(0);
        sprDetails->setRowCount(0);
        rtxtDetails->clear();
        // Set before pickTest, so that the form is already in Add mode whichever way the pick
        // ends.
        mode_ = masters::DocumentMode::Add;
        btnSave->setText(QStringLiteral("&Save"));
        btnDelete->setEnabled(false);
        btnPreview->setEnabled(false);
        pickTest();
        cmdAdd->setText(QStringLiteral("&ADD"));
    });
}

// The templates of this kind through the search wizard: test name, header type and the
// test code (hidden); the picked one loads by its test code.
void frmImagingSetup::btnSearch_Click() {
    handle(QStringLiteral("btnSearch_Click"), false, [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(runtime::dbConn());
        // Column numbers below count from 1 in the order of this select list: 1 is the test name,
        // 2 the header type, 3 the test code. Adding or moving a column means changing the hidden
        // column, the widths, the criteria and the Returnvalue calls with it.
        search.SearchQuery(QStringLiteral("SELECT t.TestName, s.HeaderType, s.Testcode FROM lab_xrayscansetup s "
                                          "INNER JOIN LAB_TestMaster t ON t.TestCode = s.Testcode "
                                          "WHERE s.ActiveFlag = 1 AND s.HeaderType = ?"),
                           {kind_.headerType});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.HideColumnNo(QStringLiteral("3"));
        search.ResizeColumnNo(QStringLiteral("1,2"));
        search.ResizeColumnSize(QStringLiteral("50,50"));
        search.LoadCriteria(QStringLiteral("t.TestName,s.HeaderType,s.Testcode"));
        search.SearchTitle(kind_.searchTitle);
        search.Execute();
        if (!search.Returnstatus())
            return;
        txtName->setText(search.Returnvalue(1));
        txtType->setText(search.Returnvalue(2));
        // The code column is hidden in the wizard but can still be read from the picked row.
        txtcode->setText(search.Returnvalue(3));
        loadTemplate(search.Returnvalue(3).toInt());
    });
}

void frmImagingSetup::loadTemplate(qint32 testCode) {
    // The lab:: prefix is needed: inside the class the plain name means this method, which would
    // hide the function that reads the template.
    const std::optional<ImagingTemplate> t = lab::loadTemplate(testCode);
    const QString name = runtime::textOf(
        runtime::dbConn().readValue(QStringLiteral("SELECT TestName FROM LAB_TestMaster WHERE TestCode = ?"), {testCode}));
    // A template without lines is treated like a missing one. Leaving before the grid is cleared
    // keeps the rows and the mode as they were.
    if (!t || t->lines.isEmpty()) {
        Messages::show(QStringLiteral("Record not found"), titleText(), Messages::Icon::Information);
        return;
    }
    sprDetails->setRowCount(0);
    for (const TemplateLine& line : t->lines) {
        const int row = sprDetails->rowCount();
        sprDetails->insertRow(row);
        setCell(row, ColCode, QString::number(testCode));
        setCell(row, ColType, t->headerType);
        setCell(row, ColName, name);
        setCell(row, ColHeader, line.header);
        setCell(row, ColText, line.text);
        // The grid holds the combo box's wording, not the stored one; btnSave_Click turns it back
        // with storedSex. A stored "Male", for example, is shown as "Only Male" in the preview
        // query as well.
        setCell(row, ColSex, shownSex(line.sex));
        setCell(row, ColSno, QString::number(line.sno));
    }
    txtcode->setText(QString::number(testCode));
    txtType->setText(t->headerType);
    txtName->setText(name);
    // From here on Save asks for the update right and reports an update. mode_ decides that; the
    // button's caption is only what the user sees.
    mode_ = masters::DocumentMode::Change;
    btnSave->setText(QStringLiteral("&Update"));
    btnDelete->setEnabled(true);
    btnPreview->setEnabled(true);
    txtSubHeader->setFocus(Qt::OtherFocusReason);
}

// Copies a clicked row into the boxes for changing. The row itself stays as it is until
// cmdAdd_Click finds it again by its heading.
void frmImagingSetup::takeLine(int row) {
    if (row < 0 || row >= sprDetails->rowCount())
        return;
    txtSubHeader->setText(cell(row, ColHeader));
    rtxtDetails->setPlainText(cell(row, ColText));
    // findText gives -1 for a wording the combo box lacks; qMax makes that 0, which selects ALL.
    cmbsex->setCurrentIndex(qMax(0, cmbsex->findText(cell(row, ColSex))));
    cmdAdd->setText(QStringLiteral("&UPDATE"));
}

// Puts the boxes into the grid, with the heading as key. A row with the same heading is
// overwritten, even when adding: with CHEST in the grid, entering "chest" replaces that row's text
// and sex and adds no second row. Only a heading found nowhere is appended, and only while the
// button reads "&ADD".
void frmImagingSetup::cmdAdd_Click() {
    handle(QStringLiteral("cmdAdd_Click"), false, [&] {
        txtSubHeader->setText(txtSubHeader->text().toUpper());
        if (txtSubHeader->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Header should not Empty"), titleText(), Messages::Icon::Critical);
            txtSubHeader->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (rtxtDetails->toPlainText().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Detail should not Empty"), titleText(), Messages::Icon::Critical);
            rtxtDetails->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The button's caption is the state here: takeLine sets "&UPDATE". It has to be read
        // before the caption is put back to "&ADD" below.
        const bool adding = cmdAdd->text().toUpper() == QLatin1String("&ADD");
        bool changed = false;
        // Stops at the first match. Text and sex are replaced, while the row keeps its heading as
        // spelled, its line number and its place.
        for (int row = 0; row < sprDetails->rowCount() && !changed; ++row) {
            if (cell(row, ColHeader).compare(txtSubHeader->text(), Qt::CaseInsensitive) == 0) {
                setCell(row, ColText, rtxtDetails->toPlainText());
                setCell(row, ColSex, cmbsex->currentText());
                changed = true;
            }
        }
        cmdAdd->setText(QStringLiteral("&ADD"));
        if (!changed && adding) {
            const int row = sprDetails->rowCount();
            sprDetails->insertRow(row);
            setCell(row, ColCode, txtcode->text());
            setCell(row, ColType, txtType->text());
            setCell(row, ColName, txtName->text());
            setCell(row, ColHeader, txtSubHeader->text());
            setCell(row, ColText, rtxtDetails->toPlainText());
            setCell(row, ColSex, cmbsex->currentText());
            // Zero marks a line that has no stored number yet; rows from loadTemplate carry their
            // own.
            setCell(row, ColSno, QStringLiteral("0"));
            changed = true;
        }
        // The boxes are emptied only if a row took their content, so text that found no row is not
        // lost.
        if (changed) {
            txtSubHeader->clear();
            rtxtDetails->clear();
            txtSubHeader->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Takes the current row out of the grid only; the stored template is not touched here. Once the
// last row is gone btnSave_Click refuses to save, so a whole template is removed with
// btnDelete_Click instead.
void frmImagingSetup::removeLine() {
    if (sprDetails->rowCount() == 0 || sprDetails->currentRow() < 0)
        return;
    sprDetails->removeRow(sprDetails->currentRow());
    txtSubHeader->clear();
    rtxtDetails->clear();
    cmbsex->setCurrentIndex(0);
}

// Checks the rows, then the right, then stores. A failed check, an unreadable right or a failed
// save returns early and keeps the entry on the form; a refused right and a finished save both go
// on to btnNew_Click, which clears it.
void frmImagingSetup::btnSave_Click() {
    if (sprDetails->rowCount() == 0) {
        Messages::show(QStringLiteral("Minimum one Header Required"), titleText());
        return;
    }
    // cmdAdd_Click already refuses blank text, but rows filled by loadTemplate have not passed
    // that check.
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        if (cell(row, ColText).trimmed().isEmpty()) {
            Messages::show(cell(row, ColHeader) + QStringLiteral(" Header should not Empty "), titleText());
            return;
        }
    }
    // Kept in a variable because it picks the right to ask for, the message and the recorded
    // action, which have to agree.
    const bool adding = mode_ == masters::DocumentMode::Add;
    // A right the database could not answer was told as that fault: the entry stays.
    const std::optional<bool> granted =
        runtime::readUserRight(formName_, adding ? runtime::RightSave : runtime::RightUpdate);
    if (!granted)
        return;
    if (!*granted) {
        Messages::show(runtime::AccessDenied, caption_, Messages::Icon::Critical);
    } else {
        ImagingTemplate t{txtcode->text().toInt(), txtType->text(), {}};
        // Rows go in grid order, each with its line number: 0 for a new line, the stored number
        // for a loaded one.
        for (int row = 0; row < sprDetails->rowCount(); ++row)
            t.lines.append({cell(row, ColSno).toInt(), cell(row, ColHeader), cell(row, ColText),
                            storedSex(cell(row, ColSex))});
        // On failure neither the success message nor the action record may follow, so the method
        // leaves here.
        if (!runLabSave(*this, formName_, QStringLiteral("btnSave_Click"), [&] { saveTemplate(t); },
                        masters::Notice::Title::Message, Messages::Icon::None))
            return;
        Messages::show(adding ? QStringLiteral("Data Saved Successfully") : QStringLiteral("Data Updated Successfully"),
                       titleText(), Messages::Icon::Information);
        runtime::Record_Action(formName_, adding ? runtime::RightSave : runtime::RightUpdate, 0);
    }
    btnNew_Click();
}

// Without the delete right the form stays as it is. Once the question is asked, either answer ends
// in btnNew_Click, so declining also clears the loaded template from the form, though not from the
// database.
void frmImagingSetup::btnDelete_Click() {
    handle(QStringLiteral("btnDelete_Click"), true, [&] {
        if (!askRight(runtime::RightDelete))
            return;
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Scan Xray Details"), titleText(),
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No)
            == Messages::Answer::Yes) {
            deleteTemplate(txtcode->text().toInt());
            Messages::show(QStringLiteral("Data Deleted Successfully"), titleText(), Messages::Icon::Information);
            runtime::Record_Action(formName_, runtime::RightDelete, 0);
        } else {
            Messages::show(QStringLiteral("Deletion Ignored"), kind_.caption, Messages::Icon::Critical);
        }
        btnNew_Click();
    });
}

// The loaded template as stored, its lines in order.
void frmImagingSetup::btnPreview_Click() {
    // The report reads the database by test code, so grid changes not yet saved do not appear.
    // Each parameter name has to match in three places: the report template, this list and the
    // named query.
    previewReport(crpImagingTemplate, QStringLiteral("rpt_imagingtemplate"),
                  {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                    runtime::reportValue(runtime::loginContext().CompanyCode)},
                   {QStringLiteral("{?@Testcode}"), QStringLiteral("@Testcode"), txtcode->text().toInt()}});
}

// Must run before any of these forms is opened or the template previewed, because both are looked
// up by name. It registers the result forms as well, so one call covers all the imaging forms.
void registerImagingForms() {
    // Lines with a null ActiveFlag count as active. A null LineOrder sorts as 0, ahead of lines
    // numbered from 1, and equal orders fall back to Sno. The CASE gives the sex the wording of
    // the form's combo box, with anything but Male or Female shown as ALL. The %1 is filled with
    // the company name column when the query is registered.
    report::NamedQueries::add({QStringLiteral("rpt_imagingtemplate"),
                               {QStringLiteral("@companycode"), QStringLiteral("@Testcode")},
                               QStringLiteral("SELECT t.TestName, h.HeaderType, l.Sno, l.Headername, l.HeaderDesc, "
                                              "CASE l.Sex WHEN 'Male' THEN 'Only Male' WHEN 'Female' THEN 'Only Female' "
                                              "ELSE 'ALL' END AS Sex, %1 FROM lab_xrayscansetup h "
                                              "INNER JOIN lab_xrayscansetupdtl l ON l.Companycode = h.Companycode "
                                              "AND l.Yearcode = h.Yearcode AND l.TestCode = h.Testcode "
                                              "INNER JOIN LAB_TestMaster t ON t.TestCode = h.Testcode "
                                              "WHERE h.Testcode = CAST(? AS INTEGER) AND COALESCE(l.ActiveFlag, 1) = 1 "
                                              "ORDER BY COALESCE(l.LineOrder, 0), l.Sno")
                                   .arg(masters::companyNameColumn())});
    // The factory runs each time the form is opened, so each opening gets a new form, while the
    // kind behind it is the one shared object.
    ui::FormRegistry::add(QStringLiteral("frmScansetup"),
                          [](QWidget* parent) { return new frmImagingSetup(scanSetupKind(), parent); });
    ui::FormRegistry::add(QStringLiteral("frmXraysetup"),
                          [](QWidget* parent) { return new frmImagingSetup(xraySetupKind(), parent); });
    registerImagingResultForms();
}

}  // namespace tervian::lab
