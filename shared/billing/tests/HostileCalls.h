#pragma once
// A table of hostile calls to the saves of the bills: from a valid call, one field the
// database already holds is changed; the save must store the database's fact (which
// `stored` checks) or refuse in words, and the books must hold after every call.

#include "platform/db/SaveOutcome.h"

#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace tervian::billing::testing {

struct HostileCall {
    const char* entryPoint;
    const char* field;
    std::function<void()> call;
    std::function<void()> stored;
};

inline void runHostileCalls(const std::vector<HostileCall>& calls, const std::function<void()>& booksHold) {
    for (const HostileCall& c : calls) {
        SCOPED_TRACE(std::string(c.entryPoint) + " " + c.field);
        bool saved = true;
        try {
            c.call();
        } catch (const db::SaveRefused& refused) {
            saved = false;
            EXPECT_FALSE(refused.text().isEmpty());
        }
        if (saved && c.stored)
            c.stored();
        booksHold();
    }
}

}  // namespace tervian::billing::testing
