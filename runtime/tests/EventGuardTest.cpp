// No failure leaves a window's reaction into Qt: whatever a slot, a lambda, an event
// filter, a key preview, a timer or the work inside a modal box's own loop throws is told
// in the window's words, the program goes on and what was typed stays. Each used to end
// the program ("terminate called after throwing ...") and lose the entry.
#include "platform/db/DbError.h"
#include "platform/db/FaultWords.h"
#include "platform/db/SaveOutcome.h"
#include "platform/ui/Form.h"
#include "runtime/Application.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>
#include <string>

using namespace tervian;
using namespace tervian::runtime;
namespace tt = tervian::testing;

namespace {

// What a window's reaction throws.
struct Kind {
    const char* name;
    std::function<void()> raise;
    std::function<QString()> told;  // the one message the user reads
    bool logged;                    // a fault of the program, in the error table
};

db::DbError lostConnection() {
    return db::DbError(db::DbError::Kind::ConnectionLost, QStringLiteral("server closed the connection unexpectedly"));
}

const Kind Kinds[] = {
    {"refusal", [] { throw db::SaveRefused(QStringLiteral("The amount is too large")); },
     [] { return QStringLiteral("The amount is too large"); }, false},
    {"database fault", [] { throw lostConnection(); },
     [] { return *db::databaseFaultText(lostConnection(), db::FaultAt::Action); }, false},
    {"other failure", [] { throw std::runtime_error("Subscript out of range"); },
     [] { return unhandledErrorText(QStringLiteral("Subscript out of range")); }, true},
    {"unknown failure", [] { throw 42; }, [] { return unhandledErrorText(QStringLiteral("Unknown failure")); }, true},
};

// A form with a box the user types into and a button, whose reactions throw when told to.
class ThrowingForm : public ui::Form {
public:
    ThrowingForm() {
        setObjectName(QStringLiteral("frmThrowing"));
        setConfirmClose(false);
        auto* layout = new QVBoxLayout(this);
        txtEntry = new QLineEdit(this);
        txtEntry->setObjectName(QStringLiteral("txtEntry"));
        btnGo = new QPushButton(QStringLiteral("Go"), this);
        btnGo->setObjectName(QStringLiteral("btnGo"));
        layout->addWidget(txtEntry);
        layout->addWidget(btnGo);
    }
    bool previewKey(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F5 && onPreview)
            onPreview();
        return ui::Form::previewKey(event);
    }
    QLineEdit* txtEntry;
    QPushButton* btnGo;
    std::function<void()> onPreview;
};

// A filter on a control that throws at the key it watches.
class ThrowingFilter : public QObject {
public:
    explicit ThrowingFilter(std::function<void()> raise) : raise_(std::move(raise)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6)
            raise_();
        return false;
    }

private:
    std::function<void()> raise_;
};

// A receiver of a connected signal: a member slot, as the windows' handlers are.
class Receiver : public QObject {
public:
    std::function<void()> raise;
    void react() { raise(); }
};

// The ways a window reacts, each made to throw; typing "abc" first into the box.
struct Path {
    const char* name;
    std::function<void(ThrowingForm& form, const std::function<void()>& raise)> run;
};

void processEvents() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

