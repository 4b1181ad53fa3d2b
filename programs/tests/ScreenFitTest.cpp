// Every window of every program, opened as its menu opens it on a counter's 1366x768
// screen: its frame lies whole on the screen (also under a real window manager, whose
// frame is known only once the window is mapped) with its Save in sight, also with each
// panel it shows while it is worked; no label, box or list cuts its text at the default
// font; no label shows a literal "&", and no button is covered by another widget. Beside it, the placement on a second, larger screen and the
// faults the counter staff met on the small one.
#include "programs/gateway/frmTervianGateway.h"
#include "programs/insurance/InsMenu.h"
#include "programs/insurance/InsShell.h"
#include "programs/ip/IpMenu.h"
#include "programs/ip/IpShell.h"
#include "programs/lab/shell/LabMenu.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpMenu.h"
#include "programs/op/OpShell.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/tests/ProgramWindows.h"
#include "runtime/ProgramShell.h"
#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/setup/SetupMenu.h"
#include "programs/setup/SetupShell.h"
#include "shared/registration/FrmOPEnquiry.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/FocusColour.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"
#include "shared/masters/ClinicalMasters.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/frmChargesSetup.h"
#include "shared/masters/frmdoctor.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <functional>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// The counter's screen, and a larger one to its right. The offscreen platform reads its
// screens from a file named before the application starts. Under a real X server with a
// window manager (TERVIAN_TEST_WINDOW_MANAGER set, the counter's screen alone) the frames
// are the window manager's, known only once a window is mapped.
const QRect Counter(0, 0, 1366, 768);
const QRect Wide(1366, 0, 1920, 1080);
const bool underWindowManager = qEnvironmentVariableIsSet("TERVIAN_TEST_WINDOW_MANAGER");
const bool screensConfigured = [] {
    if (underWindowManager)
        return true;
    const std::string path = (QDir::tempPath() + QStringLiteral("/tervian-screens-%1.json")
                                                     .arg(QCoreApplication::applicationPid()))
                                 .toStdString();
    std::ofstream(path) << R"({"windowFrameMargins": true, "screens": [
        {"name": "counter", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96},
        {"name": "wide", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.c_str());
    return true;
}();

// A rectangle as "x,y wxh" for the failure messages.
std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QScreen* screenAt(const QRect& area) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == area)
            return screen;
    return nullptr;
}

struct Program {
    const char* name;
    std::function<void()> registerForms;
    std::function<const runtime::ProgramMenu&()> menu;
    bool standAloneLab = false;
};

const Program Programs[] = {
    {"TervianOP", op::registerOpForms, op::opMenu},
    {"TervianIP", ip::registerIpForms, ip::ipMenu},
    {"TervianLab", [] { lab::registerLabForms(lab::Edition::Suite); }, lab::labMenu},
    {"Pathlex", [] { lab::registerLabForms(lab::Edition::StandAlone); }, lab::labMenu, true},
    {"TervianSetup", setup::registerSetupForms, setup::setupMenu},
    {"TervianIns", ins::registerInsuranceForms, ins::insMenu},
    {"TervianPharma", pharma::registerPharmacyForms, pharma::pharmaMenu},
};

// Where the window and each of its widgets stand: equal twice running, the window has
// settled.
QList<QRect> layoutOf(QWidget& window) {
    QList<QRect> layout{window.frameGeometry(), window.geometry()};
    for (QWidget* w : window.findChildren<QWidget*>())
        layout << (w->isVisibleTo(&window) ? w->geometry() : QRect());
    return layout;
}

