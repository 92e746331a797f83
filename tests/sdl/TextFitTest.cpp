// Texts of unknown length in a rectangle of fixed size, drawn by the software renderer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/sdl/SdlRenderer.h"

namespace lumkin {
namespace {

// The label is centred on this screen, at (180, 320), and the box of pixels checked in the test is
// worked out from that point, so these sizes and the box must change together.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Edges in pixels, with right and bottom one past the last pixel: 30 to 330 is 300 pixels wide.
struct Box {
    int left, top, right, bottom;
};

struct Ink {
    int inside = 0, outside = 0;
};

// The lit pixels of the frame, inside and outside the box (with a pixel's slack for smoothing).
Ink inkAround(SDL_Surface* surface, Box box) {
    // The conversion fixes the channel order that the shift below relies on; the copy belongs to
    // this function and is freed before it returns.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    Ink ink;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Green alone stands for brightness, which is enough for a white label; values under
            // 64 of 255 count as unlit.
            if (((row[x] >> 8) & 0xFF) < 64) continue;
            // With left 30 and right 330, columns 29 to 330 count as inside.
            const bool in = x >= box.left - 1 && x <= box.right && y >= box.top - 1 && y <= box.bottom;
            ++(in ? ink.inside : ink.outside);
        }
    }
    SDL_FreeSurface(s);
    return ink;
}

TEST(TextFit, ShrinkingTextStaysInsideItsRectangle) {
    struct Case {
        const char* text;
        bool shrink;
        bool spills;
    };
    // Must outlive the cases, which hold only a pointer into it.
    const std::string longText =
        "Your progress could not be read (not valid JSON) and could not be moved aside; nothing will be saved "
        "until it is repaired or removed: /home/player/.local/share/lumkin-isles/progress (the copy kept aside is "
        "/home/player/.local/share/lumkin-isles/progress.damaged)";
    const Case cases[] = {
        {longText.c_str(), false, true},  // the fixture does overflow when left alone
        {longText.c_str(), true, false},
        {"OK", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << (c.shrink ? " shrinking" : " fixed"));
        Services services;
        services.camera.SetScreenSize(kWidth, kHeight);
        services.resources.contentDir = LUMKIN_CONTENT_DIR;
        Scene scene(services);
        SceneObject& root = scene.Create("Canvas");
        root.Add<Canvas>();
        SceneObject& labelObject = scene.Create("Label", &root);
        auto& rect = labelObject.Add<RectTransform>();
        rect.sizeDelta = {900.0f, 300.0f};  // 300 x 100 pixels in the middle of the screen
        auto& label = labelObject.Add<UiText>();
        label.text = c.text;
        label.fontSize = 48.0f;
        label.color = {1, 1, 1, 1};
        label.shrinkToFit = c.shrink;
        scene.Start();

        SoftwareCanvas canvas(kWidth, kHeight, services.resources);
        ASSERT_TRUE(canvas.Ok()) << SDL_GetError();
        canvas.Draw(scene, services.camera, 0.0);
        // 180 ± 150 gives 30 and 330; 320 ± 50 gives 270 and 370.
        const Ink ink = inkAround(canvas.Surface(), Box{30, 270, 330, 370});
        // A blank picture would have no ink outside either, so the shrinking cases need this check
        // too.
        EXPECT_GT(ink.inside, 100);
        EXPECT_EQ(ink.outside > 0, c.spills) << ink.outside;
    }
}

}  // namespace
}  // namespace lumkin