const Path Paths[] = {
    {"connected slot",
     [](ThrowingForm& form, const std::function<void()>& raise) {
         Receiver receiver;
         receiver.raise = raise;
         QObject::connect(form.txtEntry, &QLineEdit::textEdited, &receiver, &Receiver::react);
         QTest::keyClick(form.txtEntry, Qt::Key_D);
         form.txtEntry->disconnect(&receiver);
     }},
    {"lambda",
     [](ThrowingForm& form, const std::function<void()>& raise) {
         const QMetaObject::Connection c = QObject::connect(form.btnGo, &QPushButton::clicked, raise);
         QTest::mouseClick(form.btnGo, Qt::LeftButton);
         QObject::disconnect(c);
     }},
    {"event filter",
     [](ThrowingForm& form, const std::function<void()>& raise) {
         ThrowingFilter filter(raise);
         form.txtEntry->installEventFilter(&filter);
         QTest::keyClick(form.txtEntry, Qt::Key_F6);
         form.txtEntry->removeEventFilter(&filter);
     }},
    {"key preview",
     [](ThrowingForm& form, const std::function<void()>& raise) {
         form.onPreview = raise;
         QTest::keyClick(form.txtEntry, Qt::Key_F5);
         form.onPreview = nullptr;
     }},
    {"timer",
     [](ThrowingForm&, const std::function<void()>& raise) {
         QTimer::singleShot(0, raise);
         processEvents();
     }},
    {"modal box's own loop",
     [](ThrowingForm& form, const std::function<void()>& raise) {
         // A box's loop runs the work of the timers started in it; the box goes on and
         // closes as asked, and the click that opened it ends as it would.
         bool closed = false;
         const QMetaObject::Connection c = QObject::connect(form.btnGo, &QPushButton::clicked, [&] {
             QEventLoop box;
             QTimer::singleShot(0, raise);
             QTimer::singleShot(20, &box, [&] {
                 closed = true;
                 box.quit();
             });
             box.exec();
         });
         QTest::mouseClick(form.btnGo, Qt::LeftButton);
         QObject::disconnect(c);
         EXPECT_TRUE(closed) << "the box's loop went on";
     }},
};

class EventGuardTest : public tt::DatabaseTest {
protected:
    int errorRows() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
    tt::ScriptedMessages messages;
};

TEST_F(EventGuardTest, EveryKindThrownFromEveryReactionIsToldAndTheProgramGoesOnWithTheEntryKept) {
    ASSERT_TRUE(dynamic_cast<Application*>(QCoreApplication::instance())) << "tests run under the programs' application";
    ThrowingForm form;
    form.show();
    processEvents();
    for (const Path& path : Paths)
        for (const Kind& kind : Kinds) {
            SCOPED_TRACE(std::string(path.name) + ": " + kind.name);
            db().exec("DELETE FROM ERRENTRY");
            form.txtEntry->setFocus();
            form.txtEntry->clear();
            QTest::keyClicks(form.txtEntry, QStringLiteral("abc"));
            processEvents();
            messages.clear();
            const quint64 caught = EventDelivery::escapedFailures();
            path.run(form, kind.raise);
            processEvents();
            EXPECT_EQ(EventDelivery::escapedFailures(), caught + 1) << "the guard caught it";
            EXPECT_EQ(messages.texts(), QStringList{kind.told()});
            EXPECT_TRUE(form.txtEntry->text().startsWith(QLatin1String("abc"))) << form.txtEntry->text().toStdString();
            EXPECT_EQ(errorRows(), kind.logged ? 1 : 0) << "logged once, and only the program's faults";
            EXPECT_TRUE(form.isVisible());
        }
    processEvents();  // the user's action ends
}

// Inside a handler's work the handler tells, as it did: an event sent within the action
// (the focus moved, a box's text set) that fails ends the action, once told.
TEST_F(EventGuardTest, AFailureInsideAHandlersWorkIsToldByTheHandlerAndEndsItsAction) {
    ThrowingForm form;
    form.show();
    processEvents();
    ThrowingFilter filter([] { throw db::SaveRefused(QStringLiteral("Enter the Name")); });
    form.txtEntry->installEventFilter(&filter);
    messages.clear();
    const quint64 caught = EventDelivery::escapedFailures();
    bool wentOn = false;
    const bool finished = Handle(QStringLiteral("frmThrowing"), QStringLiteral("btnGo_Click"), OnFailure::Tell, [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QApplication::sendEvent(form.txtEntry, &key);
        wentOn = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(wentOn) << "the action stopped at its failure";
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Enter the Name")});
    EXPECT_EQ(EventDelivery::escapedFailures(), caught);
    processEvents();  // the user's action ends
}

}  // namespace
