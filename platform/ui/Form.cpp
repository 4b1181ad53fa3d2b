#include "platform/ui/Form.h"

#include "platform/ui/AmountBox.h"
#include "platform/ui/ControlCharacters.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PasteBound.h"
#include "platform/ui/Placement.h"
#include "platform/ui/TypedLookup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <optional>

namespace tervian::ui {

namespace {

Form::FocusColouring& focusColouring() {
    static Form::FocusColouring colouring;
    return colouring;
}

Form::KeyHelp& keyHelp() {
    static Form::KeyHelp help;
    return help;
}

// The button names that stand for each function key when none was bound.
QStringList buttonNamesFor(int key) {
    switch (key) {
    case Qt::Key_F3: return {QStringLiteral("btnNew"), QStringLiteral("cmdNew")};
    case Qt::Key_F7: return {QStringLiteral("btnSearch"), QStringLiteral("cmdSearch"), QStringLiteral("btnFind")};
    case Qt::Key_F10: return {QStringLiteral("btnSave"), QStringLiteral("cmdSave")};
    case Qt::Key_F11: return {QStringLiteral("btnPreview"), QStringLiteral("cmdPreview")};
    case Qt::Key_F12: return {QStringLiteral("btnPrint"), QStringLiteral("cmdPrint")};
    case Qt::Key_F8: return {QStringLiteral("btnSMS"), QStringLiteral("cmdSMS")};
    case Qt::Key_F9: return {QStringLiteral("btnEmail"), QStringLiteral("cmdEmail"), QStringLiteral("btnMail")};
    default: return {};
    }
}

// A shown form that grows (a panel it shows, a longer list) is placed on its screen
// again: larger than the screen it is made smaller or its contents scroll, and it is
// moved back inside, so that its title bar and its buttons stay on the screen.
class KeepOnScreenWhenGrown : public QObject {
public:
    explicit KeepOnScreenWhenGrown(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Resize || watched != parent())
            return false;
        auto* window = static_cast<QWidget*>(parent());
        const auto* resize = static_cast<QResizeEvent*>(event);
        const bool grew = resize->size().width() > resize->oldSize().width()
                          || resize->size().height() > resize->oldSize().height();
        if (!window->isVisible() || !grew || resize->oldSize().isEmpty() || pending_)
            return false;
        pending_ = true;
        QTimer::singleShot(0, this, [this, window] {
            pending_ = false;
            if (window->isVisible())
                placeOnScreen(*window);
        });
        return false;
    }

private:
    bool pending_ = false;
};

}  // namespace

Form::Form(QWidget* parent) : QDialog(parent) {
    KeyScheme::install();
    // Forms are windows of their own even when a main window owns them.
    setWindowFlag(Qt::Window, true);
    new KeepOnScreenWhenGrown(*this);
}

Form::~Form() = default;

void Form::bindKey(int key, QAbstractButton* button) { boundKeys_.insert(key, button); }

std::function<QString()>& Form::closeQuestionTitle() {
    static std::function<QString()> title = [] { return QString(); };
    return title;
}

void Form::setCloseQuestionTitle(std::function<QString()> title) {
    closeQuestionTitle() = title ? std::move(title) : [] { return QString(); };
}

void Form::setFocusColouring(FocusColouring colouring) { focusColouring() = std::move(colouring); }
void Form::setKeyHelp(KeyHelp help) { keyHelp() = std::move(help); }

Form* Form::formOf(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
        if (auto* form = qobject_cast<Form*>(o))
            return form;
    return nullptr;
}

bool Form::isEntryField(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget)) {
        // The line edit inside a combo or spin box is coloured through its owner.
        const QWidget* parent = widget->parentWidget();
        return !(qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
    }
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

void Form::showEvent(QShowEvent* event) {
    for (QLineEdit* field : findChildren<QLineEdit*>())
        dropControlCharacters(*field);
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        boundPastes(*box);
    for (QTextEdit* box : findChildren<QTextEdit*>())
        boundPastes(*box);
    watchButtons();
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    placeOnScreen(*this);
    // The form's own loading may change its size once it is shown: place it again then.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            placeOnScreen(*this);
    });
}

bool Form::refuseControlCharacters() {
    QWidget* field = fieldWithControlCharacter(*this);
    QString message = QStringLiteral("A field holds a tab, a line break or another control character, which cannot "
                                     "be saved. Remove it and save again.");
    if (!field) {
        field = fieldWithBrokenCharacter(*this);
        message = QStringLiteral("A field holds a broken character (half of a UTF-16 pair), which cannot be saved. "
                                 "Remove it and save again.");
    }
    Messages::Icon icon = Messages::Icon::Warning;
    if (!field) {
        field = refusedAmountBox(*this, &message);
        icon = Messages::Icon::Information;
    }
    if (!field) {
        // A grid's amount cell: told at the cell.
        const RefusedCell cell = refusedAmountCell(*this);
        if (!cell.grid)
            return false;
        Messages::show(cell.refusal, windowTitle(), icon);
        cell.grid->setFocus();
        cell.grid->setCurrentCell(cell.row, cell.column);
        return true;
    }
    Messages::show(message, windowTitle(), icon);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return true;
}

namespace {

// The text of an editable field of several kinds, or nothing for another widget.
std::optional<QString> editableText(const QWidget& widget) {
    if (!widget.isEnabled())
        return std::nullopt;
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget); edit && !edit->isReadOnly())
        return edit->text();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(&widget); box && !box->isReadOnly())
        return box->toPlainText();
    if (auto* box = qobject_cast<const QTextEdit*>(&widget); box && !box->isReadOnly())
        return box->toPlainText();
    if (auto* list = qobject_cast<const QComboBox*>(&widget); list && list->isEditable())
        return list->currentText();
    return std::nullopt;
}

}  // namespace

