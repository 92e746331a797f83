/*
 * Exercises tentative strands, which are laid in try mode and then either fixed or reverted, along
 * with restarting and closing a puzzle. Strands are laid with drag(), and the outcome is read back
 * from the line records, the numbers' counters and marks, and the sounds and topics the fixture
 * has gathered. Several tests empty those two lists just before the operation they judge, so that
 * earlier drags don't count. The last test plays random operations and, after them, has the
 * counters, groups and marks worked out again from the line records and compared with what the
 * board holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tests/board/BoardTestSupport.h"

namespace lumkin {
namespace {

using namespace lumkin::testing;

// A 2 and a 2 in a row, with a 1 above the first so that the board is not solved by them alone.
Puzzle twoTwos() {
    // A strand counts at both of its ends, so the numbers of a finished board add up to an even
    // total. These add up to 5, which means no drag on this board can complete it and bring in the
    // solve.
    return MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 2}, {0, 2, 1}});
}

TEST_F(BoardTest, RevertDropsATentativeOnlyLineAndItsCounters) {
    load(MakePuzzle(3, 3, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}}));
    board->SetTryMode(true);
    drag(0, 0, 2, 0);
    // Taken while the line still stands: after the revert line() returns null, and the object
    // could no longer be reached through it.
    SceneObject* object = &line(0, 0, 2, 0)->Owner();
    // The single tentative strand fulfils the 1, so the later check for false shows a real change.
    EXPECT_TRUE(number(0, 0).isSatisfied);
    // Drops the sound of the drag, so the empty list at the end speaks for the revert alone.
    played().clear();
    board->SetTryMode(false);
    EXPECT_FALSE(board->TryMode());
    EXPECT_EQ(line(0, 0, 2, 0), nullptr);
    EXPECT_EQ(lineRecords(), 0);
    EXPECT_TRUE(object->IsDestroyed());
    for (auto* n : {&number(0, 0), &number(2, 0)}) {
        EXPECT_EQ(n->AdjacentLineCount(), 0);
        EXPECT_FALSE(n->isSatisfied);
        EXPECT_FALSE(n->Error);  // the check ran again
    }
    EXPECT_TRUE(played().empty());
}

TEST_F(BoardTest, RevertKeepsFixedStrandsAndFixKeepsTentativeOnes) {
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fix" : "revert");
        // Both rounds start from a fresh scene, so the fix round inherits neither lines nor try
        // mode from the revert round.
        scene.reset();
        startScene();
        load(twoTwos());
        drag(0, 0, 2, 0);
        board->SetTryMode(true);
        drag(0, 0, 2, 0);
        LineController* l = line(0, 0, 2, 0);
        EXPECT_EQ(l->Count, 1);
        EXPECT_EQ(l->TryCount, 1);
        played().clear();
        if (fix) {
            board->FixTry();
        } else {
            board->SetTryMode(false);
        }
        EXPECT_FALSE(board->TryMode());
        // The same controller must survive both ways out of try mode, since one fixed strand
        // remains even after a revert.
        ASSERT_EQ(line(0, 0, 2, 0), l);
        // One fixed and one tentative strand: fixing moves the tentative one over, 1 + 1 = 2,
        // while reverting drops it and leaves 1.
        EXPECT_EQ(l->Count, fix ? 2 : 1);
        EXPECT_EQ(l->TryCount, 0);
        EXPECT_EQ(number(0, 0).GetAdjacentFixedLineCount(Direction::Right), fix ? 2 : 1);
        EXPECT_EQ(number(0, 0).GetAdjacentTryLineCount(Direction::Right), 0);
        EXPECT_EQ(number(2, 0).GetAdjacentFixedLineCount(Direction::Left), fix ? 2 : 1);
        EXPECT_EQ(number(2, 0).GetAdjacentTryLineCount(Direction::Left), 0);
        // Both numbers are 2s, so they are satisfied with the two strands of the fix and not with
        // the one left by the revert.
        EXPECT_EQ(number(2, 0).isSatisfied, fix);
        EXPECT_TRUE(played().empty());
    }
}

TEST_F(BoardTest, FixWithoutTentativeStrandsOnlyTurnsTryModeOff) {
    load(twoTwos());
    drag(0, 0, 2, 0);
    board->SetTryMode(true);
    board->FixTry();
    EXPECT_FALSE(board->TryMode());
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 1);
    EXPECT_EQ(number(0, 0).AdjacentLineCount(), 1);
}

TEST_F(BoardTest, RevertWalksBackwardsOverSeveralTentativeLinesUnderOneNumber) {
    load(MakePuzzle(5, 5, {{2, 2, 4}, {0, 2, 1}, {4, 2, 1}, {2, 4, 1}, {2, 0, 1}}));
    drag(2, 2, 0, 2);
    board->SetTryMode(true);
    drag(2, 2, 4, 2);
    drag(2, 2, 2, 4);
    drag(2, 2, 2, 0);
    // Three tentative lines end at (2,2), so several records have to leave the same list in one
    // revert. If one were passed over, more than the fixed line to (0,2) would remain.
    board->SetTryMode(false);
    EXPECT_EQ(lineRecords(), 1);
    EXPECT_NE(line(2, 2, 0, 2), nullptr);
    EXPECT_EQ(number(2, 2).AdjacentLineCount(), 1);
    EXPECT_EQ(liveChildren("Line"), 1);
}

TEST_F(BoardTest, RestartClearsLinesCountersSatisfactionAndMarksButKeepsTryMode) {
    load(MakePuzzle(3, 3, {{0, 0, 2}, {2, 0, 2}, {0, 2, 1}, {2, 2, 1}}));
    drag(0, 2, 2, 2);  // a complete pair cut off: marked
    drag(0, 0, 2, 0);
    board->SetTryMode(true);
    // The fixed strand and this tentative one together fill both 2s, which completes the lower
    // pair. Its first number comes before the upper pair in point order, so the mark moves down
    // from there.
    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 1);
    EXPECT_TRUE(number(0, 0).Error);  // now the first complete group cut off
    EXPECT_TRUE(number(0, 0).isSatisfied);
    std::vector<SceneObject*> lineObjects{&line(0, 0, 2, 0)->Owner(), &line(0, 2, 2, 2)->Owner()};
    played().clear();
    topics.clear();

    board->RestartPuzzle();

    EXPECT_TRUE(board->TryMode());
    EXPECT_FALSE(board->Solved());
    EXPECT_EQ(lineRecords(), 0);
    for (auto* o : lineObjects) EXPECT_TRUE(o->IsDestroyed());
    for (auto* n : board->Numbers()) {
        for (int d = 0; d < kDirectionCount; ++d) {
            EXPECT_EQ(n->GetAdjacentFixedLineCount(Direction(d)), 0);
            EXPECT_EQ(n->GetAdjacentTryLineCount(Direction(d)), 0);
        }
        EXPECT_FALSE(n->isSatisfied);
        EXPECT_FALSE(n->Error);
    }
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(topics.empty());

    // The same drag now gives 0 fixed and 1 tentative strand: the earlier fixed strand is gone,
    // and try mode still decides which kind is laid.
    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 1);
}

TEST_F(BoardTest, CloseAnnouncesBeforeAnythingIsDestroyedThenRemovesEverything) {
    load(twoTwos());
    drag(0, 0, 2, 0);
    board->SetTryMode(true);
    // This line has a tentative strand alone, so turning try mode off inside the closing broadcast
    // removes it while the close is still under way.
    drag(0, 0, 0, 2);
    std::vector<SceneObject*> objects;
    for (auto* n : board->Numbers()) objects.push_back(&n->Owner());
    objects.push_back(&line(0, 0, 2, 0)->Owner());
    objects.push_back(&line(0, 0, 0, 2)->Owner());

    bool solvedWhenClosed = false;
    // Both flags start at the value that fails the test, so a broadcast that never arrives can't
    // pass unnoticed.
    bool anythingGoneWhenClosed = true;
    bus->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, NoDataListener([&] {
                       solvedWhenClosed = board->Solved();
                       anythingGoneWhenClosed = false;
                       // Looked at before try mode is turned off below, because that revert
                       // destroys the tentative line itself.
                       for (auto* o : objects) anythingGoneWhenClosed |= o->IsDestroyed();
                       // The in-puzzle menu turns try mode off from here.
                       board->SetTryMode(false);
                   }));
    topics.clear();
    played().clear();
    board->DestroyPuzzle();

    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(solvedWhenClosed);
    EXPECT_FALSE(anythingGoneWhenClosed);
    // Solved() also reads true after a close, although this board was never completed.
    EXPECT_TRUE(board->Solved());
    EXPECT_EQ(topics, (std::vector<std::string>{"puzzle-closed"}));
    for (auto* o : objects) EXPECT_TRUE(o->IsDestroyed());
    frame();
    EXPECT_EQ(liveChildren("Number"), 0);
    EXPECT_EQ(liveChildren("Line"), 0);
    EXPECT_EQ(board->GetNumberAt(0, 0), nullptr);

    // The next puzzle starts on a clean board, out of try mode even when nobody turned it off.
    board->SetTryMode(true);
    board->LoadPuzzle(twoTwos());
    EXPECT_EQ(liveChildren("Number"), 3);
    EXPECT_EQ(lineRecords(), 0);
    EXPECT_FALSE(board->TryMode());
    drag(0, 0, 2, 0);
    EXPECT_EQ(line(0, 0, 2, 0)->Count, 1);
    EXPECT_EQ(line(0, 0, 2, 0)->TryCount, 0);
}

// What must hold after every operation, whatever came before: each line record listed under both of its
// ends and nowhere else, never crossing another; the numbers' counters equal to the records; no tentative
// strand outside try mode; satisfaction and error marks as the groups of joined numbers say.
void expectBoardConsistent(const PuzzleController& board, const std::vector<const LineController*>& records) {
    // Counts list entries per line. A line under both ends comes to 2; one missing from an end
    // would come to 1.
    std::map<const LineController*, int> listed;
    for (const auto& [x, column] : board.Lines()) {
        for (const auto& [y, list] : column) {
            for (const auto* l : list) {
                ++listed[l];
                EXPECT_TRUE(l->From == Vec2(float(x), float(y)) || l->To == Vec2(float(x), float(y)));
            }
        }
    }
    for (const auto& [l, times] : listed) EXPECT_EQ(times, 2) << "line listed " << times << " times";
    for (const auto* l : records) {
        EXPECT_FALSE(l->Owner().IsDestroyed());
        EXPECT_GE(l->Count + l->TryCount, 1);
        EXPECT_LE(l->Count + l->TryCount, 2);
        if (!board.TryMode()) {
            EXPECT_EQ(l->TryCount, 0);
        }
        // Pairs are met in both orders, and a line paired with itself is skipped below as
        // parallel.
        for (const auto* o : records) {
            const bool vertical = l->From.x == l->To.x;
            if (vertical == (o->From.x == o->To.x)) continue;
            const LineController* v = vertical ? l : o;
            const LineController* h = vertical ? o : l;
            // The comparisons are strict, so lines that meet at a number don't count as crossing.
            // (0,1)-(2,1) and (1,0)-(1,2) cross, as 0 < 1 < 2 holds both ways; (0,1)-(2,1) and
            // (2,1)-(2,3) only touch, as 2 < 2 fails.
            const bool crosses = std::min(h->From.x, h->To.x) < v->From.x && v->From.x < std::max(h->From.x, h->To.x) &&
                                 std::min(v->From.y, v->To.y) < h->From.y && h->From.y < std::max(v->From.y, v->To.y);
            EXPECT_FALSE(crosses) << "two lines cross";
        }
    }

    const auto& numbers = board.Numbers();
    std::map<const NumberController*, int> group;
    for (const auto* n : numbers) {
        int total = 0;
        for (int d = 0; d < kDirectionCount; ++d) {
            const NumberController* o = n->adjacentNumbers[d];
            // With no neighbour on a side, or no line to it, l is null and both counters for that
            // side must be 0.
            const LineController* l =
                o ? board.GetLineAt({float(n->x), float(n->y)}, {float(o->x), float(o->y)}) : nullptr;
            EXPECT_EQ(n->GetAdjacentFixedLineCount(Direction(d)), l ? l->Count : 0);
            EXPECT_EQ(n->GetAdjacentTryLineCount(Direction(d)), l ? l->TryCount : 0);
            total += l ? l->Count + l->TryCount : 0;
        }
        // Fixed and tentative strands weigh the same, and the total must match exactly: 1 + 1
        // satisfies a 2, while a total of 3 would not.
        EXPECT_EQ(n->isSatisfied, total == n->n);
    }
    // Groups by the records alone, numbered by their first number in point order.
    int groups = 0;
    for (const auto* start : numbers) {
        if (group.count(start)) continue;
        std::vector<const NumberController*> todo{start};
        // A number gets its group when it is put on the list, not when it is taken off, so loops
        // of lines can't queue it again and the walk ends.
        group[start] = groups;
        while (!todo.empty()) {
            const NumberController* c = todo.back();
            todo.pop_back();
            for (const auto* l : records) {
                const Vec2 at{float(c->x), float(c->y)};
                if (l->From != at && l->To != at) continue;
                const Vec2 other = l->From == at ? l->To : l->From;
                const NumberController* o = board.GetNumberAt(other.x, other.y);
                if (!group.count(o)) {
                    group[o] = groups;
                    todo.push_back(o);
                }
            }
        }
        ++groups;
    }
    // Stays -1 when no group qualifies; no group has that index, so the comparisons below then
    // expect every mark to be off.
    int marked = -1;
    for (int g = 0; g < groups && marked < 0; ++g) {
        bool complete = true;
        int size = 0;
        for (const auto* n : numbers) {
            if (group[n] != g) continue;
            ++size;
            complete = complete && n->isSatisfied;
        }
        // A complete group that holds all the numbers is the solution and gets no mark. Two joined
        // 1s are marked on a board of four numbers (2 < 4), but not on a board of just those two.
        if (complete && size < int(numbers.size())) marked = g;
    }
    for (const auto* n : numbers) EXPECT_EQ(n->Error, group[n] == marked) << "number " << n->x << "," << n->y;
    for (const auto* l : records) {
        // Looking up one end is enough, since the walk above put both ends of a line in the same
        // group.
        EXPECT_EQ(l->Error, marked >= 0 && group[board.GetNumberAt(l->From.x, l->From.y)] == marked);
    }
}

TEST_F(BoardTest, RandomPlayKeepsTheBoardConsistent) {
    // Numbers on the points with x + y odd, so that rows and columns of lines can cross between them.
    std::mt19937 random(20261223);
    // The generator is seeded once, outside the loop, so the rounds get different boards while a
    // rerun of the same build repeats them.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        std::vector<Point> points;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Gives 12 numbers. The line (0,1)-(2,1) and the line (1,0)-(1,2) would both pass
                // over the empty point (1,1), so the board has to keep them from standing
                // together.
                if ((x + y) % 2 == 1) points.push_back({x, y, std::uniform_int_distribution<int>(1, 4)(random)});
            }
        }
        scene.reset();
        startScene();
        load(MakePuzzle(5, 5, points));
        for (int step = 0; step < 300 && !HasFailure(); ++step) {
            const int what = std::uniform_int_distribution<int>(0, 99)(random);
            // Of 100 draws, 80 drag, 10 toggle try mode, 6 fix and 4 restart. Drags dominate so
            // that lines can build up between the operations that clear them.
            if (what < 80) {
                const auto& numbers = board->Numbers();
                const NumberController* a = numbers[size_t(random() % numbers.size())];
                const NumberController* b = a->adjacentNumbers[size_t(random() % kDirectionCount)];
                // No neighbour on that side, as below (1,0): nothing was changed, so the check is
                // skipped too.
                if (!b) continue;
                const size_t soundsBefore = played().size();
                drag(float(a->x), float(a->y), float(b->x), float(b->y));
                EXPECT_LE(played().size(), soundsBefore + 2);
            } else if (what < 90) {
                board->SetTryMode(!board->TryMode());
            } else if (what < 96) {
                board->FixTry();
            } else {
                board->RestartPuzzle();
            }
            std::vector<const LineController*> records;
            for (const auto& [x, column] : board->Lines()) {
                for (const auto& [y, list] : column) {
                    for (const auto* l : list) {
                        // A line turns up under both of its ends but must be collected once, or
                        // the count against the live objects would be double.
                        if (std::find(records.begin(), records.end(), l) == records.end()) records.push_back(l);
                    }
                }
            }
            expectBoardConsistent(*board, records);
            EXPECT_EQ(liveChildren("Line"), int(records.size()));
            if (!topics.empty()) break;  // solved: the next round starts afresh
            // Frames run on some steps only, so several operations can follow one another before
            // the scene gets a frame.
            if (step % 10 == 0) frame();
        }
    }
}

}  // namespace
}  // namespace lumkin
