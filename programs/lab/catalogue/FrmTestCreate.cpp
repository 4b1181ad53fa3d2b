/*
 * Runs the entry window for a laboratory test: its rates, department, sample, method, result type,
 * and the rows of properties that some types carry. masterConfig and the display methods describe
 * the table to the base form, showOwnFields moves a stored test into the boxes, and ownChecks,
 * ownValues and saveOwnRows take it back out. Properties travel from the editor boxes into the
 * grid, and saving reads the grid rather than the editor. EditRow and the button's caption
 * together decide whether the editor writes a new row or an existing one. typeOnEntry_,
 * sampleForced_ and NameEntered carry state between focus events, so code that fills the form has
 * to reset them too.
 */
#include "programs/lab/catalogue/FrmTestCreate.h"

#include "kit/forms/ColumnLimit.h"
#include "programs/lab/catalogue/CatalogueRecords.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/expression/Expression.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "programs/lab/catalogue/frmSample.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::dbConn;
using runtime::textOf;
using ui::Messages;

namespace {

// The type texts are data as well as captions: ownValues writes the chosen one to InputType and
// showOwnFields looks it up again by its text.
const QString MultiProperty = QStringLiteral("MultiProperty");
const QString TableType = QStringLiteral("Table");
const QString OnlyNumbers = QStringLiteral("Only Numbers");
// The button's caption is also its state. cmdAddsubtest_Click compares it with UpdateCaption, and
// with other text, including the "Add" it is built with, a press adds a property.
const QString AddCaption = QStringLiteral("Add Sub Test");
const QString UpdateCaption = QStringLiteral("Update Sub Test");

// Whole numbers, and numbers with a point and a leading minus.
const QRegularExpression WholeNumber(QStringLiteral("\\d*"));
// Every part is optional, so an empty box and a lone "-" both match; boundNumber turns those two
// into 0 when the value is saved.
const QRegularExpression SignedNumber(QStringLiteral("-?\\d*\\.?\\d*"));
// At most two digits after the point: "150.50" can be typed, while the third decimal of "150.505"
// is refused.
const QRegularExpression Amount(QStringLiteral("\\d*\\.?\\d{0,2}"));

// These words are what the grid stores for a mark. They must stay equal to the choices of the mark
// columns and to the "Yes" that loading and saving compare with.
QString yesNo(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A stored number as it was typed: no trailing zeros, whole numbers without a point.
QString numberText(const QVariant& value) {
    // NULL becomes an empty box instead of a 0 nobody entered.
    if (value.isNull())
        return {};
    // Fifteen significant digits drop the noise of binary fractions: 0.30000000000000004 shows as
    // 0.3, and 3.0 as 3.
    return QString::number(value.toDouble(), 'g', 15);
}

// Gives a bound the number to store for a typed text. An empty box or a lone minus sign becomes 0
// rather than NULL, so after a reload the bound shows as 0.
QVariant boundNumber(const QString& text) {
    const QString number = ui::leadingNumberText(text);
    return number.isEmpty() || number == QLatin1String("-") ? QVariant(0) : QVariant(number.toDouble());
}

QVariant boundWhole(const QString& text) { return ui::leadingWholeNumber(text); }

// The validator is a child of the box and is destroyed with it. It restrains typing only; setText
// from code is not checked against it.
void filter(QLineEdit* box, const QRegularExpression& pattern) {
    box->setValidator(new QRegularExpressionValidator(pattern, box));
}

}  // namespace

// The order is the order of the list, and the first entry is the type of an empty form, because
// clearOwnFields selects index 0. Changing a text here would leave tests stored under the old one
// without a match in showOwnFields.
const QStringList& FrmTestCreate::typesOfTest() {
    static const QStringList types{OnlyNumbers,     QStringLiteral("Only Texts"), QStringLiteral("Paragraph"), TableType,
                                   QStringLiteral("Date"), QStringLiteral("Time"), MultiProperty};
    return types;
}

// The order is tied to the grid: entry i is marked in column Num + i, so the list and the five
// mark columns Num, Text, Date, Time and Head must change together. The first entry is also the
// one treated as numeric by cboPropertyType_Change and loadGridDataToCntl.
const QStringList& FrmTestCreate::propertyTypes() {
    static const QStringList types{QStringLiteral("Numeric"), QStringLiteral("Text"), QStringLiteral("Date"),
                                   QStringLiteral("Time"), QStringLiteral("Head")};
    return types;
}

// Starts from the settings shared by the laboratory masters and overrides what differs for tests.
// The aliases t, s, d and m used in the view columns are those given in viewFrom, so the two must
// be changed together.
masters::MasterConfig FrmTestCreate::masterConfig() {
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("FrmTestCreate");
    c.caption = QStringLiteral("Test Master");
    c.table = QStringLiteral("LAB_TestMaster");
    c.codeColumn = QStringLiteral("TestCode");
    c.nameColumn = QStringLiteral("TestName");
    c.nameLimit = 50;
    // A test's name may hold any character and need not be unique.
    c.allowedChars = QStringLiteral("!\"#$%&()*+<=>?@[\\]^{|}");
    // Several tests may share a name, which is why NameDisplayDetails has to choose one of them by
    // its code.
    c.uniqueNames = false;
    c.codeBox = QStringLiteral("TxtTestCode");
    c.nameBox = QStringLiteral("TxtTestName");
    c.viewBox = QStringLiteral("txtTestView");
    c.searchLabel = QStringLiteral("Search by Test Name");
    c.searchTip = QStringLiteral("Enter the Name to Search");
    c.entryHeading = QStringLiteral("Test Details");
    c.codeLabel = QStringLiteral("Test Code");
    c.nameLabel = QStringLiteral(" Name");
    c.viewHeading = QStringLiteral("Test Master Details");
    c.viewLabel = QStringLiteral("Test Name Start With");
    c.tips.viewBox = QStringLiteral("Enter Test Master Name Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Test Master characters");
    useLabPageTips(c.tips);
    c.searchHeaders = {QStringLiteral("Test code"), QStringLiteral(" Test Name")};
    c.msgInvalidCode = QStringLiteral("Invalid Test code");
    c.msgBlankName = QStringLiteral("Test name should not be blank");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Test");
    c.createdByColumn = QStringLiteral("CreatedBy");
    c.createdDateColumn = QStringLiteral("CreatedDate");
    c.modifiedByColumn = QStringLiteral("ModifiedBy");
    c.modifiedDateColumn = QStringLiteral("ModifiedDate");
    c.viewColumns = {QStringLiteral("t.TestCode"), QStringLiteral("t.TestName"), QStringLiteral("t.Rate1"),
                     QStringLiteral("d.DeptName"), QStringLiteral("s.SampleName"), QStringLiteral("t.InputType"),
                     QStringLiteral("m.MethodName"), QStringLiteral("t.UOM"), QStringLiteral("t.normalvalue")};
    // Left joins keep a test in the list when a lookup has no match, for example a test without a
    // method, which is stored with MethodType 0.
    c.viewFrom = QStringLiteral("LAB_TestMaster t LEFT JOIN LAB_SAMPLE s ON s.SampleCode = t.SampleNo "
                                "LEFT JOIN LAB_depart d ON d.DeptCode = t.DeptNo "
                                "LEFT JOIN LAB_TestMethod m ON m.MethodCode = t.MethodType");
    c.viewNameExpression = QStringLiteral("t.TestName");
    c.viewOrder = QStringLiteral("t.TestCode");
    // Counted from zero in viewColumns, without the serial number: TestCode is 0, TestName 1 and
    // Rate1 2.
    c.rightAlignedViewColumns = {2};  // the rate
    // Ten captions for nine view columns, because the serial number comes first. The widths below
    // have ten entries for the same reason, and a new view column needs an entry in each string.
    c.viewCaptions = QStringLiteral("SL.~Test Code~Test Name~Rate~Department~Sample~Type Test~Method~Units~Normal Value");
    c.viewWidths = QStringLiteral("600~1200~3000~700~1800~1200~1400~1500~800~2400");
    c.emptyCaptions =
        QStringLiteral("Sno~Test Code~Test Name~Rate~Department~Sample~Type of Test~Method Name~Units~Normal Value");
    c.emptyWidths = QStringLiteral("600~1000~3000~700~1800~1200~1400~1400~800~2400");
    c.pageRows = 24;
    c.reportTemplate = QStringLiteral("crpTestMaster");
    c.reportQuery = QStringLiteral("vw_testmaster");
    return c;
}

// build comes first, since the two calls after it work on widgets that buildOwnFields creates.
// They are called directly because the type list is filled before its signal is connected, so its
// first selection reaches no handler. The form then opens as "Only Numbers", with the property
// line closed and the number boxes open.
FrmTestCreate::FrmTestCreate(QWidget* parent) : LabMasterForm(masterConfig(), 14, parent) {
    build();
    CboTypeOfTest_Click();
    Restore_Enable();
    typeOnEntry_ = CboTypeOfTest->currentText();
}

// Runs an event's work under a procedure name with the LogOnly failure mode. The callers in this
// form ignore the result, so code placed after a handle call runs whether or not the work
// succeeded.
bool FrmTestCreate::handle(const QString& procedure, const std::function<void()>& work) {
    return runtime::Handle(config().windowName, procedure, runtime::OnFailure::LogOnly, work);
}

// Creates the form's widgets and connects them. The order matters: boxes must exist before they
// are limited or laid out, and the lists are filled before their signals are connected so that
// filling them triggers no handler.
void FrmTestCreate::buildOwnFields(ui::FieldRows& fields) {
    TxtRate = makeBox("TxtRate", 50);
    TxtRate->setAlignment(Qt::AlignRight);
    TxtRate->setText(QStringLiteral("0.00"));
    // The rates are money shown with their paise ("0.00", a stored "150.50"): the boxes take
    // the point as every amount box does, so that a rate with paise can be typed and the
    // rate shown typed over; digits alone would store 15050 for it.
    filter(TxtRate, Amount);
    // The second rate has a box that is hidden but still in use: showOwnFields puts Rate2 in it
    // and ownValues writes it back, so saving an edited test keeps its second rate.
    txtrate2 = makeBox("txtrate2", 50);
    filter(txtrate2, Amount);
    txtrate2->hide();
    fields.add(QStringLiteral("Rate"), TxtRate);

    // Builds one of the three lookups, department, sample or method, from its object names, table
    // and columns. The tips are given in the order box, search button, add button.
    const auto lookup = [this](const char* box, const char* search, const char* add, const char* table,
                               const char* name, const char* code, const char* master, const char* tips[3],
                               const char* read) {
        // The box takes the whole name its master stores: as long as the master's column.
        int length = 0;
        // The column length is a convenience, so a database error here must not stop the window
        // from being built; length then stays 0.
        try {
            length = ui::textColumnLength(runtime::dbConn(), QString::fromLatin1(table), QString::fromLatin1(name))
                         .value_or(0);
        } catch (const db::DbError&) {
            // no connection: no limit to read
        }
        const ui::LookupSpec spec{QString::fromLatin1(box), QString::fromLatin1(search), QString::fromLatin1(add),
                                  QString::fromLatin1(table), QString::fromLatin1(name), QString::fromLatin1(code),
                                  QString::fromLatin1(master), QString::fromLatin1(tips[0]), QString::fromLatin1(tips[1]),
                                  QString::fromLatin1(tips[2]), length, QString::fromLatin1(read),
                                  masters::oneColumnLookup};
        // textEdited fires for the user's typing and not for setText, so a name filled in by the
        // program does not wipe the code that came with it. ownChecks later refuses a name whose
        // code is 0.
        auto* field = new ui::LookupField(spec, this);
        // The box holds a code only for the name it shows: typing over it forgets the code.
        connect(field->nameBox(), &QLineEdit::textEdited, field,
                [field] { field->nameBox()->setProperty("tag", QString()); });
        return field;
    };
    const char* deptTips[3] = {"Enter the Department", "Click Here To Search Department", "Click Here To Add Department"};
    dept = lookup("TxtDept", "CmdDept", "CmdDepartment", "LAB_depart", "DeptName", "DeptCode", "frmTestDept", deptTips,
                  "SELECT DeptCode, DeptName, DeptType FROM LAB_depart WHERE DeptCode = ?");
    const char* sampleTips[3] = {"Enter or Search Sample", "Click Here To Search Sample", "Click Here To Add Sample"};
    sample = lookup("txtsample", "CmdSample", "cmdGenericmaster", "LAB_SAMPLE", "SampleName", "SampleCode", "frmSample",
                    sampleTips, "SELECT SampleCode, SampleName FROM LAB_SAMPLE WHERE SampleCode = ?");
    const char* methodTips[3] = {"Enter or Select the Test Method", "Click Here To Search Method",
                                 "Click Here To Add Test Method"};
    method = lookup("TxtTestMethod", "CmdTestMethod", "btnTestMethod", "LAB_TestMethod", "MethodName", "MethodCode",
                    "frmTestMethod", methodTips,
                    "SELECT MethodCode, MethodName FROM LAB_TestMethod WHERE MethodCode = ?");
    fields.add(QStringLiteral("Department"), dept);
    fields.add(QStringLiteral("Sample"), sample);
    fields.add(QStringLiteral("Method"), method);
    // The department's type is applied on two routes: here when one is picked, and in eventFilter
    // when the name box loses focus.
    connect(dept, &ui::LookupField::picked, this, [this] { handle(QStringLiteral("CmdDept_Click"), [&] { applyDepartmentType(); }); });
    // eventFilter learns that the user has left the department through this; without it a typed
    // department would not force or free the sample.
    dept->nameBox()->installEventFilter(this);

    CboTypeOfTest = new QComboBox(this);
    CboTypeOfTest->setObjectName(QStringLiteral("CboTypeOfTest"));
    CboTypeOfTest->setToolTip(QStringLiteral("Select the Type of the Test"));
    CboTypeOfTest->addItems(typesOfTest());
    // The filter sees the focus enter and leave the list. Entry records the type, and leaving
    // compares with it to decide whether the parameters are emptied.
    CboTypeOfTest->installEventFilter(this);
    fields.add(QStringLiteral("Type of Test"), CboTypeOfTest);
    chkisspecial = new QCheckBox(QStringLiteral("Is Special"), this);
    chkisspecial->setObjectName(QStringLiteral("chkisspecial"));
    fields.addUnlabelled(chkisspecial);

    // The parameters of the test's single result, or of the property being edited.
    auto* others = ui::groupBox(this, QStringLiteral("frameOtherlValue"), QStringLiteral("Others"));
    // These boxes do two jobs. For a test with a single result they hold the test's own
    // parameters; for a "Table" or "MultiProperty" test they edit one property, which
    // cmdAddsubtest_Click copies to the grid.
    ui::FieldRows params(*others, 2);
    TxtUnits = makeBox("TxtUnits", 50, "Enter the Units");
    Txtdigits = makeBox("Txtdigits", 50, "Enter Digits");
    txtdecimals = makeBox("txtdecimals", 50, "Enter the Decimals");
    TxtDefaultValue = makeBox("TxtDefaultValue", 20, "Enter Default Value");
    TxtLowerBound = makeBox("TxtLowerBound", 50, "Enter Lower Range");
    TxtUpperBound = makeBox("TxtUpperBound", 50, "Enter Upper Range");
    txtformula = makeBox("txtformula", 0, "Enter the Formula");
    txtValidation = makeBox("txtValidation", 0, "Enter Validation");
    txttblcaption = makeBox("txttblcaption", 0, "Enter the Caption");
    filter(Txtdigits, WholeNumber);
    filter(txtdecimals, WholeNumber);
    filter(TxtLowerBound, SignedNumber);
    filter(TxtUpperBound, SignedNumber);
    // Matches the property type the form opens with, "Numeric". cboPropertyType_Change replaces or
    // removes this filter as the type changes.
    filter(TxtDefaultValue, SignedNumber);
    ChkIsPickList = new QCheckBox(QStringLiteral("Is &PickList"), others);
    ChkIsPickList->setObjectName(QStringLiteral("ChkIsPickList"));
    ChkIsPickList->setToolTip(QStringLiteral("Click Here to PickList"));
    chkIsculture = new QCheckBox(QStringLiteral("Is Culture"), others);
    chkIsculture->setObjectName(QStringLiteral("chkIsculture"));
    chkIsculture->setToolTip(QStringLiteral("Click Here to Culture"));
    params.add(QStringLiteral("Units"), TxtUnits);
    params.add(QStringLiteral("Decimals"), txtdecimals);
    params.add(QStringLiteral("Digits"), Txtdigits);
    params.add(QStringLiteral("Default Value"), TxtDefaultValue);
    params.add(QStringLiteral("Lower"), TxtLowerBound);
    params.add(QStringLiteral("Upper"), TxtUpperBound);
    params.add(QStringLiteral("Formula"), txtformula, 2);
    params.add(QStringLiteral("Validation"), txtValidation, 2);
    params.add(QStringLiteral("Tbl Caption"), txttblcaption, 2);
    params.addUnlabelled(ChkIsPickList);
    params.addUnlabelled(chkIsculture);

    auto* subtest = ui::groupBox(this, QStringLiteral("framesubtest"), QString());
    ui::FieldRows editor(*subtest, 2);
    txtpropertydesc = makeBox("txtpropertydesc", 60, "Enter the Property Name");
    // A property's texts are its row's; its figures and the rates are numbers.
    ui::limitToColumns(QStringLiteral("LAB_SubTest"), {{txtpropertydesc, "propertyname"}, {TxtUnits, "uom"},
                                                      {txtValidation, "ruleValidation"}, {txttblcaption, "caption"}});
    // Fldlength, the decimals, the bounds and the rates go to the database as numbers, so no text
    // column gives these boxes a length.
    ui::markNotStored({Txtdigits, txtdecimals, TxtLowerBound, TxtUpperBound, TxtRate, txtrate2});
    cboPropertyType = new QComboBox(subtest);
    cboPropertyType->setObjectName(QStringLiteral("cboPropertyType"));
    cboPropertyType->setToolTip(QStringLiteral("Select the Property Type"));
    cboPropertyType->addItems(propertyTypes());
    chksubhead = new QCheckBox(QStringLiteral("Is Sub Head"), subtest);
    chksubhead->setObjectName(QStringLiteral("chksubhead"));
    chksubhead->setToolTip(QStringLiteral("Click Here to Subhead"));
    cmdAddsubtest = ui::commandButton(subtest, QStringLiteral("cmdAddsubtest"), QStringLiteral("Add"),
                                      QStringLiteral("Click here To Add SubTest"));
    // The two labels are kept as members because CboTypeOfTest_Click and chksubhead_Click enable
    // and disable them along with their boxes.
    lblpropertyname = ui::fieldLabel(subtest, QStringLiteral("Property Name"), QStringLiteral("lblpropertyname"));
    lblpropertytype = ui::fieldLabel(subtest, QStringLiteral("Property Type"), QStringLiteral("lblpropertytype"));
    editor.add(lblpropertyname, txtpropertydesc);
    editor.add(lblpropertytype, cboPropertyType);
    editor.addUnlabelled(chksubhead);
    editor.addUnlabelled(cmdAddsubtest);

    auto* normal = ui::groupBox(this, QStringLiteral("frameNormalValue"), QStringLiteral("Normal Value"));
    txtNormalValue = new QPlainTextEdit(normal);
    txtNormalValue->setObjectName(QStringLiteral("txtNormalValue"));
    txtNormalValue->setToolTip(QStringLiteral("Enter the Normal Value"));
    // Tab moves on to the next field, as in the single-line boxes, instead of putting a tab
    // character into the normal value.
    txtNormalValue->setTabChangesFocus(true);
    txtNormalValue->setFixedHeight(txtNormalValue->fontMetrics().lineSpacing() * 3);
    (new QVBoxLayout(normal))->addWidget(txtNormalValue);
    // The parameters beside the property editor and the normal value, not under them: the
    // window keeps its property grid and its Save on a 1366x768 screen.
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("fraParameters"));
    auto* sideBySide = new QHBoxLayout(middle);
    sideBySide->setContentsMargins(0, 0, 0, 0);
    // The parameters and the editor side share the width 3 to 2.
    sideBySide->addWidget(others, 3);
    auto* editorSide = new QVBoxLayout;
    editorSide->addWidget(subtest);
    editorSide->addWidget(normal);
    sideBySide->addLayout(editorSide, 2);
    fields.addUnlabelled(middle);

