#include "runtime/FocusColour.h"

#include "platform/ui/Form.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

namespace tervian::runtime {

QColor colourFromNumber(qint64 number) {
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

void Set_FocusColor(QWidget& control, qint16 gotFocus) {
    QSqlQuery query = dbConn().exec(QStringLiteral("SELECT FocusColor FROM SETTINGS"));
    QString stored;
    if (query.next())
        stored = query.value(0).toString().trimmed();
    QColor colour(Qt::white);
    if (gotFocus == -1) {
        bool ok = false;
        const qint64 number = stored.toLongLong(&ok);
        if (!ok)
            throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        colour = colourFromNumber(number);
    }
    QPalette palette = control.palette();
    palette.setColor(QPalette::Base, colour);
    control.setPalette(palette);
}

void installFocusColouring() {
    ui::Form::setFocusColouring([](ui::Form& form, QWidget& control, bool gotFocus) {
        const QString procedure = control.objectName() + (gotFocus ? QStringLiteral("_GotFocus")
                                                                   : QStringLiteral("_LostFocus"));
        Handle(form.objectName(), procedure, OnFailure::LogOnly,
               [&] { Set_FocusColor(control, gotFocus ? qint16(-1) : qint16(0)); });
    });
}

}  // namespace tervian::runtime
