/*
 * Builds a small fixed window with a two-column grid, fills it with the shortcuts of one form and
 * shows it modally. The constructor lays out the window and writes the heading row;
 * Restore_FormKeyStroke then appends the key rows and colours them, so it has to follow
 * construction and run once per window. showKeyboardHelp carries out that sequence, and
 * installKeyboardHelp registers it with the base form class. The steps run inside Handle with
 * LogOnly, under the name given to each.
 */
#include "shared/admin/KeyboardHelp.h"

#include "platform/ui/GridRowColour.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableWidget>

namespace tervian::admin {

using runtime::Handle;
using runtime::OnFailure;

namespace {

const QString FormName = QStringLiteral("frmF1Help");
const QString DesignedCaption = QStringLiteral("Keyborad Shortcuts");
// Added for forms that the first catalogue doesn't name.
const KeyRow ClosingRow{QStringLiteral("Esc"), QStringLiteral("Close with Prompt")};
// Function texts longer than this get a taller row.
constexpr int LongFunctionText = 30;

// The window was laid out in twips (1/1440 inch).
int twips(int value) {
    // At 96 dpi a twip is 1/15 pixel: 7260 gives 484 pixels and 350 gives 23 after rounding.
    // Without a screen 96 dpi is assumed. The vertical resolution serves for widths too.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return qRound(value * dpi / 1440.0);
}

}  // namespace

frmF1Help::frmF1Help(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setConfirmClose(false);
    setWindowTitle(DesignedCaption);
    // CustomizeWindowHint drops the default title bar buttons, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(7260), twips(7200));
    setAutoFillBackground(true);
    // Only the Window role turns grey; Base keeps its colour, which the cells take as their
    // background later.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(windowPalette);
    QFont windowFont(QStringLiteral("Verdana"));
    windowFont.setPointSizeF(8.25);
    setFont(windowFont);

    grdHelp_ = new QTableWidget(this);
    grdHelp_->setObjectName(QStringLiteral("grdHelp"));
    grdHelp_->setGeometry(twips(30), twips(45), twips(7140), twips(7095));
    grdHelp_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHelp_->horizontalHeader()->hide();
    grdHelp_->verticalHeader()->hide();
    QFont gridFont(QStringLiteral("Verdana"));
    gridFont.setPointSizeF(9.75);
    grdHelp_->setFont(gridFont);
    // Base paints the area below the last row; each cell carries its own background.
    grdHelp_->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(243, 243, 243);"
                                           " gridline-color: rgb(192, 192, 192);"
                                           " selection-background-color: rgb(255, 255, 0);"
                                           " selection-color: rgb(128, 0, 0); }"));

    // Comes last because Form_Load needs the grid and derives the bold heading font from the font
    // set above.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Form_Load(); });
}

void frmF1Help::Form_Load() {
    // clear() empties the cells but keeps the grid's dimensions, so the row count is set back to
    // the heading row separately.
    grdHelp_->clear();
    grdHelp_->setRowCount(1);
    grdHelp_->setColumnCount(2);
    const QString headings[] = {QStringLiteral("Keys"), QStringLiteral("Functions")};
    for (int column = 0; column < 2; ++column) {
        auto* item = new QTableWidgetItem(headings[column]);
        QFont bold = grdHelp_->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setForeground(QColor(64, 0, 0));
        item->setBackground(palette().color(QPalette::Base));
        grdHelp_->setItem(0, column, item);
    }
    grdHelp_->setColumnWidth(0, twips(1800));
    grdHelp_->setColumnWidth(1, twips(5000));
    // The minimum is set along with the default because the style's own minimum could be larger
    // and hold the rows above 350 twips.
    grdHelp_->verticalHeader()->setMinimumSectionSize(twips(350));
    grdHelp_->verticalHeader()->setDefaultSectionSize(twips(350));
    grdHelp_->setRowHeight(0, twips(400));
}

