/*
 * Shows, adds and changes the hospital's companies in one window, with a list to pick from on the
 * left and the details on the right. Picking a row or entering a code sets currentCode_, and
 * readCompany fills the boxes from that code. mode_ decides whether the save adds or changes, and
 * fnDisplayDetails switches it to Change once a company has been read. The save goes through the
 * checks, the user's rights and runSave, in that order, and then reloads the list. Event handlers
 * run their work through handle, which hands failures to the common error handling.
 */
#include "shared/masters/frmAdmCompany.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/db/Dialect.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/CompanyBoxes.h"
#include "shared/masters/MasterForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::masters {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;
using ui::Messages;

const QString frmAdmCompany::FormName = QStringLiteral("frmAdmCompany");

namespace {

// The window's title, which also heads the access refusal; the other messages here stand under the
// login's message title.
const QString Caption = QStringLiteral("Company");

QString messageTitle() { return loginContext().MsgTitle; }

void tell(const QString& text) { Messages::show(text, messageTitle(), Messages::Icon::Information); }

// The name becomes the object name, by which a refusal's field can be found under the window and
// the style and column rules can address the box. Without a tip the box shows none.
QLineEdit* box(QWidget* parent, const char* name, int length, const char* tip = nullptr) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(length);
    if (tip)
        edit->setToolTip(QString::fromLatin1(tip));
    return edit;
}

