/*
 * Helpers for the laboratory windows: they write a grid to a workbook, switch a form between new
 * and edit mode, and filter typed characters. The first two do their work inside Handle() with
 * LogOnly, so a failure is logged there and not passed on as an exception.
 */
#include "programs/lab/general/PathlexRoutines.h"

#include "platform/sheet/GridTable.h"
#include "runtime/Errors.h"

#include <QAbstractButton>
#include <QTableWidget>

namespace tervian::lab {

using runtime::AppError;
using runtime::Handle;
using runtime::OnFailure;

// The flag turns true only after the export has succeeded; an error thrown before that skips the
// line, and the caller gets false.
bool ExportToExcel(const QString& fileName, const QString& heading, const QString& title, QTableWidget& grid) {
    bool saved = false;
    Handle(QStringLiteral("modGenRoutines"), QStringLiteral("ExportToExcel"), OnFailure::LogOnly, [&] {
        QString error;
        if (!sheet::exportGridBeside(grid.window(), grid, fileName, heading, title, sheet::GridFile::Workbook, &error))
            // Logged as a fault of the program is: the routine's caller is told false.
            throw AppError(1004, error);
        saved = true;
    });
    return saved;
}

// Any mode other than 1 or 2 leaves the form as it is. A caption "Dues" becomes "Dues-New Mode" or
// "Dues-Edit Mode".
void Form_ModeSettings(qint16 mode, QWidget& form, const QString& caption) {
    Handle(QStringLiteral("modCommon"), QStringLiteral("Form_ModeSettings"), OnFailure::LogOnly, [&] {
        auto* save = form.findChild<QAbstractButton*>(QStringLiteral("cmdSave"));
        auto* remove = form.findChild<QAbstractButton*>(QStringLiteral("cmdDelete"));
        auto* fresh = form.findChild<QAbstractButton*>(QStringLiteral("cmdNew"));
        // Checked before anything is changed, so a form lacking a button is not left half
        // switched.
        if (!save || !remove || !fresh)
            // A fault of the program.
            throw AppError(AppError::InvalidCall, QStringLiteral("The form has no save, delete or new button."));
        if (mode == 1) {
            form.setProperty("tag", QStringLiteral("1"));
            remove->setEnabled(false);
            save->setText(QStringLiteral("&Save"));
            save->setEnabled(true);
            form.setWindowTitle(caption + QStringLiteral("-New Mode"));
        } else if (mode == 2) {
            form.setProperty("tag", QStringLiteral("2"));
            save->setText(QStringLiteral("&Update"));
            remove->setEnabled(true);
            save->setEnabled(true);
            fresh->setEnabled(true);
            form.setWindowTitle(caption + QStringLiteral("-Edit Mode"));
        }
    });
}

// Lets digits, the point and backspace through and turns other keys into 0: 55 ('7') stays 55, 45
// ('-') gives 0. Keys are judged singly, so a second point passes too.
qint16 Check_Numeric(qint16 keyAscii) {
    if ((keyAscii >= 48 && keyAscii <= 57) || keyAscii == 46 || keyAscii == 8)
        return keyAscii;
    return 0;
}

}  // namespace tervian::lab
