/*
 * Fills the main window's day counters from the database and loads the discount switch into the
 * login context. The counters find their labels by object name through the context's main window,
 * and let database errors through, while the switch is read inside Handle, which catches them.
 */
#include "runtime/DayCounts.h"

#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QLabel>

namespace tervian::runtime {

namespace {

const QString RegCaption = QStringLiteral("Registration Count : ");
const QString FollowupCaption = QStringLiteral("Follow-up Count    : ");
const QString AdmissionCaption = QStringLiteral("Admission Count    : ");

// Null without a main window or a label of that name; setCaption then writes nothing.
QLabel* counterLabel(const char* name) {
    QWidget* window = loginContext().MainWindow;
    return window ? window->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}

void setCaption(const char* name, const QString& caption, qint64 count) {
    if (QLabel* label = counterLabel(name))
        label->setText(caption + QString::number(count));
}

qint64 countOf(const QString& sql, const QVariantList& values) {
    return dbConn().scalar(sql, values).toLongLong();
}

}  // namespace

void Show_DayCounts() {
    // All three go to 0 before the first query, so a failure leaves no figure of an earlier
    // refresh standing. If the follow-up query fails, registrations are new and the other two show
    // 0.
    setCaption("lblRegCount", RegCaption, 0);
    setCaption("lblFollowupCount", FollowupCaption, 0);
    setCaption("lblAdmissioncount", AdmissionCaption, 0);

    // Each count is one range of the Shiftdate indexes; every company, year and shift counts.
    const QDate day = shiftDate();
    const QString visits = QStringLiteral("SELECT COUNT(*) FROM Gtr_Registration WHERE Shiftdate = ? AND IsFollowup = ?");
    setCaption("lblRegCount", RegCaption, countOf(visits, {day, 0}));
    setCaption("lblFollowupCount", FollowupCaption, countOf(visits, {day, 1}));
    setCaption("lblAdmissioncount", AdmissionCaption,
               countOf(QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE Shiftdate = ?"), {day}));
}

void DiscountRequired() {
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("DiscountRequired"), OnFailure::LogOnly, [] {
        QSqlQuery query = dbConn().exec(QStringLiteral("SELECT DiscountRequired FROM SETTINGS"));
        if (!query.next())
            return;
        const QVariant value = query.value(0);
        bool ok = false;
        const int number = value.isNull() ? 0 : value.toString().trimmed().toInt(&ok);
        // Null skips toInt, so ok stays false and it ends here, as does text such as "1.5" that is
        // no whole number. The throw comes before the assignment, which is why the switch keeps
        // its value.
        if (!ok)
            throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        loginContext().DiscountSwitch = number;
    });
}

}  // namespace tervian::runtime
