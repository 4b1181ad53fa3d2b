/*
 * Turns twip measures into pixels, builds the labelled rows, button frames and key status bars of
 * forms, and ties editable combo boxes to their items. FieldRows keeps a running row and pair
 * position: its add calls go through place, which puts down the label and field and then steps the
 * position on. keepToItems joins a validator that judges the text at each keystroke with handlers
 * that turn the text into a selection through typedItem.
 */
#include "platform/ui/Layout.h"

#include "platform/ui/KeyScheme.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace tervian::ui {

namespace {

constexpr double TwipsPerInch = 1440.0;

// The first widget of a row of fields: where a label's mnemonic sends the focus.
QWidget* firstWidget(QLayout* fields) {
    // Depth first, in layout order. A spacer has neither widget nor layout, so the recursive call
    // gets null, ends at once and the search goes on.
    for (int i = 0; fields && i < fields->count(); ++i) {
        QLayoutItem* item = fields->itemAt(i);
        if (item->widget())
            return item->widget();
        if (QWidget* nested = firstWidget(item->layout()))
            return nested;
    }
    return nullptr;
}

double logicalDpi(const QWidget* shownOn) {
    const QScreen* screen = shownOn ? shownOn->screen() : nullptr;
    if (!screen && qGuiApp)
        screen = QGuiApplication::primaryScreen();
    // 96 stands in when there is no screen to ask, as before the application object exists.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

int twipsToPixels(double twips, const QWidget* shownOn) {
    // Rounds to the nearest pixel: 1000 twips at 96 dpi are 66.67, so 67.
    return int(std::lround(twips * logicalDpi(shownOn) / TwipsPerInch));
}

QSize twipsSize(double widthTwips, double heightTwips, const QWidget* shownOn) {
    return {twipsToPixels(widthTwips, shownOn), twipsToPixels(heightTwips, shownOn)};
}

bool hasMnemonic(const QString& text) {
    // Stops one short of the end, so a closing "&" marks nothing. In "R&&D" the pair is stepped
    // over as a whole; otherwise its second "&" would seem to mark the D.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;  // "&&" is an ampersand shown as such
            continue;
        }
        if (!text[i + 1].isSpace())
            return true;
    }
    return false;
}

QLabel* fieldLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

QHBoxLayout* sideBySide(std::initializer_list<QWidget*> widgets, int stretchIndex) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    int index = 0;
    // The widget at stretchIndex takes the spare width; with an index outside the list, such as
    // -1, none is favoured.
    for (QWidget* widget : widgets)
        row->addWidget(widget, index++ == stretchIndex ? 1 : 0);
    return row;
}

// The grid becomes the owner's layout, so the owner must not have one already.
FieldRows::FieldRows(QWidget& owner, int pairs) : owner_(owner), grid_(new QGridLayout(&owner)), pairs_(pairs) {}

void FieldRows::place(QWidget* label, QWidget* field, QLayout* fields, int span) {
    // A span is cut to the pairs left in the row: with two pairs and the first one filled, a span
    // of 2 becomes 1.
    span = std::max(1, std::min(span, pairs_ - pair_));
    // Each pair takes two grid columns, the label in the even one and the field in the odd one
    // after it. Without a label the even column stays free, so the field still lines up with those
    // above.
    const int column = pair_ * 2;
    if (label) {
        grid_->addWidget(label, row_, column);
        // A label shows its mnemonic only with a buddy; without one it would show the "&".
        if (auto* text = qobject_cast<QLabel*>(label); text && hasMnemonic(text->text()))
            text->setBuddy(field ? field : firstWidget(fields));
    }
    // A wide field also covers the label columns of the pairs it spans: a span of 2 takes 3
    // columns.
    const int fieldSpan = span * 2 - 1;
    if (field)
        grid_->addWidget(field, row_, column + 1, 1, fieldSpan);
    else if (fields)
        grid_->addLayout(fields, row_, column + 1, 1, fieldSpan);
    pair_ += span;
    if (pair_ >= pairs_)
        newRow();
}

QLabel* FieldRows::add(const QString& text, QWidget* field, int span) {
    QLabel* label = fieldLabel(&owner_, text);
    place(label, field, nullptr, span);
    return label;
}

void FieldRows::add(QLabel* label, QWidget* field, int span) { place(label, field, nullptr, span); }

QLabel* FieldRows::add(const QString& text, QLayout* fields, int span) {
    QLabel* label = fieldLabel(&owner_, text);
    place(label, nullptr, fields, span);
    return label;
}

void FieldRows::addUnlabelled(QWidget* field, int span) { place(nullptr, field, nullptr, span); }

void FieldRows::newRow() {
    // On a grid with nothing in it the first row is still free, so the position stays there.
    if (pair_ == 0 && grid_->count() == 0)
        return;
    ++row_;
    pair_ = 0;
}

