#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/KeyCatalogue.h"

class QTableWidget;

namespace tervian::admin {

// The keyboard help window: lists the function keys of the form it was filled for.
// Each opening builds a fresh window, so it starts from the designed caption and an
// empty grid. F4 or Esc closes it.
class frmF1Help : public ui::Form {
    Q_OBJECT
public:
    explicit frmF1Help(QWidget* parent = nullptr);

    // Caption "<own caption> - <form's caption>" and the rows of the form's keys, found
    // by its name (case-blind, whole name) in the first catalogue, else in the second
    // one followed by the closing row "Esc" - "Close with Prompt".
    void Restore_FormKeyStroke(QWidget& frm);
    // The rows of the second catalogue for the form; appends nothing when it has none.
    void Restore_FormKeyStroke1(QWidget& frm);

    bool previewKey(QKeyEvent* event) override;

    // Cell background of the even rows.
    static QColor alternateRowColour() { return QColor(200, 240, 253); }

private:
    void Form_Load();
    void Set_HelpRowColors();
    void addRow(const KeyRow& row);
    void paintRow(int row, const QColor& colour);

    QTableWidget* grdHelp_ = nullptr;
};

// Fills the help window for the form and shows it modally.
void showKeyboardHelp(QWidget& form);

// Makes Ctrl+K on every form show that form's keyboard help.
void installKeyboardHelp();

}  // namespace tervian::admin
