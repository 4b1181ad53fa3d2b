/*
 * Keeps the templates that discharge summaries are written from. One line at a time is worked on
 * in the boxes and the editor; cmdAdd_Click puts it at the end of the grid and cmdUpdate_Click
 * writes it over the current row. The grid is the working copy, with the RTF of each line in a
 * column of no width, and nothing reaches the database before a save, when entered() turns the
 * rows into a SummaryTemplate for DischargeRecords. fnDisplayDetails goes the other way, from a
 * stored template to the grid and the boxes. The last function registers the discharge windows by
 * name, which has to happen before they are opened through the registry.
 */
#include "programs/ip/discharge/frmIPDischargeSmrySetup.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/discharge/FrmIPDicharge.h"
#include "programs/ip/discharge/frmIPDischargeSmry.h"
#include "platform/richtext/RichText.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/reports/ListReport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

namespace {

// One constant serves the registry, the recorded actions and the failure handler, so that the name
// they hold for this window cannot drift apart.
const QString FormName = QStringLiteral("frmIPDischargeSmrySetup");
// Stands over the messages of both Add and Update; fnValidation uses the window's caption instead.
const QString AddTitle = QStringLiteral("Hosptial Discharge summary");

// The box's text in capitals, as leaving the box makes it; a button pressed by its key
// reads the box without it having been left.
QString upperCased(QLineEdit* box) {
    // The cut comes after the capitals because capitals can be longer than what was typed: thirty
    // "ß" in a box of 30 become sixty "S", of which 30 stay.
    const QString upper = box->text().toUpper().left(box->maxLength());
    // Setting the text moves the cursor to the end and drops the undo history, so a box already in
    // capitals is left alone.
    if (upper != box->text())
        box->setText(upper);
    // Spaces at the ends are kept here; the callers trim when they test for a blank box.
    return upper;
}

// Makes a box that turns to capitals when it is left or Enter is pressed in it. The box is also
// the context of the connection, which therefore ends with it.
QLineEdit* upperCasedBox(QWidget* parent, const char* name, int length, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(length);
    box->setToolTip(QString::fromLatin1(tip));
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] { upperCased(box); });
    return box;
}

}  // namespace

// The list of templates that Preview shows.
const masters::ListReportSpec& dischargeTemplateList() {
    // Built at the first call and shared afterwards, so the query that registerDischargeForms
    // registers is the very one btnPreview_Click runs. The LEFT JOIN keeps templates without lines
    // in the list: COUNT(d.Sno) passes over nulls and shows 0 for them, where COUNT(*) would show
    // 1.
    static const masters::ListReportSpec spec{
        QStringLiteral("crpDischrgsmryLis"), QStringLiteral("Discharge Summary SetUp List"),
        QStringLiteral("SP_Rpt_DischrgsmryList"),
        QStringLiteral("SELECT h.Headercode, h.HeaderType, COUNT(d.Sno) AS Lines, %1 FROM IP_DischrgSmryhdr h "
                       "LEFT JOIN IP_DischrgSmrydtl d ON d.Headercode = h.Headercode "
                       "WHERE h.Activeflag = 1 GROUP BY h.Headercode, h.HeaderType ORDER BY h.HeaderType, h.Headercode")
            .arg(masters::companyNameColumn()),
        {{QStringLiteral("Header Code"), QStringLiteral("Headercode"), 1800},
         {QStringLiteral("Header Type"), QStringLiteral("HeaderType"), 5400},
         {QStringLiteral("Lines"), QStringLiteral("Lines"), 1200}},
        QStringLiteral("Headercode"), QStringLiteral("Number of templates")};
    return spec;
}

// Static because the constructor hands the result to its base class, at a time when no member of
// this window exists yet.
masters::DocumentConfig frmIPDischargeSmrySetup::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = FormName;
    c.caption = QStringLiteral("Discharge Summary Setup");
    c.documentTable = QStringLiteral("IP_DischrgSmryhdr");
    // No print question is set: the Print button is hidden in this window, and Preview shows the
    // list of templates.
    c.msgPrintQuestion.clear();
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This IP Discharge Summary SetUp");
    c.actionCarriesNumber = false;
    return c;
}

