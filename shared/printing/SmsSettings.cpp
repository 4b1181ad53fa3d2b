#include "shared/printing/SmsSettings.h"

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

void SMSSetting() {
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("SMSSetting"), OnFailure::LogOnly, [] {
        QSqlQuery query = runtime::dbConn().exec(
            QStringLiteral("SELECT SMSGatewayName, SMSUserName, SMSPassword, SMSSenderID FROM SMSSETTINGS"));
        if (!query.next())
            return;
        runtime::LoginContext& ctx = loginContext();
        ctx.SMSUserName = textOf(query.value(1));
        ctx.SMSPassword = textOf(query.value(2));
    });
}

void SMSAutoManual() {
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("SMSAutoManual"), OnFailure::LogOnly, [] {
        QSqlQuery query = runtime::dbConn().exec(QStringLiteral("SELECT SMSSettings, SMSRequired FROM SETTINGS"));
        if (!query.next())
            return;
        const qint16 mode = runtime::toWholeNumber<qint16>(query.value(0));
        runtime::LoginContext& ctx = loginContext();
        ctx.SMSMode = mode;
        ctx.SMSRequired = !query.value(1).isNull() && query.value(1).toInt() == 1;
    });
}

}  // namespace tervian::printing
