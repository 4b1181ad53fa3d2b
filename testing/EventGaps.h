#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace tervian::testing {

// Watches the calling thread's events (a window's): a timer ticks every few milliseconds
// while this lives, and the longest time between two ticks is what the window's user
// waited for an answer. Each tick also runs `eachTick` (to look at the window then).
class EventGaps {
public:
    explicit EventGaps(std::function<void()> eachTick = {}, int intervalMs = 10) : eachTick_(std::move(eachTick)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
            ++ticks_;
            if (eachTick_)
                eachTick_();
        });
        clock_.start();
        timer_.start(intervalMs);
    }
    // Stops watching; the time since the last tick counts as a gap too.
    void stop() {
        if (!timer_.isActive())
            return;
        timer_.stop();
        longest_ = std::max(longest_, clock_.elapsed());
    }
    qint64 longestMs() const { return longest_; }
    int ticks() const { return ticks_; }

private:
    std::function<void()> eachTick_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

}  // namespace tervian::testing