frmIPDischargeSmrySetup::frmIPDischargeSmrySetup(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    QGroupBox* header = ui::groupBox(this, QStringLiteral("fraHeader"), QString());
    ui::FieldRows rows(*header, 1);
    txtcode = new QLineEdit(header);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    txtcode->setMaxLength(5);
    // The code is not typed: a new template gets its number from the save, and a loaded one has it
    // filled in by fnDisplayDetails. Focus by click still lets it be selected and copied, while
    // Tab passes it by.
    txtcode->setReadOnly(true);
    txtcode->setFocusPolicy(Qt::ClickFocus);
    txtcode->setToolTip(QStringLiteral("Enter Header Code"));
    txtType = upperCasedBox(header, "txtType", 30, "Enter Header Type");
    txtName = upperCasedBox(header, "txtName", 30, "Enter Header Name");
    txtSubHeader = upperCasedBox(header, "txtSubHeader", 50, "Enter The Sub Header");
    rows.add(QStringLiteral("Header Code"), txtcode);
    rows.add(QStringLiteral("Header Type"), txtType);
    rows.add(QStringLiteral("Header Name"), txtName);
    rows.add(QStringLiteral("Sub Header"), txtSubHeader);

    // The columns stand in the order of the Column enum, by which every read and write of a cell
    // finds its place; a column moved here must move there too. The last one has no width and
    // carries the RTF of the description along with its row.
    sprDetails = new ui::EntryGrid(this, QStringLiteral("sprDetails"),
                                   {{.header = QStringLiteral("Del"), .kind = ui::CellKind::Check, .widthTwips = 600},
                                    {.header = QStringLiteral("Header name"), .widthTwips = 3000, .locked = true},
                                    {.header = QStringLiteral("Sub Header"), .widthTwips = 3600, .locked = true},
                                    {.header = QString(), .widthTwips = 0, .locked = true}});
    sprDetails->setFocusPolicy(Qt::ClickFocus);
    top->addWidget(header, 0, 0);
    top->addWidget(sprDetails, 0, 1);
    layout->addLayout(top);

    rtxtDetails = new QTextEdit(this);
    rtxtDetails->setObjectName(QStringLiteral("rtxtDetails"));
    rtxtDetails->setAcceptRichText(true);
    // Tab leaves the editor instead of writing a tab into the text, which the tab order from the
    // editor to Add depends on.
    rtxtDetails->setTabChangesFocus(true);
    layout->addWidget(rtxtDetails, 1);
    cmdAdd = ui::commandButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"),
                               QStringLiteral("Click Here to Add the Header Name"));
    cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"),
                                  QStringLiteral("Click Here to Update the Header Name"));
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(cmdAdd);
    lineButtons->addStretch();
    lineButtons->addWidget(cmdUpdate);
    layout->addLayout(lineButtons);

    layout->addWidget(buildCommandRow());
    btnPrint->hide();
    btnDelete->setToolTip(QStringLiteral("Click here To Delete the Selected Discharge Summary Setup"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Discharge Summary Details"));
    // Preview here is the list of templates, not a document print.
    disconnect(btnPreview, nullptr, this, nullptr);
    // Must follow the disconnect, which takes off every connection from this button to this
    // window; connected earlier, this slot would go with the rest.
    connect(btnPreview, &QPushButton::clicked, this, &frmIPDischargeSmrySetup::btnPreview_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmIPDischargeSmrySetup::btnSearch_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmIPDischargeSmrySetup::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmIPDischargeSmrySetup::cmdUpdate_Click);
    // A click in whichever column brings the line into the boxes, so ticking "Del" shows the line
    // about to be left out.
    connect(sprDetails, &QTableWidget::cellClicked, this, [this](int row, int) { showLine(row); });
    // The heading boxes may still show the line that has just left the grid, so they are emptied
    // and the cursor goes back to the entry of a heading.
    connect(sprDetails, &ui::EntryGrid::rowRemoved, this, [this] {
        txtName->clear();
        txtSubHeader->clear();
        txtName->setFocus();
    });
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11});
    layout->addWidget(StatusBar1);

    // Each call places its second widget right after its first, so the calls have to run in the
    // order of the chain. Update comes last, after Exit, although it stands in the same row as
    // Add.
    setTabOrder(txtType, txtName);
    setTabOrder(txtName, txtSubHeader);
    setTabOrder(txtSubHeader, rtxtDetails);
    setTabOrder(rtxtDetails, cmdAdd);
    setTabOrder(cmdAdd, btnSave);
    setTabOrder(btnSave, btnNew);
    setTabOrder(btnNew, btnDelete);
    setTabOrder(btnDelete, btnSearch);
    setTabOrder(btnSearch, btnPreview);
    setTabOrder(btnPreview, btnExit);
    setTabOrder(btnExit, cmdUpdate);
    ui::limitToColumn(*txtType, QStringLiteral("IP_DischrgSmryhdr"), QStringLiteral("HeaderType"));
    ui::limitToColumns(QStringLiteral("IP_DischrgSmrydtl"),
                       {{txtName, "Headername"}, {txtSubHeader, "SubHeader"}, {rtxtDetails, "HeaderDesc"}});

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        // Called from the constructor, the virtual call reaches this class's own version, which
        // needs the boxes and the grid to exist already.
        clearDocument();
        runtime::Record_Action(FormName, 1);
    });
    txtType->setFocus();
}

