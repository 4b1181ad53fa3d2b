#include "shared/admin/frmQuery.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/TypedStatement.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextCursor>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmQuery::FormName = QStringLiteral("frmQuery");

namespace {

const QString Caption = QStringLiteral("Query Execution Tool");

}  // namespace

frmQuery::frmQuery(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);
    // The common keyboard scheme does not apply, Esc included: it would lose the statement.
    setCommonKeys(CommonKeys::None);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsSize(5325, 4020, this));

    auto* label = new QLabel(QStringLiteral("Query :"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont labelFont(QStringLiteral("Verdana"), 8);
    labelFont.setBold(true);
    labelFont.setUnderline(true);
    label->setFont(labelFont);
    label->setStyleSheet(QStringLiteral("color: #404040;"));
    txtQuery = new QPlainTextEdit(this);
    txtQuery->setObjectName(QStringLiteral("txtQuery"));
    txtQuery->setFont(QFont(QStringLiteral("Verdana"), 10));
    txtQuery->setStyleSheet(QStringLiteral("color: #0000C0; background: white;"));
    txtQuery->setTabChangesFocus(true);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(QFont(QStringLiteral("Verdana"), 10));
    lblMsg->setStyleSheet(QStringLiteral("color: #804040;"));
    btnExecute = ui::commandButton(this, QStringLiteral("btnExecute"), QStringLiteral("&Execute"));
    btnClose = ui::commandButton(this, QStringLiteral("btnClose"), QStringLiteral("&Close"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(txtQuery, 1, 0, 1, 3);
    layout->addWidget(lblMsg, 2, 0);
    layout->addWidget(btnExecute, 2, 1);
    layout->addWidget(btnClose, 2, 2);
    layout->setColumnStretch(0, 1);

    // Under a telling handler: the program's connection out of reach is told as such.
    connect(btnExecute, &QPushButton::clicked, this, [this] {
        Handle(FormName, QStringLiteral(" btnExecute_Click"), OnFailure::Tell, [this] { btnExecute_Click(); });
    });
    connect(btnClose, &QPushButton::clicked, this, &frmQuery::btnClose_Click);
}

void frmQuery::btnExecute_Click() {
    if (loginContext().UserCode != 1) {
        Messages::show(QStringLiteral("You are not a authorized user to do this action"), Caption,
                       Messages::Icon::Information);
        return;
    }
    const QString statement = txtQuery->toPlainText();
    const db::Dialect dialect(dbConn().engine());
    // What cannot be sent as typed is refused before the count, with the character selected
    // in the box, as it may not show there.
    if (const qsizetype broken = db::Dialect::brokenCharacterAt(statement); broken >= 0) {
        refuseCharacter(broken, QStringLiteral("The statement holds a broken character (half of a UTF-16 pair), which "
                                               "cannot be sent; it is selected: delete it and execute again. Nothing "
                                               "was sent."));
        return;
    }
    // SQLite drops a byte order mark at the start and then loses the end of the statement
    // in its driver; PostgreSQL reads it into the first word.
    if (statement.startsWith(QChar(0xFEFF))) {
        refuseCharacter(0, QStringLiteral("The statement begins with an invisible byte order mark (U+FEFF), which the "
                                          "database cannot read as part of a statement; it is selected: delete it and "
                                          "execute again. Nothing was sent."));
        return;
    }
    // Both engines read a statement only up to a NUL: what follows it would be lost
    // unseen: a condition after it would be dropped and the statement run without it.
    if (const qsizetype nul = statement.indexOf(QChar(0)); nul >= 0) {
        refuseCharacter(nul, QStringLiteral("The statement holds an invisible NUL character (U+0000), at which the "
                                            "database would stop reading it; it is selected: delete it and execute "
                                            "again. Nothing was sent."));
        return;
    }
    // A text of blanks and comments alone is told before anything is sent. Whether the
    // rest is one statement the engine decides as it parses it: a count of keywords cannot
    // follow every grammar the server takes.
    if (dialect.statementCount(statement) == 0) {
        Messages::show(QStringLiteral("Type one statement to execute; nothing was sent."), Caption,
                       Messages::Icon::Critical);
        return;
    }
    int affected = 0;
    try {
        // A connection of its own: a typed BEGIN or PRAGMA never reaches the program's saves.
        db::Database own(dbConn().settings());
        own.open();
        QSqlQuery result = db::execTyped(own, statement);
        if (result.isSelect()) {
            // The rows a query returned; the engine's count of changed rows would be the
            // last write's.
            while (result.next())
                ++affected;
        } else {
            affected = result.numRowsAffected();
        }
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::OutcomeUnknown) {
            // The answer lost with the connection: what became of the statement, and how to
            // find out, never the engine's words for the lost connection.
            Messages::show(e.description(), Caption, Messages::Icon::Warning);
            return;
        }
        if (dialect.refusedSeveralStatements(e)) {
            Messages::show(QStringLiteral("Only one statement runs at a time, with nothing after it but blanks and "
                                          "comments; nothing was run."),
                           Caption, Messages::Icon::Critical);
            return;
        }
        failed(ErrorInfo::from(e));
        return;
    } catch (const std::exception& e) {
        failed(ErrorInfo::from(e));
        return;
    }
    lblMsg->setText(QString::number(affected) + QStringLiteral(" Rows Affected"));
    Messages::show(QStringLiteral("Successfully Executed the Query"), Caption, Messages::Icon::Information);
    lblMsg->clear();
}

void frmQuery::refuseCharacter(qsizetype at, const QString& message) {
    Messages::show(message, Caption, Messages::Icon::Critical);
    QTextCursor cursor = txtQuery->textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
    txtQuery->setTextCursor(cursor);
    txtQuery->setFocus();
}

void frmQuery::failed(const ErrorInfo& error) {
    Messages::show(QStringLiteral("Error Occured - Error No.:%1 %2")
                       .arg(QString::number(error.number), withoutSecrets(error.description)),
                   Caption, Messages::Icon::Critical);
    Log_Error(FormName, QStringLiteral(" btnExecute_Click"), error);
}

void frmQuery::btnClose_Click() {
    Handle(FormName, QStringLiteral(" btnClose_Click"), OnFailure::LogOnly, [&] { Terminate(true, *this); });
}

bool frmQuery::previewKey(QKeyEvent* event) {
    // The common keyboard scheme does not apply here: Enter starts a new line.
    Q_UNUSED(event);
    return false;
}

}  // namespace tervian::admin