// The area search wizard over the areas with their city and state, those whose name
// begins with what is typed in the area box (a bound value).
std::optional<QString> areaSearch(const ui::LookupSpec&, const QString& typed) {
    db::Database& db = dbConn();
    // The typed text travels as a bound value beside the SQL, so a quote in it cannot break the
    // statement.
    const db::Condition begins = db.dialect().startsWith(QStringLiteral("a.Areaname"), typed.trimmed());
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(db);
    // The inner joins leave out an area whose city, or whose city's state, is missing.
    search.SearchQuery(QStringLiteral("SELECT a.Areacode, a.Areaname, c.Cityname, c.Telephonecode, a.Pincode, "
                                      "s.Statename FROM Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                                      "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE ")
                           + begins.sql,
                       begins.values);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(1);
    search.DefaultSortColNo(1);
    search.LoadCriteria(QStringLiteral(" Areaname, cityname, Telephonecode, Pincode, Statename, Areacode "));
    search.SearchTitle(QStringLiteral("Area Search Wizard"));
    search.Execute();
    // No value tells the look-up that nothing was picked; cmdArea_Click then puts the typed text
    // back.
    if (!search.Returnstatus())
        return std::nullopt;
    return search.Returnvalue(1);
}

// The statement in here reads the picked area back by its code. Its column order is what the
// picked handler in the constructor counts on: 0 code, 1 name, 2 city, 3 pincode, 4 state. Unlike
// the search's own statement it has no telephone code, so the positions of the two differ from
// column 3 on.
const ui::LookupSpec AreaLookup{
    QStringLiteral("txtArea"), QStringLiteral("cmdArea"), QString(),
    QStringLiteral("Gen_Area"), QStringLiteral("Areaname"), QStringLiteral("Areacode"),
    QStringLiteral("frmArea"),
    QStringLiteral("Select Area Name"), QStringLiteral("Click Here To Search Area"), QString(),
    50,
    QStringLiteral("SELECT a.Areacode, a.Areaname, c.Cityname, a.Pincode, s.Statename FROM Gen_Area a "
                   "INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                   "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE a.Areacode = ?"),
    areaSearch,
    QString(),
};

}  // namespace

// Builds the boxes first, then the layout, the signals and the column limits, and calls Form_Load
// last, because that fills boxes and list and needs them all to exist.
frmAdmCompany::frmAdmCompany(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsSize(10275, 7365, this));
    setFont(QFont(QStringLiteral("Verdana"), 9));
    setStyleSheet(QStringLiteral("frmAdmCompany { background-color: #F1F1F1; } "
                                 "QLabel { color: #0000C0; } "
                                 "QGroupBox { border: 1px solid #808080; margin-top: 1.4em; } "
                                 "QGroupBox::title { subcontrol-origin: margin; color: white; "
                                 "background-color: #176488; font-weight: bold; padding: 0 4px; }"));

    // Left: the list, narrowed by the first letters of the name.
    QGroupBox* fraSearch = ui::groupBox(this, QStringLiteral("fraSearch"), QStringLiteral("Search by Company Name"));
    auto* searchColumn = new QVBoxLayout(fraSearch);
    // Takes at most 15 characters, which is enough to narrow the list by the beginning of a name.
    txtSearch = box(fraSearch, "txtSearch", 15);
    flgSearch = new QTableWidget(fraSearch);
    flgSearch->setObjectName(QStringLiteral("flgSearch"));
    flgSearch->setToolTip(QStringLiteral("Comapny List"));
    flgSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
    flgSearch->verticalHeader()->hide();
    searchColumn->addWidget(txtSearch);
    searchColumn->addWidget(flgSearch, 1);

    // Right: the company's details.
    QGroupBox* fraDetails = ui::groupBox(this, QStringLiteral("fraDetails"), QStringLiteral("Company Details"));
    ui::FieldRows rows(*fraDetails, 2);
    txtcode = box(fraDetails, "txtcode", 5, "Company Code");
    txtcode->setReadOnly(true);
    chkLab = new QCheckBox(QStringLiteral("Lab "), fraDetails);
    chkLab->setObjectName(QStringLiteral("chkLab"));
    chkPharma = new QCheckBox(QStringLiteral("Pharma "), fraDetails);
    chkPharma->setObjectName(QStringLiteral("chkPharma"));
    auto* copies = new QWidget(fraDetails);
    auto* copyRow = new QHBoxLayout(copies);
    copyRow->setContentsMargins(0, 0, 0, 0);
    copyRow->addStretch();
    copyRow->addWidget(chkLab);
    copyRow->addWidget(chkPharma);
    rows.add(QStringLiteral("Company Code"), txtcode);
    rows.addUnlabelled(copies);
    txtTitle = box(fraDetails, "txtTitle", 6);
    // A fixed prefix beside the name: the box is disabled, is marked as not stored and is missing
    // from entryBoxes, so clearing the entry leaves it standing.
    txtTitle->setText(QStringLiteral("M/s"));
    txtTitle->setAlignment(Qt::AlignRight);
    txtTitle->setEnabled(false);
    txtTitle->setMaximumWidth(ui::twipsToPixels(700, this));
    txtname = box(fraDetails, "txtname", 50, "Enter The Company Name");
    rows.add(QStringLiteral("Company Name"), ui::sideBySide({txtTitle, txtname}, 1), 2);
    txtPhyname = box(fraDetails, "txtPhyname", 50, "Enter The Company Name");
    rows.add(QStringLiteral("Phy Cmp Name"), txtPhyname, 2);
    txtVat = box(fraDetails, "txtVat", 10, "Enter TIN Number");
    TxtCst = box(fraDetails, "TxtCst", 10, "Enter CST NUmber");
    rows.add(QStringLiteral("TIN / VAT"), txtVat);
    rows.add(QStringLiteral("CST"), TxtCst);
    txtDLNO = box(fraDetails, "txtDLNO", 50, "Enter DL Number");
    rows.add(QStringLiteral("DL No"), txtDLNO, 2);
    txtDoorno = box(fraDetails, "txtDoorno", 50, "Enter Door Number");
    txtStreet = box(fraDetails, "txtStreet", 50, "Enter The Street Name");
    rows.add(QStringLiteral("Door/Street"), ui::sideBySide({txtDoorno, txtStreet}, 1), 2);
    area_ = new ui::LookupField(AreaLookup, fraDetails);
    txtArea = area_->nameBox();
    // The search button takes the same way as Enter and F2 in the area box, so that a search
    // without a pick restores the typed text in each case.
    area_->setSearchAction([this] { cmdArea_Click(); });
    // A pick, by the search or the quick-add, shows the area's city, pincode and state.
    connect(area_, &ui::LookupField::picked, this, [this] {
        // Columns of AreaLookup's statement, counted from 0: for an area row of code, name, city,
        // pincode and state, value(2) is the city and value(4) the state. A change to that SELECT
        // list must be followed here.
        const QVariantList& row = area_->row();
        txtCity->setText(textOf(row.value(2)));
        txtPincode->setText(textOf(row.value(3)));
        txtState->setText(textOf(row.value(4)));
        txtPhoneno->setFocus();
    });
    rows.add(QStringLiteral("Area Name"), area_, 2);
    txtCity = box(fraDetails, "txtCity", 50, "City Name");
    // City, pincode and state follow from the area and are not typed, so their rows are disabled;
    // the picked handler above still fills them.
    rows.add(QStringLiteral("City Name"), txtCity, 2)->setEnabled(false);
    txtPincode = box(fraDetails, "txtPincode", 6, "PinCode");
    txtState = box(fraDetails, "txtState", 50, "State Name");
    rows.add(QStringLiteral("PinCode"), txtPincode)->setEnabled(false);
    rows.add(QStringLiteral("State"), txtState)->setEnabled(false);
    txtPhoneno = box(fraDetails, "txtPhoneno", 30, "Enter Phone Number");
    rows.add(QStringLiteral("Phone No"), txtPhoneno, 2);
    txtMobileno = box(fraDetails, "txtMobileno", 30, "Enter Mobile Number");
    txtEmail = box(fraDetails, "txtEmail", 30, "Enter Email Address");
    rows.add(QStringLiteral("Mobile No"), txtMobileno);
    rows.add(QStringLiteral("Email"), txtEmail);
    txtRemarks = box(fraDetails, "txtRemarks", 100, "Enter Remarks");
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);

    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"),
                                  QStringLiteral("Click Here to Search The Company Details"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    for (QPushButton* button : {btnSave, btnSearch, btnExit}) {
        button->setFixedSize(ui::twipsSize(1065, 675, this));
        button->setStyleSheet(QStringLiteral("font-weight: bold; background-color: #E0E0E0;"));
    }

    auto* panels = new QHBoxLayout;
    panels->addWidget(fraSearch, 1);
    panels->addWidget(fraDetails, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {btnSave, btnSearch, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11}));

    setTabOrder(txtname, txtPhyname);
    setTabOrder(txtPhyname, txtVat);

    connect(btnSave, &QPushButton::clicked, this, &frmAdmCompany::btnSave_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmAdmCompany::btnSearch_Click);
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(flgSearch, &QTableWidget::cellClicked, this, [this](int row, int) { flgSearch_Click(row); });
    // Fires on each change of the text, by typing or by code, so the clear in btnSearch_Click
    // reloads the list as well.
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        handle("txtSearch_Change", [&] { fnLoad(text.trimmed()); });
    });
    // eventFilter acts on the focus of these four only; another box that needs a rule on entering
    // or leaving must be added here too.
    for (QWidget* watched : {static_cast<QWidget*>(txtname), static_cast<QWidget*>(txtcode),
                             static_cast<QWidget*>(txtSearch), static_cast<QWidget*>(flgSearch)})
        watched->installEventFilter(this);

    // These three boxes are paired with their columns by hand, ahead of the pass that goes by the
    // controls' names: txtname, for one, belongs to Companyname.
    ui::limitToColumns(QStringLiteral("Gen_Company"), {{txtname, "Companyname"}, {txtPhyname, "Phy_cmpname"}, {TxtCst, "Cst"}});
    ui::limitToColumnsByName(*this, QStringLiteral("Gen_Company"));
    ui::markNotStored({txtSearch, txtTitle});

    Form_Load();
}

