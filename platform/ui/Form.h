#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QKeyEvent;

namespace tervian::ui {

// What a box tied to the column it is stored in carries (kit/forms' limitToColumn sets
// them): "Table.Column", and the column's length (0 for none declared). A refusal of the
// database finds its field by them.
inline constexpr char StoredColumnProperty[] = "tervianColumn";
inline constexpr char StoredColumnLengthProperty[] = "tervianColumnLength";

// A control that takes some keys before the form's scheme sees them, while it or a
// child of it has the focus (the entry grid takes Enter, Tab, Insert, Delete, End).
class KeyClaimer {
public:
    virtual ~KeyClaimer() = default;
    // True when the control used the key; the form then does nothing with it.
    virtual bool claimKey(QKeyEvent& event) = 0;
};

// The base of every entry form. It carries the suite's keyboard scheme through key
// preview (the form sees each key before its controls):
//   Enter  next field, its text selected (a focused button is pressed)
//   Esc/F4 close                 F3  new          F7  search
//   F10    save                  F11 preview (while its button is enabled)
//   F12    print                 F8  SMS          F9  e-mail
//   Ctrl+K keyboard help (F1 too, as the status bars promise)
// The function keys press the form's button for the function: the one bound with
// bindKey(), else the button named btnNew/cmdNew, btnSave/cmdSave and so on, leaving the
// field first as a click would. The field with the focus takes the focus colour; a field
// holding a number selects it whole when it takes the focus, so typing replaces it. Shown modally only through Modal::exec().
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Presses this button for the key (Qt::Key_F10 and so on).
    void bindKey(int key, QAbstractButton* button);
    // Whether closing asks "Exit (Y/N)" (entry forms do; the default).
    void setConfirmClose(bool confirm) { confirmClose_ = confirm; }
    // The question closing asks instead of "Exit (Y/N)".
    void setCloseQuestion(const QString& question) { closeQuestion_ = question; }
    bool confirmsClose() const { return confirmClose_; }
    // Closes without the question (after a Yes elsewhere, or by code).
    void closeWithoutAsking();

    // Which keys of the scheme above the form takes. A form with no Esc of its own keeps
    // the rest; one with no Esc and no function keys of its own keeps Enter and the
    // keyboard help; one with no keys of its own leaves every key to its controls. Esc and
    // F4 close none of them: a stray key would throw away what was typed in it.
    enum class CommonKeys { All, NoEsc, NoEscOrFunctionKeys, None };
    void setCommonKeys(CommonKeys keys) { commonKeys_ = keys; }

    // Called for each key before the control with the focus gets it; true when used.
    virtual bool previewKey(QKeyEvent* event);

    // Colours an entry field when it gets (true) or loses (false) the focus.
    using FocusColouring = std::function<void(Form& form, QWidget& control, bool gotFocus)>;
    static void setFocusColouring(FocusColouring colouring);
    // Shows the keyboard help of a form (Ctrl+K).
    using KeyHelp = std::function<void(Form& form)>;
    static void setKeyHelp(KeyHelp help);
    // The title of the "Exit (Y/N)" question (the program's message title).
    static void setCloseQuestionTitle(std::function<QString()> title);

    // The nearest form that holds the widget, or nullptr.
    static Form* formOf(QObject* object);
    // True for the controls that take the focus colour.
    static bool isEntryField(const QWidget* widget);

    void focusChanged(QWidget& control, bool gotFocus);

    // Before a save: when an editable single-line field still holds a control character
    // (a tab, a line break, a NUL ... that code put there), or any editable field (a box of
    // several lines, a grid's cell too) half of a UTF-16 pair, says so, puts the focus there
    // and returns true; the save then stops before any statement runs.
    bool refuseControlCharacters();

    // After the database refused a text longer than its column (its length given, and the
    // column "Table.Column" where the engine named it): says so with the length, puts the
    // focus on the field and returns true. The field is the one tied to the column named;
    // else one tied to a column of that length whose text is longer; else the first
    // editable field whose text is longer. False when no field holds a longer text.
    bool refuseLongerThan(int length, const QString& column = {});

    // The form whose button is being clicked (from its release until the events after the
    // click), or nullptr: the entry that a handler of the click saves.
    static Form* acting();

protected:
    // Every single-line field of the form drops control characters as they are typed or
    // pasted (fields made later get it when they first take the focus). The form is kept
    // whole on the screen that shows its parent (ui::placeOnScreen).
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    // Moves the focus to the next field and selects its text.
    void moveToNextField();
    // Presses the form's button for a function key; false when it has none enabled.
    bool pressButtonFor(int key);

private:
    QAbstractButton* buttonFor(int key) const;
    // Makes every button of the form tell acting() while its click runs.
    void watchButtons();
    // True for a widget inside a control that takes its own keys (an entry grid's editor).
    bool insideKeyClaimer(const QWidget* widget) const;
    static std::function<QString()>& closeQuestionTitle();

    QHash<int, QPointer<QAbstractButton>> boundKeys_;
    bool confirmClose_ = true;
    CommonKeys commonKeys_ = CommonKeys::All;
    QString closeQuestion_ = QStringLiteral("Exit (Y/N)");
    bool closingConfirmed_ = false;
};

}  // namespace tervian::ui
