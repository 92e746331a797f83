// Dialog texts drawn by the software renderer with the real content: a message of any length stays
// inside its own rectangle, clear of the panel's edge and of the buttons.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/UiLayout.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/TestSupport.h"
#include "tests/app/GameTestSupport.h"

namespace lumkin {
namespace {

// Starts inverted, with the minimums at 2^30 and the maximums at -1, so the first pixel found sets
// all four sides through min and max. The sides are inclusive pixel positions.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // Stays true until one pixel has been added.
    bool Empty() const { return right < left; }
};

// The bounding box of the text-coloured (warm yellow) pixels of the frame.
Box yellowPixels(SDL_Surface* s, const UiRect& skip) {
    Box box;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The caller passes the OK button's rectangle here, so that a label in the same colour
            // cannot stretch the message's box.
            if (skip.Contains({float(x), float(y)})) continue;
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            // Keeps pixels strong in red and green but weak in blue. At r = 240 the blue limit is
            // 160, so a white of 240, 240, 240 is dropped; dim, blended edge pixels fall below
            // 150.
            if (r < 150 || g < 150 || b > r / 2 + 40) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

struct AlertCase {
    const char* name;
    std::string message;
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in AlertCase's namespace;
// failures then show the case name rather than the object's bytes.
void PrintTo(const AlertCase& c, std::ostream* os) {
    *os << c.name;
}

class AlertText : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertText, StaysInsideItsRectangle) {
    const AlertCase c = GetParam();
    const testing::TempDir data{"alert-text"};
    GameOptions options = testing::ContentGameOptions(data.path());
    // The canvas below takes the same size, so the layout rectangles and the drawn pixels share
    // one coordinate system.
    options.width = c.width;
    options.height = c.height;
    {
        Game game(options);
        game.services.notices.push_back(c.message);
        game.Start();
        std::ostringstream out, err;
        ScriptRunner runner(game, out, err);
        runner.RunFrames(2);

        const SceneObject* message = game.scene->Find("Alert Dialog")->FindChild("Overlay/Message");
        const SceneObject* ok = game.scene->Find("Alert Dialog")->FindChild("Overlay/Alert OK");
        ASSERT_NE(message, nullptr);
        ASSERT_NE(ok, nullptr);
        ASSERT_EQ(message->Get<UiText>()->text, c.message);
        UiPlacement placed;
        ASSERT_TRUE(PlaceUi(*message, game.services.camera, placed));
        const UiRect rect = ScreenRectOf(placed);
        // This overwrites the message's placement, so the canvasScale read at the end is the
        // button's.
        ASSERT_TRUE(PlaceUi(*ok, game.services.camera, placed));
        const UiRect button = ScreenRectOf(placed);

        SoftwareCanvas canvas(c.width, c.height, game.services.resources);
        ASSERT_TRUE(canvas.Ok());
        canvas.Draw(*game.scene, game.services.camera, game.services.time.GameTime());
        const Box text = yellowPixels(canvas.Surface(), button);
        ASSERT_FALSE(text.Empty()) << "the message is drawn";
        // One pixel of slack on each side allows for the truncation to int and for soft glyph
        // edges.
        EXPECT_GE(text.top, int(rect.y) - 1);
        EXPECT_LE(text.bottom, int(rect.y + rect.height) + 1);
        EXPECT_GE(text.left, int(rect.x) - 1);
        EXPECT_LE(text.right, int(rect.x + rect.width) + 1);
        // A short message keeps its full size: it fills a good part of the line height it was given.
        if (c.message.size() < 40) {
            // With a canvasScale of 0.5 the ink must span more than 12 pixels from top to bottom.
            EXPECT_GT(text.bottom - text.top, int(48.0f * placed.canvasScale * 0.5f));
        }
    }
}

// The path holds no space, so breaking lines at spaces alone could not fit it to a narrow
// rectangle.
const std::string kLongPath =
    "Your progress could not be read (not valid JSON) and could not be moved aside; nothing will be saved "
    "until it is repaired or removed: /home/somebody/.local/share/lumkin-isles/a-rather-long-folder-name/"
    "another-long-folder-name-here/and_a_third_one_without_any_spaces_at_all/progress";

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Messages, AlertText,
                         ::testing::Values(AlertCase{"Short", "Saved.", 540, 960},
                                           AlertCase{"LongPortrait", kLongPath, 540, 960},
                                           AlertCase{"LongLandscape", kLongPath, 900, 500},
                                           AlertCase{"LongerOnASmallScreen", kLongPath + " " + kLongPath, 360, 640}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lumkin
