/*
 * Gives entry forms their text boxes, headings, key handling and modal master forms, and runs the
 * search that picks a saved consultation. The helpers keep no state; the search takes its
 * connection and year from the login and hands back the key of the picked row, leaving the loading
 * to its caller.
 */
#include "programs/op/consultation/ConsultationParts.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "runtime/LoginContext.h"
#include <memory>

namespace tervian::op {

QLineEdit* consultationBox(QWidget* parent, const char* name, const char* tip, int maxLength, bool locked) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(QString::fromUtf8(tip));
    // A length of 0 leaves Qt's own limit in place; passing it on would make a box that takes no
    // text.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(locked);
    return edit;
}

QLabel* headingLabel(QWidget* parent, const QString& text) {
    auto* heading = new QLabel(text, parent);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool typeBackquote(const QKeyEvent& event, QWidget* focus) {
    if (event.text() != QLatin1String("'"))
        return false;
    // A read-only field, another kind of widget or no focus at all takes nothing, yet the result
    // is still true: it tells about the key, not about an insertion.
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
        edit->insert(QStringLiteral("`"));
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focus); text && !text->isReadOnly())
        text->insertPlainText(QStringLiteral("`"));
    return true;
}

void showMasterForm(const QString& name, QWidget* parent) {
    std::unique_ptr<QWidget> master(ui::FormRegistry::create(name, parent));
    if (auto* dialog = qobject_cast<QDialog*>(master.get()))
        ui::Modal::exec(*dialog);
}

qint64 leadingWhole(const QString& text) {
    const QString trimmed = text.trimmed();
    int digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    return trimmed.left(digits).toLongLong();
}

// The condition is joined into the SQL as it stands. It has to bring the WHERE that the following
// AND continues, and no placeholder of its own, since the year is the one value bound.
std::optional<std::pair<qint32, qint16>> searchConsultation(const QString& kindCondition) {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    search.SearchQuery(QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Yearcode, Pat.Patientcode, Pat.Patientname, "
                                      "Pat.Lastname, Pat.Age, Pat.Dob, Pat.MobileNo FROM OP_Diagnosis h "
                                      "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = h.Patientcode ") +
                           kindCondition + QStringLiteral(" AND h.Activeflag = 1 AND h.Yearcode = ?"),
                       {runtime::loginContext().YearCode});
    search.LoadCriteria(QStringLiteral(" Entryno, Pat.Patientcode, Patientname, Lastname, Father_Spouse,Pat.MobileNo "));
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(3);
    search.DefaultSortColNo(3);
    search.SearchTitle(QStringLiteral("OP Diagnosis Search Wizard"));
    search.MaxRows(1000);
    search.Execute();
    if (!search.Returnstatus())
        return std::nullopt;
    // Columns count from 1 in the select list: 1 is Entryno and 3 is Yearcode, so reordering the
    // list changes what is returned here.
    return std::pair{search.Returnvalue(1).toInt(), qint16(search.Returnvalue(3).toInt())};
}

}  // namespace tervian::op
