/*
 * One entry form serves two company tables, and a CompanyEdition value fixes which: it carries the
 * window name, table, pin code length, area key and status bar variant. Two members steer
 * everything else: currentCode_, the company in hand, and mode_, which decides whether a save adds
 * or changes. Choosing a row or entering a code sets currentCode_, and fnDisplayDetails() loads
 * that company and switches to Change; New switches back to Add. CompanyBoxes carries the values
 * between the widgets and a CompanyEntry, both for display and for the save.
 */
#include "shared/masters/frmLabCompany.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/CompanyBoxes.h"
#include "shared/masters/EntryFields.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace tervian::masters {

using namespace tervian::runtime;
using ui::Messages;

namespace {

// A database null becomes an empty text, so the cells of the list show nothing for it.
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
QLineEdit* box(QWidget* parent, const char* name, int limit) {
    return entryBox(parent, QString::fromLatin1(name), limit);
}

}  // namespace

// The values are positional: window name, caption, table, pin code length, key for the area
// master, pharmacy flag. Here the pin code may have 10 characters, and F3 opens the area master
// while the area box has the focus.
CompanyEdition frmLabCompany::labEdition() {
    return {QStringLiteral("frmLabCompany"), QStringLiteral("Lab Company"), QStringLiteral("lab_Company"), 10,
            Qt::Key_F3, false};
}

// Differs in more than the table: pin codes are held to 6 characters and the area master opens
// with F6, which leaves F3 free to start a new company even from the area box.
CompanyEdition frmLabCompany::pharmaEdition() {
    return {QStringLiteral("frmPharmaCompany"), QStringLiteral("Pharma Company"), QStringLiteral("Pharma_Company"), 6,
            Qt::Key_F6, true};
}

frmLabCompany::frmLabCompany(QWidget* parent) : frmLabCompany(labEdition(), parent) {}

