// Every shipped puzzle's share code opens the same puzzle, and codes stay short.

#include "platform/Errors.h"
#include "shell/PuzzleArchive.h"
#include "shell/ShareCode.h"
#include "tests/content/ShippedArchives.h"
#include "tools/lumkin-gen/lib/PuzzleArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lumkin::gen {
namespace {

std::vector<Point> sorted(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return points;
}

class ShareCodeRoundTrip : public ::testing::TestWithParam<ArchivePlan> {};

TEST_P(ShareCodeRoundTrip, EveryPuzzlesCodeOpensThatPuzzle) {
    std::string error;
    auto archive = PuzzleArchive::Open(GetParam().file, ReadFileBytes(ShippedArchivePath(GetParam()), &error));
    ASSERT_EQ(error, "");
    size_t longest = 0;
    for (int i = 0; i < archive->Count(); ++i) {
        const Puzzle puzzle = archive->Read(i);
        const std::string code = EncodeShareCode(puzzle);
        longest = std::max(longest, code.size());
        ASSERT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum((unsigned char)c); }));
        ShareCodeError codeError;
        const auto back = DecodeShareCode(code, &codeError);
        ASSERT_TRUE(back) << GetParam().file << " #" << i << ": " << codeError.English();
        EXPECT_EQ(back->width, puzzle.width);
        EXPECT_EQ(back->height, puzzle.height);
        const auto a = sorted(puzzle.points);
        const auto b = back->points;
        ASSERT_EQ(a.size(), b.size());
        for (size_t p = 0; p < a.size(); ++p) {
            EXPECT_TRUE(a[p].x == b[p].x && a[p].y == b[p].y && a[p].n == b[p].n) << GetParam().file << " #" << i;
        }
        // Typed in lower case and in groups, it is the same code.
        std::string typed;
        for (size_t c = 0; c < code.size(); ++c) {
            if (c > 0 && c % 5 == 0) typed += '-';
            typed += char(std::tolower((unsigned char)code[c]));
        }
        const auto again = DecodeShareCode(typed, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(EncodeShareCode(*again), code);
    }
    // A few dozen characters for a medium board, under a hundred for the largest the worlds ship
    // (60 islands on 11x16).
    EXPECT_LE(longest, GetParam().width < 11 ? 60u : 90u) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShareCodeRoundTrip, ::testing::ValuesIn(ArchiveSpecs()), ArchiveTestName);

}  // namespace
}  // namespace lumkin::gen