// Leaves the header type and the grid alone, so that after an Add or an Update the next line can
// be entered for the same template.
void frmIPDischargeSmrySetup::clearLineBoxes() {
    txtName->clear();
    txtSubHeader->clear();
    rtxtDetails->clear();
}

// The descriptions go with the rows of the grid that hold them. Nothing is asked, so lines not yet
// saved are lost here.
void frmIPDischargeSmrySetup::clearDocument() {
    txtcode->clear();
    txtType->clear();
    clearLineBoxes();
    sprDetails->resetRows(0);
}

// Counts rows as they stand, with those ticked "Del" or empty that entered() leaves out, so it can
// be higher than the number of lines saved.
int frmIPDischargeSmrySetup::lineCount() const { return sprDetails->rowCount(); }

// A row outside the grid changes nothing, which lets fnDisplayDetails ask for row 0 of a template
// that has no lines.
void frmIPDischargeSmrySetup::showLine(int row) {
    if (row < 0 || row >= lineCount())
        return;
    txtName->setText(sprDetails->text(row, Heading));
    txtSubHeader->setText(sprDetails->text(row, SubHeading));
    // The cell holds the RTF source as plain text; reading it into the editor's document brings
    // bold and other formatting back.
    richtext::readRtf(sprDetails->text(row, Description), *rtxtDetails->document());
}

void frmIPDischargeSmrySetup::cmdAdd_Click() {
    Handle(FormName, QStringLiteral("cmdAdd_Click"), OnFailure::LogOnly, [this] {
        // One of the two headings is enough: a blank name with "ADVICE ON DISCHARGE" as sub-header
        // passes. Spaces alone count as blank.
        if (upperCased(txtName).trimmed().isEmpty() && upperCased(txtSubHeader).trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Header should not be blank"), AddTitle, Messages::Icon::Information);
            txtName->setFocus();
            return;
        }
        // The visible text is tested, since even an empty document gives RTF that is not an empty
        // string.
        if (rtxtDetails->toPlainText().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Details should not be blank"), AddTitle, Messages::Icon::Information);
            rtxtDetails->setFocus();
            return;
        }
        // Taken before the insertion, the count is the index of the new last row: with two lines
        // in the grid it is 2.
        const int row = lineCount();
        sprDetails->insertEmptyRow(row);
        sprDetails->setText(row, Heading, txtName->text());
        sprDetails->setText(row, SubHeading, txtSubHeader->text());
        sprDetails->setText(row, Description, richtext::toRtf(*rtxtDetails->document()));
        clearLineBoxes();
        txtName->setFocus();
    });
}

