/*
 * Shows the small modal windows of result entry and takes their keys. Each form builds its widgets
 * in its constructor and does its work in previewKey, which returns true once it has dealt with a
 * key. The two text editors give their text back through text(), while the pick lists talk to
 * their caller through the one object behind resultPick(). That object must be filled before a
 * pick list is constructed, because the constructor reads it and fetches the list. The report
 * window turns a radio button's position into an option number, which it hands to the caller's
 * preview function.
 */
#include "programs/lab/results/ResultPopups.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/lab/results/ResultRecords.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/Rights.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tervian::lab {

using ui::Messages;

// The object is made on the first call and lives until the process ends. Callers get a reference,
// so whatever one form writes the next one reads, and old values stay until somebody clears them.
ResultPickHandOver& resultPick() {
    static ResultPickHandOver pick;
    return pick;
}

namespace {

// Counted in QChar units of the QString. It bounds both the text given to the constructor and what
// is typed or pasted later.
constexpr int RemarksLimit = 500;

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter, so both
// are tested.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The parent owns the box, so no caller deletes it.
QPlainTextEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Adding inner to the frame's layout makes the frame its parent. A widget holds one layout, so
// this is called once for a form that has none yet.
void framed(QWidget* form, const QString& title, QWidget* inner) {
    auto* layout = new QVBoxLayout(form);
    QGroupBox* frame = ui::groupBox(form, QStringLiteral("Frame1"), title);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(inner);
    layout->addWidget(frame);
}

}  // namespace

// ---- remarks ----

FRMREMARKS::FRMREMARKS(const QString& testName, const QString& text, QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("FRMREMARKS"));
    setConfirmClose(false);
    setWindowTitle(QStringLiteral("REMARKS FOR ") + QLatin1Char(' ') + testName);
    remarks = textBox(this, "remarks");
    // Set before the signal is connected, so the handler below does not run for the opening text.
    // That is why the text is cut here as well.
    remarks->setPlainText(text.left(RemarksLimit));
    connect(remarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = remarks->toPlainText();
        if (t.size() > RemarksLimit) {
            // Setting the text fires textChanged again from inside the handler. With 503
            // characters pasted, the first run cuts to 500, and the nested run finds 500, which is
            // not over the limit, and stops.
            remarks->setPlainText(t.left(RemarksLimit));
            // setPlainText puts the cursor back at the start, so without this the next letter
            // would land in front of the remark.
            remarks->moveCursor(QTextCursor::End);
        }
    });
    framed(this, QString(), remarks);
}

QString FRMREMARKS::text() const { return remarks->toPlainText(); }

bool FRMREMARKS::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Escape) {
        // Both keys end with Accepted, so the result code does not tell a changed remark from an
        // unchanged one. The caller reads text() afterwards.
        done(QDialog::Accepted);
        return true;
    }
    return false;  // Enter makes a new line of the remark
}

// ---- normal value ----

NORMAL_FORM::NORMAL_FORM(const QString& normalValue, QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("NORMAL_FORM"));
    setConfirmClose(false);
    setWindowTitle(QStringLiteral("NORMAL VALUE EDIT FORM"));
    normal = textBox(this, "normal");
    // Taken at full length: the limit on remarks does not apply to this box.
    normal->setPlainText(normalValue);
    framed(this, QStringLiteral("NORMAL VALUE"), normal);
}

QString NORMAL_FORM::text() const { return normal->toPlainText(); }

bool NORMAL_FORM::previewKey(QKeyEvent* event) {
    // The function key here is F5, where the remarks window takes F2. Enter falls through and
    // breaks the line.
    if (event->key() == Qt::Key_F5 || event->key() == Qt::Key_Escape) {
        done(QDialog::Accepted);
        return true;
    }
    return false;
}

// ---- the result pick list ----

