#include "runtime/Rights.h"

#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDateTime>
#include <array>

namespace tervian::runtime {

namespace {

const char* rightColumn(int rightNumber) {
    static const char* columns[] = {"DataAccess",  "DataSave",   "DataUpdate", "DataDelete",
                                    "DataProcess", "DataPrint",  "DataExport", "DataPreview",
                                    "DataSMS",     "DataEmail",  "DataCancel", "DataAuthorise"};
    if (rightNumber < 1 || rightNumber > 12)
        throw AppError(AppError::InvalidCall, QStringLiteral("There is no right number %1.").arg(rightNumber));
    return columns[rightNumber - 1];
}

}  // namespace

bool Get_UserRights(const QString& formName, int rightNumber) {
    bool granted = false;
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("Get_UserRights"), OnFailure::LogOnly, [&] {
        rightColumn(rightNumber);  // refuses a number without a column
        const LoginContext& ctx = loginContext();
        db::Database& db = dbConn();
        // Asked at every menu item and button: the statement of each right is made once.
        static const std::array<QString, 12> statements = [] {
            std::array<QString, 12> texts;
            for (int right = 1; right <= 12; ++right)
                // A form kept under several modules has a row per module: the running
                // program's row decides, else the row of the lowest form code.
                texts[right - 1] =
                    QStringLiteral("SELECT %1 FROM FORMRIGHTS WHERE UserCode = ? AND UPPER(DataFormName) = UPPER(?) "
                                   "ORDER BY CASE WHEN ModuleCode = ? THEN 0 ELSE 1 END, "
                                   "COALESCE(FormCode, 2147483647)")
                        .arg(QString::fromLatin1(rightColumn(right)));
            return texts;
        }();
        const QVariant value = db.scalar(statements[rightNumber - 1] + db.dialect().limit(1),
                                         {ctx.UserCode, formName, ctx.ModuleCode});
        granted = value.isValid() && !value.isNull() && value.toInt() == 1;
        if (ctx.UserCode == 1)
            granted = true;
    });
    return granted;
}

void User_Action(qint32 userCode, const QString& formName, const QVariant& reference, qint32 branchCode,
                 qint32 finYearCode, int actionNumber) {
    Handle(QStringLiteral(""), QStringLiteral("User_Action"), OnFailure::LogOnly, [&] {
        const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // An empty reference is stored as empty text, not as a missing value.
        QString referenceText = reference.isNull() ? QString() : reference.toString();
        if (referenceText.isNull())
            referenceText = QStringLiteral("");
        dbConn().exec(QStringLiteral("INSERT INTO USERACTIONS (UserCode, UserAction, ActionDateTime, RefNumber, "
                                     "FormName, FinYearCode, BranchCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {userCode, actionNumber, when, referenceText, formName, finYearCode, branchCode});
    });
}

void Record_Action(const QString& formName, int actionNumber, const QVariant& reference) {
    const LoginContext& ctx = loginContext();
    User_Action(ctx.UserCode, formName, reference, ctx.BranchCode, ctx.FinYearCode, actionNumber);
}

void Terminate(bool ask, QWidget& window) {
    Handle(QStringLiteral("modGenRoutines"), QStringLiteral("Terminate"), OnFailure::LogOnly, [&] {
        if (ask
            && ui::Messages::show(QStringLiteral("Are you sure to Exit"), window.windowTitle(),
                                  ui::Messages::Icon::Question, ui::Messages::Buttons::YesNo)
                   != ui::Messages::Answer::Yes)
            return;
        if (auto* form = qobject_cast<ui::Form*>(&window))
            form->closeWithoutAsking();
        else
            window.close();
    });
}

}  // namespace tervian::runtime
