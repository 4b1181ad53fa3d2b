#pragma once

#include <QElapsedTimer>
#include <ctime>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace tervian::testing {

// Watches the calling thread's events (a window's): a timer ticks every few milliseconds
// while this lives, and the longest time between two ticks is what the window's user
// waited for an answer. Each tick also runs `eachTick` (to look at the window then).
// Besides that time on the clock, the longest time the thread itself worked between two
// ticks (its own processor time) is kept: what the code held the window for, whatever
// else the machine is busy with (a clock gap on a loaded machine is partly its other work).
class EventGaps {
public:
    explicit EventGaps(std::function<void()> eachTick = {}, int intervalMs = 10) : eachTick_(std::move(eachTick)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
            const qint64 busy = threadMs();
            longestBusy_ = std::max(longestBusy_, busy - busyAt_);
            busyAt_ = busy;
            ++ticks_;
            if (eachTick_)
                eachTick_();
        });
        clock_.start();
        busyAt_ = threadMs();
        timer_.start(intervalMs);
    }
    // Stops watching; the time since the last tick counts as a gap too.
    void stop() {
        if (!timer_.isActive())
            return;
        timer_.stop();
        longest_ = std::max(longest_, clock_.elapsed());
        longestBusy_ = std::max(longestBusy_, threadMs() - busyAt_);
    }
    // The longest the thread worked between two ticks, in milliseconds of its own time.
    qint64 longestBusyMs() const { return longestBusy_; }
    qint64 longestMs() const { return longest_; }
    int ticks() const { return ticks_; }

private:
    static qint64 threadMs() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    std::function<void()> eachTick_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    qint64 busyAt_ = 0;
    qint64 longestBusy_ = 0;
    int ticks_ = 0;
};

}  // namespace tervian::testing