frmPickListResult::frmPickListResult(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmPickListResult"));
    setConfirmClose(false);
    // Read once, so the caller sets Caption before it constructs the form.
    setWindowTitle(resultPick().Caption);
    auto* layout = new QVBoxLayout(this);
    P_LIST = new QListWidget(this);
    P_LIST->setObjectName(QStringLiteral("P_LIST"));
    // Items are ordered by their text as they are added, whatever order the query returns. As
    // text, "10" stands before "9".
    P_LIST->setSortingEnabled(true);
    P_LIST->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    P_LIST->setFont(font);
    layout->addWidget(P_LIST);
    if (metaObject() == &frmPickListResult::staticMetaObject)
        FetchPickList();
}

void frmPickListResult::showFailure(const QString& description) {
    Messages::show(QStringLiteral("Errno: 0  Desc:") + description, windowTitle(), Messages::Icon::Information);
}

// Empties the list first, so a failed fetch does not leave the rows of an earlier one. TestCode
// and PropertyNo are read at the time of the call.
void frmPickListResult::FetchPickList() {
    P_LIST->clear();
    try {
        const ResultPickHandOver& pick = resultPick();
        for (const QString& text : pickListTexts(pick.TestCode, pick.PropertyNo))
            P_LIST->addItem(text);
        // No row is chosen beforehand, so Enter without a choice hands back an empty text and not
        // the first row.
        P_LIST->setCurrentRow(-1);
    } catch (...) {
        // Asked for inside the handler, while the exception is still being handled. The form stays
        // open with whatever rows it got.
        showFailure(runtime::ErrorInfo::current().description);
    }
}

bool frmPickListResult::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Clears the text of an earlier pick, which would otherwise still stand in the shared
        // object and look like this window's answer.
        resultPick().PickedText.clear();
        done(QDialog::Rejected);
        return true;
    }
    if (isEnter(event)) {
        // With no rows Enter only clears the pick and leaves the window open; Esc is the key that
        // closes it.
        if (P_LIST->count() == 0) {
            resultPick().PickedText.clear();
            return true;
        }
        QListWidgetItem* item = P_LIST->currentItem();
        // An item can be current without being selected, for example after the focus has moved
        // into the list, so both are asked for. Accepted with an empty PickedText means nothing
        // was chosen.
        resultPick().PickedText = item && item->isSelected() ? item->text() : QString();
        done(QDialog::Accepted);
        return true;
    }
    return false;
}

// ---- the culture pick list ----

frmculturePickListResult::frmculturePickListResult(QWidget* parent) : frmPickListResult(parent) {
    setObjectName(QStringLiteral("frmculturePickListResult"));
    ResultPickHandOver& pick = resultPick();
    // Picks are appended one by one later on, so those of an earlier window have to go first.
    pick.CulturePickedText.clear();
    // Copied before the shared list is emptied on the next line. The exclusions therefore count
    // for this window alone, and the caller sets them anew for each opening.
    exclusions_ = pick.CultureExclusions;
    pick.CultureExclusions.clear();
    // The list shows the descriptions in the order of the master, not sorted.
    P_LIST->setSortingEnabled(false);
    // Comes after exclusions_ is set, since the query leaves those names out.
    FetchPickList();
}

// Hides the base class's method and does not override it, as that one is not virtual. A call
// through a frmPickListResult pointer would run the base's query.
void frmculturePickListResult::FetchPickList() {
    P_LIST->clear();
    try {
        for (const QString& name : cultureNames(resultPick().CultureInputType, exclusions_))
            P_LIST->addItem(name);
        // The first row is made current so that pressing Enter repeatedly takes the names from the
        // top down.
        if (P_LIST->count() > 0)
            P_LIST->setCurrentRow(0);
    } catch (...) {
        showFailure(runtime::ErrorInfo::current().description);
    }
}

