#pragma once
// Whole numbers read from JSON files the player or the build may have edited by hand.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace lumkin {

// A JSON integer that fits a signed 32-bit field; nothing for any other value, a float or a text
// included. An unsigned value above the signed 64-bit range is checked as unsigned, so it never wraps
// round to a negative one.
inline std::optional<int32_t> JsonInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

// Parses JSON read from a file, refusing (as a discarded value) a text nested deeper than maxDepth
// arrays and objects: such a value would overflow the stack when it is later copied or destroyed,
// and no file of the game nests more than a few levels.
inline nlohmann::json ParseFileJson(std::string_view text, int maxDepth = 64) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace lumkin
