/*
 * Adds two buttons to a form's command row that print the shown bill as text: one with expiry
 * dates after a question, the other without them and at once. Both check the user's right first
 * and ask the form for its bill only after the click, so the bill printed is the one shown then.
 * The second button's routine is also handed back for the caller to run.
 */
#include "programs/pharmacy/sales/TextBillCommands.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/sales/TextSalesBill.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QLayout>
#include <QPushButton>

namespace tervian::pharma {

using ui::Messages;

TextBillCommands addTextBillCommands(QWidget& form, QWidget& commandRow, const QString& formName,
                                     std::function<ShownBill()> shownBill) {
    TextBillCommands commands;
    commands.cmdTextBill = ui::commandButton(&commandRow, QStringLiteral("cmdTextBill"), QStringLiteral("&Preview"), QString());
    commands.cmdPrint = ui::commandButton(&commandRow, QStringLiteral("cmdPrint"), QStringLiteral("PRINT"),
                                          QStringLiteral("Print the bill as text"));
    // The row must have its layout set before this call.
    commandRow.layout()->addWidget(commands.cmdTextBill);
    commandRow.layout()->addWidget(commands.cmdPrint);
    auto* owner = &form;
    auto allowed = [owner, formName](int right) {
        if (runtime::Get_UserRights(formName, right))
            return true;
        Messages::show(QStringLiteral("Access Deneid"), owner->windowTitle(), Messages::Icon::Critical);
        return false;
    };
    // The handler outlives this call, so it keeps copies of the callbacks and the form name. With
    // the form as context, the connection ends when the form is destroyed.
    QObject::connect(commands.cmdTextBill, &QPushButton::clicked, owner, [=] {
        runtime::Handle(formName, QStringLiteral("cmdTextBill_Click"), runtime::OnFailure::Tell, [&] {
            if (!allowed(runtime::RightPreview))
                return;
            // No and Cancel both end here, before anything is recorded or printed.
            if (Messages::show(QStringLiteral(" Print bill "), runtime::loginContext().MsgTitle,
                               Messages::Icon::Question, Messages::Buttons::YesNoCancel)
                != Messages::Answer::Yes)
                return;
            const ShownBill bill = shownBill();
            // The action is the user's asking, whether or not the bill could be printed.
            runtime::Record_Action(formName, runtime::RightPreview, bill.salesCode);
            printTextBill(TextBillLayout::WithExpiry, bill.salesCode, bill.yearCode);
        });
    });
    // Keeps a bare pointer to the form, so it must not be called once the form is gone.
    commands.printText = [=] {
        runtime::Handle(formName, QStringLiteral("cmdPrint_Click"), runtime::OnFailure::Tell, [&] {
            if (!allowed(runtime::RightPrint))
                return;
            const ShownBill bill = shownBill();
            printTextBill(TextBillLayout::WithoutExpiry, bill.salesCode, bill.yearCode);
        });
    };
    QObject::connect(commands.cmdPrint, &QPushButton::clicked, owner, commands.printText);
    return commands;
}

}  // namespace tervian::pharma
