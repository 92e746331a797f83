/*
 * Checks the short-lived warning shown when an attempted line would cross an existing one: a
 * shortened line for the attempt and an icon on the crossing. Each test builds a board,
 * instantiates the warning prefab under it, sets the attempt's ends and the crossed line, and only
 * then steps the scene, because the first step places both parts. Later steps of fixed length
 * drive the fade and the removal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "assist/IntersectingLineHintController.h"
#include "board/LineController.h"
#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"

namespace lumkin {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// These pointers own nothing: the scene holds the objects, and they are not to be followed once
// the warning has removed itself.
struct Warning {
    SceneObject* object;
    LineStripView* line;
    SpriteView* icon;
};

class IntersectingLineHintTest : public ::testing::Test {
protected:
    // Declared before the scene, which is constructed from it and so must also be destroyed first.
    Services services;
    Scene scene{services};
    SceneObject* board = nullptr;

    void SetUp() override {
        // The bus and the dialog guard, which the in-puzzle menu and the touch input that come with the
        // board's view assert on.
        auto& state = scene.Create("State");
        state.Add<MediationController>();
        state.Add<DialogStateController>();
        board = &scene.Create("Puzzle");
        BuildBoardViewContent(scene);
        scene.Start();
    }
    LineController& existing(Vec2 from, Vec2 to) {
        auto& line = scene.Create("Line", board).Add<LineController>();
        line.From = from;
        line.To = to;
        return line;
    }
    // The fields are filled between creation and the first frame, as that frame reads them. Its
    // length is zero, so the warning is in place but its fade has not advanced.
    Warning show(Vec2 from, Vec2 to, LineController& crossed) {
        auto& object = scene.Instantiate("Prefabs/IntersectingLineHint", board);
        auto* hint = object.Get<IntersectingLineHintController>();
        hint->From = from;
        hint->To = to;
        hint->IntersectingLine = &crossed;
        scene.Frame(0.0f);
        return {&object, object.FindChild("Line")->Get<LineStripView>(), object.FindChild("Icon")->Get<SpriteView>()};
    }
};

TEST_F(IntersectingLineHintTest, AttemptStopsShortOfItsNumbersWithTheIconOnTheCrossing) {
    struct Case {
        Vec2 from, to, crossedFrom, crossedTo;
        Vec2 lineFrom, lineTo, icon;
    };
    // Both axes are tried, each in both directions. The attempt loses 0.4 at either end: from 1 to
    // 5 it runs from 1.4 to 4.6, and drawn backwards from 4.6 to 1.4.
    const Case cases[] = {
        {{1, 3}, {5, 3}, {3, 1}, {3, 5}, {1.4f, 3}, {4.6f, 3}, {3, 3}},
        {{5, 3}, {1, 3}, {3, 5}, {3, 1}, {4.6f, 3}, {1.4f, 3}, {3, 3}},
        {{2, 0}, {2, 4}, {0, 2}, {4, 2}, {2, 0.4f}, {2, 3.6f}, {2, 2}},
        {{2, 4}, {2, 0}, {4, 2}, {0, 2}, {2, 3.6f}, {2, 0.4f}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        const Warning w = show(c.from, c.to, existing(c.crossedFrom, c.crossedTo));
        ASSERT_EQ(w.line->points.size(), 2u);
        EXPECT_NEAR(w.line->points[0].x, c.lineFrom.x, 1e-5f);
        EXPECT_NEAR(w.line->points[0].y, c.lineFrom.y, 1e-5f);
        EXPECT_NEAR(w.line->points[1].x, c.lineTo.x, 1e-5f);
        EXPECT_NEAR(w.line->points[1].y, c.lineTo.y, 1e-5f);
        // The points are compared as board coordinates, which holds only while they are relative
        // to the line's own object.
        EXPECT_FALSE(w.line->useWorldSpace);
        EXPECT_EQ(w.icon->Owner().transform.localPosition, (Vec3{c.icon.x, c.icon.y, 0}));
    }
}

// Drawn in the frame it is made, before its first step has placed it, the icon would flash on the
// board's first island: until then line and icon are clear, and at once fully shown afterwards.
TEST_F(IntersectingLineHintTest, NothingShowsBeforeItIsInPlace) {
    auto& object = scene.Instantiate("Prefabs/IntersectingLineHint", board);
    EXPECT_EQ(object.FindChild("Line")->Get<LineStripView>()->startColor.a, 0.0f);
    EXPECT_EQ(object.FindChild("Icon")->Get<SpriteView>()->color.a, 0.0f);
    // The unplaced warning goes first, so the one made next is alone on the board.
    scene.Destroy(object);
    const Warning w = show({1, 3}, {5, 3}, existing({3, 1}, {3, 5}));
    EXPECT_EQ(w.line->startColor.a, 1.0f);
    EXPECT_EQ(w.icon->color.a, 1.0f);
    EXPECT_EQ(w.icon->Owner().transform.localPosition, (Vec3{3, 3, 0}));
}

TEST_F(IntersectingLineHintTest, FadesOutOverOneSecondAndRemovesItself) {
    const Warning w = show({1, 3}, {5, 3}, existing({3, 1}, {3, 5}));
    const Color start = w.line->startColor;
    // Thirty steps of 1/60 s are half a second, so the opacity is 0.5 for the icon and 0.5 to the
    // fifth, about 0.031, for the line.
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    // Half way: the line follows the fifth power, the icon the plain opacity; colours are kept.
    EXPECT_NEAR(w.line->startColor.a, std::pow(0.5f, 5.0f), 1e-3f);
    EXPECT_EQ(w.line->endColor, w.line->startColor);
    // Putting the first opacity back must give the first colour exactly, which shows that only
    // alpha has changed.
    EXPECT_EQ(w.line->startColor.WithAlpha(start.a), start);
    EXPECT_NEAR(w.icon->color.a, 0.5f, 1e-3f);
    // This makes 59 steps in all, just short of the full second, so the warning must still exist.
    for (int i = 0; i < 29; ++i) scene.Frame(kDt);
    EXPECT_FALSE(w.object->IsDestroyed());
    scene.Frame(kDt);
    // Sixty rounded steps may add up to slightly less than one second, so one more is run.
    scene.Frame(kDt);
    // The board is asked by name, since the stored pointer may no longer be valid.
    EXPECT_EQ(board->FindChild("IntersectingLineHint"), nullptr);
}

TEST_F(IntersectingLineHintTest, CrossedLineRemovedBeforeTheWarningStartsLeavesOnlyTheAttempt) {
    LineController& crossed = existing({3, 1}, {3, 5});
    auto& object = scene.Instantiate("Prefabs/IntersectingLineHint", board);
    auto* hint = object.Get<IntersectingLineHintController>();
    hint->From = {1, 3};
    hint->To = {5, 3};
    hint->IntersectingLine = &crossed;
    // The hint already holds its pointer to this line, and the line goes before the hint's first
    // step. That is why the setup is written out here: the helper would have run a frame already.
    scene.Destroy(crossed.Owner());
    scene.Frame(kDt);
    scene.Frame(kDt);
    EXPECT_FALSE(object.FindChild("Icon")->Get<SpriteView>()->enabled);
    // The attempt is still placed and shortened as usual, from 1 to 1.4, without a crossing to
    // mark.
    EXPECT_NEAR(object.FindChild("Line")->Get<LineStripView>()->points[0].x, 1.4f, 1e-5f);
}

}  // namespace
}  // namespace lumkin