// Lets the window system show the window; a window manager maps and frames it, and the
// window places itself by that frame. A manager may first give the window an interim size
// and then its own, and the window lays itself out again after each: the window has
// settled once its frame is known and its geometry and its widgets' stay as they are over
// two rounds.
void settle(QWidget& window) {
    QApplication::processEvents();
    if (!underWindowManager)
        return;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000 && !(window.windowHandle() && !window.windowHandle()->frameMargins().isNull()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QList<QRect> before = layoutOf(window);
    int steady = 0;
    while (steady < 2 && waited.elapsed() < 5000) {
        QTest::qWait(60);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        const QList<QRect> now = layoutOf(window);
        steady = now == before ? steady + 1 : 0;
        before = now;
    }
}

// The text a label shows: a mnemonic's "&" is not drawn ("&&" is one "&").
QString shownText(const QLabel& label) {
    QString text = label.text();
    if (!label.buddy())
        return text;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A widget inside an item view (an editor or a cell widget) is the view's to lay out.
bool insideItemView(const QWidget& widget, const QWidget& window) {
    for (const QWidget* w = widget.parentWidget(); w && w != &window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

// Every label and box whose text is wider than the room it has: the text is cut.
QStringList cutTexts(QWidget& window) {
    QStringList faults;
    const QString name = window.objectName();
    // A text shown cut but whole in its tip (elided where the layout cannot widen) is read.
    const auto cut = [&](const QWidget& w, const QString& kind, const QString& text, int room) {
        const int needed = w.fontMetrics().horizontalAdvance(text);
        if (needed > room + 1 && !w.toolTip().contains(text))
            faults << QStringLiteral("%1: %2 %3 cuts \"%4\" (%5 of %6 pixels)")
                          .arg(name, kind, w.objectName().isEmpty() ? QStringLiteral("(unnamed)") : w.objectName(), text)
                          .arg(room)
                          .arg(needed);
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->wordWrap() || label->width() <= 0 || insideItemView(*label, window)
            || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        const QString text = shownText(*label);
        if (text.trimmed().isEmpty() || text.contains(QLatin1Char('\n')))
            continue;
        cut(*label, QStringLiteral("label"), text.trimmed(),
            label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent()));
    }
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!box->isVisibleTo(&window) || box->text().isEmpty() || box->width() <= 0 || insideItemView(*box, window)
            || box->echoMode() != QLineEdit::Normal || qobject_cast<QAbstractSpinBox*>(box->parentWidget())
            || qobject_cast<QComboBox*>(box->parentWidget()))
            continue;
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box)
                                   .marginsRemoved(box->textMargins());
        // The box keeps two pixels on each side of its text.
        cut(*box, QStringLiteral("box"), box->text(), contents.width() - 4);
    }
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(&window) || combo->currentText().isEmpty() || combo->width() <= 0
            || insideItemView(*combo, window))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        cut(*combo, QStringLiteral("list"), combo->currentText(), field.width() - 4);
    }
    // The rows a list or grid shows when the window opens ("No Records to display").
    const auto cell = [&](const QAbstractItemView& view, const QModelIndex& index, const QString& text) {
        QRect room = view.visualRect(index);
        if (room.width() <= 0 || text.trimmed().isEmpty())
            return;
        const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view.font();
        const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        const int needed = QFontMetrics(font).horizontalAdvance(text);
        if (needed > room.width() - margin + 1 && !index.data(Qt::ToolTipRole).toString().contains(text))
            faults << QStringLiteral("%1: %2 cuts \"%3\" (%4 of %5 pixels)")
                          .arg(name, view.objectName(), text)
                          .arg(room.width() - margin)
                          .arg(needed);
    };
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(&window) || !view->model() || insideItemView(*view, window))
            continue;
        const QAbstractItemModel& model = *view->model();
        auto* tree = qobject_cast<QTreeView*>(view);
        auto* table = qobject_cast<QTableView*>(view);
        if (!tree && !table)
            continue;
        for (int row = 0; row < qMin(model.rowCount(), 20); ++row)
            for (int column = 0; column < model.columnCount(); ++column) {
                if ((tree && tree->isColumnHidden(column)) || (table && table->isColumnHidden(column)))
                    continue;
                const QModelIndex index = model.index(row, column);
                cell(*view, index, index.data(Qt::DisplayRole).toString());
            }
    }
    return faults;
}

// The window's frame on the screen, and its Save (or Update) button whole within the
// screen and not clipped by what holds it: in sight without scrolling.
QStringList placementFaults(QWidget& window, const QRect& screen, const QString& when) {
    QStringList faults;
    const QString name = window.objectName() + when;
    if (!screen.contains(window.frameGeometry()))
        faults << QStringLiteral("%1: lies at %2,%3 %4x%5, outside the screen")
                      .arg(name)
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height());
    static const QStringList saveNames{"btnSave", "cmdSave", "CmdSave", "btnUpdate", "cmdUpdate"};
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!saveNames.contains(button->objectName()) || !button->isVisibleTo(&window) || insideItemView(*button, window))
            continue;
        // Clipped by what holds it (a scroll area's viewport, a panel too small): the button's
        // rectangle in each holder's coordinates lies inside the holder. Worked from the
        // geometry, not from what the window system has exposed yet.
        bool clipped = false;
        QString by;
        for (QWidget* holder = button->parentWidget(); holder && !clipped; holder = holder->parentWidget()) {
            const QRect inHolder(button->mapTo(holder, QPoint(0, 0)), button->size());
            clipped = !holder->rect().contains(inHolder);
            if (clipped)
                by = QStringLiteral(" (at %1 in %2 of %3)")
                         .arg(QString::fromStdString(text(inHolder)),
                              holder->objectName().isEmpty() ? QString::fromLatin1(holder->metaObject()->className())
                                                             : holder->objectName(),
                              QString::fromStdString(text(holder->rect())));
            if (holder == &window)
                break;
        }
        // The window's frame is held to the screen above; within it, what clips the button
        // is what holds it. (Where the window manager has put the window by now, and so
        // the button's place on the screen, varies from run to run.)
        if (clipped)
            faults << QStringLiteral("%1: %2 is out of sight").arg(name, button->objectName()) + by;
    }
    return faults;
}

// The panels a window shows while it is worked (a value panel, a details frame): hidden
// containers whose holder is shown.
QList<QWidget*> hiddenPanels(QWidget& window) {
    QList<QWidget*> panels;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // A master's view face stands in place of its entry face, never beside it; a
        // scroll bar's holder is the scroll area's own.
        if (w->isWindow() || w->isVisibleTo(&window) || !w->parentWidget() || !w->parentWidget()->isVisibleTo(&window)
            || insideItemView(*w, window) || !w->layout() || w->findChildren<QWidget*>().isEmpty()
            || qobject_cast<QAbstractItemView*>(w) || w->objectName() == QLatin1String("fraView")
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        panels << w;
    }
    return panels;
}

