/*
 * Serves many reports with one form, shaped by the entry pharmaReportType() finds for the
 * program's ReportType. The constructor builds all the panels, hides them and shows those the
 * entry asks for, so ReportType has to be set before the form is created. Executing validates the
 * filters, checks the preview right, gathers the values through choice() and hands a run to
 * preview(). The type is looked up again at each of these stages, so a change while the form is
 * open would leave the panels and the run at odds.
 */
#include "programs/pharmacy/reports/frmPharmaReports.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tervian::pharma {

const QString frmPharmaReports::FormName = QStringLiteral("frmPharmaReports");

namespace {

constexpr int BoxLength = 15;
// fnShow() moves the picker from here only for a type with its own fromDateLeft.
constexpr int FromDateLeft = 1400;  // dtpFromdate's design place, in twips

// Places a control of a panel, its place and size in twips.
void place(QWidget* control, int left, int top, int width, int height = 315) {
    control->setGeometry(ui::twipsToPixels(left, control), ui::twipsToPixels(top, control),
                         ui::twipsToPixels(width, control), ui::twipsToPixels(height, control));
}

QGroupBox* panel(QWidget* parent, const char* name, const QString& title, int heightTwips) {
    QGroupBox* box = ui::groupBox(parent, QString::fromLatin1(name), title);
    // The controls inside are placed by coordinates, without a layout, so the box cannot take its
    // height from them.
    box->setFixedHeight(ui::twipsToPixels(heightTwips, parent));
    return box;
}

// A text box of a panel with its label on the left, on one line of the panel.
struct BoxLine {
    // The label's object name; the text it shows is the caption.
    const char* label;
    const char* caption;
    const char* name;
    const char* tip;
    int top;             // twips
    int boxLeft = 3000;  // twips
};

QLineEdit* labelledBox(QWidget* panel, const BoxLine& line) {
    // The label ends 60 twips short of the box: with boxLeft 3000 it runs from 240 to 2940.
    place(ui::fieldLabel(panel, QString::fromLatin1(line.caption), QString::fromLatin1(line.label)), 240, line.top,
          line.boxLeft - 300);
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QString::fromLatin1(line.name));
    edit->setMaxLength(BoxLength);
    edit->setToolTip(QString::fromLatin1(line.tip));
    place(edit, line.boxLeft, line.top - 40, 2400);
    return edit;
}

QDateEdit* picker(QWidget* parent, const char* name, const char* tip) {
    auto* date = new QDateEdit(QDate::currentDate(), parent);
    date->setObjectName(QString::fromLatin1(name));
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setToolTip(QString::fromLatin1(tip));
    return date;
}

// A box's text, or the stand-in when it holds blanks only; letters around blanks go untrimmed.
QString lettersOr(const QLineEdit& box, const QString& blank) {
    return box.text().trimmed().isEmpty() ? blank : box.text();
}

}  // namespace

