#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QSize;
class QStatusBar;
class QTime;
class QWidget;

namespace tervian::ui {

// Sizes in the forms' measures are twips (1440 to the inch). The one conversion to
// pixels, by the logical resolution of the screen that shows the widget (the primary
// screen for none): 15 twips a pixel on the usual 96-dpi screen.
int twipsToPixels(double twips, const QWidget* shownOn = nullptr);
// A size given in twips, in pixels.
QSize twipsSize(double widthTwips, double heightTwips, const QWidget* shownOn = nullptr);

// Whether a caption marks a mnemonic: an "&" before any character but a blank ("&&" is
// an ampersand as such).
bool hasMnemonic(const QString& text);
// A label with its text (and object name when given).
QLabel* fieldLabel(QWidget* parent, const QString& text, const QString& name = {});
// A group box with its object name and title.
QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title);
// The widgets side by side, the first one stretching (a title with its name, an age with its unit).
QHBoxLayout* sideBySide(std::initializer_list<QWidget*> widgets, int stretchIndex = 0);

// The labelled rows of a group box: a grid of label/field pairs, `pairs` pairs wide.
// Rows are filled left to right; a field may span the pairs to its right.
class FieldRows {
public:
    // Lays the owner (a group box or a frame) out with the grid.
    explicit FieldRows(QWidget& owner, int pairs = 2);
    // Adds a labelled field in the next free place; returns the label it made.
    QLabel* add(const QString& label, QWidget* field, int span = 1);
    // The same with a label made elsewhere (one whose text the form changes).
    void add(QLabel* label, QWidget* field, int span = 1);
    // A labelled group of widgets (sideBySide) in the next free place.
    QLabel* add(const QString& label, QLayout* fields, int span = 1);
    // A field with no label of its own (a check box under its neighbours).
    void addUnlabelled(QWidget* field, int span = 1);
    // Moves to the start of the next row, leaving the rest of this one empty.
    void newRow();
    QGridLayout& grid() { return *grid_; }
    QWidget& owner() { return owner_; }

private:
    void place(QWidget* label, QWidget* field, QLayout* fields, int span);

    QWidget& owner_;
    QGridLayout* grid_;
    int pairs_;
    int row_ = 0;
    int pair_ = 0;
};

// Gives each control its tool tip.
void setToolTips(std::initializer_list<std::pair<QWidget*, QString>> tips);

// A command button: object name, caption with its accelerator, tool tip. Enter presses
// it through the key scheme, never as a default button.
QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});
// A frame (object name given) holding the buttons in one row, in order.
QFrame* commandRow(QWidget* parent, const QString& name, const QList<QPushButton*>& buttons);
// One panel of a status bar of keys: the key under the key scheme's name of its function,
// or under the window's own ("F5 - Load", "F4 - Exit").
struct KeyPanel {
    KeyPanel(int shown) : key(shown) {}  // implicit: a bare key is the usual panel
    KeyPanel(int shown, QString named) : key(shown), function(std::move(named)) {}
    int key;
    QString function;  // empty: the key scheme's
};

// The form's status bar ("StatusBar1"): "F1 - Help" first, then one panel per key in the
// order given, each labelled by the key scheme unless the panel names its function.
QStatusBar* keyStatusBar(QWidget* parent, std::initializer_list<KeyPanel> keys,
                         const QString& name = QStringLiteral("StatusBar1"));
// Adds the time of day ("hh:mm AP") at the right end of the bar, kept current while the bar
// lives; the panel is named "StatusBarTime".
QLabel* addClockPanel(QStatusBar& bar);
// The text a clock panel shows at the time.
QString clockText(const QTime& time);

// An editable list whose text picks one of its items (typed in part, or whole in any
// case): a keystroke that leads to no item is refused, nothing typed is added to the list,
// a text that names an item whole selects it, and one left half typed goes back to the
// chosen item when the list loses the focus. The window still asks typedItem() when it
// acts, as a key may act before the focus leaves.
void keepToItems(QComboBox& list);
// The item an editable list's text names (trimmed, in any case), or -1: what the window
// refuses in words.
int typedItem(const QComboBox& list);
// Marks an editable list whose typed text is stored as text (a title, a font name): its
// items are suggestions, not the choices.
void allowFreeText(QComboBox& list);
// True for a list marked by allowFreeText().
bool takesFreeText(const QComboBox& list);

}  // namespace tervian::ui