    auto* grid = ui::groupBox(this, QStringLiteral("framemultitext"), QString());
    // Widths are given in characters and converted at 120 twips each, so 20.75 becomes 2490. The
    // cells are locked: a property is changed by loading its row into the editor and writing it
    // back.
    const auto column = [](const char* header, double characters) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .widthTwips = characters * 120, .locked = true};
    };
    // The marks of a property (a pick list, a culture list, its input type) are "Yes" or
    // "No": "Date" names the type, the column holds no date.
    const auto mark = [](const char* header, double characters) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .kind = ui::CellKind::Combo,
                              .widthTwips = characters * 120, .items = {QStringLiteral("Yes"), QStringLiteral("No")},
                              .locked = true};
    };
    // The order of these columns is what Property, PickList, Num, Units and the other column names
    // index. Inserting or moving one means changing those names as well, or values are read and
    // written under the wrong heading.
    FpsProperty = new ui::EntryGrid(grid, QStringLiteral("FpsProperty"),
                                    {column("Property", 20.75), mark("PickList", 8), mark("Culture List", 11.75),
                                     mark("Num", 5.75), mark("Text", 4.75), mark("Date", 4.75),
                                     mark("Time", 5.25), mark("Head", 5.75), column("Units", 6.62),
                                     column("Fld Len", 11), column("Dec", 4.87), column("Normal Value", 13.5),
                                     column("Min", 5), column("Max", 5.37), column("Formula", 18.37),
                                     column("Validation Rule", 13.12), column("Table Header", 19.75),
                                     column("Default Value", 17.5)},
                                    1);
    (new QVBoxLayout(grid))->addWidget(FpsProperty);
    fields.addUnlabelled(grid);

    // Connected after addItems. From here on a selection made by code, as in showOwnFields and
    // clearOwnFields, runs the handler too, provided the index really changes.
    connect(CboTypeOfTest, &QComboBox::currentIndexChanged, this,
            [this] { handle(QStringLiteral("CboTypeOfTest_Click"), [&] { CboTypeOfTest_Click(); }); });
    connect(cboPropertyType, &QComboBox::currentIndexChanged, this,
            [this] { handle(QStringLiteral("cboPropertyType_LostFocus"), [&] { cboPropertyType_Change(); }); });
    // toggled also fires for setChecked, so clearing the form, showing a test and a failed
    // property check all run chksubhead_Click when they change the box.
    connect(chksubhead, &QCheckBox::toggled, this,
            [this] { handle(QStringLiteral("chksubhead_Click"), [&] { chksubhead_Click(); }); });
    connect(cmdAddsubtest, &QPushButton::clicked, this, &FrmTestCreate::cmdAddsubtest_Click);
    connect(FpsProperty, &QTableWidget::cellClicked, this,
            [this](int row) { handle(QStringLiteral("FpsProperty_Click"), [&] { loadGridDataToCntl(row); }); });
    // Covers moving through the rows with the keyboard. Moving between cells of one row does not
    // reload it, which would discard what was changed in the editor. The focus test keeps out row
    // changes made by the form itself, such as ClearGrid while a test is being shown.
    connect(FpsProperty, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row >= 0 && row != previous && focusWidget() == FpsProperty)
            handle(QStringLiteral("FpsProperty_KeyDown"), [&] { loadGridDataToCntl(row); });
    });
    // A row the user inserts is loaded for filling; rows the form adds are not.
    connect(FpsProperty, &ui::EntryGrid::rowInserted, this, [this](int row) {
        // When cmdAddsubtest_Click or showOwnFields inserts a row, the focus is elsewhere and the
        // row is not loaded; loading it would overwrite the editor and turn the button to "Update
        // Sub Test".
        if (focusWidget() == FpsProperty)
            handle(QStringLiteral("FpsProperty_KeyDown"), [&] { loadGridDataToCntl(row); });
    });
    connect(FpsProperty, &ui::EntryGrid::rowRemoved, this, [this] {
        handle(QStringLiteral("FpsProperty_KeyDown"), [&] {
            if (FpsProperty->rowCount() == 0)
                FpsProperty->resetRows(1);  // never fewer than one row
            // After a removal the remembered index may point at a different row or past the end.
            // Forgetting it and restoring the add caption keeps the next press from overwriting
            // the wrong property.
            EditRow = -1;
            cmdAddsubtest->setText(AddCaption);
        });
    });
}