// edition_ has to be set before build() runs, because build() reads the pin code length, the table
// and the pharmacy flag from it.
frmLabCompany::frmLabCompany(CompanyEdition edition, QWidget* parent) : ui::Form(parent), edition_(std::move(edition)) {
    setObjectName(edition_.windowName);
    setWindowTitle(edition_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build();
}

// The pharmacy form is the same form with other edition values; it adds no behaviour here.
frmPharmaCompany::frmPharmaCompany(QWidget* parent) : frmLabCompany(pharmaEdition(), parent) {}

// Creates the widgets first, then the layout, and connects the signals last, so that texts set
// during the building, such as the title, trigger no handler.
void frmLabCompany::build() {
    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    txtSearch = box(fraEntry, "txtSearch", 15);
    flgSearch = new QTableWidget(fraEntry);
    flgSearch->setObjectName(QStringLiteral("flgSearch"));
    flgSearch->setToolTip(QStringLiteral("Comapny List"));
    flgSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
    flgSearch->verticalHeader()->hide();
    auto* search = new QVBoxLayout;
    search->addWidget(ui::fieldLabel(fraEntry, QStringLiteral("Search by Company Name")));
    search->addWidget(txtSearch);
    search->addWidget(flgSearch);

    auto* details = ui::groupBox(fraEntry, QStringLiteral("fraDetails"), QStringLiteral("Company Details"));
    txtcode = box(details, "txtcode", 5);
    // Read-only and not disabled: the box can still take the focus, which the Enter branch of
    // previewKey() needs in order to load the company whose code it shows.
    txtcode->setReadOnly(true);
    txtTitle = box(details, "txtTitle", 6);
    // A fixed salutation in front of the name. It is marked as not stored below and is left out of
    // recordBoxes(), so that clearing the form does not remove it.
    txtTitle->setText(QStringLiteral("M/s"));
    txtTitle->setEnabled(false);
    txtName = box(details, "txtName", 50);
    txtPhyname = box(details, "txtPhyname", 50);
    txtVat = box(details, "txtVat", 10);
    TxtCst = box(details, "TxtCst", 10);
    txtDLNO = box(details, "txtDLNO", 50);
    txtDoorno = box(details, "txtDoorno", 50);
    txtStreet = box(details, "txtStreet", 50);
    txtArea = box(details, "txtArea", 50);
    txtCity = box(details, "txtCity", 50);
    txtPincode = box(details, "txtPincode", edition_.pincodeLength);
    txtState = box(details, "txtState", 50);
    txtPhoneno = box(details, "txtPhoneno", 30);
    txtMobileno = box(details, "txtMobileno", 30);
    txtEmail = box(details, "txtEmail", 30);
    txtRemarks = box(details, "txtRemarks", 100);
    cmdArea = ui::commandButton(details, QStringLiteral("cmdArea"), QStringLiteral("..."));
    // The look-up works without a visible button, since previewKey() calls cmdArea_Click()
    // directly for Enter and F2 in the area box.
    cmdArea->hide();
    ui::FieldRows rows(*details, 2);
    rows.add(QStringLiteral("Company Code"), txtcode);
    // Leaves the rest of the row empty, so the code stands alone above the name, which spans both
    // columns.
    rows.newRow();
    rows.add(QStringLiteral("Company Name"), ui::sideBySide({txtTitle, txtName}, 1), 2);
    rows.add(QStringLiteral("Phy Cmp Name"), txtPhyname, 2);
    rows.add(QStringLiteral("TIN / VAT"), txtVat);
    rows.add(QStringLiteral("CST"), TxtCst);
    rows.add(QStringLiteral("DL No"), txtDLNO, 2);
    rows.add(QStringLiteral("Door/Street"), ui::sideBySide({txtDoorno, txtStreet}), 2);
    rows.add(QStringLiteral("Area Name"), ui::sideBySide({txtArea, cmdArea}));
    rows.add(QStringLiteral("City Name"), txtCity);
    rows.add(QStringLiteral("PinCode"), txtPincode);
    rows.add(QStringLiteral("State"), txtState);
    rows.add(QStringLiteral("Phone No"), txtPhoneno);
    rows.add(QStringLiteral("Mobile No"), txtMobileno);
    rows.add(QStringLiteral("Email"), txtEmail, 2);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);

    auto* entry = new QHBoxLayout(fraEntry);
    entry->addLayout(search, 1);
    entry->addWidget(details, 2);

    fraView = new QFrame(this);
    fraView->setObjectName(QStringLiteral("fraView"));
    fraView->hide();

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("&Preview"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("&Search"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"));
    // The form offers no delete and no preview; New is its F3.
    for (QPushButton* hidden : {btnNew, btnDelete, btnPreview})
        hidden->hide();
    btnPreview->setEnabled(false);
    btnDelete->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(fraView);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"),
                                     {btnNew, btnDelete, btnPreview, btnSave, btnSearch, btnExit}));
    // Chooses only which keys the status bar shows. What a key does is decided in previewKey(),
    // where F3 and F11 are handled for both editions.
    if (edition_.pharmacy)
        layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F4, Qt::Key_F7, Qt::Key_F10}));
    else
        layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11}));

    connect(btnSave, &QPushButton::clicked, this, &frmLabCompany::btnSave_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmLabCompany::btnSearch_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmLabCompany::btnExit_Click);
    connect(btnNew, &QPushButton::clicked, this, &frmLabCompany::btnNew_Click);
    connect(cmdArea, &QPushButton::clicked, this, &frmLabCompany::cmdArea_Click);
    // Runs on every change of the text, also when the program clears the box, so the list follows
    // the letters typed without a further key.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        Handle(edition_.windowName, QStringLiteral("txtSearch_Change"), OnFailure::LogOnly,
               [&] { fnLoad(txtSearch->text().trimmed()); });
    });
    // The code is taken from column 0, which has zero width but is still filled. A row without an
    // item there hands an empty text to numberOf().
    connect(flgSearch, &QTableWidget::cellClicked, this, [this](int row, int) {
        Handle(edition_.windowName, QStringLiteral("flgSearch_Click"), OnFailure::LogOnly, [&] {
            QTableWidgetItem* code = flgSearch->item(row, 0);
            currentCode_ = numberOf(code ? code->text() : QString());
            fnDisplayDetails();
        });
    });
    // These three boxes are paired with their columns by hand, as their names do not match them in
    // the usual way: txtName stands for Companyname. The call after this goes by the names for the
    // others.
    ui::limitToColumns(edition_.table, {{txtName, "Companyname"}, {txtPhyname, "Phy_cmpname"}, {TxtCst, "Cst"}});
    ui::limitToColumnsByName(*this, edition_.table);
    ui::markNotStored({txtSearch, txtTitle});
    txtName->installEventFilter(this);
    txtSearch->installEventFilter(this);
    flgSearch->installEventFilter(this);
}

// The boxes that belong to a company record, used for clearing. The search box and the fixed title
// are left out, so both keep their text when a new company is started.
QList<QLineEdit*> frmLabCompany::recordBoxes() const {
    return {txtcode, txtName, txtPhyname, txtDLNO, txtVat, TxtCst, txtDoorno, txtStreet, txtArea,
            txtCity, txtPincode, txtState, txtPhoneno, txtMobileno, txtEmail, txtRemarks};
}