// Writes over the three texts of the current row, so the line keeps its place in the order and its
// "Del" tick.
void frmIPDischargeSmrySetup::cmdUpdate_Click() {
    Handle(FormName, QStringLiteral("cmdUpdate_Click"), OnFailure::LogOnly, [this] {
        const int row = sprDetails->currentRow();
        // Nothing to update is told, as Add tells what it lacks.
        if (lineCount() == 0) {
            Messages::show(QStringLiteral("There is no line to update: add the header first"), AddTitle,
                           Messages::Icon::Information);
            txtName->setFocus();
            return;
        }
        // At least one line exists here, so the advice is to choose one. The current row is -1 as
        // long as no cell is current.
        if (row < 0 || row >= lineCount()) {
            Messages::show(QStringLiteral("Choose the line to update in the list"), AddTitle,
                           Messages::Icon::Information);
            sprDetails->setFocus();
            return;
        }
        upperCased(txtName);
        upperCased(txtSubHeader);
        sprDetails->setText(row, Heading, txtName->text());
        sprDetails->setText(row, SubHeading, txtSubHeader->text());
        sprDetails->setText(row, Description, richtext::toRtf(*rtxtDetails->document()));
        clearLineBoxes();
        txtName->setFocus();
    });
}

// Builds what will be stored from the grid, not from the boxes: a line typed there but not yet
// added or updated is no part of it.
SummaryTemplate frmIPDischargeSmrySetup::entered() const {
    SummaryTemplate entry;
    entry.code = documentNo();
    entry.type = txtType->text().trimmed();
    for (int row = 0; row < lineCount(); ++row) {
        if (sprDetails->isChecked(row, Del) || sprDetails->isRowEmpty(row))
            continue;
        entry.lines.append({sprDetails->text(row, Heading), sprDetails->text(row, SubHeading),
                            sprDetails->text(row, Description)});
    }
    return entry;
}

// Only the header type is required; a template whose rows are all ticked or missing passes. The
// test also writes the capitals back into the box, where entered() reads them afterwards.
bool frmIPDischargeSmrySetup::fnValidation() {
    if (upperCased(txtType).trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Header Type Is Empty"), windowTitle(), Messages::Icon::Critical);
        txtType->setFocus();
        txtType->selectAll();
        return false;
    }
    return true;
}

masters::SaveResult frmIPDischargeSmrySetup::saveDocument() {
    SummaryTemplate entry = entered();
    // The code of a new template is the number this call returns, and it is passed on in the
    // result.
    const qint32 number = DischargeRecords::saveNewTemplate(entry);
    return SaveResult::saved(number);
}

masters::SaveResult frmIPDischargeSmrySetup::updateDocument(qint32 number) {
    SummaryTemplate entry = entered();
    // The number handed in decides which template is rewritten, whatever entered() took from the
    // form.
    entry.code = number;
    return SaveResult::savedIf(DischargeRecords::updateTemplate(entry));
}

masters::SaveResult frmIPDischargeSmrySetup::deleteDocument(qint32 number) {
    // No value is looked at, so a refusal, as for a template in use, has to leave this call as an
    // exception; otherwise the delete is reported as done.
    DischargeRecords::deleteTemplate(number);
    return SaveResult::saved();
}