// (1) The property line follows the type of test.
void FrmTestCreate::CboTypeOfTest_Click() {
    // Opens or closes only the property's name, type, button and sub head box. The parameter boxes
    // are left to Restore_Enable, which runs when the user leaves the list.
    const bool on = hasProperties();
    for (QWidget* w : std::initializer_list<QWidget*>{chksubhead, lblpropertyname, txtpropertydesc, lblpropertytype,
                                                      cboPropertyType, cmdAddsubtest})
        w->setEnabled(on);
}

// The one place that decides whether a test has property rows. Field states, checks, trimming and
// saving all ask here, so a further type with properties needs to be added here as well as to
// typesOfTest.
bool FrmTestCreate::hasProperties() const {
    const QString type = CboTypeOfTest->currentText();
    return type == MultiProperty || type == TableType;
}

// (2) The field states of the type of test.
void FrmTestCreate::Restore_Enable() {
    // Sets the states from the type alone. For "Paragraph" both flags are false: digits, bounds,
    // default, formula and units close, while the pick list stays open. For "Only Numbers" it is
    // the reverse, and for the types with properties they are all open.
    const bool multi = hasProperties();
    const bool numbers = CboTypeOfTest->currentText() == OnlyNumbers;
    chksubhead->setEnabled(multi);
    ChkIsPickList->setEnabled(!numbers);
    chkIsculture->setEnabled(multi);
    for (QWidget* w : std::initializer_list<QWidget*>{Txtdigits, txtdecimals, TxtLowerBound, TxtUpperBound,
                                                      TxtDefaultValue, txtformula, TxtUnits})
        w->setEnabled(multi || numbers);
    txtNormalValue->setEnabled(true);
}