// Loads at the first showing only; when the window is hidden and shown again, the entries in it
// stay. The flag is set before Form_Load() runs, so a show event arriving during the load cannot
// start a second one.
void frmLabCompany::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

// Opening: the list, then company 1, the program's own firm.
void frmLabCompany::Form_Load() {
    Handle(edition_.windowName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        fraView->hide();
        // Add is the starting point, and fnDisplayDetails() moves to Change only once it has found
        // the company. If there is no company 1, the form therefore stays ready to enter one.
        mode_ = DocumentMode::Add;
        fnLoad(QString());
        currentCode_ = 1;
        // If the helper returns a mode, it has taken care of the opening and that mode is kept;
        // the stored row is then not displayed. Without one, company 1 is read from the table in
        // the normal way.
        if (const std::optional<DocumentMode> mode = openOnFirmHeldElsewhere(boxes(), edition_.table, *btnSave, false))
            mode_ = *mode;
        else
            fnDisplayDetails();
        Record_Action(edition_.windowName, RightAccess, QString());
    });
}

void frmLabCompany::fnLoad(const QString& text) {
    Handle(edition_.windowName, QStringLiteral("fnLoad"), OnFailure::LogOnly, [&] {
        // Cell spans left from an earlier filling are dropped first, since they would merge cells
        // of the rows that follow.
        flgSearch->clearSpans();
        Set_GridHeader(QStringLiteral("Company code~Company"), QStringLiteral("0~3000"), *flgSearch);
        flgSearch->setRowCount(0);
        db::Database& db = dbConn();
        // The typed text travels in match.values and is bound to the query, so a quote in a name
        // cannot break the statement. Only the table name from the edition and the condition's SQL
        // are put into the text, both by a single arg() call, so that a percent sign in the
        // condition is not taken for a place marker.
        const db::Condition match = db.dialect().startsWith(QStringLiteral("Companyname"), text);
        QSqlQuery rows = db.read(QStringLiteral("SELECT Companycode, Companyname FROM %1 WHERE %2 "
                                                "ORDER BY Companyname, Companycode")
                                     .arg(edition_.table, match.sql),
                                 match.values);
        while (rows.next()) {
            // The row count before the insertion is the index of the new last row, so the rows
            // keep the order of the query. The table takes ownership of the items.
            const int row = flgSearch->rowCount();
            flgSearch->insertRow(row);
            flgSearch->setItem(row, 0, new QTableWidgetItem(textOf(rows.value(0))));
            auto* name = new QTableWidgetItem(textOf(rows.value(1)));
            name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            flgSearch->setItem(row, 1, name);
        }
        if (flgSearch->rowCount() == 0)
            fnGridNoRecords(*flgSearch, 13);
    });
}

void frmLabCompany::fnGridNoRecords(QTableWidget& grid, int fontSize) {
    Handle(edition_.windowName, QStringLiteral("fnGridNoRecords"), OnFailure::LogOnly,
           [&] { showNoRecords(grid, fontSize); });
}

// Reads the company named by currentCode_, which the caller sets beforehand. When there is none,
// the user is told, and the mode, the boxes and the button text stay as they were.
void frmLabCompany::fnDisplayDetails() {
    Handle(edition_.windowName, QStringLiteral("fnDisplayDetails"), OnFailure::LogOnly, [&] {
        const std::optional<CompanyEntry> company = readCompany(edition_.table, currentCode_);
        if (!company) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        boxes().show(*company, false);
        // The mode and the button's text change together here and in btnNew_Click(); changing one
        // alone would make the button promise something other than what the save does.
        mode_ = DocumentMode::Change;
        btnSave->setText(QStringLiteral("&Update"));
        setTabOrder(txtName, txtPhyname);
    });
}

void frmLabCompany::fnCleartext() {
    for (QLineEdit* edit : recordBoxes())
        edit->clear();
}

// New (F3): a further company is entered under the next code.
void frmLabCompany::btnNew_Click() {
    // currentCode_ keeps the former company's code at this point. It is replaced after a
    // successful save by the number that the save returns.
    Handle(edition_.windowName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [&] {
        mode_ = DocumentMode::Add;
        fnCleartext();
        btnSave->setText(QStringLiteral("&Save"));
        txtName->setFocus(Qt::OtherFocusReason);
    });
}