// A window manager places and exposes a window in its own time: a button it has not yet
// drawn has no visible region, and a window not yet grown to its size shows a smaller
// viewport. What stays wrong after a while is a fault; the while is long enough for a
// machine running every test at once (five seconds), and a window that is right at once
// costs nothing.
QStringList settledPlacementFaults(QWidget& window, const QRect& screen, const QString& when) {
    QStringList faults = placementFaults(window, screen, when);
    for (int tries = 0; !faults.isEmpty() && tries < 100; ++tries) {
        QTest::qWait(50);
        settle(window);
        faults = placementFaults(window, screen, when);
    }
    return faults;
}

// What is wrong with a shown window, one line a fault.
QStringList faultsOf(QWidget& window, const QRect& screen) {
    settle(window);
    QStringList faults = settledPlacementFaults(window, screen, QString());
    const QString name = window.objectName();
    faults << cutTexts(window);
    // The window as it grows: each panel it may show, shown in turn.
    for (QWidget* panel : hiddenPanels(window)) {
        panel->show();
        settle(window);
        faults << settledPlacementFaults(window, screen, QStringLiteral(" with %1 shown").arg(panel->objectName()));
        panel->hide();
        QApplication::processEvents();
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        // With a buddy "&x" is the mnemonic and only "&&" shows; without one every "&" shows,
        // which is meant only where it stands as a word ("User ID & Name").
        const QString text = label->text();
        static const QRegularExpression shownMnemonic(QStringLiteral("&[^\\s]"));
        if (label->buddy() ? text.contains(QStringLiteral("&&")) : text.contains(shownMnemonic))
            faults << QStringLiteral("%1: label \"%2\" shows \"&\"").arg(name, text);
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->width() <= 0 || button->height() <= 0)
            continue;
        // Inside a scrolled view a button is reached by scrolling: it is looked for in the
        // view's contents. A button in a grid's cell is the grid's.
        QWidget* root = &window;
        bool inGrid = false;
        for (QWidget* w = button->parentWidget(); w && w != &window; w = w->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && root == &window)
                root = scroll->widget();
            else if (qobject_cast<QAbstractScrollArea*>(w) && root == &window)
                inGrid = true;
        }
        if (inGrid)
            continue;
        const QRect r = button->rect().adjusted(2, 2, -2, -2);
        for (const QPoint p : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            QWidget* top = root->childAt(button->mapTo(root, p));
            if (top != button && !button->isAncestorOf(top)) {
                faults << QStringLiteral("%1: button %2 is covered by %3")
                              .arg(name, button->objectName().isEmpty() ? button->text() : button->objectName(),
                                   top ? top->metaObject()->className() + QStringLiteral(" ") + top->objectName()
                                       : QStringLiteral("the window's edge"));
                break;
            }
        }
    }
    return faults;
}

void closeShown(QWidget& window) {
    if (auto* form = qobject_cast<ui::Form*>(&window))
        form->closeWithoutAsking();
    else
        window.close();
    window.hide();
}

class ScreenFitTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(screensConfigured);
        ASSERT_NE(screenAt(Counter), nullptr) << "the offscreen platform did not take the screens";
        if (!underWindowManager) {
            ASSERT_NE(screenAt(Wide), nullptr);
        }
        loginContext().UserCode = 1;  // sees every item and holds every right
        loginContext().UserName = "Admin";
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 1;
        loginContext().ShiftDate = "09/03/2026";
        db().exec("DELETE FROM SETTINGS");
        db().exec("INSERT INTO SETTINGS (FocusColor) VALUES (?)", {QString::number(0xC0FFFF)});
    }
    void TearDown() override {
        ui::FormRegistry::clear();
        lab::resetLabContext();
        tt::DatabaseTest::TearDown();
    }

    // A main window on the screen given, as a program's main window stands.
    static std::unique_ptr<QMainWindow> mainWindowOn(const QRect& screen) {
        auto main = std::make_unique<QMainWindow>();
        main->setObjectName("frmMain");
        main->setGeometry(screen.adjusted(0, 40, 0, 0));
        main->show();
        QApplication::processEvents();
        return main;
    }

    // The registered window, opened from a main window on the counter's screen and shown.
    QWidget& openOnCounter(const char* name) {
        main_ = mainWindowOn(Counter);
        window_.reset(ui::FormRegistry::create(name, main_.get()));
        if (!window_)
            throw std::runtime_error(std::string("not registered: ") + name);
        driver_ = std::make_unique<tt::FormDriver>(*window_);
        QApplication::processEvents();
        return *window_;
    }
    tt::FormDriver& driver() { return *driver_; }

    // Opens every window of every program as its menu opens it (and the windows only other
    // windows open, as a master opens them), the launcher's chooser too, and gathers what
    // the check finds wrong with each shown window; opened names what was reached.
    QStringList everyWindow(const std::function<QStringList(QWidget&)>& check, QStringList& opened) {
        QStringList faults;
        for (const Program& program : Programs) {
            ui::FormRegistry::clear();
            lab::resetLabContext();
            lab::labContext().StandAloneLab = program.standAloneLab;
            program.registerForms();
            auto main = mainWindowOn(Counter);
            main->setWindowTitle(program.name);
            runtime::MenuShell shell(*main, program.menu());
            QString opening;
            int shown = 0;
            modals.setHandler([&](QDialog& dialog) {
                ++shown;
                dialog.show();
                QApplication::processEvents();
                faults << check(dialog);
                closeShown(dialog);
                return int(QDialog::Rejected);
            });
            const auto reach = [&](const QString& form, const std::function<void()>& open) {
                opened << QStringLiteral("%1/%2").arg(program.name, form);
                const int before = shown;
                open();
                QApplication::processEvents();
                for (QWidget* window : shell.openWindows()) {
                    ++shown;
                    faults << check(*window);
                    closeShown(*window);
                }
                QApplication::processEvents();
                if (shown == before)
                    faults << QStringLiteral("%1: nothing was shown (%2)").arg(form, messages.texts().join(" | "));
            };
            QStringList reached;
            for (const runtime::MenuEntry& entry : program.menu().menu) {
                if (entry.kind != runtime::MenuEntry::Kind::Item || !ui::FormRegistry::has(entry.opening.formName)
                    || reached.contains(entry.opening.formName, Qt::CaseInsensitive))
                    continue;
                reached << entry.opening.formName;
                reach(entry.opening.formName, [&] { shell.open(entry.opening, entry.name + "_Click"); });
            }
            // Windows no menu item opens (opened by other windows by name): as a master opens.
            for (const QString& form : ui::FormRegistry::names()) {
                if (reached.contains(form, Qt::CaseInsensitive))
                    continue;
                reached << form;
                reach(form, [&] {
                    QPointer<QWidget> window = ui::FormRegistry::create(form, main.get());
                    ASSERT_NE(window, nullptr) << form.toStdString();
                    window->setWindowFlag(Qt::Window, true);
                    ++shown;
                    window->show();
                    QApplication::processEvents();
                    faults << check(*window);
                    closeShown(*window);
                    delete window.data();
                });
            }
        }
        // The launcher's chooser is the one window of its program.
        {
            gateway::frmTervianGateway chooser;
            opened << "TervianGateway/" + chooser.objectName();
            chooser.show();
            QApplication::processEvents();
            faults << check(chooser);
            chooser.close();
        }
        return faults;
    }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;

