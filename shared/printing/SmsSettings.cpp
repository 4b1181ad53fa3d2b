#include "shared/printing/SmsSettings.h"

#include "libraries/quillpost/clsQuillpost.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

namespace tervian::printing {

using runtime::AppError;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;

namespace {

// A Null where a value is needed stops the reader, as a failed conversion would.
QString textOf(const QVariant& value) {
    if (value.isNull())
        throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return value.toString();
}

}  // namespace

QString Restore_SMSAndEmailText(qint16 comCode, qint16 comType) {
    QString text;
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("Restore_SMSAndEmailText"), OnFailure::LogOnly, [&] {
        QSqlQuery query = runtime::dbConn().read(
            QStringLiteral("SELECT ComText FROM COMMASTER WHERE ComCode = ? AND ComType = ?"), {comCode, comType});
        if (query.next())
            text = textOf(query.value(0));
    });
    return text;
}

void SMSSetting() {
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("SMSSetting"), OnFailure::LogOnly, [] {
        QSqlQuery query = runtime::dbConn().read(QStringLiteral(
            "SELECT SMSGatewayName, SMSUserName, SMSPassword, SMSSenderID, SMSGatewayAddress FROM SMSSETTINGS"));
        if (!query.next())
            return;
        // The address first: rows written before it existed hold no address.
        if (!query.value(4).isNull())
            quillpost::setGatewayAddress(query.value(4).toString());
        runtime::LoginContext& ctx = loginContext();
        ctx.SMSUserName = textOf(query.value(1));
        ctx.SMSPassword = textOf(query.value(2));
    });
}

void SMSAutoManual() {
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("SMSAutoManual"), OnFailure::LogOnly, [] {
        QSqlQuery query = runtime::dbConn().read(QStringLiteral("SELECT SMSSettings, SMSRequired FROM SETTINGS"));
        if (!query.next())
            return;
        const qint16 mode = runtime::toWholeNumber<qint16>(query.value(0));
        runtime::LoginContext& ctx = loginContext();
        ctx.SMSMode = mode;
        ctx.SMSRequired = !query.value(1).isNull() && query.value(1).toInt() == 1;
    });
}

bool askBeforeLongSms(const QString& text, const QString& title) {
    return ui::Messages::show(text, title, ui::Messages::Icon::Information, ui::Messages::Buttons::YesNo)
           == ui::Messages::Answer::Yes;
}

}  // namespace tervian::printing