void frmIPDischargeSmrySetup::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(
            QStringLiteral("SELECT Headercode, HeaderType FROM IP_DischrgSmryhdr WHERE Activeflag = 1"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        // The wizard counts columns from 1 in the order of the SELECT: column 2 is the header
        // type, and value 1 read below is the code.
        search.DefaultSearchColNo(2);
        search.DefaultSortColNo(2);
        search.LoadCriteria(QStringLiteral("Headercode, HeaderType"));
        search.SearchTitle(QStringLiteral("Discharge summary setup Search Wizard"));
        search.Execute();
        // Closed without a choice, the search leaves the entry in the window as it was.
        if (!search.Returnstatus())
            return;
        fnDisplayDetails(search.Returnvalue(1).toInt());
    });
}

// The result turns true as the last step inside the handler, so a failure on the way gives false
// just as a missing template does.
bool frmIPDischargeSmrySetup::fnDisplayDetails(qint32 code) {
    bool loaded = false;
    Handle(FormName, QStringLiteral("fnDisplayDetails"), OnFailure::LogOnly, [&] {
        // Read before anything is cleared, so a code that is not found leaves the present entry
        // standing.
        const std::optional<SummaryTemplate> entry = DischargeRecords::loadTemplate(code);
        if (!entry) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        clearDocument();
        txtcode->setText(QString::number(code));
        txtType->setText(entry->type);
        sprDetails->resetRows(0);
        for (const SummaryLine& line : entry->lines) {
            const int row = lineCount();
            sprDetails->insertEmptyRow(row);
            sprDetails->setText(row, Heading, line.heading);
            sprDetails->setText(row, SubHeading, line.subHeading);
            sprDetails->setText(row, Description, line.description);
        }
        showLine(0);
        // Puts the window on this stored template: from here the save button reads "&Update" and a
        // save goes to updateDocument.
        showDocument(code);
        sprDetails->setFocus();
        loaded = true;
    });
    return loaded;
}

void frmIPDischargeSmrySetup::btnPreview_Click() {
    Handle(FormName, QStringLiteral("btnPreview_Click"), OnFailure::Tell, [this] {
        // Without the right neither the report is run nor the preview recorded.
        if (!askRight(runtime::RightPreview))
            return;
        runtime::ReportRun run;
        run.formName = FormName;
        run.procedureName = QStringLiteral("btnPreview_Click");
        run.formCaption = windowTitle();
        run.parent = this;
        // The report is given as a function to be called on demand, so building the run costs
        // nothing but the query text and the parameter.
        run.builtin = [] { return masters::listReportOf(dischargeTemplateList()); };
        run.procedure = dischargeTemplateList().query;
        run.parameters = {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                           runtime::reportValue(loginContext().CompanyCode)}};
        runtime::runReport(false, run);
        runtime::Record_Action(FormName, runtime::RightPreview, 0);
    });
}

bool frmIPDischargeSmrySetup::previewKey(QKeyEvent* event) {
    // Comes first so that an apostrophe is dealt with in whichever box has the focus; a typed
    // "fever's ward" ends up with a backquote.
    if (masters::apostropheAsBackquote(*event, focusWidget()))
        return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in a blank name box means that no further line follows, so the focus goes to the grid
    // and not on to the sub-header. Other keys and filled boxes fall through to the base form.
    if (enter && event->modifiers() == Qt::NoModifier && focusWidget() == txtName
        && txtName->text().trimmed().isEmpty()) {
        sprDetails->setFocus();
        return true;
    }
    return DocumentForm::previewKey(event);
}

// A window made with no parent belongs to whoever asked the registry for it.
void registerDischargeForms() {
    masters::registerListQuery(dischargeTemplateList());
    registerClinicalQueries();
    ui::FormRegistry::add(QStringLiteral("frmIPDischargeSmry"), [](QWidget* parent) { return new frmIPDischargeSmry(parent); });
    ui::FormRegistry::add(FormName, [](QWidget* parent) { return new frmIPDischargeSmrySetup(parent); });
    ui::FormRegistry::add(QStringLiteral("FrmIPDicharge"), [](QWidget* parent) { return new FrmIPDicharge(parent); });
}

}  // namespace tervian::ip
