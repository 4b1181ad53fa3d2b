// The system's print service through its client library. Built as a module of its own
// that the report library loads with the first print: the programs start without the
// client library and the score of libraries it needs (encryption, name service, Kerberos),
// which cost every start a few milliseconds of loading and symbol binding.
#include "platform/report/CupsService.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstring>

#include <cups/cups.h>

namespace tervian::report {

namespace {

PrintAnswer followCupsJob(const QString& queue, int job);
PrintAnswer followSubscribedJob(const QString& queue, int job, int subscription);

QString lastError() {
    const QString status = QString::fromUtf8(ippErrorString(cupsLastError()));
    const QString message = QString::fromUtf8(cupsLastErrorString());
    return message.isEmpty() || message == status ? status : QStringLiteral("%1 (%2)").arg(message, status);
}

QString optionOf(const cups_dest_t& dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// A text attribute of an answer, trimmed; empty when it is not there.
QString textOf(ipp_t* response, const char* name) {
    if (ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_TEXT))
        if (const char* text = ippGetString(attribute, 0, nullptr))
            return QString::fromUtf8(text).trimmed();
    return {};
}

// The keywords of an attribute other than "none".
QStringList keywordsOf(ipp_t* response, const char* name) {
    QStringList words;
    if (ipp_attribute_t* keywords = ippFindAttribute(response, name, IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(keywords); ++i)
            if (const char* text = ippGetString(keywords, i, nullptr); text && strcmp(text, "none") != 0)
                words << QString::fromUtf8(text);
    return words;
}

// What the server says of a queue now. The destination's options carry the state as the
// list of destinations gave it, without the queue's own message: the server is asked.
struct QueueState {
    bool known = false;
    bool accepting = true;
    int state = 0;
    QString message;  // printer-state-message: "Paper jam in tray 2"
    QString reasons;  // printer-state-reasons other than none: "paused"
};

QueueState queueState(const QByteArray& name, const QString& uriSupported) {
    QByteArray uri = uriSupported.section(QLatin1Char(' '), 0, 0).toUtf8();
    if (uri.isEmpty()) {
        char assembled[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost", 0,
                         "/printers/%s", name.constData());
        uri = assembled;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                         "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    QueueState out;
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return out;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        out.known = true;
        if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            out.accepting = ippGetBoolean(accepting, 0);
        if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            out.state = ippGetInteger(state, 0);
        out.message = textOf(response, "printer-state-message");
        out.reasons = keywordsOf(response, "printer-state-reasons").join(QStringLiteral("; "));
    }
    ippDelete(response);
    return out;
}

// The queue's own words for its state, where it gives any.
QString stateWords(const QueueState& queue) {
    QStringList words;
    if (!queue.message.isEmpty())
        words << queue.message;
    if (!queue.reasons.isEmpty())
        words << queue.reasons;
    return words.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(words.join(QStringLiteral("; ")));
}

struct JobState {
    int state = 0;
    QString message;  // job-printer-state-message: what the device said while it had the job
    QString stateMessage;  // job-state-message: the server's own words for the job's state
    QString reasons;
};

// The keywords of a job's reasons that say only what its state says ("job-printing"):
// no reason for a stop.
bool restatesState(const QString& keyword) {
    static const QStringList mere{QStringLiteral("job-printing"), QStringLiteral("job-queued"),
                                  QStringLiteral("job-incoming"), QStringLiteral("job-data-insufficient"),
                                  QStringLiteral("processing-to-stop-point"), QStringLiteral("job-hold-until-specified"),
                                  QStringLiteral("job-queued-for-marker")};
    return mere.contains(keyword);
}

JobState jobState(int job) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message",
                                         "job-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    JobState out;
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return out;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        out.state = ippGetInteger(state, 0);
    out.message = textOf(response, "job-printer-state-message");
    out.stateMessage = textOf(response, "job-state-message");
    QStringList reasons = keywordsOf(response, "job-state-reasons");
    reasons.removeIf(restatesState);
    if (!out.message.isEmpty())
        reasons.prepend(out.message);
    out.reasons = reasons.join(QStringLiteral("; "));
    ippDelete(response);
    return out;
}

// True when the print server can be reached at all: a list of queues that comes back
// empty may be a server without queues, or none running.
bool serverAnswers() {
    http_t* probe = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!probe)
        return false;
    httpClose(probe);
    return true;
}

// What the server says of a queue (the default one when empty) before a job goes to it:
// true, with the queue's name, when it is there and takes jobs; else false and why.
bool queueTakesJobs(const QString& queue, PrintAnswer& answer, QByteArray& name) {
    const QByteArray wanted = queue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        answer.queue = queue;
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !serverAnswers()) {
            answer.serverDown = true;
            answer.reason = status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                                ? lastError()
                                : QStringLiteral("nothing answers at %1").arg(QString::fromUtf8(cupsServer()));
            return false;
        }
        answer.noQueue = true;
        answer.reason = queue.isEmpty() ? QStringLiteral("there is no default printer")
                                        : QStringLiteral("there is no print queue of that name");
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)
            answer.reason += QStringLiteral(" (%1)").arg(lastError());
        return false;
    }
    answer.queue = QString::fromUtf8(dest->name);
    name = dest->name;
    QueueState printer = queueState(name, optionOf(*dest, "printer-uri-supported"));
    if (!printer.known) {
        // The list of destinations still tells the state, without the queue's words.
        printer.accepting = optionOf(*dest, "printer-is-accepting-jobs") != QLatin1String("false");
        printer.state = optionOf(*dest, "printer-state").toInt();
    }
    cupsFreeDests(1, dest);
    if (!printer.accepting) {
        answer.reason = QStringLiteral("the printer is not accepting jobs") + stateWords(printer);
        return false;
    }
    if (printer.state == IPP_PSTATE_STOPPED) {
        answer.reason = QStringLiteral("the printer is stopped") + stateWords(printer);
        return false;
    }
    return true;
}