bool Form::refuseLongerThan(int length, const QString& column) {
    QWidget* named = nullptr;     // tied to the column the engine named
    QWidget* ofLength = nullptr;  // tied to a column of that length, holding more
    QWidget* longer = nullptr;    // any field holding more
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;  // the list's own box: the list stands for it
        const std::optional<QString> text = editableText(*widget);
        if (!text)
            continue;
        const bool tooLong = text->toUcs4().size() > length;
        const QString tied = widget->property(StoredColumnProperty).toString();
        if (!named && !column.isEmpty() && tied.compare(column, Qt::CaseInsensitive) == 0)
            named = widget;
        if (!ofLength && tooLong && !tied.isEmpty() && widget->property(StoredColumnLengthProperty).toInt() == length)
            ofLength = widget;
        if (!longer && tooLong)
            longer = widget;
    }
    QWidget* field = named ? named : ofLength ? ofLength : longer;
    if (!field)
        return false;
    Messages::show(QStringLiteral("A field holds more characters than can be stored there: at most %1. Shorten it and "
                                  "save again.")
                       .arg(length),
                   windowTitle(), Messages::Icon::Warning);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return true;
}

namespace {

QPointer<Form>& actingForm() {
    static QPointer<Form> form;
    return form;
}

constexpr char WatchedButton[] = "tervianTellsItsForm";

}  // namespace

Form* Form::acting() { return actingForm().data(); }

void Form::watchButtons() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property(WatchedButton).toBool())
            continue;
        button->setProperty(WatchedButton, true);
        // Released comes just before clicked, by the mouse, a key or click(): the handler
        // the click runs knows its form until the events after it.
        connect(button, &QAbstractButton::released, this, [this, button] {
            actingForm() = this;
            // A look-up button starts its look-up from what was typed in the box beside it;
            // any other button's work from nothing typed.
            const QLineEdit* box = button->text() == QLatin1String("...") ? boxBeside(*button) : nullptr;
            startLookupsFrom(box ? typedIn(*box) : QString());
            QTimer::singleShot(0, this, [this] {
                if (actingForm() == this)
                    actingForm() = nullptr;
            });
        });
    }
}

void Form::focusChanged(QWidget& control, bool gotFocus) {
    if (focusColouring())
        focusColouring()(*this, control, gotFocus);
}

QAbstractButton* Form::buttonFor(int key) const {
    if (const auto it = boundKeys_.constFind(key); it != boundKeys_.cend())
        return it->data();
    const QStringList names = buttonNamesFor(key);
    const auto buttons = findChildren<QAbstractButton*>();
    for (const QString& name : names)
        for (QAbstractButton* button : buttons)
            if (button->objectName().compare(name, Qt::CaseInsensitive) == 0 && formOf(button) == this)
                return button;
    return nullptr;
}

bool Form::pressButtonFor(int key) {
    watchButtons();
    QPointer<QAbstractButton> button = buttonFor(key);
    if (!button || !button->isEnabled() || !button->isVisibleTo(this))
        return false;
    // The key acts as a click on the button: the field is left first, so that what its
    // leaving does (capitals, a code read back) is done before the button reads it.
    QPointer<QWidget> field = focusWidget();
    const bool leave = field && field != button && isEntryField(field) && !insideKeyClaimer(field);
    if (leave)
        button->setFocus(Qt::OtherFocusReason);
    if (!button || !button->isEnabled())
        return true;
    button->click();
    // Back to the field, unless the button's work moved the focus on.
    if (leave && field && button && focusWidget() == button && field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Form::insideKeyClaimer(const QWidget* widget) const {
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (dynamic_cast<const KeyClaimer*>(w))
            return true;
    return false;
}

void Form::moveToNextField() {
    focusNextChild();
    QWidget* next = focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(next))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(next))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(next); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

bool Form::previewKey(QKeyEvent* event) {
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* claimer = dynamic_cast<KeyClaimer*>(w); claimer && claimer->claimKey(*event))
            return true;
    if (commonKeys_ == CommonKeys::None)
        return false;
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // The status bars of the entry forms promise "F1 - Help": F1 shows the same help.
    if ((key == Qt::Key_K && (mods & Qt::ControlModifier)) || (key == Qt::Key_F1 && mods == Qt::NoModifier)) {
        if (keyHelp())
            keyHelp()(*this);
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* focus = focusWidget();
        if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
            return false;
        // A push button is pressed; a check box or option button is passed like a field.
        if (auto* button = qobject_cast<QAbstractButton*>(focus); button && !button->isCheckable()) {
            button->click();
            return true;
        }
        moveToNextField();
        return true;
    }
    case Qt::Key_Escape:
    case Qt::Key_F4:
        if (commonKeys_ != CommonKeys::All)
            return key == Qt::Key_Escape;  // taken, so that the dialog does not close on it
        close();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12:
        return (commonKeys_ == CommonKeys::All || commonKeys_ == CommonKeys::NoEsc) && pressButtonFor(key);
    default:
        return false;
    }
}

void Form::closeWithoutAsking() {
    closingConfirmed_ = true;
    close();
    closingConfirmed_ = false;
}

void Form::reject() {
    // Esc inside QDialog comes here; it closes like the window's close box, unless the
    // form has no Esc of its own.
    if (commonKeys_ == CommonKeys::All)
        close();
}

void Form::closeEvent(QCloseEvent* event) {
    if (confirmClose_ && !closingConfirmed_
        && Messages::show(closeQuestion_, closeQuestionTitle()(), Messages::Icon::None,
                          Messages::Buttons::YesNo)
               != Messages::Answer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // A modal form ends its loop with the close.
    QDialog::done(QDialog::Rejected);
}

}  // namespace tervian::ui
