#include "kit/forms/LookupField.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <optional>

namespace tervian::ui {

namespace {


// Runs an action of the field (its buttons' clicks, its keys) as an event handler of the
// form that holds it: a look-up the database cannot answer is told, never left silent.
void runHandled(const QWidget& field, const QString& procedureName, const std::function<void()>& action) {
    const Form* form = Form::formOf(const_cast<QWidget*>(&field));
    runtime::Handle(form ? form->objectName() : field.objectName(), procedureName, runtime::OnFailure::LogOnly,
                    action);
}

void runClick(const QWidget& field, const QPushButton& button, const std::function<void()>& action) {
    runHandled(field, button.objectName() + QStringLiteral("_Click"), action);
}

QPushButton* smallButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setFixedWidth(26);
    return button;
}

}  // namespace

LookupField::LookupField(LookupSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(spec_.field + QStringLiteral("Lookup"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    if (!spec_.codeBox.isEmpty()) {
        code_ = new QLineEdit(this);
        code_->setObjectName(spec_.codeBox);
        code_->setMaximumWidth(70);
        row->addWidget(code_);
    }
    name_ = new QLineEdit(this);
    name_->setObjectName(spec_.field);
    if (spec_.maxLength > 0)
        name_->setMaxLength(spec_.maxLength);
    name_->setToolTip(spec_.fieldTip);
    name_->setProperty("tag", QString());
    row->addWidget(name_, 1);
    setFocusProxy(name_);
    // The code is what a save stores; the name is the master's, shown.
    markNotStored({name_, code_});
    if (!spec_.searchButton.isEmpty()) {
        search_ = smallButton(this, spec_.searchButton, QStringLiteral("..."), spec_.searchTip);
        row->addWidget(search_);
        connect(search_, &QPushButton::clicked, this, [this] {
            runClick(*this, *search_, searchAction_ ? searchAction_ : [this] { runSearch(); });
        });
    }
    if (!spec_.addButton.isEmpty()) {
        add_ = smallButton(this, spec_.addButton, QStringLiteral("+"), spec_.addTip);
        add_->setEnabled(!spec_.masterForm.isEmpty() && FormRegistry::has(spec_.masterForm));
        row->addWidget(add_);
        connect(add_, &QPushButton::clicked, this, [this] {
            runClick(*this, *add_, addAction_ ? addAction_ : [this] { quickAdd(); });
        });
    }
}

QString LookupField::codeText() const { return code_ ? code_->text() : name_->property("tag").toString(); }

qint32 LookupField::code() const { return leadingWholeNumber(codeText()); }

void LookupField::setValue(const QVariant& code, const QString& name) {
    if (code_)
        code_->setText(runtime::textOf(code));
    name_->setProperty("tag", runtime::textOf(code));
    name_->setText(name);
    name_->setCursorPosition(0);
    shownName_ = name;
}

void LookupField::clear() {
    name_->clear();
    shownName_.clear();
    name_->setProperty("tag", QString());
    if (code_)
        code_->clear();
    row_.clear();
}

bool LookupField::showCode(const QVariant& code) {
    row_.clear();
    QSqlQuery query = runtime::dbConn().read(spec_.readSql, {code});
    if (!query.next())
        return false;
    for (int column = 0; column < query.record().count(); ++column)
        row_ << query.value(column);
    setValue(row_.value(0), runtime::textOf(row_.value(1)));
    return true;
}

// The name shown for the held code (a default, "Not Required") was not typed: a search
// starting from it would narrow the list to itself.
QString LookupField::typedText() const { return name_->text() == shownName_ ? QString() : name_->text(); }

LookupField::Outcome LookupField::runSearch() {
    if (!spec_.search)
        return Outcome::Cancelled;
    // A look-up window the search opens starts from what was typed here, not from a name
    // shown for the code held.
    const TypedLookupScope typed{typedText()};
    const std::optional<QString> pick = spec_.search(spec_, typedText());
    if (!pick)
        return Outcome::Cancelled;
    if (*pick == QLatin1String("0"))
        return Outcome::Nothing;
    const qint32 number = leadingWholeNumber(*pick);
    if (number == 0 || !showCode(number)) {
        Messages::show(QStringLiteral("Invalid code"), runtime::loginContext().MsgTitle, Messages::Icon::Information);
        return Outcome::NotFound;
    }
    emit picked();
    return Outcome::Picked;
}

bool LookupField::openMaster() { return openMasterForm(spec_.masterForm); }

bool LookupField::quickAdd() {
    const QVariant added = addThroughMaster(spec_.masterForm);
    if (added.isNull() || !showCode(added))
        return false;
    name_->setFocus(Qt::OtherFocusReason);
    emit picked();
    return true;
}

namespace {

// The property a master window holds the code of its last new entry in.
constexpr const char* AddedCode = "tervianAddedCode";

// Opens the registered master modally after asking its right 1; what it added while open
// (a null value for nothing), or nothing when it was not opened.
std::optional<QVariant> runMaster(const QString& masterForm) {
    if (masterForm.isEmpty() || !FormRegistry::has(masterForm))
        return std::nullopt;
    if (!runtime::Get_UserRights(masterForm, runtime::RightAccess)) {
        Messages::show(runtime::AccessDeniedMenu, runtime::loginContext().MsgTitle, Messages::Icon::Critical);
        return std::nullopt;
    }
    std::unique_ptr<QWidget> form(FormRegistry::create(masterForm, nullptr));
    auto* dialog = qobject_cast<QDialog*>(form.get());
    if (!dialog)
        return std::nullopt;
    Modal::exec(*dialog);
    return addedThroughMaster(*dialog);
}

}  // namespace

QVariant addThroughMaster(const QString& masterForm) { return runMaster(masterForm).value_or(QVariant()); }

bool openMasterForm(const QString& masterForm) { return runMaster(masterForm).has_value(); }

void tellAddedThroughMaster(QWidget& master, const QVariant& code) { master.setProperty(AddedCode, code); }

QVariant addedThroughMaster(const QWidget& master) { return master.property(AddedCode); }

void LookupField::moveToNextField() {
    // Past the field's own buttons, to the form's next field.
    for (int steps = 0; steps < 4; ++steps) {
        focusNextChild();
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus))
            return;
    }
}

bool LookupField::claimKey(QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: {
        if (!spec_.search || !name_->hasFocus())
            return false;
        // The key searches as the button does, under the same handler.
        Outcome outcome = Outcome::Cancelled;
        runHandled(*this, name_->objectName() + QStringLiteral("_KeyDown"), [&] { outcome = runSearch(); });
        if (outcome == Outcome::Picked && event.key() != Qt::Key_F2)
            moveToNextField();
        return true;
    }
    case Qt::Key_F6:
        runHandled(*this, name_->objectName() + QStringLiteral("_KeyDown"), [this] { quickAdd(); });
        return true;
    default:
        return false;
    }
}

}  // namespace tervian::ui