// Runs the work under this form's name, with the procedure's name for the log. The answer tells
// whether the work ran through; tellUser chooses between telling a failure and only logging it.
bool frmAdmCompany::handle(const char* procedure, const std::function<void()>& work, bool tellUser) {
    return runtime::Handle(FormName, QString::fromLatin1(procedure),
                           tellUser ? runtime::OnFailure::Tell : runtime::OnFailure::LogOnly, work);
}

QList<QLineEdit*> frmAdmCompany::entryBoxes() const {
    // What clearEntry empties. The code box is among them, so a caller that still needs the code
    // must read it before clearing. The search box and the fixed title are left out.
    return {txtcode, txtname, txtPhyname, txtDLNO, txtVat, TxtCst, txtDoorno, txtStreet, txtArea,
            txtPhoneno, txtMobileno, txtRemarks, txtCity, txtPincode, txtState, txtEmail};
}

void frmAdmCompany::Form_Load() {
    handle("Form_Load", [&] {
        // Add holds until a company has been read. If the one opened by default is not found, the
        // form therefore stays ready for a new entry.
        mode_ = DocumentMode::Add;
        fnLoad(QString());
        // Company 1 is the one opened by default. When openOnFirmHeldElsewhere answers with a
        // mode, that mode is taken over and the default company is not read.
        currentCode_ = 1;
        if (const auto mode = openOnFirmHeldElsewhere(boxes(), QStringLiteral("Gen_Company"), *btnSave, true)) {
            mode_ = *mode;
            txtname->setFocus();
        } else {
            fnDisplayDetails();
        }
        runtime::Record_Action(FormName, runtime::RightAccess);
    });
}

