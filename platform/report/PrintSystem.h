#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tervian::report {

// A document for a queue of the system's print service.
struct PrintRequest {
    QString queue;  // empty: the system's default queue
    QString title;
    QByteArray document;
    QByteArray format = "application/pdf";
    int copies = 1;
    bool collate = false;
};

// What the print service answered: the job taken, or why not in its own words (the queue
// missing, stopped or not accepting jobs, with the queue's own message; the document's
// format refused; the job cancelled as soon as it was taken, or stopped with its printer).
struct PrintAnswer {
    bool accepted = false;
    int job = 0;
    QString queue;         // the queue as the service names it
    QString reason;        // empty when accepted
    bool waiting = false;  // not printed, but the job stays in its queue (the printer stopped)
    bool noQueue = false;     // the queue asked for (or a default one) does not exist
    bool serverDown = false;  // the print service itself could not be reached
};

// Hands a document to the print service and reads its answer; waits a moment for a job
// the service cancels, aborts or stops at once.
PrintAnswer submitPrintJob(const PrintRequest& request);

// The answer for a job the service took already (from lp, say): cancelled or aborted
// within a moment, stopped with its printer (waiting), or taken.
PrintAnswer followJob(const QString& queue, int job);

// What the print service says of a queue now, without a job: accepted when the queue (the
// default one when empty) is there and takes jobs, else why not, as submitPrintJob says it.
PrintAnswer queueAnswer(const QString& queue);

// The print service the suite talks to: by default the system's; tests give a stand-in
// that refuses, or point the calls at a server of their own (a socket or host:port).
using PrintService = std::function<PrintAnswer(const PrintRequest&)>;
void setPrintService(PrintService service);
void setPrintServer(const QString& server);
// The server given to setPrintServer; empty while the calls go to the system's own. A
// print command the suite runs (lp) is pointed at the same server.
QString printServer();

}  // namespace tervian::report