bool frmculturePickListResult::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc is the normal way out here and keeps the picks, whereas in the base list it drops
        // them.
        done(QDialog::Accepted);
        return true;
    }
    if (isEnter(event)) {
        // Once the last name has been taken, the next Enter closes the window.
        if (P_LIST->count() == 0) {
            done(QDialog::Accepted);
            return true;
        }
        QListWidgetItem* item = P_LIST->currentItem();
        if (!item) {
            Messages::show(QStringLiteral("No Record Found "), windowTitle(), Messages::Icon::Information);
            return true;
        }
        QString& picked = resultPick().CulturePickedText;
        // Picking "A" and then "B" gives "A" and then "A,B". The text is read here because the
        // item is deleted on the next line.
        picked += (picked.isEmpty() ? QString() : QStringLiteral(",")) + item->text();
        // takeItem removes the row and passes its ownership to the caller, so the item has to be
        // deleted here.
        delete P_LIST->takeItem(P_LIST->row(item));
        if (P_LIST->count() > 0)
            P_LIST->setCurrentRow(0);
        return true;
    }
    return false;
}

// ---- the current row of the result status list ----

Frm_status::Frm_status(const QString& property, const QString& result, const QString& normalValue, QWidget* parent)
    : ui::Form(parent) {
    setObjectName(QStringLiteral("Frm_status"));
    setConfirmClose(false);
    setWindowTitle(QStringLiteral("Current Row Result"));
    setFont(QFont(QStringLiteral("Verdana")));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* frame = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Result"));
    auto* inside = new QVBoxLayout(frame);
    // The boxes belong to the frame and are not kept as members, so no method reads them back.
    auto* txtproperty = new QLineEdit(property, frame);
    txtproperty->setObjectName(QStringLiteral("txtproperty"));
    QPlainTextEdit* resultBox = textBox(frame, "result");
    resultBox->setPlainText(result);
    QPlainTextEdit* normalBox = textBox(frame, "normal");
    normalBox->setPlainText(normalValue);
    inside->addWidget(new QLabel(QStringLiteral("Property Name"), frame));
    inside->addWidget(txtproperty);
    inside->addWidget(new QLabel(QStringLiteral("Result"), frame));
    inside->addWidget(resultBox);
    inside->addWidget(new QLabel(QStringLiteral("Normal Value"), frame));
    inside->addWidget(normalBox);
    layout->addWidget(frame);
}

bool Frm_status::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return true;
    }
    return false;
}

// ---- the report style dialog ----

const QString frmLabReport::FormName = QStringLiteral("frmLabReport");

namespace {

// One row of the style table. The tag is what templateOf returns and the spacing what spacingOf
// returns.
struct StyleOption {
    const char* caption;
    const char* tag;
    frmLabReport::Spacing spacing;
};

// A row's position is the option number used by the radio buttons, templateOf, spacingOf and the
// preview call. Option 4, for example, is Courier with double space: "crpCourier_Report" with all
// three sections shown.
const StyleOption Options[] = {
    {"Verdana - Single Space", "crpVerdana_Report", {true, true, false}},
    {"Verdana - Double Space", "crpVerdana_Report", {true, true, true}},
    {"Verdana - Half Space", "crpVerdana_Report", {true, false, false}},
    {"Courier - Single Space", "crpCourier_Report", {true, true, false}},
    {"Courier - Double Space", "crpCourier_Report", {true, true, true}},
    {"Courier - Zero Space", "crpCourier_Report", {true, false, false}},
    // The Centre options print in their caption's face with its spacing as it stands.
    {"Verdana - Centre", "crpVerdana_Report", {}},
    {"Courier - Centre", "crpCourier_Report", {}},
    {"Arial - Single Space", "crpArial_Report", {true, true, false}},
    {"Arial - Double Space", "crpArial_Report", {true, true, true}},
    {"Arial - Zero Space", "crpArial_Report", {true, false, false}},
};
// Position of "Arial - Single Space" counted from 0. A row put in above it shifts the position,
// and this number has to follow.
constexpr int DefaultOption = 8;

}  // namespace

