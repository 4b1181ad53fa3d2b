#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <utility>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QLayout;
class QLineEdit;
class QWidget;

namespace tervian::ui {
class FieldRows;
}

namespace tervian::printing {

// Registers the message-template, SMS-settings, mail-settings, label and SMS-list windows.
void registerPatientCommunicationForms();

// A message purpose of COMMASTER.ComCode with the entry "Message For" shows and the
// captions its placeholders are made of, in list order.
struct MessagePurpose {
    qint16 comCode;
    QString entry;
    QStringList captions;
};
const QVector<MessagePurpose>& messagePurposes();

// The text with every "<caption>" of the pairs replaced by its value, pair after pair
// in order, matched exactly (letter case and blanks included).
QString replacePlaceholders(QString text, const QVector<std::pair<QString, QString>>& values);

// The mobile number an SMS list sends to: the number a text begins with (blanks skipped,
// a leading sign and zeros dropped, nothing after a point) as plain digits; empty when
// the text begins with no number above 0.
QString mobileDigits(const QString& text);

// One message of a list: the number as the list shows it and the text.
struct SmsJob {
    QString mobileNumber;
    QString text;
};

// The SMS of one list sending: every ticked row with a number is handed to the gateway
// client with the program's account, and the gateway's answer decides whether it
// counts as sent or as failed.
class SmsSending {
public:
    // Sends one message on the calling thread; true when the gateway took it.
    bool send(const QString& mobileNumber, const QString& text);
    // Sends the messages one after another off the interface's thread, while a window over
    // the form ("dlgSmsProgress") shows how many were sent, failed and are left. Its Cancel
    // ("cmdCancel", Esc) stops after the message in flight. The form keeps painting but
    // takes no input until the sending ends; afterEach runs on the interface's thread
    // after every result. A long message's question is asked on the interface's thread.
    void sendList(QWidget& form, const QVector<SmsJob>& jobs, const std::function<void()>& afterEach = {});
    int sent() const { return sent_; }
    int failed() const { return failed_; }
    int left() const { return left_; }
    bool cancelled() const { return cancelled_; }
    // The closing box's text: the form's own confirmation, then both counts; after a
    // Cancel, that the sending was stopped and how many were left.
    QString summary(const QString& confirmation) const;

private:
    int sent_ = 0;
    int failed_ = 0;
    int left_ = 0;
    bool cancelled_ = false;
};

// True when an SMS gateway is set; otherwise tells the user (error icon, titled with
// the caption) and the caller sends nothing.
bool gatewayIsSet(const QString& caption);

// The area-code and doctor-code boxes of the SMS lists: a search over a master by its
// code and name (the two-box search window), started with the text given. Returns the
// chosen code (0 when nothing was chosen); on a row found again by that code the boxes
// show the code and the trimmed name, otherwise both are emptied and 0 is returned.
// The condition (from code, "?" for its values) narrows the rows offered.
qint32 searchMaster(const QString& table, const QString& codeColumn, const QString& nameColumn,
                    const QString& startText, QLineEdit& codeBox, QLineEdit& nameBox,
                    const QString& condition = {}, const QVariantList& conditionValues = {});

// The controls every SMS list has: "Check All" and the sent count in the filter's
// rows, and the frame of its "&Process", "&SMS" and "&Close" buttons.
struct SmsListControls {
    QCheckBox* chkCheckAll;
    QLabel* lblSMSCount;
    QPushButton* btnProcess;
    QPushButton* cmdSendSMS;
    QPushButton* btnExit;
    QFrame* buttons;
};
SmsListControls smsListControls(QWidget& form, QWidget& filter, ui::FieldRows& rows);

// The code and name boxes of an SMS list's filter by a master (the area, the doctor)
// with their search and clear buttons: txtAreaID, txtAreaName, btnSearchArea,
// btnClearArea. The chosen code is the filter; 0 means all.
class MasterFilter {
public:
    struct Tips {
        QString code, name, search, clear;
    };
    MasterFilter(QString formName, QString table, QString codeColumn, QString nameColumn);

    // Makes the boxes and buttons on the parent; the layout holds them side by side.
    QLayout* build(QWidget* parent, const Tips& tips);
    qint32 code() const { return code_; }
    // The search from the code box or its button, started with the text.
    void search(const QString& startText);
    void clear();
    // The keys of the code box, while it has the focus: F2 searches; a typed character
    // other than Enter, blank and backspace starts the search with itself (an
    // apostrophe, a double quote and the control characters 1 to 27 are dropped).
    // True when the key was used.
    bool codeBoxKey(QKeyEvent& event);

private:
    QString formName_, table_, codeColumn_, nameColumn_;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    qint32 code_ = 0;
};

}  // namespace tervian::printing
