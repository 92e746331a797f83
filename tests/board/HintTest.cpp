// Hints on the board and the hint creature: the request's four outcomes, the marks of wrong lines,
// the lines a hint sets (and those it must leave out once the player has drawn meanwhile), and the
// creature's flight, burst and fade.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assist/HintLumkinController.h"
#include "assist/LineHintController.h"
#include "board/HintRequest.h"
#include "menus/AlertDialogController.h"
#include "platform/Ui.h"
#include "tests/board/BoardTestSupport.h"

namespace lumkin::testing {
namespace {

using M = MediationController;

Line hintLine(int x1, int y1, int x2, int y2, int count) {
    return Line({x1, y1}, {x2, y2}, count);
}

class HintTest : public BoardTest {
protected:
    void SetUp() override {
        withDialogs = true;
        startScene();
        bus->Subscribe(M::TOPIC_ALERT_DIALOG_OPENED,
                       Listener([this](std::string_view text) { alerts.emplace_back(text); }));
        bus->Subscribe(M::TOPIC_HINT_FINISHED, NoDataListener([this] { ++finished; }));
    }
    // Skips children already marked destroyed, so a finished creature counts as gone even while it
    // is still listed. The pointer dies with the creature: ask again after frames that may have
    // ended it.
    HintLumkinController* creature() {
        for (const auto& child : scene->Find("Puzzle")->Children()) {
            if (auto* c = child->Get<HintLumkinController>(); c && !child->IsDestroyed()) return c;
        }
        return nullptr;
    }
    std::string text(const char* key) { return services->strings.Get("Hints", key); }
    void press(const char* name) { PressButton(*scene->Find(name)); }

    std::vector<std::string> alerts;
    int finished = 0;
};

// A row 1 - 3 - 1 with the 3 joined up to a 2, which joins right to a 1 that also sees the right 1
// from above. Its one solution leaves the two right-hand 1s apart.
Puzzle fivePoints() {
    // Joining those two 1s would also satisfy every number, with 3 = 1 left + 2 up and the 2 full
    // from below, but it splits the board into two groups. The solution has 3 = 1 left + 1 right +
    // 1 up, and the 2 spends its other strand to the right.
    return MakePuzzle(5, 3, {{0, 0, 1}, {2, 0, 3}, {4, 0, 1}, {2, 2, 2}, {4, 2, 1}});
}

TEST_F(HintTest, RequestOutcomes) {
    struct Case {
        const char* name;
        Puzzle puzzle;
        std::function<void()> setUp;
        const char* message;  // null: the creature flies
        std::vector<std::pair<Vec2, Vec2>> marked;
    };
    const std::vector<Case> cases{
        {"try mode: a message, marks left as they are",
         fivePoints(),
         [this] {
             drag(4, 0, 4, 2);
             board->SetTryMode(true);
             // Marked by hand: the refusal has to come before anything that clears marks, or this
             // one would not survive the request.
             line(4, 0, 4, 2)->Error = true;
         },
         "UnavailableInTryMode",
         {{{4, 0}, {4, 2}}}},
        {"a line the solution lacks is marked, and only it",
         fivePoints(),
         [this] {
             drag(0, 0, 2, 0);
             drag(4, 0, 4, 2);
         },
         "ErrorInPuzzle",
         {{{4, 0}, {4, 2}}}},
        {"a double where the solution has a single is marked; a single short of a double is not",
         MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}}),
         [this] {
             // Two drags make a double. The one solution is the ring of four singles: two opposite
             // doubles would also give each 2 its strands, but leave two separate pairs.
             drag(0, 0, 2, 0);
             drag(0, 0, 2, 0);
             drag(0, 2, 0, 0);
         },
         "ErrorInPuzzle",
         {{{0, 0}, {2, 0}}}},
        {"a next step: the creature flies", fivePoints(), [] {}, nullptr, {}},
    };
    // Asked at once, and once the board has found its puzzle's solution (a board that fits it stops
    // the search at the hint; one that does not is searched through and its error found).
    for (const bool known : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + std::string(known ? ", solution known" : ", solution not yet known"));
            // The last case's creature lands first.
            for (int i = 0; i < 3600 && board->ShowingHint(); ++i) frame();
            alerts.clear();
            if (!board->Solved()) board->DestroyPuzzle();
            load(c.puzzle);
            EXPECT_TRUE(board->KnownSolution().empty());
            // KnownSolution is still empty straight after a load and filled one frame later, so
            // this single frame is the difference between the two rounds. It runs before the case
            // draws anything.
            if (known) {
                frame();
                ASSERT_FALSE(board->KnownSolution().empty());
            }
            c.setUp();
            board->GetHint();
            if (c.message) {
                EXPECT_EQ(alerts, std::vector<std::string>{text(c.message)});
                EXPECT_EQ(creature(), nullptr);
                EXPECT_FALSE(board->ShowingHint());
                press("Alert OK");
            } else {
                EXPECT_TRUE(alerts.empty());
                ASSERT_NE(creature(), nullptr);
                EXPECT_TRUE(board->ShowingHint());
            }
            for (const auto& [x, column] : board->Lines()) {
                for (const auto& [y, list] : column) {
                    for (const LineController* l : list) {
                        // Starts from unmarked, so a stray mark on another line fails the case
                        // too. Both directions are compared because From is the end where the drag
                        // that made the line began.
                        bool want = false;
                        for (const auto& [a, b] : c.marked)
                            want = want || (l->From == a && l->To == b) || (l->From == b && l->To == a);
                        EXPECT_EQ(l->Error, want)
                            << l->From.x << "," << l->From.y << " - " << l->To.x << "," << l->To.y;
                    }
                }
            }
            // The first case leaves try mode on, which would turn the next case's drags into
            // tentative lines.
            board->SetTryMode(false);
        }
}