frmPharmaReports::frmPharmaReports(QWidget* parent) : ReportForm(FormName, parent) {
    QVBoxLayout* body = this->body();
    fraLetters = panel(this, "fraLetters", {}, 1250);
    txtStart = labelledBox(fraLetters, {"Label1", "Begin [Starting letter(s)]", "txtStart",
                                        "Enter the Begin Starting Letter", 380});
    txtEnd = labelledBox(fraLetters, {"Label3", "End [Starting letter(s)]", "txtEnd",
                                      "Enter the End Starting Letter", 800});
    body->addWidget(fraLetters);

    fraNo = panel(this, "fraNo", {}, 1250);
    txtStartno = labelledBox(fraNo, {"Label4", "Starting No", "txtStartno", "Enter the Starting Number", 380, 2290});
    txtEndno = labelledBox(fraNo, {"Label2", "Ending No", "txtEndno", "Enter the Ending Number", 800, 2290});
    body->addWidget(fraNo);

    fraDate = panel(this, "fraDate", QStringLiteral("Frame"), 950);
    lblFromdate = ui::fieldLabel(fraDate, "From Date", "lblFromdate");
    place(lblFromdate, 240, 440, 1150);
    dtpFromdate = picker(fraDate, "dtpFromdate", "Select the From Date");
    place(dtpFromdate, FromDateLeft, 400, 1900);
    lblTodate = ui::fieldLabel(fraDate, "To Date", "lblTodate");
    place(lblTodate, 3800, 440, 1000);
    dtpTodate = picker(fraDate, "dtpTodate", "Select the To Date");
    place(dtpTodate, 4800, 400, 1900);
    body->addWidget(fraDate);

    fraType = panel(this, "fraType", {}, 850);
    lblType = ui::fieldLabel(fraType, "Type Name", "lblType");
    place(lblType, 240, 360, 1500);
    cboType = new QComboBox(fraType);
    cboType->setObjectName("cboType");
    place(cboType, 1800, 320, 5600);
    body->addWidget(fraType);
    finishFrame("Click Here to Execute");

    // Connected before Form_Load(), so index changes made while fnShow() fills the list can
    // already reach the handler and SelectedTypeCode follows them.
    connect(cboType, &QComboBox::currentIndexChanged, this, &frmPharmaReports::cboType_Click);
    Form_Load();
}

void frmPharmaReports::Form_Load() {
    runtime::Handle(FormName, "Form_Load", runtime::OnFailure::LogOnly, [this] {
        move(ui::twipsToPixels(3015, this), ui::twipsToPixels(2145, this));
        // Hiding comes first, as fnShow() turns on just what its type uses. For an unknown type
        // only fnShow() ends early; the action below is still recorded.
        fnHide();
        fnShow();
        runtime::Record_Action(FormName, 1);
    });
}

void frmPharmaReports::fnHide() {
    runtime::Handle(FormName, "fnHide", runtime::OnFailure::LogOnly, [this] {
        for (QWidget* shown : std::initializer_list<QWidget*>{fraDate, fraLetters, fraNo, chkDetail, fraType})
            shown->hide();
    });
}

void frmPharmaReports::fnShow() {
    runtime::Handle(FormName, "fnShow", runtime::OnFailure::LogOnly, [this] {
        const PharmaReportType* type = pharmaReportType(runtime::programState().ReportType);
        if (!type)
            return;  // a bare form: the design heading, no panel
        const PharmaPanels& p = type->panels;
        lblHeading->setText(pharmaReportTitle(*type, pharmaContext().PurchaseKind));
        // A panel's title doubles as its switch: a null pointer leaves the panel hidden.
        if (p.letters) {
            fraLetters->setTitle(QString::fromUtf8(p.letters));
            fraLetters->show();
        }
        if (p.numbers) {
            fraNo->setTitle(QString::fromUtf8(p.numbers));
            fraNo->show();
        }
        // A range comes from dates, a single day from oneDate; if both are set, dates wins. For a
        // single day the To picker is hidden but keeps today's date, and choice() still copies it.
        if (p.dates || p.oneDate) {
            fraDate->setTitle(QString::fromUtf8(p.dates ? p.dates : p.oneDate));
            dtpFromdate->setDate(QDate::currentDate());
            dtpTodate->setDate(QDate::currentDate());
            lblTodate->setVisible(p.dates != nullptr);
            dtpTodate->setVisible(p.dates != nullptr);
            if (p.fromLabel)
                lblFromdate->setText(QString::fromUtf8(p.fromLabel));
            if (p.fromDateLeft > 0)
                place(dtpFromdate, p.fromDateLeft, 400, 1900);
            fraDate->show();
        }
        chkDetail->setVisible(p.detail);
        if (p.listQuery) {
            reports::BusyPointer busy;
            fraType->show();
            lblType->setText(QString::fromUtf8(p.listLabel));
            runtime::Fill_Combo(QString::fromLatin1(p.listQuery), *cboType);
            // Clears whatever entry filling made current, so no code counts as chosen until the
            // user picks one.
            cboType->setCurrentIndex(-1);
        }
    });
}

