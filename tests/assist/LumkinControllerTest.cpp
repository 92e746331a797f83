#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assist/LumkinController.h"
#include "board/PuzzleController.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/MediationController.h"
#include "sound/SoundEffectController.h"

namespace lumkin {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// One lumkin with a target, optionally on a board that has no puzzle in play (so it counts as solved).
class LumkinTest : public ::testing::Test {
protected:
    Services services;
    Scene scene{services};

    LumkinController& make(Vec3 target, bool withFinishedBoard = false) {
        if (withFinishedBoard) {
            scene.Create("State").Add<MediationController>();
            scene.Create("Audio").Add<SoundEffectController>();
            scene.Create("Puzzle").Add<PuzzleController>();
        }
        auto& object = scene.Create("Lumkin");
        auto& sprite = object.Add<SpriteView>();
        sprite.color = {0, 0, 0, 0};
        auto& lumkin = object.Add<LumkinController>();
        lumkin.targetPosition(target);
        if (!scene.Started()) scene.Start();
        return lumkin;
    }
    Vec3 position(const LumkinController& lumkin) const { return lumkin.Owner().transform.Position(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
};

TEST_F(LumkinTest, SpeedLawRushesFarCreaturesAndSlowsNearOnes) {
    EXPECT_NEAR(LumkinController::Speed(5.0f, 5.0f), 2.0f * std::pow(5.0f, 1.5f) / 5.0f + 0.5f, 1e-5f);
    EXPECT_NEAR(LumkinController::Speed(5.0f, 5.0f), 4.972f, 1e-3f);
    EXPECT_FLOAT_EQ(LumkinController::Speed(0.0f, 5.0f), 0.5f);

    // One frame at 5 units from the target covers about 4.97 / 60 units.
    auto& lumkin = make({0, 0, 0});
    scene.Frame(0.0f);
    lumkin.Owner().transform.SetPosition({5, 0, 0});
    frames(1);
    EXPECT_NEAR(5.0f - position(lumkin).x, 4.972f * kDt, 1e-4f);
}

TEST_F(LumkinTest, StartsBesideItsTargetOnTheSideItWillLeaveBy) {
    for (int i = 0; i < 50; ++i) {
        const Vec3 target{float(i % 7) - 3.0f, 1.5f, 0.0f};
        auto& lumkin = make(target);
        // The creation step runs with the next frame; read the placement before the creature moves.
        scene.Frame(0.0f);
        const Vec3 offset = position(lumkin) - target;
        const float h = services.camera.orthographicSize;
        EXPECT_GE(offset.Length(), 0.05f * h - 1e-4f);
        EXPECT_LE(offset.Length(), h + 1e-4f);
        EXPECT_NEAR(lumkin.ExitDirection().Length(), 1.0f, 1e-5f);
        const Vec3 dir = offset / offset.Length();
        EXPECT_NEAR(dir.x, lumkin.ExitDirection().x, 1e-4f);
        EXPECT_NEAR(dir.y, lumkin.ExitDirection().y, 1e-4f);
        EXPECT_EQ(lumkin.Alpha(), 0.0f);
        EXPECT_EQ(lumkin.Stage, LumkinStage::Enter);
    }
}

TEST_F(LumkinTest, StaysInvisibleUntilWithinTwoUnitsThenBrightensAndArrives) {
    auto& lumkin = make({0, 0, 0});
    scene.Frame(0.0f);
    lumkin.Owner().transform.SetPosition({3, 0, 0});
    float lastAlpha = 0.0f;
    bool sawReady = false;
    for (int i = 0; i < 600; ++i) {
        const float before = position(lumkin).x;
        frames(1);
        if (before >= 2.0f) {
            EXPECT_EQ(lumkin.Alpha(), 0.0f) << "at " << before;
        }
        EXPECT_GE(lumkin.Alpha(), lastAlpha);
        EXPECT_GE(position(lumkin).x, 0.0f) << "never overshoots";
        lastAlpha = lumkin.Alpha();
        if (lumkin.ReadyForFade && !sawReady) {
            sawReady = true;
            EXPECT_LT(position(lumkin).x, LumkinController::READY_DISTANCE);
        }
    }
    EXPECT_TRUE(sawReady);
    EXPECT_EQ(position(lumkin), (Vec3{0, 0, 0}));
    // At the target d is 0, so it keeps brightening at 2 per second until fully lit.
    EXPECT_EQ(lumkin.Alpha(), 1.0f);
}

TEST_F(LumkinTest, FadeOutStartsFromTheOpacityReachedAndEndsIdle) {
    auto& lumkin = make({0, 0, 0});
    scene.Frame(0.0f);
    lumkin.Owner().transform.SetPosition({0.32f, 0, 0});
    frames(6);
    ASSERT_TRUE(lumkin.ReadyForFade);
    const float partial = lumkin.Alpha();
    ASSERT_GT(partial, 0.0f);
    ASSERT_LT(partial, 1.0f);
    lumkin.Stage = LumkinStage::FadeOut;
    frames(1);
    EXPECT_NEAR(lumkin.Alpha(), partial - 2.0f * kDt, 1e-5f);
    EXPECT_EQ(lumkin.Owner().Get<SpriteView>()->color, LumkinController::COLOR.WithAlpha(lumkin.Alpha()));
    frames(60);
    EXPECT_EQ(lumkin.Alpha(), 0.0f);
    EXPECT_EQ(lumkin.Stage, LumkinStage::Idle);
    // ReadyForFade, once set, stays set even when pushed away again.
    lumkin.Owner().transform.SetPosition({4, 0, 0});
    frames(1);
    EXPECT_TRUE(lumkin.ReadyForFade);
}

TEST_F(LumkinTest, FinishedBoardSendsEveryCreatureOffAtFullOpacity) {
    auto& lumkin = make({1, 1, 0}, true);
    frames(1);
    EXPECT_EQ(lumkin.Stage, LumkinStage::Exit);
    const Vec3 start = position(lumkin);
    EXPECT_EQ(lumkin.Alpha(), 1.0f);
    // Drifts at one unit per second along its exit direction and is gone within two seconds.
    frames(60);
    const Vec3 moved = position(lumkin) - start;
    EXPECT_NEAR(moved.x, lumkin.ExitDirection().x * 60 * kDt, 1e-3f);
    EXPECT_NEAR(moved.y, lumkin.ExitDirection().y * 60 * kDt, 1e-3f);
    frames(62);
    EXPECT_EQ(lumkin.Alpha(), 0.0f);
    EXPECT_EQ(lumkin.Stage, LumkinStage::Exit);
}

TEST_F(LumkinTest, ExitFadeWaitsItsOwnRandomDelayOfUpToOneSecond) {
    std::vector<LumkinController*> lumkins;
    for (int i = 0; i < 60; ++i) lumkins.push_back(&make({0, 0, 0}, i == 0));
    frames(1);
    // Frame at which each creature first dims, and its opacity half a second later.
    std::vector<int> dims(lumkins.size(), -1);
    std::vector<float> halfWay(lumkins.size(), -1.0f);
    for (int f = 1; f <= 125; ++f) {
        frames(1);
        for (size_t i = 0; i < lumkins.size(); ++i) {
            ASSERT_EQ(lumkins[i]->Stage, LumkinStage::Exit);
            if (dims[i] < 0 && lumkins[i]->Alpha() < 1.0f) dims[i] = f;
            if (dims[i] >= 0 && f == dims[i] + 29) halfWay[i] = lumkins[i]->Alpha();
        }
    }
    const auto [first, last] = std::minmax_element(dims.begin(), dims.end());
    // Sixty draws from [0, 1] s: some start at once, some wait nearly the whole second, none longer.
    EXPECT_LE(*first, 12);
    EXPECT_GE(*last, 48);
    EXPECT_LE(*last, 62);
    for (size_t i = 0; i < lumkins.size(); ++i) {
        EXPECT_NEAR(halfWay[i], 0.5f, 0.02f) << i;
        EXPECT_EQ(lumkins[i]->Alpha(), 0.0f) << i;
    }
}

}  // namespace
}  // namespace lumkin