// ---- the list ----

void frmAdmCompany::fnLoad(const QString& text) {
    // The headings and widths are set anew on each load, before any row is added; the code column
    // is given the width 0 and serves only to carry the code.
    runtime::Set_GridHeader(QStringLiteral("Company code~Company"), QStringLiteral("0~3000"), *flgSearch);
    // The name condition comes from the connection's dialect, with the text as a bound value;
    // callers pass an empty text for the list without narrowing.
    const db::Condition name = dbConn().dialect().startsWith(QStringLiteral("Companyname"), text);
    // The code as second sort key keeps companies of the same name in a fixed order.
    QSqlQuery rows = dbConn().read(QStringLiteral("SELECT Companycode, Companyname FROM Gen_Company WHERE ")
                                       + name.sql + QStringLiteral(" ORDER BY Companyname, Companycode"),
                                   name.values);
    int row = 0;
    while (rows.next()) {
        // The table takes an item only into a row that exists, so it grows by one row before the
        // cells are set.
        flgSearch->setRowCount(row + 1);
        // flgSearch_Click reads the company's code back from this cell's text, so it must stay in
        // column 0.
        flgSearch->setItem(row, 0, new QTableWidgetItem(textOf(rows.value(0))));
        auto* company = new QTableWidgetItem(textOf(rows.value(1)));
        company->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        flgSearch->setItem(row, 1, company);
        ++row;
    }
    if (row == 0)
        fnGridNoRecords(13);
}

// Turns the list into a single message: one row whose first cell spans the columns and is as high
// as the visible area. Painting is held back meanwhile, so the steps in between do not flicker.
void frmAdmCompany::fnGridNoRecords(int fontSize) {
    flgSearch->setUpdatesEnabled(false);
    flgSearch->setRowCount(1);
    auto* item = new QTableWidgetItem(QStringLiteral("No Records to display"));
    QFont font = item->font();
    font.setBold(true);
    font.setPointSize(fontSize);
    item->setFont(font);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flgSearch->setItem(0, 0, item);
    flgSearch->setSpan(0, 0, 1, flgSearch->columnCount());
    flgSearch->setRowHeight(0, flgSearch->viewport()->height());
    flgSearch->setUpdatesEnabled(true);
}

