#pragma once

#include <gtest/gtest.h>
#include <string>

namespace tervian::testing {

// Names a program's instantiated cases by the name in its description.
struct ProgramName {
    template <class Program>
    std::string operator()(const ::testing::TestParamInfo<Program>& info) const {
        return info.param.name;
    }
};
inline constexpr ProgramName programName;

}  // namespace tervian::testing