TEST(HintRequestTest, ARequestThatRunsOutOfItsBudgetGivesNoHint) {
    const std::vector<SolverPoint> points{{0, 0, 1}, {2, 0, 3}, {4, 0, 1}, {2, 2, 2}, {4, 2, 1}};
    // The default budget answers the very points that fail below, so the later failure comes from
    // the budget alone and not from the board.
    const HintAnswer enough = AskSolver(points, nullptr);
    EXPECT_FALSE(enough.failed);
    EXPECT_TRUE(enough.hint);
    // Given up counts as failed, which the board answers with the could-not-find message.
    const HintAnswer starved = AskSolver(points, nullptr, 3);
    EXPECT_TRUE(starved.failed);
    EXPECT_FALSE(starved.err);
    EXPECT_FALSE(starved.hint);
}

TEST_F(HintTest, AHintSetsItsLinesInOrderAndCompletesThePuzzle) {
    load(MakePuzzle(5, 1, {{0, 0, 1}, {2, 0, 2}, {4, 0, 1}}));
    Hint hint;
    hint.Lines = {hintLine(0, 0, 2, 0, 1), hintLine(2, 0, 4, 0, 1)};
    // Called directly, without a creature. The middle 2 is satisfied only by both lines together,
    // 1 + 1, and completion is announced once, not once per line.
    board->ApplyHint(hint);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 1);
    EXPECT_EQ(line(2, 0, 4, 0)->Count, 1);
    EXPECT_TRUE(number(2, 0).isSatisfied);
    EXPECT_EQ(std::count(topics.begin(), topics.end(), "level-completed-dialog-opened"), 1);
    // The solve is heard; the hint's lines themselves make no sound.
    EXPECT_EQ(played(), std::vector<std::string>{"Sounds/level-complete.wav"});

    // A count of two on an existing single makes it a double: no new record.
    board->CloseSolvedPuzzle();
    load(MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    drag(0, 0, 2, 0);
    // Count is the total the pair should end with, not the strands to add: the drag laid 1, the
    // hint says 2, and the result is 2, not 3.
    hint.Lines = {hintLine(0, 0, 2, 0, 2)};
    board->ApplyHint(hint);
    EXPECT_EQ(lineRecords(), 1);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 2);
}

TEST_F(HintTest, LinesThatNoLongerFitAreLeftOut) {
    struct Case {
        const char* name;
        Puzzle puzzle;
        std::function<void()> meanwhile;
        Line hinted;
    };
    // In the first case the hint runs along y = 2 and the drawn line along x = 2, so they would
    // meet at (2,2), where no number stands. In the second the 1 at (0,0) has already spent its
    // only strand on (0,2).
    const std::vector<Case> cases{
        {"it would cross a line drawn meanwhile", MakePuzzle(5, 5, {{0, 2, 1}, {4, 2, 1}, {2, 0, 1}, {2, 4, 1}}),
         [this] { drag(2, 0, 2, 4); }, hintLine(0, 2, 4, 2, 1)},
        {"a number would get more lines than it wants", MakePuzzle(3, 3, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}),
         [this] { drag(0, 0, 0, 2); }, hintLine(0, 0, 2, 0, 1)},
        {"a pair would get three strands with the tentative one", MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}),
         [this] {
             // The tentative strand counts too: 1 tentative + 2 hinted would make 3, one more than
             // a pair can hold.
             board->SetTryMode(true);
             drag(0, 0, 2, 0);
         },
         hintLine(0, 0, 2, 0, 2)},
        {"a count below one", MakePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}), [] {}, hintLine(0, 0, 2, 0, 0)},
        {"the two ends are not neighbours", MakePuzzle(5, 1, {{0, 0, 1}, {2, 0, 2}, {4, 0, 1}}), [] {},
         hintLine(0, 0, 4, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!board->Solved()) board->DestroyPuzzle();
        load(c.puzzle);
        c.meanwhile();
        const int records = lineRecords();
        // Null where no line joins the hinted ends. The tentative line already has a record, so
        // the number of records could not reveal a change to it; its fixed count, 0 here, is
        // compared as well.
        LineController* before = line(float(c.hinted.Coordinate1.X), float(c.hinted.Coordinate1.Y),
                                      float(c.hinted.Coordinate2.X), float(c.hinted.Coordinate2.Y));
        const int count = before ? before->Count : 0;
        Hint hint;
        hint.Lines = {c.hinted};
        board->ApplyHint(hint);
        EXPECT_EQ(lineRecords(), records);
        if (before) {
            EXPECT_EQ(before->Count, count);
        }
        board->SetTryMode(false);
    }
}