void setToolTips(std::initializer_list<std::pair<QWidget*, QString>> tips) {
    for (const auto& [control, tip] : tips)
        control->setToolTip(tip);
}

QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press one.
    button->setAutoDefault(false);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QFrame* commandRow(QWidget* parent, const QString& name, const QList<QPushButton*>& buttons) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    auto* row = new QHBoxLayout(frame);
    for (QPushButton* button : buttons) {
        // Buttons may be made with another parent; from here on the frame owns them.
        button->setParent(frame);
        row->addWidget(button);
    }
    return frame;
}

QStatusBar* keyStatusBar(QWidget* parent, std::initializer_list<KeyPanel> keys, const QString& name) {
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    bar->addWidget(new QLabel(KeyScheme::keyLabel(Qt::Key_F1), bar), 1);
    for (const KeyPanel& panel : keys)
        bar->addWidget(new QLabel(panel.function.isEmpty() ? KeyScheme::keyLabel(panel.key)
                                                           : KeyScheme::keyLabel(panel.key, panel.function),
                                  bar),
                       1);
    return bar;
}

// AP makes the hours run to 12: 15:05 shows as 03:05 with the afternoon mark.
QString clockText(const QTime& time) { return time.toString(QStringLiteral("hh:mm AP")); }

QLabel* addClockPanel(QStatusBar& bar) {
    auto* panel = new QLabel(clockText(QTime::currentTime()), &bar);
    panel->setObjectName(QStringLiteral("StatusBarTime"));
    bar.addPermanentWidget(panel);
    // The timer is the panel's child and the panel is the connection's context, so the ticks end
    // with the panel and the lambda's pointer stays valid.
    auto* clock = new QTimer(panel);
    QObject::connect(clock, &QTimer::timeout, panel, [panel] { panel->setText(clockText(QTime::currentTime())); });
    clock->start(1000);
    return panel;
}

namespace {

constexpr char FreeTextProperty[] = "tervianFreeText";

// Lets through what leads to an item of the list: the start of one, or one whole.
class ItemsValidator : public QValidator {
public:
    // The list is the validator's parent as well as its source, and items added later count too,
    // as they are read at each check.
    ItemsValidator(QComboBox& list) : QValidator(&list), list_(list) {}
    // With the items Cash and Cheque, "c" is Intermediate, "cash" Acceptable and "cx" Invalid,
    // which makes the line edit refuse the keystroke. Empty text is Intermediate so that the box
    // can be cleared.
    State validate(QString& input, int&) const override {
        const QString typed = input.trimmed();
        if (typed.isEmpty())
            return Intermediate;
        bool leads = false;
        for (int i = 0; i < list_.count(); ++i) {
            const QString item = list_.itemText(i);
            if (item.compare(typed, Qt::CaseInsensitive) == 0)
                return Acceptable;
            leads = leads || item.startsWith(typed, Qt::CaseInsensitive);
        }
        return leads ? Intermediate : Invalid;
    }

private:
    QComboBox& list_;
};

}  // namespace

void keepToItems(QComboBox& list) {
    list.setInsertPolicy(QComboBox::NoInsert);
    QLineEdit* edit = list.lineEdit();
    if (!edit)
        return;
    list.setValidator(new ItemsValidator(list));
    // textEdited comes from the user's typing, not from text set by code, so setEditText below
    // does not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, &list, [&list](const QString&) {
        if (const int item = typedItem(list); item >= 0 && item != list.currentIndex()) {
            // setCurrentIndex overwrites the box with the item's text, so what was typed is put
            // back. With Pack and Packet, typing "pack" selects Pack and typing can go on to
            // Packet.
            const QString typed = list.currentText();
            list.setCurrentIndex(item);
            list.setEditText(typed);
        }
    });
    QObject::connect(edit, &QLineEdit::editingFinished, &list, [&list] {
        const int item = typedItem(list);
        // Selecting the item also puts its own spelling in the box, so "cash" becomes Cash.
        if (item >= 0)
            list.setCurrentIndex(item);
        else if (list.currentIndex() >= 0)
            list.setEditText(list.itemText(list.currentIndex()));
    });
}

int typedItem(const QComboBox& list) {
    const QString typed = list.currentText().trimmed();
    // Empty text names no item, even when the list holds an empty one. Among items that differ
    // only in case, the first wins.
    if (typed.isEmpty())
        return -1;
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void allowFreeText(QComboBox& list) { list.setProperty(FreeTextProperty, true); }

// A list never marked has no such property, and the invalid variant reads as false.
bool takesFreeText(const QComboBox& list) { return list.property(FreeTextProperty).toBool(); }

}  // namespace tervian::ui