PrintAnswer probeCupsQueue(const QString& queue) {
    PrintAnswer answer;
    QByteArray name;
    answer.accepted = queueTakesJobs(queue, answer, name);
    return answer;
}

// A request to a queue, as this user.
ipp_t* queueRequest(ipp_op_t operation, const QByteArray& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The server tells why it stopped or ended a job only in the event of the change ("Stopping
// job because the scheduler could not open the output file."), not in the job's attributes:
// the job's changes are kept for the suite to read (0 when the server keeps none).
int subscribeToJob(const QByteArray& name, int job) {
    ipp_t* request = queueRequest(IPP_OP_CREATE_JOB_SUBSCRIPTIONS, name);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", nullptr, "job-state-changed");
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-job-id", job);
    int subscription = 0;
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER))
            subscription = ippGetInteger(id, 0);
        ippDelete(response);
    }
    return subscription;
}

// The server's words with the job's last change, empty when it gave none.
QString lastChangeWords(const QByteArray& name, int subscription) {
    ipp_t* request = queueRequest(IPP_OP_GET_NOTIFICATIONS, name);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription);
    QString words;
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
        for (ipp_attribute_t* text = ippFindAttribute(response, "notify-text", IPP_TAG_TEXT); text;
             text = ippFindNextAttribute(response, "notify-text", IPP_TAG_TEXT))
            if (const char* value = ippGetString(text, 0, nullptr); value && *value)
                words = QString::fromUtf8(value).trimmed();
        ippDelete(response);
    }
    return words;
}

void unsubscribe(const QByteArray& name, int subscription) {
    ipp_t* request = queueRequest(IPP_OP_CANCEL_SUBSCRIPTION, name);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
}

PrintAnswer submitToCups(const PrintRequest& request) {
    PrintAnswer answer;
    QByteArray name;
    if (!queueTakesJobs(request.queue, answer, name))
        return answer;

    int count = 0;
    cups_option_t* options = nullptr;
    if (request.copies > 1)
        count = cupsAddOption("copies", QByteArray::number(request.copies).constData(), count, &options);
    if (request.collate)
        count = cupsAddOption("multiple-document-handling", "separate-documents-collated-copies", count, &options);
    const QByteArray title = request.title.isEmpty() ? QByteArray("Tervian") : request.title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0) {
        answer.serverDown = cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        answer.reason = lastError();
        return answer;
    }
    const int subscription = subscribeToJob(name, job);
    http_status_t sent =
        cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), request.format.constData(), 1);
    if (sent == HTTP_STATUS_CONTINUE)
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, request.document.constData(), size_t(request.document.size()));
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    if (sent != HTTP_STATUS_CONTINUE || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        answer.reason = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        if (subscription)
            unsubscribe(name, subscription);
        return answer;
    }
    const PrintAnswer followed = followSubscribedJob(answer.queue, job, subscription);
    if (subscription)
        unsubscribe(name, subscription);
    return followed;
}