TEST_F(HintTest, TheCreatureFliesAtItsSpeedAppliesOnArrivalAndFinishesOnce) {
    load(fivePoints());
    board->GetHint();
    board->GetHint();  // still flying: ignored
    ASSERT_NE(creature(), nullptr);
    int creatures = 0;
    // creature() would stop at the first one, so the children are counted here to show that the
    // second request added none.
    for (const auto& child : scene->Find("Puzzle")->Children()) creatures += child->Get<HintLumkinController>() ? 1 : 0;
    EXPECT_EQ(creatures, 1);

    frame();  // the creation step puts it on the hint button
    HintLumkinController* c = creature();
    const Vec3 start = c->Owner().transform.Position();
    const Hint hint = c->Hint;
    // The hint's X and Y are local to the puzzle object, while the creature's position is read in
    // world space, so the target is converted before measuring.
    const Vec3 target = scene->Find("Puzzle")->transform.TransformPoint({hint.X, hint.Y, 0});
    const float distance = Distance(start, target);
    // A frame covers SPEED / 60, and a part step still costs a whole frame: 12.3 steps take 13.
    // The 1e-4 keeps rounding noise from adding one, so 12.00005 stays 12.
    const int expectedFrames = int(std::ceil(distance / (HintLumkinController::SPEED / 60.0f) - 1e-4f));
    float last = distance;
    int frames = 0;
    while (c->Stage() == HintLumkinControllerStage::Move && frames < 1000) {
        // Checked before the frame runs, as the arrival frame both sets the lines and leaves Move,
        // which ends the loop. The limit of 1000 keeps a creature that never arrives from hanging
        // the test.
        EXPECT_EQ(lineRecords(), 0);
        frame();
        ++frames;
        const float left = Distance(c->Owner().transform.Position(), target);
        EXPECT_LE(left, last + 1e-5f) << "never moves away or past the target";
        last = left;
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_LT(last, 0.001f);
    EXPECT_GT(lineRecords(), 0) << "the lines are set in the arrival frame, before the burst";
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(creature(), nullptr);
    EXPECT_FALSE(board->ShowingHint());
}

TEST_F(HintTest, ACloseStopsTheCreatureButARestartDoesNot) {
    load(fivePoints());
    board->GetHint();
    frame();
    frame();
    board->RestartPuzzle();
    while (creature() && creature()->Stage() == HintLumkinControllerStage::Move) frame();
    EXPECT_GT(lineRecords(), 0) << "a restarted board still gets the hint";
    // Lets the first creature finish, since a request made while one is still flying is ignored.
    for (int i = 0; i < 40; ++i) frame();

    alerts.clear();
    board->GetHint();
    frame();
    frame();
    board->DestroyPuzzle();
    ASSERT_NE(creature(), nullptr);
    EXPECT_EQ(creature()->Stage(), HintLumkinControllerStage::FadeOut);
    const int before = finished;
    // 29 frames are 0.483 s, just short of the half second, and 3 more reach 0.533 s; the margin
    // spares the test from depending on the exact frame.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(finished, before);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(finished, before + 1) << "the fade takes half a second and still reports the end";
    EXPECT_FALSE(board->ShowingHint());
}

TEST_F(HintTest, ALineHintCutShortBySolvingFadesFromWhereItIs) {
    load(fivePoints());
    SceneObject& object = scene->Instantiate("Prefabs/Line Hint", scene->Find("Puzzle"));
    auto& hint = *object.Get<LineHintController>();
    hint.From = {0, 0};
    hint.To = {2, 0};
    for (int i = 0; i < 90; ++i) frame();  // faded in, half way along
    ASSERT_EQ(hint.Stage(), LineHintPhase::Drag);
    const float x = object.transform.localPosition.x;
    EXPECT_GT(x, 0.5f);
    bus->Broadcast(M::TOPIC_PUZZLE_SOLVED);
    frame();
    EXPECT_EQ(hint.Stage(), LineHintPhase::FadeOut);
    EXPECT_FLOAT_EQ(object.transform.localPosition.x, x) << "it stops where it is";
    // One frame into a fade of one second: 1 - 1/60 is about 0.983. The 60 frames that follow
    // carry it past the last of its 60 steps.
    EXPECT_NEAR(hint.Alpha(), 1.0f - 1.0f / 60.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) frame();
    int left = 0;
    for (const auto& child : scene->Find("Puzzle")->Children()) left += child->Get<LineHintController>() ? 1 : 0;
    EXPECT_EQ(left, 0) << "gone once invisible";
}

}  // namespace
}  // namespace lumkin::testing