void frmAdmCompany::flgSearch_Click(int row) {
    handle("flgSearch_Click", [&] {
        const QTableWidgetItem* code = flgSearch->item(row, 0);
        // A row without a code cell gives 0 rather than keeping the code shown before, so a click
        // never shows the previous company again as if it were the row's.
        currentCode_ = code ? ui::leadingWholeNumber(code->text()) : 0;
        fnDisplayDetails();
    });
}

void frmAdmCompany::btnSearch_Click() {
    handle("btnSearch_Click", [&] {
        // Loaded here as well because clearing a box that is already empty raises no change
        // signal, and the list would then not be read again.
        fnLoad(QString());
        txtSearch->clear();
        txtSearch->setFocus();
    });
}

// On, the search box and the list are reached by Tab and by click; off, by click alone.
// txtcode_LostFocus turns it off once a company is shown, so that Tab stays within the details,
// and eventFilter turns it on again as soon as either of the two gets the focus.
void frmAdmCompany::setSearchTabStops(bool on) {
    const Qt::FocusPolicy policy = on ? Qt::StrongFocus : Qt::ClickFocus;
    txtSearch->setFocusPolicy(policy);
    flgSearch->setFocusPolicy(policy);
}

// ---- showing a company ----

bool frmAdmCompany::readCompany() {
    // The qualified name is needed: a plain readCompany would mean this member, which takes no
    // arguments, and not the function that reads the table.
    const std::optional<CompanyEntry> company = masters::readCompany(QStringLiteral("Gen_Company"), currentCode_);
    if (!company) {
        tell(QStringLiteral("Record not found"));
        return false;
    }
    // Reached only with a company in hand, so a code that is not found leaves the boxes as the
    // caller left them.
    boxes().show(*company, true);
    return true;
}

// Reads currentCode_ and only then switches the form to changing. After a code that is not found,
// mode and button text stay as they were, and a save still does what the button says.
void frmAdmCompany::fnDisplayDetails() {
    handle("fnDisplayDetails", [&] {
        if (!readCompany())
            return;
        mode_ = DocumentMode::Change;
        btnSave->setText(QStringLiteral("&Update"));
        txtname->setFocus();
    });
}

void frmAdmCompany::clearEntry() {
    for (QLineEdit* edit : entryBoxes())
        edit->clear();
}

// ---- the code box ----

void frmAdmCompany::txtcode_KeyDown(int key) {
    handle("txtcode_KeyDown", [&] {
        // Must come before clearEntry, which empties the code box too. With 12 in the box, Enter
        // keeps 12 in currentCode_, clears the boxes and shows company 12; another key only clears
        // them.
        currentCode_ = ui::leadingWholeNumber(txtcode->text());
        clearEntry();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            fnDisplayDetails();
    });
}

void frmAdmCompany::txtcode_LostFocus() {
    handle("txtcode_LostFocus", [&] {
        // An empty box asks for nothing. When the focus has gone to the list, the click there
        // chooses the company, and reading the old code first would be wasted or would pull the
        // focus back. The application's focus widget is already the new one when this runs.
        if (txtcode->text().isEmpty() || QApplication::focusWidget() == flgSearch)
            return;
        currentCode_ = ui::leadingWholeNumber(txtcode->text());
        clearEntry();
        if (!readCompany()) {
            // clearEntry has emptied the box, so the code that was not found is put back for the
            // user to correct, and the focus returns to it.
            txtcode->setText(QString::number(currentCode_));
            txtcode->setFocus();
            return;
        }
        setSearchTabStops(false);
    });
}

// ---- the area ----

