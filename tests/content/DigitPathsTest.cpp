/*
 * Checks the digit shapes in digits.json against what is derived from them. The shipped file is
 * parsed into a digit set, and for digits 1 to 8 the images on disk and the built-in stroke table
 * are compared with that set. The waypoint templates are then compared with the stroke table,
 * which ties the creatures' positions to the same data. A last group feeds the parser small inline
 * JSON texts, to pin down what it refuses and how it joins a line to an arc.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>

#include "content/DigitPaths.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace lumkin {
namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and so need a void function.
// After a failed read or parse it still returns a set, an empty one if parsing failed, so callers
// must check that a digit exists before using it.
DigitSet readShippedDigits() {
    const auto text = ReadWholeFile(std::string(LUMKIN_SOURCE_DIR) + "/content/digits.json");
    EXPECT_TRUE(text.has_value());
    std::string error;
    auto set = ParseDigitSet(text.value_or(""), &error);
    EXPECT_TRUE(set.has_value()) << error;
    return set.value_or(DigitSet{});
}

// The images, the stroke table and the waypoint templates all come from digits.json; a stale copy
// would let the lumkins trace a different shape from the digit the player then sees.
TEST(DigitPathsTest, ImagesAndStrokeTableMatchTheStrokeData) {
    const DigitSet set = readShippedDigits();
    for (int digit = 1; digit <= 8; ++digit) {
        SCOPED_TRACE(digit);
        // Stops here if the digit is missing, since the at() further down would throw.
        ASSERT_TRUE(set.digits.count(digit));
        const auto svg = ReadWholeFile(fmt::format("{}/content/images/number-{}.svg", LUMKIN_SOURCE_DIR, digit));
        ASSERT_TRUE(svg.has_value());
        EXPECT_EQ(*svg, DigitSvg(set, digit)) << "run lumkin-digits after editing content/digits.json";
        const auto rim = ReadWholeFile(fmt::format("{}/content/images/number-{}-rim.svg", LUMKIN_SOURCE_DIR, digit));
        ASSERT_TRUE(rim.has_value());
        EXPECT_EQ(*rim, DigitRimSvg(set, digit)) << "run lumkin-digits after editing content/digits.json";
        const auto& parsed = set.digits.at(digit);
        const auto& table = DigitStroke(digit);
        // The loop indexes both lists by the table's size, so unequal lengths must end the test
        // first.
        ASSERT_EQ(table.size(), parsed.size());
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_NEAR(table[i].x, parsed[i].x, 0.006f);
            EXPECT_NEAR(table[i].y, parsed[i].y, 0.006f);
        }
    }
}

TEST(DigitPathsTest, WaypointTemplatesLieOnTheDigitStrokeClearOfTheLines) {
    Services services;
    Scene scene{services};
    BuildCreatureContent(scene);
    const DigitSet set = readShippedDigits();
    for (int digit = 1; digit <= 8; ++digit) {
        SCOPED_TRACE(digit);
        const Template* tmpl = scene.LoadTemplate(fmt::format("Prefabs/Waypoints-{}", digit));
        ASSERT_NE(tmpl, nullptr);
        SceneObject shape(scene, "Waypoints", nullptr);
        tmpl->build(shape);
        const auto& stroke = DigitStroke(digit);
        // Equal counts alone would also pass with no waypoints and an empty stroke.
        ASSERT_GE(shape.ChildCount(), 2u);
        ASSERT_EQ(shape.ChildCount(), stroke.size());
        for (size_t i = 0; i < stroke.size(); ++i) {
            // The number multiplies by 1.5 grid units: that must land on the image's stroke.
            const Vec3 p = shape.Child(i).transform.localPosition * 1.5f;
            const Vec2 expected = DigitPointToLocal(stroke[i]);
            EXPECT_NEAR(p.x, expected.x, 1e-5f);
            EXPECT_NEAR(p.y, expected.y, 1e-5f);
            // Strands stop 0.4 grid units from the number's centre; the digit and its lumkins stay inside.
            EXPECT_LT(std::abs(p.x), 0.4f);
            EXPECT_LT(std::abs(p.y), 0.4f);
        }
    }
}

TEST(DigitPathsTest, MalformedStrokeDataIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // In the first case the line ends at (1, 1), but the arc starts at angle 0, at (50 + 10, 50) =
    // (60, 50), so the path has a gap.
    const Case cases[] = {
        {R"({"digits": {"1": [{"line": [[0, 0], [1, 1]]}, {"arc": {"center": [50, 50], "radius": [10, 10], "from": 0, "to": 90}}]}})",
         "away from the path's end"},
        {R"({"digits": {"1": [{"line": [[0, 0]]}]}})", "at least two points"},
        {R"({"digits": {"x": [{"line": [[0, 0], [1, 1]]}]}})", "is not a number"},
        {R"({"digits": {"1": [{"curve": []}]}})", "a line or an arc"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"box": "big", "digits": {"1": [{"line": [[0, 0], [1, 1]]}]}})", "must be positive numbers"},
        {R"({"arcStep": [10], "digits": {"1": [{"line": [[0, 0], [1, 1]]}]}})", "must be positive numbers"},
        {R"({"arcStep": 1e-30, "digits": {"1": [{"arc": {"center": [50, 50], "radius": [10, 10], "from": 0, "to": 90}}]}})",
         "more than 10000 steps"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDigitSet(c.json, &error).has_value()) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // An arc that continues the path adds its samples without repeating the joint.
    std::string error;
    // The arc is sampled at 0, 45 and 90 degrees. Its first sample, (60, 50), equals the line's
    // only point and is dropped, leaving three points. The last is (50, 40): y falls as the angle
    // grows.
    const auto set = ParseDigitSet(
        R"({"arcStep": 45, "digits": {"1": [{"line": [[60, 50]]}, {"arc": {"center": [50, 50], "radius": [10, 10], "from": 0, "to": 90}}]}})",
        &error);
    ASSERT_TRUE(set.has_value()) << error;
    const auto& points = set->digits.at(1);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[2].x, 50.0f, 1e-4f);
    EXPECT_NEAR(points[2].y, 40.0f, 1e-4f);
}

}  // namespace
}  // namespace lumkin
