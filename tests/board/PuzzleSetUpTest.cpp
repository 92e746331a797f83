/*
 * Checks a board as a puzzle is loaded onto it: where its numbers stand and which neighbours they
 * get, how a point or a pair of points finds a number or a line, how the board is fitted to the
 * screen, and what is announced, played and logged. The tests load small puzzles and compare the
 * result with tables worked out by hand. Scene, services and board are shared through the fixture,
 * so tables that need a clean board for each row reset the scene and start it again. A changed
 * screen size takes effect when a frame runs.
 */
#include <gtest/gtest.h>

#include <optional>

#include "assist/LumkinController.h"
#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// Only the nearest number counts in each direction: from (3,0) upwards that is (3,2), although
// (3,4) stands in the same column. A side with no number before the edge of the grid keeps a null
// slot.
TEST_F(BoardTest, NeighbourScanTakesTheNearestNumberInEachDirectionInsideTheGrid) {
    load(MakePuzzle(6, 5, {{0, 0, 1}, {3, 0, 2}, {5, 0, 1}, {3, 2, 3}, {3, 4, 1}, {0, 4, 2}}));
    struct Case {
        int x, y;
        std::optional<std::pair<int, int>> top, right, bottom, left;
    };
    using P = std::pair<int, int>;
    const Case cases[] = {
        {0, 0, P{0, 4}, P{3, 0}, {}, {}},  // (5,0) lies behind (3,0)
        {3, 0, P{3, 2}, P{5, 0}, {}, P{0, 0}}, {5, 0, {}, {}, {}, P{3, 0}},      {3, 2, P{3, 4}, {}, P{3, 0}, {}},
        {3, 4, {}, {}, P{3, 2}, P{0, 4}},      {0, 4, {}, P{3, 4}, P{0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "number at " << c.x << "," << c.y);
        const auto& slots = number(c.x, c.y).adjacentNumbers;
        // Must stand in the order in which Direction indexes the slots: top, right, bottom, left.
        const std::optional<P> expected[] = {c.top, c.right, c.bottom, c.left};
        for (int d = 0; d < kDirectionCount; ++d) {
            const NumberController* got = slots[d];
            if (!expected[d]) {
                EXPECT_EQ(got, nullptr) << "direction " << d;
            } else {
                ASSERT_NE(got, nullptr) << "direction " << d;
                EXPECT_EQ((P{got->x, got->y}), *expected[d]) << "direction " << d;
            }
        }
    }
}

TEST_F(BoardTest, NumbersFollowThePointsInOrderAtTheirGridPositions) {
    load(MakePuzzle(4, 3, {{2, 1, 3}, {0, 1, 2}, {2, 0, 1}}));
    const auto& numbers = board->Numbers();
    ASSERT_EQ(numbers.size(), 3u);
    const Point points[] = {{2, 1, 3}, {0, 1, 2}, {2, 0, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(numbers[i]->x, points[i].x);
        EXPECT_EQ(numbers[i]->y, points[i].y);
        EXPECT_EQ(numbers[i]->n, points[i].n);
        // Local positions are plain grid coordinates; scale and offset belong to the parent, so
        // fitting the board again need not touch them.
        EXPECT_EQ(numbers[i]->Owner().transform.localPosition, Vec3(float(points[i].x), float(points[i].y), 0));
        EXPECT_EQ(numbers[i]->Owner().Parent(), scene->Find("Puzzle"));
    }
    // The number map walks x keys in the order the points first used them.
    std::vector<int> columns;
    for (const auto& [x, column] : board->Numbers2D()) columns.push_back(x);
    // The points use x = 2, 0 and 2 again: the third adds no key, and a map sorted by key would
    // give 0 before 2.
    EXPECT_EQ(columns, (std::vector<int>{2, 0}));
}

// A point on a number gives that number. If the rounded cell is empty, the search goes one cell
// along the axis with the larger offset, and no further. (2.4, 3.1) rounds to the empty (2,3) with
// offsets 0.4 and 0.1, so it steps right to (3,3). Offsets are compared by size, not sign: (3.6,
// 2.9) rounds to (4,3) with -0.4 and -0.1 and steps left. (-0.4, 0.2) leans out of the grid and
// finds nothing.
TEST_F(BoardTest, GetNumberAtRoundsHalvesToEvenAndStepsTowardsTheLargerOffset) {
    struct Case {
        float x, y;
        bool withNumberAt24;
        std::optional<std::pair<int, int>> expected;
    };
    using P = std::pair<int, int>;
    const Case cases[] = {
        {3.0f, 3.0f, false, P{3, 3}}, {2.4f, 3.1f, false, P{3, 3}},  // offsets 0.4 and 0.1: to the right
        {2.5f, 3.0f, false, P{3, 3}},                                // 2.5 rounds to 2
        {3.5f, 3.0f, false, P{3, 3}},                                // 3.5 rounds to 4, then back left
        {2.1f, 3.4f, false, {}},                                     // leans up to the empty (2,4)
        {2.1f, 3.4f, true, P{2, 4}},  {3.6f, 2.9f, false, P{3, 3}},  // both offsets negative, x the larger: to the left
        {3.1f, 3.6f, false, P{3, 3}},                                // rounds to (3,4), leans down
        {3.2f, 2.4f, false, P{3, 3}},                                // rounds to (3,2), leans up
        {4.4f, 3.1f, false, {}},                                     // leans right, away from the number
        {-0.4f, 0.2f, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y << (c.withNumberAt24 ? " with (2,4)" : ""));
        scene.reset();
        startScene();
        std::vector<Point> points{{3, 3, 1}};
        // The same point (2.1, 3.4) is tried with and without this number, to show that the step
        // upwards is taken either way and only its result differs.
        if (c.withNumberAt24) points.push_back({2, 4, 1});
        load(MakePuzzle(6, 6, points));
        const NumberController* got = board->GetNumberAt(c.x, c.y);
        if (!c.expected) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ((P{got->x, got->y}), *c.expected);
        }
    }
}

// Both orders of the ends give the same object, while From and To keep the order of the drag. Only
// the exact pair of ends counts: (1,2) to (2,2) lies on the line and still finds nothing.
TEST_F(BoardTest, GetLineAtFindsTheLineInEitherDirection) {
    load(MakePuzzle(4, 3, {{1, 2, 2}, {3, 2, 2}}));
    EXPECT_EQ(line(1, 2, 3, 2), nullptr);
    drag(1, 2, 3, 2);
    LineController* forward = line(1, 2, 3, 2);
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(line(3, 2, 1, 2), forward);
    EXPECT_EQ(forward->From, Vec2(1, 2));
    EXPECT_EQ(forward->To, Vec2(3, 2));
    EXPECT_EQ(line(1, 2, 2, 2), nullptr);
    EXPECT_EQ(line(0, 0, 1, 0), nullptr);
}

// Top means growing y. The edge cases are settled too: equal positions give Bottom, and a value
// outside the enumeration has Left as its opposite.
TEST(BoardDirections, DirectionAndOpposite) {
    using D = Direction;
    EXPECT_EQ(PuzzleController::GetDirection({1, 1, 0}, {3, 1, 0}), D::Right);
    EXPECT_EQ(PuzzleController::GetDirection({3, 1, 0}, {1, 1, 0}), D::Left);
    EXPECT_EQ(PuzzleController::GetDirection({1, 1, 0}, {1, 4, 0}), D::Top);
    EXPECT_EQ(PuzzleController::GetDirection({1, 4, 0}, {1, 1, 0}), D::Bottom);
    EXPECT_EQ(PuzzleController::GetDirection({2, 2, 0}, {2, 2, 5}), D::Bottom);  // equal, z ignored
    EXPECT_EQ(PuzzleController::GetOppositeDirection(D::Top), D::Bottom);
    EXPECT_EQ(PuzzleController::GetOppositeDirection(D::Bottom), D::Top);
    EXPECT_EQ(PuzzleController::GetOppositeDirection(D::Left), D::Right);
    EXPECT_EQ(PuzzleController::GetOppositeDirection(D::Right), D::Left);
    EXPECT_EQ(PuzzleController::GetOppositeDirection(static_cast<D>(7)), D::Left);
    EXPECT_EQ(PuzzleController::RoundHalfEven(2.5f), 2.0f);
    EXPECT_EQ(PuzzleController::RoundHalfEven(3.5f), 4.0f);
    // Passes for a zero of either sign, as -0.0f == 0.0f.
    EXPECT_EQ(PuzzleController::RoundHalfEven(-0.5f), 0.0f);
}

// The smaller of the two fits wins. The view is 10 units high for 1920 pixels, so the safe area's
// 1800 pixels make 9.375 units, and 8.375 remain below the menu bar. The grid is centred in that
// space: 7 columns at 0.75 span 4.5 between the outer ones, hence x = -2.25. The space has its
// middle at y = -0.6042, and half of the 9 row steps at 0.75 is 3.375, hence y = -3.9792.
TEST_F(BoardTest, FitsByWidthOrByHeightBelowTheMenuBar) {
    struct Case {
        int width, height;
        float scale, x, y;
    };
    const Case cases[] = {
        {7, 10, 0.75f, -2.25f, -3.9792f},      // by width: the height fit would be the larger 0.8375
        {7, 14, 0.5982f, -1.7946f, -4.4926f},  // by height: 8.375 / 14
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        scene.reset();
        startScene();
        // h = 5, aspect 0.5625, H = 1920, safe area 1800 high from y = 40, menu bar M = 1.
        services->camera.SetScreenSize(1080, 1920);
        services->camera.safeArea = {0, 40, 1080, 1800};
        // Uses the scene's menu if it has one and sets its scale before the load, because the
        // position and scale checked below are those of the first fit.
        SceneObject* menu = scene->Find("PuzzleMenu");
        if (!menu) menu = &scene->Create("PuzzleMenu");
        menu->transform.localScale = {0.01f, 0.01f, 1.0f};
        load(MakePuzzle(c.width, c.height, {{0, 0, 1}}));
        EXPECT_NEAR(board->PuzzleScale(), c.scale, 1e-4);
        const Transform& t = scene->Find("Puzzle")->transform;
        EXPECT_NEAR(t.Position().x, c.x, 1e-4);
        EXPECT_NEAR(t.Position().y, c.y, 1e-4);
        EXPECT_EQ(t.Position().z, 0.0f);
        EXPECT_NEAR(t.localScale.x, c.scale, 1e-4);
        EXPECT_NEAR(t.localScale.y, c.scale, 1e-4);
        // The board is flat: its z scale is 0, not 1.
        EXPECT_EQ(t.localScale.z, 0.0f);
    }
}

// A window made narrower (or a phone turned) while a puzzle is in play fits the board again, so that
// no number is left off the screen where it cannot be reached; the lines go along as children.
TEST_F(BoardTest, ABoardInPlayIsFittedAgainWhenTheScreenChanges) {
    startScene();
    services->camera.SetScreenSize(540, 960);
    load(MakePuzzle(7, 10, {{0, 8, 1}, {6, 8, 2}, {6, 0, 1}}));
    // Leaves (0,8) without a line, so the puzzle stays unsolved and the board in play.
    drag(6, 8, 6, 0);
    const float before = board->PuzzleScale();
    // Narrow, then wide, then the first size again, which is what allows the comparison with the
    // first scale at the end.
    for (const auto& [w, h] : {std::pair{300, 960}, std::pair{900, 500}, std::pair{540, 960}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        services->camera.SetScreenSize(w, h);
        // No call asks for a new fit; the board notices the changed size while the frame runs.
        frame();
        for (const auto& [x, y] : {std::pair{0, 8}, std::pair{6, 8}, std::pair{6, 0}}) {
            const Vec2 p = services->camera.WorldToScreen(number(x, y).Owner().transform.Position());
            EXPECT_GE(p.x, 0.0f) << x << "," << y;
            EXPECT_LE(p.x, float(w)) << x << "," << y;
            EXPECT_GE(p.y, 0.0f) << x << "," << y;
            EXPECT_LE(p.y, float(h)) << x << "," << y;
        }
        const LineController* l = line(6, 8, 6, 0);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(&l->Owner().Parent()->transform, &scene->Find("Puzzle")->transform);
    }
    EXPECT_NEAR(board->PuzzleScale(), before, 1e-5) << "back at the first size, the first fit";
}

// Lumkins still flying in when the board is fitted again trace the digit where it now is.
TEST_F(BoardTest, LumkinsOnTheirWayFollowABoardFittedAgain) {
    startScene();
    services->camera.SetScreenSize(540, 960);
    load(MakePuzzle(7, 10, {{0, 8, 1}, {6, 8, 2}, {6, 0, 1}}));
    frame();
    // Gives each target relative to its number and in units of the board, which takes position and
    // scale out of it. The values stay the same across a new fit only if the targets moved and
    // shrank along with the board. Centre and scale are read at each call, not kept from the
    // first.
    auto offsets = [&] {
        std::vector<Vec3> out;
        const float scale = board->PuzzleScale();
        for (const NumberController* n : board->Numbers()) {
            const Vec3 centre = n->Owner().transform.Position();
            for (const auto& child : n->Owner().Children()) {
                if (const auto* lumkin = child->Get<LumkinController>()) {
                    out.push_back((lumkin->TargetPosition() - centre) / scale);
                }
            }
        }
        return out;
    };
    const std::vector<Vec3> before = offsets();
    // Without creatures the loop below would compare nothing and pass.
    ASSERT_FALSE(before.empty());
    services->camera.SetScreenSize(300, 960);
    frame();
    const std::vector<Vec3> after = offsets();
    ASSERT_EQ(after.size(), before.size());
    // Pairs the targets by index, which relies on numbers and children keeping their order.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-4) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1e-4) << i;
    }
    // They leave by the edges of the screen as it now is, not where it was when they came.
    services->camera.SetScreenSize(1200, 600);
    frame();
    for (const NumberController* n : board->Numbers()) {
        // Half the view is 5 units high, and 1200 by 600 is twice as wide as high, so the side
        // edges lie at 10 and -10.
        EXPECT_FLOAT_EQ(n->cameraMaxX, 5.0f * 2.0f);
        EXPECT_FLOAT_EQ(n->cameraMinX, -5.0f * 2.0f);
        EXPECT_FLOAT_EQ(n->cameraMaxY, 5.0f);
    }
}

TEST_F(BoardTest, LoadAnnouncesTheStartBeforeTheNumbersAndPlaysTheStartSound) {
    startScene();
    // 99 is a value the listener would not store here, so the checks fail if it was never called.
    size_t numbersWhenStarted = 99;
    size_t eventsWhenStarted = 99;
    size_t soundsWhenStarted = 99;
    // Subscribed before the load, and the counts are taken inside the listener: once LoadPuzzle
    // returns, the numbers exist and the sound has been played, and the order could no longer be
    // told.
    bus->Subscribe(MediationController::TOPIC_PUZZLE_STARTED, NoDataListener([&] {
                       numbersWhenStarted = size_t(liveChildren("Number"));
                       eventsWhenStarted = services->analytics.Events().size();
                       soundsWhenStarted = played().size();
                       EXPECT_FALSE(board->Solved());
                   }));
    // A board with no puzzle on it counts as solved; the load clears that before the announcement,
    // as the listener checks.
    EXPECT_TRUE(board->Solved());
    board->LoadPuzzle(MakePuzzle(3, 1, {{0, 0, 1}, {2, 0, 1}}));
    EXPECT_EQ(numbersWhenStarted, 0u);
    // The level start is counted before the announcement; the sound comes once the numbers are laid out.
    EXPECT_EQ(eventsWhenStarted, 1u);
    EXPECT_EQ(soundsWhenStarted, 0u);
    EXPECT_EQ(liveChildren("Number"), 2);
    EXPECT_FALSE(board->Solved());
    EXPECT_FALSE(board->TryMode());
    EXPECT_EQ(played(), (std::vector<std::string>{"Sounds/level-start.wav"}));
}

// Analytics of a start and of a solve, by the selected world and puzzle, or by what the puzzle outside
// the worlds is (whatever world is selected meanwhile, the tutorial's included).
TEST_F(BoardTest, AnalyticsNameTheLevelOrTheTutorialStep) {
    struct Case {
        const char* world;
        int puzzle;
        // Events of the load alone, then those the solve adds to them.
        std::vector<std::pair<std::string, nlohmann::json>> onLoad, onSolve;
        const char* day = nullptr;  // played outside the worlds: the day, or "" for a code
        bool own = false;
    };
    // Puzzles are counted from 0 and named from 1, so index 2 is The Moorland-3. In The Meadow
    // only the first puzzle logs a start, index 4 logs step 5, and the last one, index 9, logs the
    // completion in place of a step. Events without parameters are expected with an empty object,
    // which is not equal to a null json value.
    const Case cases[] = {
        {"The Moorland",
         2,
         {{"level_start", {{"level", "The Moorland-3"}}}},
         {{"level_complete", {{"level", "The Moorland-3"}}}}},
        {"Dark Forest",
         0,
         {{"level_start", {{"level", "Dark Forest-1"}}}},
         {{"level_complete", {{"level", "Dark Forest-1"}}}}},
        {"The Meadow", 0, {{"tutorial_start", nlohmann::json::object()}}, {{"tutorial_step", {{"step", 1}}}}},
        {"The Meadow", 4, {}, {{"tutorial_step", {{"step", 5}}}}},
        {"The Meadow", 9, {}, {{"tutorial_complete", nlohmann::json::object()}}},
        {"The Meadow",
         0,
         {{"level_start", {{"level", "Daily-2027-03-01"}}}},
         {{"level_complete", {{"level", "Daily-2027-03-01"}}}},
         "2027-03-01"},
        {"The Moorland", 2, {{"level_start", {{"level", "Code"}}}}, {{"level_complete", {{"level", "Code"}}}}, ""},
        {"The Meadow", 4, {{"level_start", {{"level", "Own"}}}}, {{"level_complete", {{"level", "Own"}}}}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world << " " << c.puzzle);
        scene.reset();
        startScene(c.world, c.puzzle);
        auto events = [&] {
            std::vector<std::pair<std::string, nlohmann::json>> out;
            for (const auto& e : services->analytics.Events()) out.emplace_back(e.name, e.parameters);
            return out;
        };
        // Tests the pointer, not the text, so the empty day of a code gets here too. It has to
        // come before the load, which already logs the level's name.
        if (c.day) progress->PlayOutsideWorlds(c.day, c.own);
        board->LoadPuzzle(MakePuzzle(3, 1, {{0, 0, 1}, {2, 0, 1}}));
        EXPECT_EQ(events(), c.onLoad);
        // Both numbers have the value 1, so this one drag solves the puzzle.
        drag(0, 0, 2, 0);
        auto all = c.onLoad;
        all.insert(all.end(), c.onSolve.begin(), c.onSolve.end());
        // Compares the whole list, so an event logged twice or one too many fails as well as a
        // missing one.
        EXPECT_EQ(events(), all);
    }
}

}  // namespace
}  // namespace lumkin
