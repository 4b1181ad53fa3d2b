#pragma once

#include <QString>
#include <functional>

namespace tervian::ui {

// Every message box of the suite goes through here, so tests can read and answer them.
class Messages {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    struct Message {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        Answer defaultAnswer = Answer::Ok;  // Ok: the box's first button
    };
    using Handler = std::function<Answer(const Message&)>;

    // Shows a message; an empty title gives the program's title.
    // defaultAnswer names the button Enter presses (No for questions whose Yes destroys).
    static Answer show(const QString& text, const QString& title = {}, Icon icon = Icon::None,
                       Buttons buttons = Buttons::Ok, Answer defaultAnswer = Answer::Ok);
    static void information(const QString& text, const QString& title = {});
    static void warning(const QString& text, const QString& title = {});
    static void critical(const QString& text, const QString& title = {});
    // A Yes/No question with the question icon; true on Yes.
    static bool ask(const QString& text, const QString& title = {});

    // The title of boxes shown without one ("Tervian OP" in the out-patient program).
    static void setProgramTitle(const QString& title);
    static QString programTitle();

    // Replaces the boxes (tests); an empty handler restores them.
    static void setHandler(Handler handler);
    // The handler set now, empty while the boxes show.
    static Handler handler();
    // Answers every message with its first button and shows none, until the scope ends and
    // the handler before it is back: for windows built where nobody reads them.
    class Unseen {
    public:
        Unseen();
        ~Unseen();
        Unseen(const Unseen&) = delete;
        Unseen& operator=(const Unseen&) = delete;

    private:
        Handler before_;
    };
    // Writes messages to standard error and answers with the first button; for runs
    // without a screen (TERVIAN_MESSAGES=stderr).
    static void useStandardError();
};

}  // namespace tervian::ui
