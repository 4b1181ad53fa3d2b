// Every window of every program, opened as its menu opens it on a counter's 1366x768
// screen: its frame lies whole on the screen (also under a real window manager, whose
// frame is known only once the window is mapped), no label shows a literal "&", and no
// button is covered by another widget. Beside it, the placement on a second, larger screen and the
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
#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/setup/SetupMenu.h"
#include "programs/setup/SetupShell.h"
#include "shared/registration/FrmOPEnquiry.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/FocusColour.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"
#include "shared/masters/ClinicalMasters.h"
#include "shared/masters/frmChargesSetup.h"
#include "shared/masters/frmdoctor.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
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

// Lets the window system show the window; a window manager maps and frames it, and the
// window places itself by that frame.
void settle(QWidget& window) {
    QApplication::processEvents();
    if (!underWindowManager)
        return;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000 && !(window.windowHandle() && !window.windowHandle()->frameMargins().isNull()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 framed = waited.elapsed();
    while (waited.elapsed() < framed + 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What is wrong with a shown window, one line a fault.
QStringList faultsOf(QWidget& window, const QRect& screen) {
    settle(window);
    QStringList faults;
    const QString name = window.objectName();
    if (!screen.contains(window.frameGeometry()))
        faults << QStringLiteral("%1: lies at %2,%3 %4x%5, outside the screen")
                      .arg(name)
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height());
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

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;

private:
    std::unique_ptr<QMainWindow> main_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<tt::FormDriver> driver_;
};

}  // namespace

TEST_F(ScreenFitTest, EveryWindowOfEveryProgramFitsTheCounterScreen) {
    QStringList faults;
    QStringList opened;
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
            faults << faultsOf(dialog, Counter);
            closeShown(dialog);
            return int(QDialog::Rejected);
        });
        const auto check = [&](const QString& form, const std::function<void()>& open) {
            opened << QStringLiteral("%1/%2").arg(program.name, form);
            const int before = shown;
            open();
            QApplication::processEvents();
            for (QWidget* window : shell.openWindows()) {
                ++shown;
                faults << faultsOf(*window, Counter);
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
            check(entry.opening.formName, [&] { shell.open(entry.opening, entry.name + "_Click"); });
        }
        // Windows no menu item opens (opened by other windows by name): as a master opens.
        for (const QString& form : ui::FormRegistry::names()) {
            if (reached.contains(form, Qt::CaseInsensitive))
                continue;
            reached << form;
            check(form, [&] {
                QPointer<QWidget> window = ui::FormRegistry::create(form, main.get());
                ASSERT_NE(window, nullptr) << form.toStdString();
                window->setWindowFlag(Qt::Window, true);
                ++shown;
                window->show();
                QApplication::processEvents();
                faults << faultsOf(*window, Counter);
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
        faults << faultsOf(chooser, Counter);
        chooser.close();
    }
    EXPECT_GT(opened.size(), 100) << "every program's windows were reached";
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