private:
    std::unique_ptr<QMainWindow> main_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<tt::FormDriver> driver_;
};

}  // namespace

TEST_F(ScreenFitTest, EveryWindowOfEveryProgramFitsTheCounterScreen) {
    QStringList opened;
    QStringList faults = everyWindow([](QWidget& window) { return faultsOf(window, Counter); }, opened);
    EXPECT_GT(opened.size(), 100) << "every program's windows were reached";
    faults.removeDuplicates();
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// The windows took the face the machine's configuration prefers for sans-serif; where that
// was Noto Sans, wider than the face they were laid out with, the in-patient case sheet's
// Save left the screen. They draw in DejaVu Sans at 9 points whatever the configuration
// prefers (the frame test runs under the machine's and under one preferring Noto Sans, as
// TERVIAN_TEST_PREFERRED_FACE names), also where a window names Verdana, which the machine
// lacks; a name in an Indian script still draws in its script's own face.
TEST_F(ScreenFitTest, TheWindowsDrawInTheirOwnFaceWhicheverTheMachinePrefers) {
    const QString preferred = qEnvironmentVariable("TERVIAN_TEST_PREFERRED_FACE");
    if (!preferred.isEmpty()) {
        QFont generic(QStringLiteral("Sans Serif"));
        EXPECT_EQ(QFontInfo(generic).family(), preferred) << "the configuration under test is in force";
    }
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(QApplication::font()).pointSizeF(), 9.0);
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Verdana"), 10)).family(), "DejaVu Sans");

    QWidget window;
    auto* name = new QLabel(QString::fromUtf8("\u0930\u093e\u092e \u0915\u0941\u092e\u093e\u0930 "
                                              "\u0ba4\u0bae\u0bbf\u0bb4\u0bcd\u0b9a\u0bc6\u0bb2\u0bcd\u0bb5\u0bbf Kumar"),
                            &window);
    window.show();
    QApplication::processEvents();
    QTextLayout layout(name->text(), name->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.sort();
    EXPECT_EQ(faces, (QStringList{"DejaVu Sans", "Lohit Devanagari", "Lohit Tamil"}));
}

// The windows that list the masters, opened on a first day whose masters hold names as
// long as their columns take ("GENERAL ME...", "PARACETAMO..." were cut): every list,
// grid and box shows them whole, or elided with the whole name in its tip. Sizes are read
// once the layout has settled (a box squeezed while the window was still being laid out
// is no fault).
TEST_F(ScreenFitTest, TheFirstDaysLongMasterNamesAreNotCut) {
    TERVIAN_REQUIRE_ENGINE();
    const auto named = [](const char* words, int length) { return QString::fromLatin1(words).left(length).trimmed(); };
    const QString department = named("GENERAL MEDICINE AND DIABETOLOGY OUTPATIENT WING", 50);
    const QString doctor = named("DR. LAKSHMI NARAYANAN SUBRAMANIAN VENKATACHALAPATHY IYER", 70);
    const QString test = named("GLYCATED HAEMOGLOBIN WITH MEAN BLOOD GLUCOSE LEVEL", 50);
    const QString drug = named("PARACETAMOL 500 MG AND CAFFEINE 30 MG FILM COATED TABLETS", 60);
    const QString labDepartment = named("CLINICAL BIOCHEMISTRY SECTION", 30);
    db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, ?)", {department});
    db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, ?)", {doctor});
    db().exec("INSERT INTO Gen_Department (Departmentcode, Departmentname) VALUES (1, ?)",
              {named("GENERAL MEDICINE AND SURGERY", 30)});
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, ?)", {labDepartment});
    db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
    db().exec("INSERT INTO LAB_TestMaster (TestCode, DeptNo, SampleNo, TestName, Rate1, Activeflag) VALUES (1, 1, 1, ?, 450, 1)",
              {test});
    db().exec("INSERT INTO Phma_Item (Itemcode, Itemname) VALUES (1, ?)", {drug});
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount) "
              "VALUES (1, ?, 'Fixed', 'OP', 150)",
              {named("CONSULTATION CHARGES OF THE VISITING SPECIALIST", 50)});
    db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES (1, ?, 'E11')",
              {named("TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", 50)});
    QStringList opened;
    QStringList faults = everyWindow(
        [](QWidget& window) {
            settle(window);
            // Laid out again until no size changes: what is cut then stays cut.
            for (int round = 0; round < 10; ++round) {
                QList<QSize> before;
                for (QWidget* w : window.findChildren<QWidget*>())
                    before << w->size();
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QApplication::processEvents();
                QList<QSize> after;
                for (QWidget* w : window.findChildren<QWidget*>())
                    after << w->size();
                if (after == before)
                    break;
            }
            return cutTexts(window);
        },
        opened);
    faults.removeDuplicates();
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// The in-patient windows showed an admitted patient's name as "HMI" and her sex as "ALE":
// the boxes, too narrow, kept the end of the text in sight; and they showed her first name
// alone. Each shows the stay whole, with the patient's whole name.
TEST_F(ScreenFitTest, TheInPatientWindowsShowAnAdmittedPatientWhole) {
    TERVIAN_REQUIRE_ENGINE();
    ip::registerIpForms();
    db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DR. SUBRAMANIAN VENKATACHALAM')");
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Middlename, Lastname, Age, Gender, Activeflag, Areacode, "
              "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES (1, 'LAKSHMI', '', 'NARAYANAN', '42', "
              "'Female', 1, NULL, NULL, NULL, NULL)");
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, Doctorcode, DOA, "
              "IsCompany, AdmissionStatus, Activeflag) VALUES (1, 1, 1, '1/2026-27', 1, 1, ?, 0, 1, 1)",
              {QDateTime(QDate(2026, 3, 9), QTime(9, 30))});
    // The bed the stay occupies, which the final bill shows.
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus) VALUES (1, 'G1', 1, 1)");
    db().exec("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, IPno, Patientcode, Bedcode, OccupiedStatus, "
              "AdmissionStatus, Tr_FromDate) VALUES (1, 1, 1, '1/2026-27', 1, 1, 1, 1, ?)",
              {QDateTime(QDate(2026, 3, 9), QTime(9, 30))});
    // The in-patient program's own windows, as its menu opens them (an earlier test may
    // have opened the insurance program's, which bill company stays only).
    runtime::programState().InsuranceMode = false;
    QStringList faults;
    const struct {
        const char* window;
        const char* nameBox;
    } windows[] = {{"frmIPReceipt", "txtName"}, {"frmIPChargesEntry", "txtname"}, {"frmIPFinalBill", "txtname"}};
    for (const auto& [name, nameBox] : windows) {
        auto main = mainWindowOn(Counter);
        QPointer<QWidget> window = ui::FormRegistry::create(name, main.get());
        ASSERT_NE(window, nullptr) << name;
        window->show();
        settle(*window);
        tt::FormDriver form(*window);
        form.type("txtcode", "1");
        form.press(Qt::Key_Return);
        settle(*window);
        const auto* shown = window->findChild<QLineEdit*>("txtSex");
        EXPECT_TRUE(shown && shown->text() == "Female") << name << " shows the stay";
        const auto* patient = window->findChild<QLineEdit*>(nameBox);
        EXPECT_TRUE(patient && patient->text() == "LAKSHMI NARAYANAN")
            << name << " shows " << (patient ? patient->text().toStdString() : "no name box");
        // The patient's code box was squeezed to 28 pixels beside the name: it holds its
        // longest code.
        const auto* code = window->findChild<QLineEdit*>("txtcode");
        ASSERT_NE(code, nullptr) << name;
        const QString longest(code->maxLength() < 32767 ? code->maxLength() : 7, QLatin1Char('9'));
        EXPECT_GE(code->width(), code->fontMetrics().horizontalAdvance(longest) + 8)
            << name << ": the patient code box is " << code->width() << " pixels wide";
        faults << cutTexts(*window);
        closeShown(*window);
        delete window.data();
    }
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// The purchase showed its picked drug as "PAR.": the drug's box holds a usual drug name.
TEST_F(ScreenFitTest, ThePurchasesDrugBoxHoldsAUsualDrugName) {
    pharma::registerPharmacyForms();
    auto main = mainWindowOn(Counter);
    QPointer<QWidget> window = ui::FormRegistry::create("frmPurchase", main.get());
    ASSERT_NE(window, nullptr);
    window->show();
    settle(*window);
    auto* drug = window->findChild<QLineEdit*>("txtDrug");
    ASSERT_NE(drug, nullptr);
    drug->setText("PARACETAMOL 500 MG TABLET");  // as a pick of the item fills it
    settle(*window);
    EXPECT_EQ(cutTexts(*window), QStringList());
    closeShown(*window);
    delete window.data();
}

