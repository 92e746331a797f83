#pragma once
// Whole numbers read from JSON files the player or the build may have edited by hand.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// JsonInt32, and also a whole number written with a fraction ("3.0"), which is that number.
inline std::optional<int32_t> JsonWholeInt32(const nlohmann::json& value) {
    if (!value.is_number_float()) return JsonInt32(value);
    const double v = value.get<double>();
    if (!(v >= double(std::numeric_limits<int32_t>::min()) && v <= double(std::numeric_limits<int32_t>::max())) ||
        v != double(static_cast<int32_t>(v))) {
        return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

// Parses JSON read from a file, refusing (as a discarded value) a text nested deeper than maxDepth
// arrays and objects: such a value would overflow the stack when it is later copied or destroyed,
// and no file of the game nests more than a few levels. With duplicateKeys given, it is set when an
// object names a key twice (the value read keeps the last).
inline nlohmann::json ParseFileJson(std::string_view text, int maxDepth = 64, bool* duplicateKeys = nullptr) {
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
    if (!duplicateKeys) return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    *duplicateKeys = false;
    std::vector<std::set<std::string>> keys;
    return nlohmann::json::parse(
        text.begin(), text.end(),
        [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using E = nlohmann::json::parse_event_t;
            if (event == E::object_start) keys.emplace_back();
            if (event == E::object_end && !keys.empty()) keys.pop_back();
            if (event == E::key && !keys.empty() && parsed.is_string() &&
                !keys.back().insert(parsed.get<std::string>()).second) {
                *duplicateKeys = true;
            }
            return true;
        },
        false);
}

}  // namespace lumkin