// The order is that of the CompanyBoxes members and differs from recordBoxes(): here the state
// comes before the pin code. As all of them are QLineEdit pointers, the compiler would not notice
// two that were swapped, and the values would land in each other's columns.
CompanyBoxes frmLabCompany::boxes() const {
    return {txtcode,  txtName,   txtPhyname, txtDLNO,    txtVat,     TxtCst,      txtDoorno, txtStreet,
            txtArea,  txtCity,   txtState,   txtPincode, txtPhoneno, txtMobileno, txtEmail,  txtRemarks};
}

// The checks of a new company; a change passes them too, after its code check.
bool frmLabCompany::fnValidation() {
    // The code the box shows is the one asked for; the save checks the company it changes again.
    bool passed = false;
    // Run by the save alone: a check that fails on the database is told as the save's.
    Handle(edition_.windowName, QStringLiteral("fnValidation"), OnFailure::Tell, [&] {
        // passed turns true only if the checks run to their end and agree. A failure on the way
        // leaves it false, and the save does not go ahead.
        passed = boxes().passes(*this, companiesOf(edition_.table), numberOf(txtcode->text()),
                                mode_ == DocumentMode::Change);
    });
    return passed;
}

// Goes through checks, trimming, the user's right, the save itself and then the refreshed list. A
// refusal at one of the first steps returns before anything is written, with the entries still in
// the boxes.
void frmLabCompany::btnSave_Click() {
    // The fields are checked before the rules, as they always were here.
    if (refuseControlCharacters() || !fnValidation())
        return;
    // Trims before entry() collects the values, so the stored texts have no blanks at either end.
    for (QLineEdit* edit : {txtName, txtPhyname, txtDLNO, txtVat, TxtCst, txtDoorno, txtStreet, txtPhoneno,
                            txtMobileno, txtEmail, txtRemarks})
        edit->setText(edit->text().trimmed());
    // Decided once, so that the right asked for, the write, the message and the recorded action
    // all speak of the same operation.
    const bool adding = mode_ == DocumentMode::Add;
    if (!Get_UserRights(edition_.windowName, adding ? RightSave : RightUpdate)) {
        Messages::show(AccessDenied, edition_.caption, Messages::Icon::Critical);
        return;
    }
    const CompanyEntry company = boxes().entry(currentCode_);
    const auto saved = runSave(
        *this, edition_.windowName, QStringLiteral("btnSave_Click"),
        [&] {
            const CompanyBook book = companiesOf(edition_.table);
            return adding ? addCompany(book, company) : changeCompany(book, company);
        },
        boxes().telling());
    // An empty result and one that was not saved are treated alike: the form keeps its boxes and
    // its mode, so the entry can be corrected and saved again.
    if (!saved || !saved->isSaved())
        return;
    // For an addition this is the code newly given. It must be taken over before Record_Action(),
    // which records the action under it.
    currentCode_ = saved->number();
    Messages::show(adding ? QStringLiteral("Data Saved Successfully") : QStringLiteral("Data Updated Successfully"),
                   loginContext().MsgTitle, Messages::Icon::Information);
    Record_Action(edition_.windowName, adding ? RightSave : RightUpdate, currentCode_);
    // The mode stays Add, so the next save enters another company and does not change the one just
    // stored. After a change the code remains in its box.
    if (adding)
        txtcode->clear();  // the fields stay, so a like company is quickly entered
    // The name may be new or altered, so the list is read again without a filter.
    fnLoad(QString());
}

void frmLabCompany::btnSearch_Click() {
    Handle(edition_.windowName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [&] {
        fraEntry->show();
        fraView->hide();
        // Loads the full list even if the search box is already empty. Clearing a box that holds
        // text sends textChanged and loads the list through that handler as well, but an empty box
        // sends nothing.
        fnLoad(QString());
        txtSearch->clear();
        txtSearch->setFocus(Qt::OtherFocusReason);
    });
}

void frmLabCompany::btnExit_Click() { close(); }