// The sale's grid showed a drug as "PARACETAMO..." and its expiry as "31/12/2...".
TEST_F(ScreenFitTest, TheSalesGridHoldsAUsualDrugNameAndItsExpiry) {
    pharma::registerPharmacyForms();
    auto main = mainWindowOn(Counter);
    QPointer<QWidget> window = ui::FormRegistry::create("frmSales", main.get());
    ASSERT_NE(window, nullptr);
    window->show();
    settle(*window);
    auto* grid = window->findChild<ui::EntryGrid*>("Spr_SBill");
    ASSERT_NE(grid, nullptr);
    grid->setText(0, 1, "PARACETAMOL 500 MG TABLET");  // as a line taken from the stock fills it
    grid->setText(0, 8, "31/12/2027");
    settle(*window);
    EXPECT_EQ(cutTexts(*window), QStringList());
    closeShown(*window);
    delete window.data();
}

// The purchase's grid showed an expiry as "30/06/20...": every date column of every entry
// grid of every window (a column headed by a date, an expiry or "Dt.") holds a whole
// dd/MM/yyyy of its widest digits in the grid's font. The windows keep to the counter's
// screen (the frame test above): a date column is widened at the cost of a text column.
TEST_F(ScreenFitTest, EveryDateColumnOfEveryEntryGridHoldsAWholeDate) {
    static const QRegularExpression dated(QStringLiteral("\\b(date|dt|exp|expiry)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    int judged = 0;
    QStringList opened;
    QStringList faults = everyWindow(
        [&](QWidget& window) {
            QStringList found;
            for (ui::EntryGrid* grid : window.findChildren<ui::EntryGrid*>()) {
                const QFontMetrics metrics(grid->font());
                QChar widest = QLatin1Char('0');
                for (char digit = '1'; digit <= '9'; ++digit)
                    if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
                        widest = QLatin1Char(digit);
                const QString date = QString(2, widest) + '/' + QString(2, widest) + '/' + QString(4, widest);
                const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
                for (int column = 0; column < grid->columnCount(); ++column) {
                    // A date is typed or shown as text; a list of marks ("Date" the name of a
                    // type among them) or a tick holds none.
                    const ui::GridColumn& declared = grid->column(column);
                    if (grid->isColumnHidden(column) || declared.kind == ui::CellKind::Combo
                        || declared.kind == ui::CellKind::Check || !dated.match(declared.header).hasMatch())
                        continue;
                    ++judged;
                    const int needed = metrics.horizontalAdvance(date) + margin;
                    if (grid->columnWidth(column) < needed)
                        found << QStringLiteral("%1: %2 column \"%3\" is %4 pixels, a date needs %5")
                                     .arg(window.objectName(), grid->objectName(), grid->column(column).header)
                                     .arg(grid->columnWidth(column))
                                     .arg(needed);
                }
            }
            return found;
        },
        opened);
    faults.removeDuplicates();
    EXPECT_GE(judged, 8) << "the date columns were reached";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// The sale's patient look-up listed an admitted patient by her first name alone and cut
// her IP number. Every patient look-up of every window, opened by each "..." under each
// choice of the window's short lists (the patient type): a patient of four long parts
// (title, first, middle and last name) is listed with the title, the whole name and, for a
// stay, the whole IP number, each whole in its column of a window on the counter's screen;
// the whole name typed in the look-up lists the patient again.
TEST_F(ScreenFitTest, EveryPatientLookUpShowsTheWholeNameAndTheWholeIPNumber) {
    TERVIAN_REQUIRE_ENGINE();
    struct Patient {
        int code;
        QString title, first, middle, last, ipNo;
        QString whole() const { return first + ' ' + middle + ' ' + last; }
    };
    const Patient patients[] = {
        {1, "Master", "VENKATALAKSHMI", "SUBRAMANIAN", "RAMACHANDRAN", "IP/2026-27/000012345"},
        {2, "Mrs.", "BALASUBRAMANIAM", "GOPALAKRISHNAN", "VISWANATHAN", {}},
    };
    db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc) VALUES (91, 'Master'), (92, 'Mrs.')");
    db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('PATIENT TYPE', 'General,IP,OP')");
    QList<QDate> days{QDate(2026, 3, 9), runtime::shiftDate(), QDate::currentDate()};
    days.removeIf([](const QDate& day) { return !day.isValid(); });
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    int bill = 0;
    for (const Patient& p : patients) {
        db().exec("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Middlename, Lastname, Age, Gender, "
                  "Activeflag, Areacode, Occupationcode, Father_SpouseOccupation, BloodGroupCode) "
                  "VALUES (?, ?, ?, ?, ?, '40', 'Female', 1, NULL, NULL, NULL, NULL)",
                  {p.code, p.code == 1 ? 91 : 92, p.first, p.middle, p.last});
        for (const QDate& day : days)
            db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, IsCompany) "
                      "VALUES (1, 1, ?, ?, ?, 0)",
                      {++bill, p.code, day});
        if (!p.ipNo.isEmpty())
            db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, DOA, IsCompany, "
                      "AdmissionStatus, Activeflag) VALUES (1, 1, 1, ?, ?, ?, 0, 1, 1)",
                      {p.ipNo, p.code, QDateTime(QDate(2026, 3, 9), QTime(9, 30))});
    }

    QStringList faults, judged;
    QString window;  // the window whose look-up is open
    const auto judge = [&](masters::frmSearch& search) {
        auto* list = search.findChild<QTreeWidget*>("lstSearch");
        auto* box = search.findChild<QLineEdit*>("txtSearch");
        if (!list || !box)
            return;
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const auto rowOf = [&](const QString& text) -> QTreeWidgetItem* {
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                for (int column = 1; column < list->columnCount(); ++column)
                    if (list->topLevelItem(row)->text(column) == text)
                        return list->topLevelItem(row);
            return nullptr;
        };
        for (const Patient& p : patients) {
            if (rowOf(p.first))
                faults << QStringLiteral("%1: a look-up lists %2 by the first name alone").arg(window, p.first);
            QTreeWidgetItem* item = rowOf(p.whole());
            if (!item)
                continue;
            const QString where = QStringLiteral("%1 (%2)").arg(window, p.first);
            judged << where;
            QStringList shown;
            for (int column = 1; column < list->columnCount(); ++column) {
                shown << item->text(column);
                const QRect room = list->visualRect(list->model()->index(list->indexOfTopLevelItem(item), column));
                const int needed = list->fontMetrics().horizontalAdvance(item->text(column)) + margin;
                if (needed > room.width() + 1)
                    faults << QStringLiteral("%1: \"%2\" is cut (%3 of %4 pixels)")
                                  .arg(where, item->text(column))
                                  .arg(room.width())
                                  .arg(needed);
            }
            if (!shown.contains(p.title))
                faults << where + ": no title in " + shown.join(" | ");
            const bool stay = list->headerItem()->text(list->columnCount() - 1) == QLatin1String("IP No");
            if (stay && !shown.contains(p.ipNo))
                faults << where + ": no whole IP number in " + shown.join(" | ");
            if (!Counter.contains(search.frameGeometry()))
                faults << where + ": the look-up lies off the counter's screen";
        }
        // What a patient's box shows after a pick, the whole name, finds the patient again.
        for (const Patient& p : patients) {
            if (!rowOf(p.whole()))
                continue;
            box->setText(p.whole());
            QApplication::processEvents();
            if (!rowOf(p.whole()))
                faults << QStringLiteral("%1 (%2): the whole name typed lists nothing").arg(window, p.first);
            box->clear();
            QApplication::processEvents();
        }
    };
    bool clicking = false;
    QStringList opened;
    faults << everyWindow(
        [&](QWidget& shown) -> QStringList {
            if (auto* search = qobject_cast<masters::frmSearch*>(&shown)) {
                judge(*search);
                return {};
            }
            if (clicking)
                return {};  // a window a look-up's button opened is not walked again
            clicking = true;
            window = shown.objectName();
            const auto clickEvery = [&] {
                QList<QPointer<QPushButton>> buttons;
                for (QPushButton* button : shown.findChildren<QPushButton*>())
                    if (button->text() == QLatin1String("..."))
                        buttons << button;
                // Each as the user reaches it (a box New enables), as the look-ups test does.
                for (const QPointer<QPushButton>& button : buttons)
                    if (button) {
                        tt::reach(shown, *button);
                        button->click();
                        QApplication::processEvents();
                    }
            };
            clickEvery();
            for (QComboBox* list : shown.findChildren<QComboBox*>()) {
                if (list->count() < 2 || list->count() > 6)
                    continue;
                tt::reach(shown, *list);
                for (int item = 0; item < list->count(); ++item) {
                    list->setCurrentIndex(item);
                    QApplication::processEvents();
                    clickEvery();
                }
            }
            clicking = false;
            return {};
        },
        opened);
    judged.removeDuplicates();
    std::cout << judged.size() << " patient look-ups judged: " << judged.join(", ").toStdString() << "\n";
    for (const char* expected : {"frmSales (VENKATALAKSHMI)", "frmSales (BALASUBRAMANIAM)", "frmSalesRet (VENKATALAKSHMI)",
                                 "FrmIPAdmission (BALASUBRAMANIAM)", "frmInvoice (VENKATALAKSHMI)",
                                 "frmInvoice (BALASUBRAMANIAM)"})
        EXPECT_TRUE(judged.contains(QString::fromLatin1(expected))) << expected << " was judged";
    faults.removeDuplicates();
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// Windows were placed where their code put them, on the first screen, whatever screen
// showed the window that opened them.
TEST_F(ScreenFitTest, AWindowOpensWholeOnTheScreenOfTheWindowThatOpensIt) {
    setup::registerSetupForms();
    registration::registerEnquiryForm();
    masters::registerDoctorMaster();
    for (const QRect& screen : {Counter, Wide}) {
        auto main = mainWindowOn(screen);
        for (const char* name : {"frmPreFormat", "FrmOPEnquiry", "frmdoctor", "frmPrintSettings"}) {
            std::unique_ptr<QWidget> window(ui::FormRegistry::create(name, main.get()));
            ASSERT_NE(window, nullptr) << name;
            window->show();
            QApplication::processEvents();
            EXPECT_TRUE(screen.contains(window->frameGeometry()))
                << name << " at " << text(window->frameGeometry()) << " on the screen " << text(screen);
            EXPECT_EQ(window->findChild<QScrollArea*>("scrollWindow"), nullptr) << name << " fits without scrolling";
            closeShown(*window);
        }
    }
}

