#pragma once

#include "testing/QtPrinters.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace tervian::testing {

// Records every message box while it lives and answers them: with the queued answers
// first, then Yes (Yes/No boxes) or Ok.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();

    void answer(ui::Messages::Answer next) { answers_.push_back(next); }
    const std::vector<ui::Messages::Message>& shown() const { return shown_; }
    QStringList texts() const;
    bool saw(const QString& text) const { return texts().contains(text); }
    const ui::Messages::Message& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }

private:
    std::vector<ui::Messages::Message> shown_;
    std::deque<ui::Messages::Answer> answers_;
};

// Answers modal windows while it lives: the handler drives each dialog and returns its
// result; without one a dialog is rejected at once. Records the dialogs' names.
class ScriptedModals {
public:
    using Handler = std::function<int(QDialog&)>;
    explicit ScriptedModals(Handler handler = {});
    ~ScriptedModals();
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    const QStringList& shown() const { return shown_; }

private:
    Handler handler_;
    QStringList shown_;
};

}  // namespace tervian::testing