void frmPharmaReports::cboType_Click() {
    runtime::Handle(FormName, "cboType_Click", runtime::OnFailure::LogOnly, [this] {
        SelectedTypeCode = chosenListCode(*cboType);
    });
}

// True means refused, so the caller stops on true. An unknown type is not refused here;
// cmdExecute_Click() stops it on its own.
bool frmPharmaReports::fnValidate() {
    bool invalid = false;
    runtime::Handle(FormName, "fnValidate", runtime::OnFailure::LogOnly, [this, &invalid] {
        // Set before the type is looked up, because choice() copies these members and does not
        // read the boxes. Blank boxes give the range "0" to "z".
        StartLetters = lettersOr(*txtStart, QStringLiteral("0"));
        EndLetters = lettersOr(*txtEnd, QStringLiteral("z"));
        const PharmaReportType* type = pharmaReportType(runtime::programState().ReportType);
        if (!type)
            return;
        const QString& title = runtime::loginContext().MsgTitle;
        if (type->check == PharmaCheck::Numbers) {
            const double start = ui::leadingNumber(txtStartno->text());
            const double end = ui::leadingNumber(txtEndno->text());
            // An end of 0 passes whatever the start is: 5 and 0 pass, 5 and 5 pass, 5 and 3 are
            // refused. A type without the Numbers check runs a start above its end as typed.
            if (end > 0 && start > end) {
                ui::Messages::show(QStringLiteral("Invalid end no "), title, ui::Messages::Icon::Information);
                txtEndno->setFocus();
                invalid = true;
            }
        } else if (type->check == PharmaCheck::Dates && dtpFromdate->date() > dtpTodate->date()) {
            // Reached only when From is later than To; equal days pass, so one day can be run as a
            // range.
            ui::Messages::show(QStringLiteral("Invalid date"), title, ui::Messages::Icon::Information);
            dtpTodate->setFocus();
            invalid = true;
        }
    });
    return invalid;
}

// Letters and list code come from members kept by fnValidate() and cboType_Click(), the rest
// straight from the controls. Hidden filters are copied too, so a value here does not mean that
// the type offers it.
PharmaReportChoice frmPharmaReports::choice() const {
    const runtime::LoginContext& ctx = runtime::loginContext();
    PharmaReportChoice c;
    c.companyCode = ctx.CompanyCode;
    c.yearCode = ctx.YearCode;
    c.startLetters = StartLetters;
    c.endLetters = EndLetters;
    c.startNo = ui::leadingNumber(txtStartno->text());
    c.endNo = ui::leadingNumber(txtEndno->text());
    c.detail = chkDetail->isChecked();
    c.chosenCode = SelectedTypeCode;
    c.from = dtpFromdate->date();
    c.to = dtpTodate->date();
    return c;
}

void frmPharmaReports::cmdExecute_Click() {
    // Has to run before choice(), which would otherwise send the letters of an earlier run, or
    // none. It also precedes the check of the right, so a refused range shows its message even to
    // a user who may not preview.
    if (fnValidate())
        return;
    runtime::Handle(FormName, "cmdExecute_Click", runtime::OnFailure::LogOnly, [this] {
        if (!mayPreview())
            return;
        const qint16 reportType = runtime::programState().ReportType;
        const PharmaReportType* type = pharmaReportType(reportType);
        if (!type)
            return;  // a type the form does not run: nothing shown, nothing recorded
        runtime::ReportRun run;
        // Captures the number by value: the query stays the one for this run even if ReportType
        // changes before the function is called.
        run.builtin = [reportType] { return pharmaReport(reportType); };
        run.procedure = QString::fromLatin1(type->procedure);
        run.parameters = pharmaReportParameters(*type, choice());
        preview(std::move(run));
    });
}

void registerReportForms() {
    registerPharmaReportQueries();
    // The registered function makes a new form at each call, so the panels are chosen afresh from
    // the ReportType of that moment.
    ui::FormRegistry::add(frmPharmaReports::FormName, [](QWidget* parent) { return new frmPharmaReports(parent); });
}

}  // namespace tervian::pharma
