/*
 * Checks how numbers, and the lines drawn between them, look from frame to frame on a board. A
 * number goes through the stages Enter, FadeIn, Idle and Exit: its creatures arrive, the digit
 * fades in, a satisfied sprite may take the digit's place, and after the solve the creatures leave
 * and the number follows. The tests set fields or call a controller, run frames, then read
 * colours, sprites and strand points from named child objects. A frame has to run between a change
 * and the look at the views, so the frame counts are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoardViewScene.h"
#include "assist/LumkinController.h"
#include "board/LineController.h"
#include "platform/Views.h"

namespace lumkin {
namespace {

// Compared with == below, alpha included, so a fade passes only if it ends on exactly 1 and a
// cleared error only if it restores exactly this colour.
constexpr Color kYellow{1.0f, 1.0f, 100.0f / 255.0f, 1.0f};

// The smallest board that can be solved: two numbers of value 1 in one row with a free cell
// between them, so a single strand satisfies both.
Puzzle pairPuzzle() {
    Puzzle p;
    p.width = 3;
    p.height = 1;
    p.points = {{0, 0, 1}, {2, 0, 1}};
    return p;
}

// Needs a child of this name with a SpriteView on it, as the result is dereferenced without a
// check.
SpriteView& digitOf(NumberController& number) {
    return *number.Owner().FindChild("Digit")->Get<SpriteView>();
}
SpriteView& satisfiedOf(NumberController& number) {
    return *number.Owner().FindChild("Satisfied")->Get<SpriteView>();
}
// Skips children already marked destroyed but still listed under the number. The pointers are good
// only until a creature is removed, so the tests collect them anew after running frames.
std::vector<LumkinController*> lumkinsOf(NumberController& number) {
    std::vector<LumkinController*> out;
    for (const auto& child : number.Owner().Children()) {
        if (auto* lumkin = child->Get<LumkinController>(); lumkin && !child->IsDestroyed()) out.push_back(lumkin);
    }
    return out;
}
// Every creature lands on its target at once.
void arriveAll(NumberController& number) {
    for (auto* lumkin : lumkinsOf(number)) {
        lumkin->Owner().transform.SetPosition(lumkin->TargetPosition());
        lumkin->ReadyForFade = true;
    }
}

TEST(NumberViewTest, MakesTwentySmallCreaturesAndShowsItsDigit) {
    BoardViewScene s;
    s.Load(pairPuzzle());
    NumberController* number = s.NumberAt(0, 0);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(digitOf(*number).sprite, "Images/number-1");
    const auto lumkins = lumkinsOf(*number);
    ASSERT_EQ(lumkins.size(), 20u);
    for (auto* lumkin : lumkins) EXPECT_EQ(lumkin->Owner().transform.localScale, (Vec3{0.1f, 0.1f, 0.0f}));
    EXPECT_EQ(number->Stage(), NumberStage::Enter);
    EXPECT_EQ(number->LumkinCount(), 20);
}

// Targets are compared in world units, so both the waypoint offsets and the board's scale enter
// into them: 1.5 times the offset 1 times the scale 0.5 gives the 0.75 on each side of the centre.
TEST(NumberViewTest, CreaturesAreSpreadEvenlyAlongTheWaypoints) {
    BoardViewScene s;
    // Two waypoints one unit above and below the number, on a board of scale 0.5: 0.75 grid... world
    // units each way, one segment of 1.5.
    s.scene->RegisterTemplate("Prefabs/Waypoints-1", [](SceneObject& root) {
        root.GetScene().Create("a", &root).transform.localPosition = {0, 1, 0};
        root.GetScene().Create("b", &root).transform.localPosition = {0, -1, 0};
    });
    s.board->LoadPuzzle(pairPuzzle());
    // The numbers read the board's scale at their creation step, in the next frame.
    s.board->Owner().transform.localScale = {0.5f, 0.5f, 0.0f};
    s.Frames(1);
    NumberController* number = s.NumberAt(0, 0);
    const Vec3 centre = number->Owner().transform.Position();
    const auto lumkins = lumkinsOf(*number);
    ASSERT_EQ(lumkins.size(), 20u);
    for (size_t j = 0; j < lumkins.size(); ++j) {
        const Vec3 target = lumkins[j]->TargetPosition();
        EXPECT_NEAR(target.x, centre.x, 1e-5f);
        // Distance down from the upper waypoint. Twenty creatures share 1.5 units, so the step is
        // 1.5 / 20 = 0.075: creature 0 belongs at 0, creature 10 at 0.75 and creature 19 at 1.425,
        // one step short of the lower waypoint. Each may stray from its place by up to 0.02, but
        // the two bounds below keep it on the segment.
        const float along = centre.y + 0.75f - target.y;
        EXPECT_NEAR(along, float(j) * 0.075f, 0.02f + 1e-5f) << j;
        EXPECT_GE(along, -1e-5f);
        EXPECT_LE(along, 1.5f + 1e-5f);
    }
}

// The frame after the arrival only switches the stage; the fade itself then takes 30 frames.
TEST(NumberViewTest, ArrivalFadesTheCreaturesAndFadesTheDigitInWithinHalfASecond) {
    BoardViewScene s;
    s.Load(pairPuzzle());
    NumberController* number = s.NumberAt(0, 0);
    s.Frames(1);
    EXPECT_EQ(number->Stage(), NumberStage::Enter);
    arriveAll(*number);
    s.Frames(1);
    EXPECT_EQ(number->Stage(), NumberStage::FadeIn);
    // Sent to fade; those still invisible are done with it at once.
    for (auto* lumkin : lumkinsOf(*number)) EXPECT_NE(lumkin->Stage, LumkinStage::Enter);
    s.Frames(15);
    // Half way the fifth power keeps the digit faint.
    EXPECT_NEAR(digitOf(*number).color.a, std::pow(0.5f, 5.0f), 1e-3f);
    EXPECT_EQ(number->Stage(), NumberStage::FadeIn);
    s.Frames(15);
    EXPECT_EQ(number->Stage(), NumberStage::Idle);
    EXPECT_EQ(digitOf(*number).color, kYellow);
}

TEST(NumberViewTest, SatisfiedEarlyShowsTheDigitFullyThenCrossFades) {
    BoardViewScene s;
    s.Load(pairPuzzle());
    NumberController* number = s.NumberAt(0, 0);
    // The number's value is 1, so one strand on one side is enough, and isSatisfied changes within
    // the call, before a frame has run.
    number->SetAdjacentLineCount(Direction::Right, 1);
    ASSERT_TRUE(number->isSatisfied);
    s.Frames(1);
    arriveAll(*number);
    // The first of these frames switches to FadeIn and the other 14 fade, so the digit is still on
    // its way in. With the 16 that follow, the fade has its full 30.
    s.Frames(15);
    EXPECT_EQ(satisfiedOf(*number).color.a, 0.0f) << "the satisfied sprite waits for the digit";
    s.Frames(16);
    ASSERT_EQ(number->Stage(), NumberStage::Idle);
    EXPECT_EQ(digitOf(*number).color.a, 1.0f);
    // Then the cross-fade: both faint in the middle, the digit hidden at the end.
    s.Frames(15);
    // The cross-fade uses the fourth power, not the fifth as on entering: half way, each sprite
    // stands at 0.5 to the fourth, 0.0625.
    EXPECT_NEAR(digitOf(*number).color.a, 0.0625f, 2e-3f);
    EXPECT_NEAR(satisfiedOf(*number).color.a, 0.0625f, 2e-3f);
    EXPECT_TRUE(satisfiedOf(*number).enabled);
    s.Frames(15);
    // A sprite that has faded out is switched off, not just left transparent.
    EXPECT_FALSE(digitOf(*number).enabled);
    EXPECT_EQ(satisfiedOf(*number).color, kYellow);

    // An error mark turns it red without changing its alpha; clearing it turns it back.
    // The cross beside it tells the error without the colour.
    SceneObject* mark = number->Owner().FindChild("Error Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->ActiveInHierarchy());
    // A dark rim of the ring's shape lies under the red ring, none under the hidden digit.
    const auto rim = [&](const char* name) -> SpriteView& {
        return *number->Owner().FindChild(name)->Get<SpriteView>();
    };
    EXPECT_FALSE(rim("Satisfied Rim").enabled);
    number->Error = true;
    s.Frames(1);
    EXPECT_EQ(satisfiedOf(*number).color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(mark->ActiveInHierarchy());
    EXPECT_TRUE(rim("Satisfied Rim").enabled);
    EXPECT_EQ(rim("Satisfied Rim").sprite, "Images/number-satisfied-rim");
    // The ring's alpha is 1 here, so its rim shows the halo colour undiminished.
    EXPECT_EQ(rim("Satisfied Rim").color, LineController::HALO_COLOR);
    EXPECT_FALSE(rim("Digit Rim").enabled);
    number->Error = false;
    s.Frames(1);
    EXPECT_EQ(satisfiedOf(*number).color, kYellow);
    EXPECT_FALSE(mark->ActiveInHierarchy());
    EXPECT_FALSE(rim("Satisfied Rim").enabled);

    // An error while the digit fades back: its rim fades with it, under the digit's own image.
    number->Error = true;
    // Taking the strand away while the error stands starts the fade from ring to digit; 15 frames
    // stop it half way, where the digit's alpha is neither 0 nor 1.
    number->SetAdjacentLineCount(Direction::Right, 0);
    s.Frames(15);
    EXPECT_TRUE(rim("Digit Rim").enabled);
    EXPECT_EQ(rim("Digit Rim").sprite, "Images/number-1-rim");
    EXPECT_NEAR(rim("Digit Rim").color.a, LineController::HALO_COLOR.a * digitOf(*number).color.a, 1e-5f);
    // The product above would also hold with both alphas at 0, so the rim must lie strictly
    // between hidden and full.
    EXPECT_GT(rim("Digit Rim").color.a, 0.0f);
    EXPECT_LT(rim("Digit Rim").color.a, LineController::HALO_COLOR.a);
    number->Error = false;
    number->SetAdjacentLineCount(Direction::Right, 1);
    // Lets the ring come back completely, so that the last check starts from a finished cross-fade
    // and not from the middle of one.
    s.Frames(31);

    // Losing the strand fades the digit back and hides the satisfied sprite.
    number->SetAdjacentLineCount(Direction::Right, 0);
    s.Frames(31);
    EXPECT_TRUE(digitOf(*number).enabled);
    EXPECT_EQ(digitOf(*number).color.a, 1.0f);
    EXPECT_FALSE(satisfiedOf(*number).enabled);
}

TEST(NumberViewTest, AfterSolvingTheCreaturesLeaveAndTheNumberGoesWithTheLast) {
    BoardViewScene s;
    s.Load(pairPuzzle());
    s.Frames(1);
    NumberController* number = s.NumberAt(0, 0);
    arriveAll(*number);
    // More than the 31 frames that the switch and the fade take, so the number has settled in Idle
    // before the board is closed.
    s.Frames(40);
    ASSERT_EQ(number->Stage(), NumberStage::Idle);
    // Kept for comparing addresses only. The object is expected to go away in the loop below,
    // after which neither it nor its controller may be dereferenced.
    SceneObject* numberObject = &number->Owner();

    s.board->CloseSolvedPuzzle();
    s.Frames(1);
    EXPECT_EQ(number->Stage(), NumberStage::Exit);
    EXPECT_EQ(digitOf(*number).color.a, 0.0f);
    auto lumkins = lumkinsOf(*number);
    ASSERT_EQ(lumkins.size(), 20u);
    for (auto* lumkin : lumkins) {
        EXPECT_EQ(lumkin->Stage, LumkinStage::Exit);
        EXPECT_EQ(lumkin->Alpha(), 1.0f);
    }
    // One that has drifted off the screen goes at once, lit or not.
    lumkins[3]->Owner().transform.SetPosition({0.0f, s.services.camera.orthographicSize + 0.5f, 0.0f});
    s.Frames(1);
    EXPECT_EQ(lumkinsOf(*number).size(), 19u);
    // The number keeps a count of its own, which must fall together with the children, as it goes
    // when none are left.
    EXPECT_EQ(number->LumkinCount(), 19);

    bool gone = false;
    for (int i = 0; i < 150 && !gone; ++i) {
        s.Frames(1);
        // Assumed gone until the walk over the board's children meets its address again.
        gone = true;
        for (const auto& child : s.board->Owner().Children()) {
            if (child.get() == numberObject) gone = false;
        }
    }
    EXPECT_TRUE(gone) << "the number removes itself once its last creature is gone (within 2 s)";
}

TEST(LineViewTest, StrandsStopShortOfTheNumbersAndDoubleLinesSitSideBySide) {
    struct Case {
        Vec2 from, to;
        int count, tryCount;
        std::pair<Vec2, Vec2> strand1;
        // Empty when the second strand must be hidden; its points are then not looked at.
        std::optional<std::pair<Vec2, Vec2>> strand2;
    };
    // Strands end 0.4 short of each number, so 1 to 3 becomes 1.4 to 2.6. Fixed and tentative
    // strands count alike: a total of two moves them 0.1 to either side. The first strand takes
    // the upper or left side whichever way the line was drawn, while its points still run from
    // From to To, as the third row shows.
    const Case cases[] = {
        {{1, 2}, {3, 2}, 1, 0, {{1.4f, 2}, {2.6f, 2}}, std::nullopt},
        {{1, 2}, {3, 2}, 2, 0, {{1.4f, 2.1f}, {2.6f, 2.1f}}, {{{1.4f, 1.9f}, {2.6f, 1.9f}}}},
        {{3, 2}, {1, 2}, 1, 1, {{2.6f, 2.1f}, {1.4f, 2.1f}}, {{{2.6f, 1.9f}, {1.4f, 1.9f}}}},
        {{0, 3}, {0, 0}, 2, 0, {{-0.1f, 2.6f}, {-0.1f, 0.4f}}, {{{0.1f, 2.6f}, {0.1f, 0.4f}}}},
        {{0, 0}, {0, 3}, 0, 1, {{0, 0.4f}, {0, 2.6f}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " " << c.count << "+" << c.tryCount);
        BoardViewScene s;
        auto& object = s.scene->Instantiate("Prefabs/Line", &s.board->Owner());
        auto* line = object.Get<LineController>();
        line->From = c.from;
        line->To = c.to;
        line->Count = c.count;
        line->TryCount = c.tryCount;
        // The strands are laid out in this frame, from the four fields set above.
        s.Frames(1);
        auto* one = object.FindChild("Line1")->Get<LineStripView>();
        auto* two = object.FindChild("Line2")->Get<LineStripView>();
        ASSERT_EQ(one->points.size(), 2u);
        EXPECT_TRUE(one->enabled);
        EXPECT_NEAR(one->points[0].x, c.strand1.first.x, 1e-5f);
        EXPECT_NEAR(one->points[0].y, c.strand1.first.y, 1e-5f);
        EXPECT_NEAR(one->points[1].x, c.strand1.second.x, 1e-5f);
        EXPECT_NEAR(one->points[1].y, c.strand1.second.y, 1e-5f);
        EXPECT_EQ(two->enabled, c.strand2.has_value());
        if (c.strand2) {
            ASSERT_EQ(two->points.size(), 2u);
            EXPECT_NEAR(two->points[0].x, c.strand2->first.x, 1e-5f);
            EXPECT_NEAR(two->points[0].y, c.strand2->first.y, 1e-5f);
            EXPECT_NEAR(two->points[1].x, c.strand2->second.x, 1e-5f);
            EXPECT_NEAR(two->points[1].y, c.strand2->second.y, 1e-5f);
        }
    }
}

// The pattern runs along the line: its 4 stands in x for a horizontal line and in y for an upright
// one. With one fixed and one tentative strand, Line1 carries the pattern and Line2 stays plain.
TEST(LineViewTest, TentativeStrandsCarryTheFrequencyPattern) {
    const Vec4 none{};
    const Vec4 across{4, 0, 0, 0};
    const Vec4 upright{0, 4, 0, 0};
    struct Case {
        bool horizontal;
        int count, tryCount;
        Vec4 one, two;
        bool twoShown;
    };
    const Case cases[] = {
        {true, 1, 0, none, none, false},       {true, 2, 0, none, none, true},   {true, 0, 1, across, none, false},
        {true, 0, 2, across, across, true},    {true, 1, 1, across, none, true}, {false, 1, 1, upright, none, true},
        {false, 0, 2, upright, upright, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.count << "+"
                                        << c.tryCount);
        BoardViewScene s;
        auto& object = s.scene->Instantiate("Prefabs/Line", &s.board->Owner());
        auto* line = object.Get<LineController>();
        line->From = {1, 1};
        line->To = c.horizontal ? Vec2{3, 1} : Vec2{1, 3};
        line->Count = c.count;
        line->TryCount = c.tryCount;
        s.Frames(1);
        auto* one = object.FindChild("Line1")->Get<LineStripView>();
        auto* two = object.FindChild("Line2")->Get<LineStripView>();
        EXPECT_EQ(one->GetVector("_Frequency"), c.one);
        EXPECT_EQ(two->GetVector("_Frequency"), c.two);
        EXPECT_EQ(two->enabled, c.twoShown);
    }
}

TEST(LineViewTest, ErrorRecoloursWithoutRebuildingAndChangesRebuildNextFrame) {
    BoardViewScene s;
    auto& object = s.scene->Instantiate("Prefabs/Line", &s.board->Owner());
    auto* line = object.Get<LineController>();
    line->From = {1, 1};
    line->To = {3, 1};
    line->Count = 1;
    line->TryCount = 1;
    s.Frames(1);
    auto* one = object.FindChild("Line1")->Get<LineStripView>();
    auto* two = object.FindChild("Line2")->Get<LineStripView>();
    EXPECT_EQ(one->startColor, kYellow);
    // A marker in the layout shows whether it is rebuilt.
    one->points[0].z = 7.0f;
    line->Error = true;
    s.Frames(1);
    // Both strands turn red, the fixed one as well as the tentative one.
    for (auto* strand : {one, two}) {
        EXPECT_EQ(strand->startColor, (Color{1, 0, 0, 1}));
        EXPECT_EQ(strand->endColor, (Color{1, 0, 0, 1}));
        // Wavy as well, so that it reads without the red.
        EXPECT_EQ(strand->GetVector("_Wave"), LineController::ERROR_WAVE);
    }
    line->Error = false;
    s.Frames(1);
    EXPECT_EQ(two->endColor, kYellow);
    EXPECT_EQ(one->GetVector("_Wave"), Vec4{});
    // Two frames with a changed error have passed and the marker is still there, so the points
    // were not written again.
    EXPECT_EQ(one->points[0].z, 7.0f);

    // Keeping the tentative strand (fixed 2, tentative 0) rebuilds: both plain.
    line->Count = 2;
    line->TryCount = 0;
    s.Frames(1);
    EXPECT_EQ(one->points[0].z, 0.0f);
    EXPECT_EQ(one->GetVector("_Frequency"), Vec4{});
    EXPECT_EQ(two->GetVector("_Frequency"), Vec4{});
}

}  // namespace
}  // namespace lumkin
