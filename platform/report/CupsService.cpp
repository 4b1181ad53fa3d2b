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

QString lastError() {
    const QString status = QString::fromUtf8(ippErrorString(cupsLastError()));
    const QString message = QString::fromUtf8(cupsLastErrorString());
    return message.isEmpty() || message == status ? status : QStringLiteral("%1 (%2)").arg(message, status);
}

QString optionOf(const cups_dest_t& dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// The queue's own words for its state, where it gives any.
QString stateWords(const cups_dest_t& dest) {
    QStringList words;
    const QString message = optionOf(dest, "printer-state-message").trimmed();
    if (!message.isEmpty())
        words << message;
    const QString reasons = optionOf(dest, "printer-state-reasons");
    if (!reasons.isEmpty() && reasons != QLatin1String("none"))
        words << reasons;
    return words.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(words.join(QStringLiteral("; ")));
}

struct JobState {
    int state = 0;
    QString reasons;
};

JobState jobState(int job) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    JobState out;
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return out;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        out.state = ippGetInteger(state, 0);
    QStringList reasons;
    if (ipp_attribute_t* message = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        if (const char* text = ippGetString(message, 0, nullptr); text && *text)
            reasons << QString::fromUtf8(text);
    if (ipp_attribute_t* keywords = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(keywords); ++i)
            if (const char* text = ippGetString(keywords, i, nullptr); text && strcmp(text, "none") != 0)
                reasons << QString::fromUtf8(text);
    out.reasons = reasons.join(QStringLiteral("; "));
    ippDelete(response);
    return out;
}

PrintAnswer submitToCups(const PrintRequest& request) {
    PrintAnswer answer;
    const QByteArray wanted = request.queue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        answer.queue = request.queue;
        answer.reason = request.queue.isEmpty() ? QStringLiteral("there is no default printer")
                                                : QStringLiteral("there is no print queue of that name");
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)
            answer.reason += QStringLiteral(" (%1)").arg(lastError());
        return answer;
    }
    answer.queue = QString::fromUtf8(dest->name);
    if (optionOf(*dest, "printer-is-accepting-jobs") == QLatin1String("false")) {
        answer.reason = QStringLiteral("the printer is not accepting jobs") + stateWords(*dest);
        cupsFreeDests(1, dest);
        return answer;
    }
    if (optionOf(*dest, "printer-state").toInt() == IPP_PSTATE_STOPPED) {
        answer.reason = QStringLiteral("the printer is stopped") + stateWords(*dest);
        cupsFreeDests(1, dest);
        return answer;
    }
    const QByteArray name = dest->name;
    cupsFreeDests(1, dest);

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
        answer.reason = lastError();
        return answer;
    }
    http_status_t sent =
        cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), request.format.constData(), 1);
    if (sent == HTTP_STATUS_CONTINUE)
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, request.document.constData(), size_t(request.document.size()));
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    if (sent != HTTP_STATUS_CONTINUE || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        answer.reason = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return answer;
    }
    return followCupsJob(answer.queue, job);
}

// The answer for a job the service took already: cancelled or aborted within a moment,
// or taken.
PrintAnswer followCupsJob(const QString& queue, int job) {
    PrintAnswer answer;
    answer.queue = queue;
    // A job the service cancels or aborts as soon as it has it (no filter for the
    // document, a backend that fails at once) is not printed either.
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

const CupsCalls calls{submitToCups, followCupsJob, setCupsServer};

}  // namespace

}  // namespace tervian::report

extern "C" __attribute__((visibility("default"))) const tervian::report::CupsCalls* tervianCupsCalls() {
    return &tervian::report::calls;
}