// The designer's coloured template boxes turned white once the cursor had been in them.
TEST_F(ScreenFitTest, TheDesignersTemplateBoxesKeepTheirColoursAfterTheFocusLeaves) {
    setup::registerSetupForms();
    runtime::installFocusColouring();
    QWidget& window = openOnCounter("frmPreFormat");
    tt::FormDriver& driver = this->driver();
    const auto base = [&](const char* box) { return driver.find(box).palette().color(QPalette::Base); };
    const QColor header = base("txtPageHeader"), body = base("txtPageBody");
    driver.focus("txtPageHeader");
    EXPECT_EQ(base("txtPageHeader"), QColor(0xFF, 0xFF, 0xC0)) << "the focus colour (red + green*256 + blue*65536)";
    driver.focus("txtPageBody");
    driver.focus("txtFormatName");
    driver.focus("txtPageHeader");
    driver.focus("txtFormatName");
    driver.focus("txtInvoiceNo");
    EXPECT_EQ(base("txtPageHeader"), header);
    EXPECT_EQ(base("txtPageBody"), body);
    EXPECT_EQ(base("txtFormatName"), QColor(Qt::white)) << "a plain field turns white again";
    ui::Form::setFocusColouring({});
    closeShown(window);
}

// The doctor master's department grid showed one and a half of its five rows and two of
// its four columns.
TEST_F(ScreenFitTest, TheDoctorsDepartmentGridShowsAllItsRowsAndColumns) {
    masters::registerDoctorMaster();
    QWidget& window = openOnCounter("frmdoctor");
    auto& grid = driver().find<QTableWidget>("spDeptdetails");
    ASSERT_EQ(grid.rowCount(), 5);
    for (int row = 0; row < 5; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(row, column))))
                << "row " << row << ", column " << column;
    EXPECT_TRUE(Counter.contains(window.frameGeometry()));
    closeShown(window);
}

