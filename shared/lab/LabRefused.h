#pragma once

#include <QString>
#include <stdexcept>

namespace tervian::lab {

// A laboratory save refused by a rule it checks under its locks (the invoice changed or
// removed at another counter, a result already saved): the transaction rolled back and
// nothing was kept. The message is what the user is told; the field, when given, is the
// control of the window that holds the fault.
class LabRefused : public std::runtime_error {
public:
    explicit LabRefused(const QString& message, const QString& field = {})
        : std::runtime_error(message.toStdString()), message_(message), field_(field) {}
    const QString& message() const { return message_; }
    const QString& field() const { return field_; }

private:
    QString message_;
    QString field_;
};

}  // namespace tervian::lab