// The area look-up: the areas whose name begins with the letters typed, with city,
// telephone code, pin code and state.
void frmLabCompany::cmdArea_Click() {
    Handle(edition_.windowName, QStringLiteral("cmdArea_Click"), OnFailure::LogOnly, [&] {
        db::Database& db = dbConn();
        // The letters in the area box are bound as values, as in fnLoad(), and the condition's SQL
        // ends the WHERE clause of the query below.
        const db::Condition typed = db.dialect().startsWith(QStringLiteral("a.Areaname"), txtArea->text());
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(db);
        search.SearchQuery(QStringLiteral("SELECT a.Areacode, a.Areaname, c.Cityname, c.Telephonecode, a.Pincode, "
                                          "s.Statename FROM Gen_Area a "
                                          "INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                                          "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE ")
                               + typed.sql,
                           typed.values);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" Areaname, cityname, Telephonecode, Pincode, Statename, Areacode "));
        search.SearchTitle(QStringLiteral("Area Search Wizard"));
        search.Execute();
        // Without a pick the address boxes keep what they had, and the focus goes back to the area
        // box for another try.
        if (!search.Returnstatus()) {
            txtArea->setEnabled(true);
            txtArea->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The return values count from 1 in the order of the select: 1 is the area code, 2 the
        // name, 3 the city, 4 the telephone code, 5 the pin code and 6 the state. Reordering the
        // select means renumbering these lines.
        txtArea->setText(search.Returnvalue(2));
        txtCity->setText(search.Returnvalue(3));
        // Cuts the area's pin code to what the edition allows: "12345678" becomes "123456" in the
        // pharmacy form and stays whole in the laboratory form, which takes 10 characters.
        txtPincode->setText(search.Returnvalue(5).left(edition_.pincodeLength));
        txtState->setText(search.Returnvalue(6));
        txtPhoneno->setFocus(Qt::OtherFocusReason);
    });
}

void frmLabCompany::openAreaMaster() {
    Handle(edition_.windowName, QStringLiteral("txtArea_KeyDown"), OnFailure::LogOnly, [&] {
        // A program that has not registered the area master does nothing on the key, without a
        // message.
        if (!ui::FormRegistry::has(QStringLiteral("frmArea")))
            return;
        // Created without a parent, so the unique_ptr is the sole owner and deletes the form on
        // return. The modal call comes back only after the dialog is closed, which keeps the form
        // alive for as long as it is used.
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(QStringLiteral("frmArea"), nullptr));
        if (auto* dialog = qobject_cast<QDialog*>(form.get()))
            ui::Modal::exec(*dialog);
    });
}

// Returning true means the key is used up. The area box is asked before the general keys, and that
// order matters: in the laboratory form F3 opens the area master from that box and starts a new
// company from elsewhere.
bool frmLabCompany::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier; taking it out lets that key count as a
    // plain Enter. Combinations with Shift, Ctrl or Alt do not reach the shortcuts below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (focus == txtArea) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
                cmdArea_Click();
                return true;
            }
            if (key == edition_.areaMasterKey) {
                openAreaMaster();
                return true;
            }
        }
        if (focus == txtcode && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Handle(edition_.windowName, QStringLiteral("txtcode_KeyDown"), OnFailure::LogOnly, [&] {
                // The code is read before fnCleartext() empties the box it stands in. Clearing
                // first also means that no values of the previous company remain if the code is
                // not found.
                currentCode_ = numberOf(txtcode->text());
                fnCleartext();
                fnDisplayDetails();
            });
            return true;
        }
        if (key == Qt::Key_F3) {
            btnNew_Click();
            return true;
        }
        if (key == Qt::Key_F11)
            return true;  // no preview
    }
    // Stands after the shortcuts and outside the modifier test, so F3 still works in the telephone
    // boxes, while other keys there pass the filter whatever modifier is held.
    if ((focus == txtPhoneno || focus == txtMobileno) && !phoneKeyPasses(*event))
        return true;
    if (apostropheAsBackquote(*event, focus))
        return true;
    return ui::Form::previewKey(event);
}

bool frmLabCompany::eventFilter(QObject* watched, QEvent* event) {
    // The name is put into capitals when the user leaves the box, not at each key. The event is
    // then passed on to the base, as the line edit still needs it to end its own focus state.
    if (event->type() == QEvent::FocusOut && watched == txtName)
        Handle(edition_.windowName, QStringLiteral("txtName_LostFocus"), OnFailure::LogOnly,
               [&] { upperCaseBox(*txtName); });
    return ui::Form::eventFilter(watched, event);
}

// Makes both editions available under their own form names; this has to run before one of them is
// opened through the registry.
void registerCompanyMasters() {
    ui::FormRegistry::add(QStringLiteral("frmLabCompany"), [](QWidget* parent) { return new frmLabCompany(parent); });
    ui::FormRegistry::add(QStringLiteral("frmPharmaCompany"),
                          [](QWidget* parent) { return new frmPharmaCompany(parent); });
}

}  // namespace tervian::masters
