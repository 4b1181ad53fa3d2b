#pragma once
// Another desk working at the same moment as the test: its own connection, in a thread of
// its own, takes the locks, does its work and holds the locks a while before committing.
// The constructor returns once the work is done and the locks are held, so what the test
// does next has to wait for the other desk, as a second counter would. `afterHold` runs
// once the while is over, before the commit: the desk's next step, which may in turn wait
// for what the test has taken meanwhile.

#include "platform/db/Transaction.h"
#include "testing/TestDatabase.h"

#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <functional>
#include <string>

namespace tervian::testing {

class OtherDesk {
public:
    OtherDesk(const FreshDatabase& database, const QStringList& lockTables, std::function<void(db::Database&)> work,
              int holdMilliseconds = 300, std::function<void(db::Database&)> afterHold = {}) {
        thread_ = QThread::create([=, &database, this] {
            try {
                auto connection = database.connect();
                db::Transaction unit(*connection);
                for (const QString& table : lockTables)
                    unit.lockTable(table);
                work(*connection);
                holding_.release();
                QThread::msleep(holdMilliseconds);
                if (afterHold)
                    afterHold(*connection);
                unit.commit();
            } catch (const std::exception& e) {
                failure_ = e.what();
                holding_.release();
            }
        });
        thread_->start();
        holding_.acquire();
    }
    ~OtherDesk() { finish(); }
    OtherDesk(const OtherDesk&) = delete;
    OtherDesk& operator=(const OtherDesk&) = delete;

    // Waits for the other desk to commit; what went wrong there, if anything.
    std::string finish() {
        if (thread_) {
            thread_->wait();
            delete thread_;
            thread_ = nullptr;
        }
        return failure_;
    }

private:
    QThread* thread_ = nullptr;
    QSemaphore holding_;
    std::string failure_;
};

}  // namespace tervian::testing