void frmAdmCompany::cmdArea_Click() {
    handle("cmdArea_Click", [&] {
        // Kept because the search may change the box; a search given up must not cost the user
        // what was typed.
        const QString typed = txtArea->text();
        if (area_->runSearch() == ui::LookupField::Outcome::Picked)
            return;  // shown as picked
        txtArea->setText(typed);
        // The focus returns to the area box only without a pick; after one, the picked handler has
        // already moved on to the phone number.
        txtArea->setFocus();
    });
}

// ---- keys and focus ----

bool frmAdmCompany::previewKey(QKeyEvent* event) {
    const int key = event->key();
    QWidget* focus = focusWidget();
    // The keypad's Enter carries the keypad modifier and has to count as plain, while Ctrl, Alt or
    // Shift with the same key does not reach the area's keys.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (focus == txtArea && plain) {
        // Enter and F2 search for the typed area, F6 adds a new one; each counts as used, so the
        // form does not treat it a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            cmdArea_Click();
            return true;
        }
        if (key == Qt::Key_F6) {
            handle("txtArea_KeyDown", [&] { area_->quickAdd(); });
            return true;
        }
    }
    if (focus == txtcode) {
        // The form's own keys first (F10 saves), then the code box's rule.
        const bool used = ui::Form::previewKey(event);
        // Moving on, and a modifier key alone, leave the entry as it is.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Shift || key == Qt::Key_Control
            || key == Qt::Key_Alt || key == Qt::Key_Meta)
            return used;
        // From here on the key counts as used, whatever the form answered, so it is not passed on
        // to the code box.
        txtcode_KeyDown(key);
        return true;
    }
    const QString text = event->text();
    // Telephone boxes take digits, hyphen and space: 5 goes through, + is swallowed. Keys that
    // carry no text, such as the arrows, are not looked at, and the editing and leaving keys named
    // here pass although they carry some.
    if ((focus == txtPhoneno || focus == txtMobileno) && !text.isEmpty() && key != Qt::Key_Backspace
        && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape && key != Qt::Key_Tab) {
        const QChar c = text.at(0);
        // isDigit is also true for the digits of other scripts; the bound of 128 admits only 0 to
        // 9.
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char(' '))
            return true;
    }
    // An apostrophe typed into an editable box is entered as a backquote, so O'Neil is stored as
    // O`Neil. Anything that compares or searches names typed here meets the backquote. The code
    // and telephone boxes have been dealt with above and do not get this far.
    if (text == QLatin1String("'")) {
        if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly()) {
            edit->insert(QStringLiteral("`"));
            return true;
        }
    }
    return ui::Form::previewKey(event);
}