// A name typed and saved with F10 before leaving its box was stored as typed, and then
// shown in capitals: the stored text is the text shown.
TEST_F(ScreenFitTest, F10StoresTheDepartmentAsItsBoxShowsIt) {
    masters::registerClinicalMasters();
    QWidget& window = openOnCounter("frmDepartment");
    driver().type("txtname", "Cardiology");
    driver().press(Qt::Key_F10);
    EXPECT_EQ(db().scalar("SELECT Departmentname FROM Gen_Department WHERE Departmentname <> 'Not Required' "
                          "ORDER BY Departmentcode DESC")
                  .toString(),
              "CARDIOLOGY");
    closeShown(window);
}

// A click into the charges amount box holding "0.00" put the cursor at its end: typing
// 150 gave "0.00150" and "Enter valid charges amount".
TEST_F(ScreenFitTest, TypingIntoTheChargesAmountReplacesItsNumber) {
    masters::registerChargesMaster();
    QWidget& window = openOnCounter("frmChargesSetup");
    driver().click("btnNew");
    auto& amount = driver().find<QLineEdit>("txtAmount");
    ASSERT_EQ(amount.text(), "0.00");
    QTest::mouseClick(&amount, Qt::LeftButton, {}, QPoint(amount.width() - 4, amount.height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(&amount, "150");
    EXPECT_EQ(amount.text(), "150");
    closeShown(window);
}

// Message boxes were as narrow as their text, so the window system cut their titles;
// then a box laid itself out again once the window system had mapped it, narrow again
// ("Tervian Set...", "New Registr...").
TEST_F(ScreenFitTest, AMessageBoxIsWideEnoughForItsTitle) {
    ui::Messages::setHandler({});
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    for (const QString& title : {QStringLiteral("Tervian Setup - Administration of the hospital"),
                                QStringLiteral("Tervian Setup"), QStringLiteral("New Registration")}) {
        int width = 0, widthLaidOutAgain = 0;
        QRect frame;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            frame = box->frameGeometry();
            QEvent again(QEvent::LayoutRequest);
            QApplication::sendEvent(box, &again);
            widthLaidOutAgain = box->width();
            box->close();
        });
        ui::Messages::show("Saved", title, ui::Messages::Icon::Information);
        const int needed = QFontMetrics(font).horizontalAdvance(title) + 100;
        EXPECT_GE(width, needed) << title.toStdString();
        EXPECT_GE(widthLaidOutAgain, needed) << title.toStdString();
        EXPECT_TRUE(Counter.contains(frame) || Wide.contains(frame)) << text(frame);
    }
}