// The answer for a job the service took already: cancelled or aborted within a moment,
// stopped with its printer (it waits in the queue, not printed), or taken.
PrintAnswer followCupsJob(const QString& queue, int job) { return followSubscribedJob(queue, job, 0); }

// The same, with the server's words for the job's changes where they are kept
// (subscription, 0: none).
PrintAnswer followSubscribedJob(const QString& queue, int job, int subscription) {
    PrintAnswer answer;
    answer.queue = queue;
    const QByteArray name = queue.toUtf8();
    // A job the service cancels or aborts as soon as it has it (no filter for the
    // document, a backend that fails at once) is not printed either; nor is one that
    // stops with its device (a device that cannot be opened): that one stays queued.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const JobState state = jobState(job);
        if (state.state == IPP_JSTATE_CANCELED || state.state == IPP_JSTATE_ABORTED) {
            answer.reason = QStringLiteral("the job was %1 at once")
                                .arg(state.state == IPP_JSTATE_CANCELED ? QStringLiteral("cancelled")
                                                                        : QStringLiteral("aborted"));
            if (!state.reasons.isEmpty())
                answer.reason += QStringLiteral(" (%1)").arg(state.reasons);
            return answer;
        }
        const bool held = state.state == IPP_JSTATE_STOPPED || state.state == IPP_JSTATE_HELD;
        QueueState printer;
        if (held || state.state == IPP_JSTATE_PENDING || state.state == IPP_JSTATE_PROCESSING)
            printer = queueState(name, QString());
        if (held || (printer.known && printer.state == IPP_PSTATE_STOPPED)) {
            // The server's own words for the stop (the device's message, the job's, those
            // of the job's last change, the printer's), else its reasons; the server may set
            // its words a moment after the stop, so they are waited for within the moment
            // the job is followed.
            const QString changed = subscription && state.message.isEmpty() && state.stateMessage.isEmpty()
                                        ? lastChangeWords(name, subscription)
                                        : QString();
            const QString why = !state.message.isEmpty()        ? state.message
                                : !state.stateMessage.isEmpty() ? state.stateMessage
                                : !changed.isEmpty()            ? changed
                                : !printer.message.isEmpty()    ? printer.message
                                : !state.reasons.isEmpty()      ? state.reasons
                                                                : printer.reasons;
            // A printer its device stopped gets the server's own words in place of the
            // device's ("Printer stopped due to backend errors; …"), which say that and no
            // reason: the job's own copy of the device's words is waited for as well.
            const bool noReason = why.isEmpty() || why.startsWith(QLatin1String("Printer stopped due to backend errors"));
            if (noReason && waited.elapsed() < 1000) {
                QThread::msleep(100);
                continue;
            }
            answer.job = job;
            answer.waiting = true;
            answer.reason = QStringLiteral("the printer stopped: %1; the job waits in its queue")
                                .arg(why.isEmpty() ? QStringLiteral("no reason given") : why);
            return answer;
        }
        if (state.state == IPP_JSTATE_COMPLETED || state.state == 0 || waited.elapsed() > 1000)
            break;
        QThread::msleep(100);
    }
    answer.accepted = true;
    answer.job = job;
    return answer;
}

void setCupsServer(const QString& server) {
    cupsSetServer(server.isEmpty() ? nullptr : server.toUtf8().constData());
}

const CupsCalls calls{submitToCups, followCupsJob, probeCupsQueue, setCupsServer};

}  // namespace

}  // namespace tervian::report

extern "C" __attribute__((visibility("default"))) const tervian::report::CupsCalls* tervianCupsCalls() {
    return &tervian::report::calls;
}