void frmF1Help::addRow(const KeyRow& row) {
    // The old row count is the index of the new row: with just the heading present, the first key
    // goes to row 1.
    const int at = grdHelp_->rowCount();
    grdHelp_->setRowCount(at + 1);
    // The current cell moves along with each added row, so the last one ends up current.
    grdHelp_->setCurrentCell(at, 0);
    const QString texts[] = {row.key, row.function};
    for (int column = 0; column < 2; ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setForeground(QColor(64, 0, 0));
        item->setBackground(palette().color(QPalette::Base));
        // The grid takes ownership of the item.
        grdHelp_->setItem(at, column, item);
    }
}

void frmF1Help::Restore_FormKeyStroke(QWidget& frm) {
    Handle(FormName, QStringLiteral("Restore_FormKeyStroke"), OnFailure::LogOnly, [&] {
        // The caption is extended, not replaced; a second call on the same window would append
        // another form's caption and rows.
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + frm.windowTitle());
        // A hit here settles the list without the closing row: FrmOPEnquiry shows F4 and F7.
        // frmKOM, found in the second catalogue, shows its six rows and then Esc; a form in
        // neither shows Esc alone.
        if (const QList<KeyRow>* rows = findKeyRows(firstKeyCatalogue(), frm.objectName())) {
            for (const KeyRow& row : *rows)
                addRow(row);
        } else {
            Restore_FormKeyStroke1(frm);
            addRow(ClosingRow);
        }
        // Has to follow the last addRow, since it goes by the final row count and the texts in the
        // cells.
        Set_HelpRowColors();
    });
}

void frmF1Help::Restore_FormKeyStroke1(QWidget& frm) {
    Handle(FormName, QStringLiteral("Restore_FormKeyStroke1"), OnFailure::LogOnly, [&] {
        if (const QList<KeyRow>* rows = findKeyRows(secondKeyCatalogue(), frm.objectName()))
            for (const KeyRow& row : *rows)
                addRow(row);
    });
}

void frmF1Help::paintRow(int row, const QColor& colour) {
    // Has its own Handle, so a failure is logged under these two names and not under the form's,
    // and the remaining rows are still painted.
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("Set_GridRowBackColor"), OnFailure::LogOnly,
           [&] { ui::Set_GridRowBackColor(grdHelp_, colour, row); });
}

void frmF1Help::Set_HelpRowColors() {
    Handle(FormName, QStringLiteral("Set_HelpRowColors"), OnFailure::LogOnly, [this] {
        // Starts at 1 to leave the heading row's height and colour alone.
        for (int row = 1; row < grdHelp_->rowCount(); ++row) {
            const QTableWidgetItem* function = grdHelp_->item(row, 1);
            // "Open Master Form Corresponding to ID" has 36 characters and gets 500 twips, 33
            // pixels at 96 dpi; a text of exactly 30 would keep the default height.
            if (function && function->text().size() > LongFunctionText)
                grdHelp_->setRowHeight(row, twips(500));
            // Rows 2, 4 and so on are tinted; odd rows keep the Base colour from addRow.
            if (row % 2 == 0)
                paintRow(row, alternateRowColour());
        }
    });
}

bool frmF1Help::previewKey(QKeyEvent* event) {
    // Closes whatever modifier keys are held; every other key goes to the grid.
    if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_Escape) {
        // The key counts as handled even if closing fails, so it never reaches the grid.
        Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
        return true;
    }
    return false;
}

void showKeyboardHelp(QWidget& form) {
    // The window lives on the stack and is gone when this function returns. It must be filled
    // before exec, which keeps control until the window closes.
    frmF1Help help;
    help.Restore_FormKeyStroke(form);
    ui::Modal::exec(help);
}

void installKeyboardHelp() {
    // The callback captures nothing and gets the form to describe as its argument, so it holds no
    // reference to a window that may be gone.
    ui::Form::setKeyHelp([](ui::Form& form) { showKeyboardHelp(form); });
}

}  // namespace tervian::admin
