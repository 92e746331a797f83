#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/JsonInt.h"

namespace lumkin {
namespace {

// The puzzle records and the progress file both read their whole numbers through this; the edges of
// the 32-bit range and the values JSON may hold instead are what a hand-edited file brings.
TEST(JsonInt32, TakesWholeNumbersThatFitAndNothingElse) {
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases{
        {"0", 0},
        {"7", 7},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"\"1\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JsonInt32(nlohmann::json::parse(text)), expected) << text;
    }
}

}  // namespace
}  // namespace lumkin