// Only watches: the event goes on to the base class in each case, so the boxes still handle their
// own focus changes.
bool frmAdmCompany::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtname)
            handle("txtname_LostFocus", [&] { runtime::upperCaseBox(*txtname); });
        else if (watched == txtcode)
            txtcode_LostFocus();
    } else if (event->type() == QEvent::FocusIn && (watched == txtSearch || watched == flgSearch)) {
        // Undoes what txtcode_LostFocus set, so a click into the search side makes both of its
        // controls tab stops again.
        setSearchTabStops(true);
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- checks and saving ----

CompanyBoxes frmAdmCompany::boxes() const {
    // Matched by position, and the entries are all line edits, so the compiler would not notice
    // two of them swapped. The order is not that of entryBoxes: here city, state and pincode stand
    // straight after the area.
    return {txtcode,  txtname,   txtPhyname, txtDLNO,    txtVat,     TxtCst,      txtDoorno, txtStreet,
            txtArea,  txtCity,   txtState,   txtPincode, txtPhoneno, txtMobileno, txtEmail,  txtRemarks};
}

bool frmAdmCompany::fnValidation() {
    // The code the box shows is the one asked for; the save checks the company it changes again.
    bool passed = false;
    // Run by the save alone: a check that fails on the database is told as the save's.
    const bool finished = handle("fnValidation", [&] {
        passed = boxes().passes(*this, hospitalCompanies(), ui::leadingWholeNumber(txtcode->text()),
                                mode_ == DocumentMode::Change);
    }, true);
    // A check that broke off counts as not passed, so nothing is saved on an unanswered question.
    return finished && passed;
}

void frmAdmCompany::btnSave_Click() {
    // A field that cannot be stored is told at it before the checks ask the database.
    if (refuseControlCharacters() || !fnValidation())
        return;
    // Trimmed after the checks and before entry reads the boxes, so that the stored texts have no
    // blanks at either end and the window shows what was stored.
    for (QLineEdit* edit : {txtname, txtPhyname, txtDLNO, txtVat, TxtCst, txtDoorno, txtStreet, txtPhoneno,
                            txtMobileno, txtEmail, txtRemarks})
        edit->setText(edit->text().trimmed());
    // Read once, so the right asked for, the function called and the message told all belong to
    // the same kind of save.
    const bool changing = mode_ == DocumentMode::Change;
    if (!runtime::Get_UserRights(FormName, changing ? runtime::RightUpdate : runtime::RightSave)) {
        Messages::show(runtime::AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    // A change goes also into the laboratory's and the pharmacy's row of the code, where ticked.
    QList<CompanyCopy> copies;
    // Ticks count only for a change; addCompany is not given the list, so a new company goes into
    // no other table.
    if (chkLab->isChecked())
        copies.append({QStringLiteral("Lab_Company"), QStringLiteral("Lab")});
    if (chkPharma->isChecked())
        copies.append({QStringLiteral("Pharma_Company"), QStringLiteral("Pharma")});
    // Filled by changeCompany with the tables that hold no company of this code; it outlives the
    // save because the message below needs it.
    QStringList missing;
    // Saves under currentCode_, the company last asked for, and not under the text of the code
    // box.
    const CompanyEntry company = boxes().entry(currentCode_);
    const auto saved = runSave(
        *this, FormName, QStringLiteral("btnSave_Click"),
        [&] {
            return changing ? changeCompany(hospitalCompanies(), company, copies, &missing)
                            : addCompany(hospitalCompanies(), company);
        },
        boxes().telling());
    // Empty after a failure, unsaved after a refusal. runSave has told the user either way, and
    // the entry stays in the boxes to be corrected.
    if (!saved || !saved->isSaved())
        return;
    if (changing) {
        // The hospital's own row is changed even when a copy was not possible. With Lab and Pharma
        // both in the list and code 7, the text names "Lab and Pharma" and 7.
        if (missing.isEmpty())
            Messages::show(QStringLiteral("Data Updated Successfully"), messageTitle(), Messages::Icon::Information);
        else
            Messages::show(QStringLiteral("Data Updated, but the %1 company table has no company of code %2: "
                                          "nothing was copied there")
                               .arg(missing.join(QStringLiteral(" and ")))
                               .arg(currentCode_),
                           messageTitle(), Messages::Icon::Information);
        runtime::Record_Action(FormName, runtime::RightUpdate, 0);
        fnLoad(QString());
        return;
    }
    // The number the new company was saved under; it has to be set before fnDisplayDetails below,
    // which reads the company by currentCode_.
    currentCode_ = saved->number();
    Messages::show(QStringLiteral("Data Saved Successfully"), messageTitle(), Messages::Icon::Information);
    runtime::Record_Action(FormName, runtime::RightSave, 0);
    // Reloaded without narrowing, so the new company is listed even if its name does not begin
    // with the text in the search box.
    fnLoad(QString());
    // The new company stays on the form as a saved one: a second save updates it.
    fnDisplayDetails();
}

// Registers the patient masters along with the company window, because its area look-up names
// frmArea as the master to open.
void registerGeneralCompanyMaster() {
    masters::registerPatientMasters();
    ui::FormRegistry::add(frmAdmCompany::FormName, [](QWidget* parent) { return new frmAdmCompany(parent); });
}

}  // namespace tervian::masters