frmLabReport::frmLabReport(Preview preview, QWidget* parent) : ui::Form(parent), preview_(std::move(preview)) {
    setObjectName(FormName);
    setConfirmClose(false);
    setWindowTitle(QStringLiteral("Report Window"));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* frame = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Report Type"));
    auto* inside = new QVBoxLayout(frame);
    int index = 0;
    for (const StyleOption& o : Options) {
        auto* option = new QRadioButton(QString::fromLatin1(o.caption), frame);
        option->setObjectName(QStringLiteral("optionsingle%1").arg(index++));
        option->setToolTip(QStringLiteral("Click Here to ") + option->text());
        inside->addWidget(option);
        // Appended in table order, so optionsingle[i] and Options[i] describe the same style.
        optionsingle.append(option);
    }
    layout->addWidget(frame);
    optionsReference = new QCheckBox(QStringLiteral("Report With Reference Value"), this);
    optionsReference->setObjectName(QStringLiteral("optionsReference"));
    optionsReference->setToolTip(QStringLiteral("Click Here to Report With Reference Value"));
    layout->addWidget(optionsReference);
    cmdpre = ui::commandButton(this, QStringLiteral("cmdpre"), QStringLiteral("&Preview"),
                               QStringLiteral("Click Here to Preview"));
    CancelButton = ui::commandButton(this, QStringLiteral("CancelButton"), QStringLiteral("&Close"),
                                     QStringLiteral("Click Here to Close"));
    layout->addWidget(cmdpre);
    layout->addWidget(CancelButton);
    connect(cmdpre, &QPushButton::clicked, this, &frmLabReport::cmdpre_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Radio buttons under one parent exclude each other, so checking this one unchecks the rest.
    optionsingle[DefaultOption]->setChecked(true);
    runtime::Handle(FormName, QStringLiteral("Form_Load"), runtime::OnFailure::LogOnly,
                    [] { runtime::Record_Action(FormName, 1); });
}

// A number outside the table gives an empty string and not an error.
QString frmLabReport::templateOf(int option) {
    return option >= 0 && option < int(std::size(Options)) ? QString::fromLatin1(Options[option].tag) : QString();
}

// A number outside the table gives all three flags false, the same as the Centre options.
frmLabReport::Spacing frmLabReport::spacingOf(int option) {
    return option >= 0 && option < int(std::size(Options)) ? Options[option].spacing : Spacing{};
}

int frmLabReport::selectedOption() const {
    for (int i = 0; i < optionsingle.size(); ++i)
        if (optionsingle[i]->isChecked())
            return i;
    return DefaultOption;
}

bool frmLabReport::withReference() const { return optionsReference->isChecked(); }

void frmLabReport::showEvent(QShowEvent* event) {
    // Runs on each show, so a form object that is shown again does not keep the style chosen
    // before. The reference box is left as it was.
    optionsingle[DefaultOption]->setChecked(true);
    ui::Form::showEvent(event);
}

bool frmLabReport::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4) {
        done(QDialog::Rejected);
        return true;
    }
    if (event->key() == Qt::Key_F11) {
        cmdpre_Click();
        return true;
    }
    // The cast gives null when the focus is on another widget, and null is not in the list, so
    // Enter then goes on to the base form. On a style button Enter moves on to Preview.
    if (isEnter(event) && optionsingle.contains(qobject_cast<QRadioButton*>(focusWidget()))) {
        cmdpre->setFocus();
        return true;
    }
    return ui::Form::previewKey(event);
}

void frmLabReport::cmdpre_Click() {
    runtime::Handle(FormName, QStringLiteral("cmdpre_Click"), runtime::OnFailure::Tell, [this] {
        // Checked inside the slot, so the button and F11 both pass through it.
        if (!runtime::Get_UserRights(FormName, runtime::RightPreview)) {
            Messages::show(QStringLiteral("Access Deneid"), windowTitle(), Messages::Icon::Critical);
            return;
        }
        // The caller may have passed an empty function, and calling one throws.
        if (preview_)
            preview_(selectedOption(), withReference());
        // Done after the selection has been passed on. If the preview throws, control leaves the
        // lambda before this point: the choice stays and no action is recorded.
        optionsingle[DefaultOption]->setChecked(true);  // the next preview starts from the default again
        runtime::Record_Action(FormName, runtime::RightPreview);
    });
}

}  // namespace tervian::lab
