#pragma once
// What the content tests share about the shipped archives: where each lies, and how a test over it
// is named and printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "tools/lumkin-gen/lib/Worlds.h"

namespace lumkin::gen {

// Test names and failures show the archive's file name.
inline void PrintTo(const ArchivePlan& plan, std::ostream* os) {
    *os << plan.file;
}

// The archive as the build ships it.
inline std::string ShippedArchivePath(const ArchivePlan& plan) {
    return std::string(LUMKIN_CONTENT_DIR) + "/Puzzles/" + plan.file;
}

// The archive's file name without ".zip", with "_" for "-": a test's name must be an identifier.
inline std::string ArchiveTestName(const ::testing::TestParamInfo<ArchivePlan>& param) {
    const std::string& file = param.param.file;
    std::string name = file.substr(0, file.size() - 4);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

}  // namespace lumkin::gen
