// Plain text broken into lines and cut with an ellipsis, measured here one unit a byte.

#include <gtest/gtest.h>

#include <string>

#include "platform/TextLayout.h"

namespace lumkin {
namespace {

float bytes(std::string_view text) {
    return float(text.size());
}

TEST(TextBreak, LinesBreakAtSpacesAndLongPathsAtTheirSeparators) {
    struct Case {
        const char* text;
        float width;
        const char* lines;
        bool fits;
    };
    const Case cases[] = {
        {"short", 10, "short", true},
        {"one two three", 8, "one two\nthree", true},
        {"a\nb c", 10, "a\nb c", true},
        // A folder name breaks between folders, never inside one.
        {"moved to /home/player/data/bad1_1280x720/progress.", 20,
         "moved to /home/\nplayer/data/\nbad1_1280x720/\nprogress.", true},
        // A word longer than a line stays whole, and the caller learns that it does not fit.
        {"Mitwirkende", 8, "Mitwirkende", false},
        {"ab Mitwirkende", 8, "ab\nMitwirkende", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BrokenText broken = BreakIntoLines(c.text, c.width, bytes);
        EXPECT_EQ(broken.text, c.lines);
        EXPECT_EQ(broken.fits, c.fits);
    }
}

TEST(TextBreak, EllipsisCutsAtACharacterAndOnlyWhenNeeded) {
    EXPECT_EQ(EllipsizeToWidth("Blackwater River · 188", 40, bytes), "Blackwater River · 188");
    // "…" is three bytes here: "Blackwater" (10) and it make 13.
    EXPECT_EQ(EllipsizeToWidth("Blackwater River · 188", 13, bytes), "Blackwater\u2026");
    // Never half a UTF-8 character: "Der ü" is six bytes, and the space before a cut goes.
    EXPECT_EQ(EllipsizeToWidth("Der überflutete Wald", 8, bytes), "Der\u2026");
    EXPECT_EQ(EllipsizeToWidth("Der überflutete Wald", 9, bytes), "Der ü\u2026");
}

}  // namespace
}  // namespace lumkin