// Empties what belonged to the previous type. The validation rule, the table caption and the two
// check boxes are not touched here.
void FrmTestCreate::emptyParameters() {
    for (QLineEdit* box : {Txtdigits, txtdecimals, TxtLowerBound, TxtUpperBound, TxtDefaultValue, txtformula, TxtUnits})
        box->clear();
    txtNormalValue->clear();
}

// Leaving the type list: the field states, and the parameters emptied when the type changed.
void FrmTestCreate::CboTypeOfTest_LostFocus() {
    // Passing through the list with Tab leaves the parameters alone, because the text still equals
    // typeOnEntry_. Going from "Only Numbers" to "Date" empties them. The new type is recorded
    // afterwards, so leaving the list again does not empty them a second time.
    Restore_Enable();
    if (CboTypeOfTest->currentText() != typeOnEntry_)
        emptyParameters();
    typeOnEntry_ = CboTypeOfTest->currentText();
}

// (3) The table header serves the properties of a "Table" test; a numeric default
// takes a number only.
void FrmTestCreate::cboPropertyType_Change() {
    txttblcaption->setEnabled(CboTypeOfTest->currentText() == TableType);
    const bool numeric = cboPropertyType->currentText() == propertyTypes().first();
    // With "Numeric" a default of -1.5 can be typed but "Negative" cannot. For the other types
    // nullptr removes the filter so that any text is taken.
    TxtDefaultValue->setValidator(numeric ? new QRegularExpressionValidator(SignedNumber, TxtDefaultValue) : nullptr);
}

