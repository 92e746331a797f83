/*
 * Builds the board's view content in a bare scene, then resizes one camera through three shapes
 * and checks, a frame after each, that the backdrop still spans the view.
 */
#include <gtest/gtest.h>

#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Views.h"

namespace lumkin {
namespace {

// The backdrop must cover the view on a phone held upright and after the window turns landscape.
TEST(BoardBackdropTest, CoversTheViewWhenTheWindowChangesShape) {
    Services services;
    services.camera.SetScreenSize(540, 960);
    Scene scene{services};
    scene.Create("Puzzle");
    BuildBoardViewContent(scene);
    scene.Start();
    auto* backdrop = scene.Find("Backdrop")->Get<SpriteView>();
    ASSERT_NE(backdrop, nullptr);
    // One scene goes through all three shapes, so a size fitted only at the start would fail at
    // 1920 x 1080.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        services.camera.SetScreenSize(w, h);
        scene.Frame(1.0f / 60.0f);
        // orthographicSize is half the view's height; at 1920 x 1080 the width must reach 16/9 of
        // the full height.
        const float viewHeight = 2.0f * services.camera.orthographicSize;
        EXPECT_GE(backdrop->size.x, viewHeight * services.camera.Aspect()) << w << "x" << h;
        EXPECT_GE(backdrop->size.y, viewHeight) << w << "x" << h;
        EXPECT_EQ(backdrop->sorting.layer, SortingLayer::Background);
    }
}

}  // namespace
}  // namespace lumkin
