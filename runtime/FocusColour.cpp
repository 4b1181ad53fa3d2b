#include "runtime/FocusColour.h"

#include "platform/ui/Form.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

namespace tervian::runtime {

QColor colourFromNumber(qint64 number) {
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 colourNumber(const QColor& colour) {
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

namespace {

// The colour a field was given by its form (the designer's coloured template boxes), kept
// apart from the focus colour laid over it, so that leaving the field gives it back.
const char* const OwnColour = "tervianOwnBase";
const char* const LaidColour = "tervianFocusBase";

QColor ownColourOf(const QWidget& control) {
    const QPalette& palette = control.palette();
    if (!palette.isBrushSet(QPalette::Active, QPalette::Base))
        return {};
    const QColor current = palette.color(QPalette::Active, QPalette::Base);
    const QColor laid = control.property(LaidColour).value<QColor>();
    // Still the focus colour laid on it earlier: the field's own colour is the one kept then.
    if (laid.isValid() && current == laid)
        return control.property(OwnColour).value<QColor>();
    return current;
}

}  // namespace

void Set_FocusColor(QWidget& control, qint16 gotFocus) {
    QSqlQuery query = dbConn().exec(QStringLiteral("SELECT FocusColor FROM SETTINGS"));
    QString stored;
    if (query.next())
        stored = query.value(0).toString().trimmed();
    const QColor own = ownColourOf(control);
    QColor colour = own.isValid() && own != QColor(Qt::white) ? own : QColor(Qt::white);
    if (gotFocus == -1) {
        bool ok = false;
        const qint64 number = stored.toLongLong(&ok);
        if (!ok)
            throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        // A system colour is no colour of its own: the field keeps its normal colour.
        if (number >= 0)
            colour = colourFromNumber(number);
        control.setProperty(OwnColour, own);
        control.setProperty(LaidColour, colour);
    } else {
        control.setProperty(LaidColour, QVariant());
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
