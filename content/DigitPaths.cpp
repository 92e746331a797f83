/*
 * Turns a JSON description of digits into lists of points, and those lists into SVG pictures.
 * ParseDigitSet checks the general measures, has readPath flatten each digit's lines and arcs into
 * one polyline, and returns either the whole set or nothing plus a message. DigitSvg and
 * DigitRimSvg draw from the same stored points, so a digit and its rim follow one path.
 * Coordinates are in units of the box, with y growing downwards as in SVG.
 */
#include "content/DigitPaths.h"

#include <fmt/format.h>
#include <cmath>
#include <nlohmann/json.hpp>

namespace lumkin {

namespace {

// Two pieces count as joined when the next one starts this close to where the last one ended.
constexpr float kJoinTolerance = 1.0f;
// Far more than a digit needs; it keeps a tiny arcStep from asking for more samples than an int holds.
constexpr int kMaxArcSteps = 10000;

// Leaves out untouched unless the value is exactly two numbers.
bool readPoint(const nlohmann::json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

std::string formatNumber(float v) {
    // Short, stable text: two decimals at most, no trailing zeros.
    std::string text = fmt::format("{:.2f}", v);
    // Two decimals guarantee a point in a finite number, so the search stops there at the latest
    // and zeros before it survive: 100.00 becomes 100, 12.50 becomes 12.5. A tiny negative such as
    // -0.001 shrinks to "-0", which the return turns into 0.
    size_t end = text.find_last_not_of('0');
    if (text[end] == '.') --end;
    text.resize(end + 1);
    return text == "-0" ? std::string("0") : text;
}

// Returns an empty string on success, otherwise the message. After a failure points may be partly
// filled, so the caller must drop it.
std::string readPath(const nlohmann::json& pieces, float arcStep, std::vector<Vec2>& points) {
    if (!pieces.is_array() || pieces.empty()) return "a digit's path must be a non-empty list of pieces";
    for (const auto& piece : pieces) {
        // A piece that isn't an object contains neither key and ends at the last branch's message.
        if (piece.contains("line")) {
            const auto& list = piece["line"];
            if (!list.is_array() || list.empty()) return "a line piece needs a list of points";
            for (const auto& value : list) {
                Vec2 p;
                if (!readPoint(value, p)) return "a line point must be [x, y]";
                // Lines get no join check: the first point is linked to the end of the piece
                // before by a straight stroke.
                points.push_back(p);
            }
        } else if (piece.contains("arc")) {
            const auto& arc = piece["arc"];
            Vec2 center, radius;
            // The object test comes first because value() throws on other types; a missing member
            // becomes null and fails its own test.
            if (!arc.is_object() || !readPoint(arc.value("center", nlohmann::json()), center) ||
                !readPoint(arc.value("radius", nlohmann::json()), radius) ||
                !arc.value("from", nlohmann::json()).is_number() || !arc.value("to", nlohmann::json()).is_number()) {
                return "an arc needs center, radius, from and to";
            }
            const float from = arc["from"].get<float>();
            const float to = arc["to"].get<float>();
            const float span = std::abs(to - from) / arcStep;
            // Negated so that a NaN span is refused too, and placed before the cast to int, which
            // needs a value in range.
            if (!(span <= kMaxArcSteps)) {
                return "an arc needs more than " + std::to_string(kMaxArcSteps) + " steps";
            }
            // Rounding up keeps each step within arcStep: 95 degrees at 10 give 9.5, so 10 steps
            // of 9.5 degrees. At least one step avoids a division by zero when from equals to.
            const int steps = std::max(1, int(std::ceil(span)));
            auto at = [&](int i) {
                const float a = (from + (to - from) * float(i) / float(steps)) * kPi / 180.0f;
                // Subtracting the sine makes angles run counter-clockwise on screen: centre (50,
                // 50), radius 20 and 90 degrees give (50, 30), above the centre.
                return Vec2{center.x + radius.x * std::cos(a), center.y - radius.y * std::sin(a)};
            };
            const Vec2 start = at(0);
            if (!points.empty()) {
                if (Distance(points.back(), start) > kJoinTolerance) {
                    return fmt::format("an arc starts at ({}, {}), away from the path's end ({}, {})",
                                       formatNumber(start.x), formatNumber(start.y), formatNumber(points.back().x),
                                       formatNumber(points.back().y));
                }
            } else {
                points.push_back(start);
            }
            // Starts at 1 because the arc's first point is already there, or the previous piece's
            // end stands in for it.
            for (int i = 1; i <= steps; ++i) points.push_back(at(i));
        } else {
            return "a piece must be a line or an arc";
        }
    }
    if (points.size() < 2) return "a digit's path needs at least two points";
    return {};
}

}  // namespace

std::optional<DigitSet> ParseDigitSet(std::string_view json, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<DigitSet> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    // The JSON reader throws on a member of the wrong type; a missing one takes its default.
    auto number = [&doc](const char* name, float fallback) {
        const auto it = doc.find(name);
        if (it == doc.end()) return fallback;
        // A member of the wrong type becomes NaN, which fails the checks for positive numbers
        // below.
        return it->is_number() ? it->get<float>() : std::nanf("");
    };
    DigitSet set;
    set.box = number("box", 100.0f);
    set.strokeWidth = number("strokeWidth", 10.0f);
    const float arcStep = number("arcStep", 10.0f);
    // NaN compares false with everything, so the negated form catches it. arcStep must be above
    // zero because readPath divides by it.
    if (!(set.box > 0) || !(set.strokeWidth > 0) || !(arcStep > 0)) {
        return fail("box, strokeWidth and arcStep must be positive numbers");
    }
    const auto digits = doc.find("digits");
    if (digits == doc.end() || !digits->is_object()) return fail("lacks the object \"digits\"");
    for (const auto& [key, pieces] : digits->items()) {
        int digit = 0;
        try {
            // Throws when the key doesn't start with a number or the number doesn't fit an int;
            // both end in the message below.
            digit = std::stoi(key);
        } catch (...) {
            return fail("digit key \"" + key + "\" is not a number");
        }
        std::vector<Vec2> points;
        if (auto problem = readPath(pieces, arcStep, points); !problem.empty()) {
            return fail("digit " + key + ": " + problem);
        }
        set.digits[digit] = std::move(points);
    }
    return set;
}

namespace {

// The digit's stroke as an SVG path, and the picture's opening; empty for a digit without a stroke.
std::string digitPath(const DigitSet& set, int digit) {
    const auto it = set.digits.find(digit);
    if (it == set.digits.end()) return {};
    std::string d;
    for (size_t i = 0; i < it->second.size(); ++i) {
        // The points (10, 20) and (30, 20) give "M10 20 L30 20".
        d += fmt::format("{}{} {}", i == 0 ? "M" : " L", formatNumber(it->second[i].x), formatNumber(it->second[i].y));
    }
    return d;
}

std::string svgStart(const DigitSet& set, const std::string& what) {
    const std::string box = formatNumber(set.box);
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {0}\" width=\"{0}\" height=\"{0}\">\n"
        "  <!-- Generated by tools/lumkin-digits from content/digits.json ({1}). -->\n",
        box, what);
}

// extra goes in directly after the stroke attribute, so it must bring its own leading space.
std::string strokePath(const std::string& d, const std::string& extra, float width) {
    return fmt::format(
        "  <path d=\"{}\" fill=\"none\" stroke=\"#ffffff\"{} stroke-width=\"{}\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\"/>\n",
        d, extra, formatNumber(width));
}

}  // namespace

// SVG paints in document order, so the faint stroke, 1.9 times as wide, lies under the solid one
// and shows as a soft edge: 19 under 10 at the default width.
std::string DigitSvg(const DigitSet& set, int digit) {
    const std::string d = digitPath(set, digit);
    if (d.empty()) return {};
    return svgStart(set, fmt::format("digit {}", digit)) +
           strokePath(d, " stroke-opacity=\"0.22\"", set.strokeWidth * 1.9f) + strokePath(d, "", set.strokeWidth) +
           "</svg>\n";
}

// One opaque stroke, widened by kDigitRimWidth; like the digit's picture, it is empty when the set
// has no such digit.
std::string DigitRimSvg(const DigitSet& set, int digit) {
    const std::string d = digitPath(set, digit);
    if (d.empty()) return {};
    return svgStart(set, fmt::format("the rim of digit {}", digit)) +
           strokePath(d, "", set.strokeWidth * kDigitRimWidth) + "</svg>\n";
}

}  // namespace lumkin