// (11) Is Sub Head opens and closes the editor and the grid.
void FrmTestCreate::chksubhead_Click() {
    // Opens digits, decimals and bounds without regard to the type of test. Methods that set the
    // check box from code therefore call Restore_Enable after it to get the states of the type
    // back.
    const bool on = chksubhead->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddsubtest, txtpropertydesc, cboPropertyType, lblpropertytype,
                                                      lblpropertyname, Txtdigits, txtdecimals, TxtLowerBound,
                                                      TxtUpperBound, FpsProperty})
        w->setEnabled(on);
}

// (5) A property may be added when it has a name and type and a sound range.
bool FrmTestCreate::subTestAddtionvalidation() {
    const auto fail = [this](const char* text, QWidget* box) {
        Messages::show(QString::fromLatin1(text), messageTitle(), Messages::Icon::None);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (txtpropertydesc->text().trimmed().isEmpty())
        return fail("Property Desription is mandatory", txtpropertydesc);
    if (cboPropertyType->currentText().trimmed().isEmpty())
        return fail("Propertty Type is mandatory", cboPropertyType);
    const QString lower = TxtLowerBound->text().trimmed();
    const QString upper = TxtUpperBound->text().trimmed();
    if (!lower.isEmpty() && upper.isEmpty())
        return fail("Upper bound is Mandatory", TxtUpperBound);
    if (!upper.isEmpty() && lower.isEmpty())
        return fail("Lower bound is Mandatory", TxtLowerBound);
    // Compared as numbers, not as text: a range of 9 to 10 passes, although "10" sorts before "9".
    // Two empty bounds compare equal and pass.
    if (ui::leadingNumber(upper) < ui::leadingNumber(lower))
        return fail("Range Min must be less than Max", TxtLowerBound);
    // ownChecks repeats this test for the grid, since rows loaded from the database have not
    // passed through here.
    for (QLineEdit* box : {txtformula, txtValidation})
        if (expr::nestsTooDeeply(box->text())) {
            Messages::show(expr::tooDeepMessage(), messageTitle(), Messages::Icon::None);
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

// (4) Adds the editor's property as a row, or writes it over the row loaded.
void FrmTestCreate::cmdAddsubtest_Click() {
    // The whole step runs inside handle; a failed validation returns from the inner function and
    // leaves the editor, the caption and EditRow as they were.
    handle(QStringLiteral("cmdAddsubtest_Click"), [&] {
        if (!subTestAddtionvalidation())
            return;
        int row = EditRow;
        // A row is overwritten only if the caption says update and EditRow still lies in the grid.
        // Otherwise the last row is used if it has no name, else a new one is appended. On a fresh
        // grid with one empty row the first property goes to row 0 and the second to a new row 1.
        // An empty row further up is not filled, because a row's position matters when it is
        // saved.
        if (cmdAddsubtest->text() != UpdateCaption || row < 0 || row >= FpsProperty->rowCount()) {
            row = FpsProperty->rowCount() - 1;
            if (row < 0 || !FpsProperty->text(row, Property).trimmed().isEmpty()) {
                row = FpsProperty->rowCount();
                FpsProperty->insertEmptyRow(row);
            }
        }
        FpsProperty->setText(row, Property, txtpropertydesc->text());
        FpsProperty->setText(row, PickList, yesNo(ChkIsPickList->isChecked()));
        FpsProperty->setText(row, Culture, yesNo(chkIsculture->isChecked()));
        // Marks one of the five type columns: for "Date", entry 2, column Num + 2 gets "Yes" and
        // the others "No". Writing the "No" as well clears the mark of the row's former type.
        for (int i = 0; i < propertyTypes().size(); ++i)
            FpsProperty->setText(row, Num + i, yesNo(cboPropertyType->currentText() == propertyTypes().at(i)));
        FpsProperty->setText(row, Units, TxtUnits->text());
        FpsProperty->setText(row, FldLen, Txtdigits->text());
        FpsProperty->setText(row, Dec, txtdecimals->text());
        FpsProperty->setText(row, Normal, txtNormalValue->toPlainText());
        FpsProperty->setText(row, Min, TxtLowerBound->text());
        FpsProperty->setText(row, Max, TxtUpperBound->text());
        FpsProperty->setText(row, Formula, txtformula->text());
        FpsProperty->setText(row, Default, TxtDefaultValue->text());
        FpsProperty->setText(row, Rule, txtValidation->text());
        FpsProperty->setText(row, Header, txttblcaption->text());
        // Must follow the copying above, since it empties the boxes that were just read.
        subTestcntlclear();
        TxtUnits->setFocus(Qt::OtherFocusReason);
        cmdAddsubtest->setText(AddCaption);
        // Goes with the caption reset above: both return to adding, so the next press does not
        // write over the row just finished.
        EditRow = -1;
    });
}

// (6) Loads a grid row into the editor; the next press of the button writes it back.
void FrmTestCreate::loadGridDataToCntl(int row) {
    // Guards against indexes that do not name a row, since the callers pass on what the grid's
    // signals report.
    if (row < 0 || row >= FpsProperty->rowCount())
        return;
    // EditRow and the update caption are set together, because cmdAddsubtest_Click overwrites a
    // row only when both agree.
    EditRow = row;
    cmdAddsubtest->setText(UpdateCaption);
    const auto yes = [&](int column) { return FpsProperty->text(row, column) == QLatin1String("Yes"); };
    txtpropertydesc->setText(FpsProperty->text(row, Property));
    ChkIsPickList->setChecked(yes(PickList));
    chkIsculture->setChecked(yes(Culture));
    // Finds the property type from the mark columns, the reverse of the loop in
    // cmdAddsubtest_Click. Selecting it also runs cboPropertyType_Change, which sets the filter of
    // the default value.
    for (int i = 0; i < propertyTypes().size(); ++i)
        if (yes(Num + i))
            cboPropertyType->setCurrentIndex(i);
    TxtUnits->setText(FpsProperty->text(row, Units));
    Txtdigits->setText(FpsProperty->text(row, FldLen));
    txtdecimals->setText(FpsProperty->text(row, Dec));
    txtNormalValue->setPlainText(FpsProperty->text(row, Normal));
    TxtLowerBound->setText(FpsProperty->text(row, Min));
    TxtUpperBound->setText(FpsProperty->text(row, Max));
    txtformula->setText(FpsProperty->text(row, Formula));
    TxtDefaultValue->setText(FpsProperty->text(row, Default));
    txtValidation->setText(FpsProperty->text(row, Rule));
    txttblcaption->setText(FpsProperty->text(row, Header));
    // A numeric property needs its digits and range, so these boxes are opened even if something
    // closed them before.
    if (cboPropertyType->currentText() == propertyTypes().first())
        for (QWidget* w : std::initializer_list<QWidget*>{Txtdigits, txtdecimals, TxtLowerBound, TxtUpperBound})
            w->setEnabled(true);
}

// (9) Resets the editor.
void FrmTestCreate::subTestcntlclear() {
    txtpropertydesc->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Txtdigits, txtdecimals, TxtLowerBound, TxtUpperBound,
                                                      TxtDefaultValue, ChkIsPickList, chkIsculture, txtformula,
                                                      txtNormalValue, TxtUnits, txtValidation, txttblcaption})
        w->setEnabled(true);
    for (QLineEdit* box : {Txtdigits, txtdecimals, TxtLowerBound, TxtUpperBound, TxtDefaultValue, txtformula, TxtUnits,
                           txtValidation, txttblcaption})
        box->clear();
    txtNormalValue->clear();
    ChkIsPickList->setChecked(false);
    chkIsculture->setChecked(false);
    cboPropertyType->setCurrentIndex(0);
}

// (10) One empty row.
void FrmTestCreate::ClearGrid() { FpsProperty->resetRows(1); }

// The entry emptied for a new test (fnCleartext and the new entry's own steps).
void FrmTestCreate::clearOwnFields() {
    TxtRate->clear();
    txtrate2->clear();
    dept->clear();
    sample->clear();
    method->clear();
    chksubhead->setChecked(false);
    txtpropertydesc->clear();
    for (QLineEdit* box : {TxtUnits, Txtdigits, txtdecimals, TxtDefaultValue, TxtUpperBound, TxtLowerBound, txtformula,
                           txtValidation, txttblcaption})
        box->clear();
    txtNormalValue->clear();
    for (QCheckBox* box : {ChkIsPickList, chkIsculture, chkisspecial})
        box->setChecked(false);
    CboTypeOfTest->setCurrentIndex(0);
    // Taken after the list is reset, so that leaving the list later is not mistaken for a change
    // of type.
    typeOnEntry_ = CboTypeOfTest->currentText();
    cboPropertyType->setCurrentIndex(0);
    ClearGrid();
    cmdAddsubtest->setText(AddCaption);
    EditRow = -1;
    NameEntered = false;
    sampleForced_ = false;
    // An imaging department may have closed the sample, so it is opened for the new test. The
    // check for null allows for a lookup without one of its buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{sample, sample->nameBox(), sample->searchButton(), sample->addButton()})
        if (w)
            w->setEnabled(true);
    Restore_Enable();
}

// An imaging department forces its sample; a laboratory department frees it again.
void FrmTestCreate::applyDepartmentType() {
    if (dept->nameBox()->text().trimmed().isEmpty())
        return;
    const QVariant type =
        dbConn().readValue(QStringLiteral("SELECT DeptType FROM LAB_depart WHERE DeptCode = ?"), {dept->code()});
    const int kind = type.isNull() ? 0 : type.toInt();
    const auto sampleOpen = [this](bool open) {
        for (QWidget* w : std::initializer_list<QWidget*>{sample->nameBox(), sample->searchButton(), sample->addButton()})
            if (w)
                w->setEnabled(open);
    };
    if (kind == 2 || kind == 3) {
        sample->setValue(kind == 2 ? ScanSample : XraySample,
                         kind == 2 ? QStringLiteral("SCAN") : QStringLiteral("X-RAY"));
        sampleOpen(false);
        sampleForced_ = true;
        // The sample is settled and its controls are closed, so the focus goes on to Save.
        btnSave->setFocus(Qt::OtherFocusReason);
    } else if (kind == 1) {
        sampleOpen(true);
        // Clears the sample only if this method put it there. Going from a scan department to a
        // laboratory one removes "SCAN", while a sample the user picked survives a change between
        // two laboratory departments.
        if (sampleForced_)
            sample->clear();
        sampleForced_ = false;
    }
}

// The aliases here are the ones qualified and ownDisplayColumns use. Left joins let a test without
// a method still be shown.
QString FrmTestCreate::displayFrom() const {
    return QStringLiteral("LAB_TestMaster t LEFT JOIN LAB_depart d ON d.DeptCode = t.DeptNo "
                          "LEFT JOIN LAB_SAMPLE s ON s.SampleCode = t.SampleNo "
                          "LEFT JOIN LAB_TestMethod m ON m.MethodCode = t.MethodType");
}

// The joined tables may have columns of the same name, so the test's own columns are named with
// its alias.
QString FrmTestCreate::qualified(const QString& column) const { return QStringLiteral("t.") + column; }

// The names after AS are the ones showOwnFields asks the query for. QSqlQuery gives an invalid
// value for a name it does not find, so a mismatch would show up as an empty field rather than as
// an error.
QStringList FrmTestCreate::ownDisplayColumns() const {
    return {QStringLiteral("t.Rate1 AS Rate1"),         QStringLiteral("t.Rate2 AS Rate2"),
            QStringLiteral("t.DeptNo AS DeptNo"),       QStringLiteral("d.DeptName AS DeptName"),
            QStringLiteral("t.SampleNo AS SampleNo"),   QStringLiteral("s.SampleName AS SampleName"),
            QStringLiteral("t.MethodType AS MethodType"), QStringLiteral("m.MethodName AS MethodName"),
            QStringLiteral("t.InputType AS InputType"), QStringLiteral("t.IsSubTest AS IsSubTest"),
            QStringLiteral("t.UOM AS UOM"),             QStringLiteral("t.Fldlength AS Fldlength"),
            QStringLiteral("t.DecimalPnt AS DecimalPnt"), QStringLiteral("t.Defaultvalue AS Defaultvalue"),
            QStringLiteral("t.MinValue AS MinValue"),   QStringLiteral("t.MaxValue AS MaxValue"),
            QStringLiteral("t.IsPicklist AS IsPicklist"), QStringLiteral("t.formula AS formula"),
            QStringLiteral("t.normalvalue AS normalvalue"), QStringLiteral("t.isSpecial AS isSpecial")};
}

// Fills the form from the joined row and then the grid from the property rows. Setting the type
// and Is Sub Head runs their handlers, which is why the field states are settled at the very end.
void FrmTestCreate::showOwnFields(const QSqlQuery& row) {
    const auto value = [&](const char* name) { return row.value(QString::fromLatin1(name)); };
    TxtRate->setText(db::Money::fromVariant(value("Rate1")).toString());
    txtrate2->setText(db::Money::fromVariant(value("Rate2")).toString());
    dept->setValue(value("DeptNo"), textOf(value("DeptName")));
    sample->setValue(value("SampleNo"), textOf(value("SampleName")));
    // MethodType 0 stands for no method, as ownValues writes it when the box is empty.
    if (value("MethodType").toInt() != 0)
        method->setValue(value("MethodType"), textOf(value("MethodName")));
    else
        method->clear();
    // The sample now comes from the stored test and not from applyDepartmentType, so a later move
    // to a laboratory department does not clear it.
    sampleForced_ = false;
    const int type = CboTypeOfTest->findText(textOf(value("InputType")));
    // An InputType that is not in the list leaves the current selection standing.
    if (type >= 0)
        CboTypeOfTest->setCurrentIndex(type);
    // Without this, leaving the list would compare with the previous test's type and could empty
    // the parameters just loaded.
    typeOnEntry_ = CboTypeOfTest->currentText();
    chksubhead->setChecked(value("IsSubTest").toInt() == 1);
    TxtUnits->setText(textOf(value("UOM")));
    // A NULL length, decimal count or bound shows as an empty box, a stored 0 as "0".
    Txtdigits->setText(numberText(value("Fldlength")));
    txtdecimals->setText(numberText(value("DecimalPnt")));
    TxtDefaultValue->setText(textOf(value("Defaultvalue")));
    TxtUpperBound->setText(numberText(value("MaxValue")));
    TxtLowerBound->setText(numberText(value("MinValue")));
    txtformula->setText(textOf(value("formula")));
    ChkIsPickList->setChecked(value("IsPicklist").toInt() == 1);
    chkisspecial->setChecked(value("isSpecial").toInt() == 1);
    txtNormalValue->setPlainText(textOf(value("normalvalue")));

    // The properties, each in the row of its code, so that saving again keeps the codes
    // the results already refer to.
    ClearGrid();
    // The index belonged to the rows of the previous test.
    EditRow = -1;
    cmdAddsubtest->setText(AddCaption);
    // Property rows are read only when the test is stored with IsSubTest 1, the flag ownValues
    // derives from writesSubTests.
    if (chksubhead->isChecked()) {
        const QList<CatalogueProperty> stored = storedTestProperties(currentCode());
        for (int r = 0; r < stored.size(); ++r) {
            const CatalogueProperty& p = stored[r];
            // The place is skipped but keeps its row number. With places 0 and 2 stored and 1 not,
            // row 0 is filled, then rows 1 and 2 are added and row 2 is filled; row 1 stays empty,
            // and saveOwnRows passes it on as an empty property.
            if (!p.stored)
                continue;  // a place no row holds
            while (FpsProperty->rowCount() <= r)
                FpsProperty->insertEmptyRow(FpsProperty->rowCount());
            FpsProperty->setText(r, Property, p.name);
            FpsProperty->setText(r, PickList, yesNo(p.pickList));
            FpsProperty->setText(r, Culture, yesNo(p.culture));
            for (int i = 0; i < propertyTypes().size(); ++i)
                FpsProperty->setText(r, Num + i, yesNo(p.inputType == propertyTypes().at(i)));
            FpsProperty->setText(r, Units, p.units);
            FpsProperty->setText(r, FldLen, numberText(p.fieldLength));
            FpsProperty->setText(r, Dec, numberText(p.decimals));
            FpsProperty->setText(r, Default, p.defaultValue);
            FpsProperty->setText(r, Min, numberText(p.minValue));
            FpsProperty->setText(r, Max, numberText(p.maxValue));
            FpsProperty->setText(r, Formula, p.formula);
            FpsProperty->setText(r, Normal, p.normalValue);
            FpsProperty->setText(r, Rule, p.rule);
            FpsProperty->setText(r, Header, p.caption);
        }
    }
    // Has to be last: checking Is Sub Head opened or closed boxes without regard to the type of
    // test.
    Restore_Enable();
}

// The checks of the test's own fields, after its name.
masters::MasterForm::CheckResult FrmTestCreate::ownChecks() {
    if (TxtRate->text().trimmed().isEmpty()) {
        failCheck(QStringLiteral(" Rate should not be blank"), *TxtRate);
        return CheckResult::Fail;
    }
    const auto lookupCheck = [this](ui::LookupField* field, const char* blank, const char* invalid) {
        if (field->nameBox()->text().trimmed().isEmpty()) {
            failCheck(QString::fromLatin1(blank), *field->nameBox());
            return false;
        }
        // A name without a code was typed and not matched to a record; saving it would store 0 as
        // the department or sample.
        if (field->code() == 0) {
            failCheck(QString::fromLatin1(invalid), *field->nameBox());
            return false;
        }
        return true;
    };
    if (!lookupCheck(dept, " Department should not be blank", "Select valid Department")
        || !lookupCheck(sample, " Sample should not be blank", "Select valid Sample"))
        return CheckResult::Fail;
    if (!method->nameBox()->text().trimmed().isEmpty() && method->code() == 0) {
        failCheck(QStringLiteral("Select valid Method"), *method->nameBox());
        return CheckResult::Fail;
    }
    if (CboTypeOfTest->currentText().trimmed().isEmpty()) {
        failCheck(QStringLiteral("Type of Test should not be blank"), *CboTypeOfTest);
        return CheckResult::Fail;
    }
    if (hasProperties() && FpsProperty->filledRowCount() == 0) {
        // Checking Is Sub Head opens the property editor through chksubhead_Click, so that the
        // property name box is enabled and can take the focus.
        chksubhead->setChecked(true);
        failCheck(QStringLiteral("Atleast One property required"), *txtpropertydesc);
        return CheckResult::Fail;
    }
    // A formula or rule nested too deeply is refused where it is typed, also one of a
    // property row written before the check existed.
    if (!hasProperties()) {
        // Without properties the formula and rule are those in the boxes.
        for (QLineEdit* box : {txtformula, txtValidation})
            if (expr::nestsTooDeeply(box->text())) {
                failCheck(expr::tooDeepMessage(), *box);
                return CheckResult::Fail;
            }
    } else {
        // With properties the grid is what gets saved, so each row is checked there, and the
        // message starts with the property's name to show which row is meant.
        for (int row = 0; row < FpsProperty->rowCount(); ++row)
            for (const int column : {int(Formula), int(Rule)})
                if (expr::nestsTooDeeply(FpsProperty->text(row, column))) {
                    failCheck(FpsProperty->text(row, Property).trimmed() + QStringLiteral(": ") + expr::tooDeepMessage(),
                              *FpsProperty);
                    return CheckResult::Fail;
                }
    }
    return CheckResult::Pass;
}

// A new test with properties keeps its parameters in the property rows only.
void FrmTestCreate::trimOwnFields() {
    // The boxes may still hold a property that was being edited. ownValues reads the same boxes,
    // so once emptied they give the test blank texts and bounds of 0. An existing test is left as
    // it is.
    if (adding() && hasProperties()) {
        for (QLineEdit* box : {TxtUnits, Txtdigits, txtdecimals, TxtDefaultValue, TxtUpperBound, TxtLowerBound, txtformula,
                               txtValidation, txttblcaption})
            box->clear();
        txtNormalValue->clear();
        ChkIsPickList->setChecked(false);
        chkIsculture->setChecked(false);
    }
}

// True when the type has properties and at least one row has a name. A grid with only its empty
// starting row does not count, so the flag is not set for a test without properties.
bool FrmTestCreate::writesSubTests() const {
    if (!hasProperties())
        return false;
    for (int row = 0; row < FpsProperty->rowCount(); ++row)
        if (!FpsProperty->text(row, Property).trimmed().isEmpty())
            return true;
    return false;
}

// The column names pair with those read in showOwnFields, so a field added to one belongs in the
// other. A blank method name stores 0 whatever code the lookup still holds, and blank bounds are
// stored as 0.
QList<masters::ColumnValue> FrmTestCreate::ownValues() const {
    QList<masters::ColumnValue> values{
        {QStringLiteral("Rate1"), db::Money::fromString(TxtRate->text().trimmed()).toVariant()},
        {QStringLiteral("Rate2"), db::Money::fromString(txtrate2->text().trimmed()).toVariant()},
        {QStringLiteral("DeptNo"), dept->code()},
        {QStringLiteral("SampleNo"), sample->code()},
        {QStringLiteral("InputType"), CboTypeOfTest->currentText()},
        {QStringLiteral("MethodType"), method->nameBox()->text().trimmed().isEmpty() ? 0 : method->code()},
        {QStringLiteral("IsSubTest"), writesSubTests() ? 1 : 0},
        {QStringLiteral("UOM"), TxtUnits->text()},
        {QStringLiteral("Fldlength"), boundWhole(Txtdigits->text())},
        {QStringLiteral("DecimalPnt"), boundWhole(txtdecimals->text())},
        {QStringLiteral("Defaultvalue"), TxtDefaultValue->text()},
        {QStringLiteral("MinValue"), boundNumber(TxtLowerBound->text())},
        {QStringLiteral("MaxValue"), boundNumber(TxtUpperBound->text())},
        {QStringLiteral("IsPicklist"), ChkIsPickList->isChecked() ? 1 : 0},
        {QStringLiteral("isSpecial"), chkisspecial->isChecked() ? 1 : 0},
        {QStringLiteral("formula"), txtformula->text()},
        {QStringLiteral("normalvalue"), txtNormalValue->toPlainText()},
    };
    // Only a new test is made active here; an edit does not touch Activeflag. The new row also
    // gets its creator and today's date as its first modification.
    if (adding())
        values << masters::ColumnValue{QStringLiteral("Activeflag"), 1}
               << masters::ColumnValue{QStringLiteral("ModifiedBy"), creator()}
               << masters::ColumnValue{QStringLiteral("ModifiedDate"), QDate::currentDate()};
    return values;
}

// The property rows, written again on every save inside its transaction.
masters::SaveResult FrmTestCreate::saveOwnRows(qint32 code) {
    QList<CatalogueProperty> properties;
    if (hasProperties()) {
        for (int row = 0; row < FpsProperty->rowCount(); ++row) {
            CatalogueProperty p;
            p.name = FpsProperty->text(row, Property);
            // An unnamed row is still added, as an empty property, to hold its place. If it were
            // dropped, the properties below it would move up and take codes that results already
            // use for others.
            if (!p.name.trimmed().isEmpty()) {
                // Reads the type back from the mark columns. If more than one says "Yes", the last
                // one counts; if none does, the type stays as it was constructed.
                for (int i = 0; i < propertyTypes().size(); ++i)
                    if (FpsProperty->text(row, Num + i) == QLatin1String("Yes"))
                        p.inputType = propertyTypes().at(i);
                const auto yes = [&](int column) { return FpsProperty->text(row, column) == QLatin1String("Yes"); };
                p.units = FpsProperty->text(row, Units);
                // Length and decimals go through boundWhole and the bounds through boundNumber,
                // the same conversions ownValues uses for a test with a single result.
                p.fieldLength = boundWhole(FpsProperty->text(row, FldLen));
                p.decimals = boundWhole(FpsProperty->text(row, Dec));
                p.defaultValue = FpsProperty->text(row, Default);
                p.minValue = boundNumber(FpsProperty->text(row, Min));
                p.maxValue = boundNumber(FpsProperty->text(row, Max));
                p.pickList = yes(PickList);
                p.formula = FpsProperty->text(row, Formula);
                p.normalValue = FpsProperty->text(row, Normal);
                p.rule = FpsProperty->text(row, Rule);
                p.caption = FpsProperty->text(row, Header);
                p.culture = yes(Culture);
            }
            properties << p;
        }
    }
    saveTestProperties(code, properties, creator());
    return SaveResult::saved(code);
}

// The base form deletes the test itself; its property rows are removed here by the same code.
masters::SaveResult FrmTestCreate::deleteOwnRows(qint32 code) {
    deleteTestProperties(code);
    return SaveResult::saved(code);
}

// Leaving a name typed with Enter shows the test of that name.
void FrmTestCreate::NameDisplayDetails() {
    const QString name = txtname->text().trimmed();
    if (name.isEmpty())
        return;
    db::Database& db = dbConn();
    // Names can repeat, so the order by code with a limit of one picks the lowest: of codes 12 and
    // 40 with the same name, 12 is shown.
    QSqlQuery query = db.read(
        QStringLiteral("SELECT TestCode FROM LAB_TestMaster WHERE TestName = ? ORDER BY TestCode") + db.dialect().limit(1),
        {name});
    if (!query.next())
        return;
    displayCode(query.value(0).toInt());
    // If the form is no longer adding, a test has been shown. The focus goes to its rate with the
    // text selected, so typing replaces it.
    if (!adding()) {
        TxtRate->setFocus(Qt::OtherFocusReason);
        TxtRate->selectAll();
    }
}

bool FrmTestCreate::eventFilter(QObject* watched, QEvent* event) {
    // The base filter sees each event first and its answer is what is returned; the work below
    // only reacts to focus changes and does not consume them.
    const bool used = LabMasterForm::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtname && NameEntered)
            handle(QStringLiteral("TxtTestName_LostFocus"), [&] { NameDisplayDetails(); });
        else if (watched == CboTypeOfTest)
            handle(QStringLiteral("CboTypeOfTest_LostFocus"), [&] { CboTypeOfTest_LostFocus(); });
        else if (watched == dept->nameBox())
            handle(QStringLiteral("TxtDept_LostFocus"), [&] { applyDepartmentType(); });
    } else if (event->type() == QEvent::FocusIn && watched == CboTypeOfTest) {
        // Remembers the type as the user arrives, the value CboTypeOfTest_LostFocus compares with.
        typeOnEntry_ = CboTypeOfTest->currentText();
    }
    return used;
}

bool FrmTestCreate::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Marks that the name was confirmed with Enter, which eventFilter requires before it looks up
    // the test. The key is not consumed here and still goes to the base form.
    if (enter && focus == txtname)
        NameEntered = true;
    // Plain Insert opens the master for the field in focus. With a modifier, as in Shift+Insert
    // for pasting, the key is left to the base form, and so is Insert pressed in other fields, the
    // property grid included.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        if (focus == dept->nameBox()) {
            handle(QStringLiteral("TxtDept_KeyDown"), [&] { Open_MasterByType(QStringLiteral("DEPATMENT")); });
            // The key counts as handled even if opening the master failed, because handle's result
            // is not looked at.
            return true;
        }
        if (focus == sample->nameBox()) {
            handle(QStringLiteral("TxtSample_KeyDown"), [&] { Open_MasterByType(QStringLiteral("SAMPLE")); });
            return true;
        }
    }
    return LabMasterForm::previewKey(event);
}

}  // namespace tervian::lab
