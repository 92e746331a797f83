// The board's rules on the plain Board, built in memory: no scene, no files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"

namespace lumkin {
namespace {

// Plays moves on Board in memory and compares the result with a one-line text of the position, so
// that a table row can state a whole board as a string. The tests build small puzzles, send drags,
// mode switches, hints or history steps to a Board, and then check the text, counts or return
// values. Call order matters, because what a drag does depends on the current mode and on the
// strands already laid. Grid y grows upward, and Board names its numbers and lines by index, with
// -1 for none.
Puzzle makePuzzle(int width, int height, std::vector<Point> points) {
    Puzzle p;
    p.width = width;
    p.height = height;
    p.points = std::move(points);
    return p;
}

// The board as one line of text: "try" when in try mode, then each line as "x1,y1-x2,y2:count/try"
// from its From end, sorted.
std::string describe(const Board& board) {
    std::vector<std::string> lines;
    for (const auto& record : board.LineRecords()) {
        // A removed line can stay in the records with alive false, so without this skip it would
        // still show up in the text.
        if (!record.alive) continue;
        const auto& f = board.NumberOf(record.from);
        const auto& t = board.NumberOf(record.to);
        lines.push_back(std::to_string(f.x) + "," + std::to_string(f.y) + "-" + std::to_string(t.x) + "," +
                        std::to_string(t.y) + ":" + std::to_string(record.count) + "/" +
                        std::to_string(record.tryCount));
    }
    // Sorting frees the text from the order the lines were laid in. Expected strings must
    // therefore list lines in text order: "0,0-0,2" comes before "0,0-2,0".
    std::sort(lines.begin(), lines.end());
    std::string out = board.TryMode() ? "try" : "";
    // The space is added once something precedes it, so an empty board reads "" in normal mode and
    // "try" in try mode.
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
}

Board::Placement drag(Board& board, int x1, int y1, int x2, int y2) {
    return board.Place(float(x1), float(y1), float(x2), float(y2));
}

using Outcome = Board::Placement::Outcome;

// The strand cycle between A at (0,0) and B at (2,0); A may already be joined to C at (0,2).
TEST(BoardRulesTest, StrandCycleInNormalAndTryMode) {
    // One drag made before the checked one: from A to C when toC is set, otherwise from A to B.
    struct Step {
        bool tryMode;
        bool toC;
    };
    // nA and nB are the numbers on A and B, which decide whether there is room for another strand;
    // after is the text that describe must return.
    struct Case {
        const char* name;
        int nA, nB;
        std::vector<Step> before;
        bool tryMode;
        std::string after;
        Outcome outcome;
        LineSound sound;
    };
    const Step N{false, false}, T{true, false}, NC{false, true};
    const std::string C = "0,0-0,2:1/0";
    // The pair in a row's name is the line's fixed and tentative strands before the checked drag.
    // With B at 1, one strand fills it, so the next normal drag removes the line and sounds Off.
    // In try mode a drag leaves fixed strands alone: (1,1) falls back to 1/0, and (2,0) stays as
    // it is, still Placed but with no sound.
    const Case cases[] = {
        {"no line, normal, room", 2, 2, {}, false, "0,0-2,0:1/0", Outcome::Placed, LineSound::On},
        {"no line, try, room", 2, 2, {}, true, "try 0,0-2,0:0/1", Outcome::Placed, LineSound::On},
        {"no line, normal, no room", 1, 2, {NC}, false, C, Outcome::NoRoom, LineSound::None},
        {"no line, try, no room", 1, 2, {NC}, true, "try " + C, Outcome::NoRoom, LineSound::None},
        {"(1,0) normal, room", 2, 2, {N}, false, "0,0-2,0:2/0", Outcome::Placed, LineSound::On},
        {"(1,0) normal, no room", 2, 1, {N}, false, "", Outcome::Placed, LineSound::Off},
        {"(2,0) normal", 2, 2, {N, N}, false, "", Outcome::Placed, LineSound::Off},
        {"(0,1) try, room", 2, 2, {T}, true, "try 0,0-2,0:0/2", Outcome::Placed, LineSound::On},
        {"(0,1) try, no room", 2, 1, {T}, true, "try", Outcome::Placed, LineSound::Off},
        {"(0,2) try", 2, 2, {T, T}, true, "try", Outcome::Placed, LineSound::Off},
        {"(1,0) try, room", 2, 2, {N}, true, "try 0,0-2,0:1/1", Outcome::Placed, LineSound::On},
        {"(1,0) try, no room", 2, 1, {N}, true, "try 0,0-2,0:1/0", Outcome::Placed, LineSound::None},
        {"(1,1) try", 2, 2, {N, T}, true, "try 0,0-2,0:1/0", Outcome::Placed, LineSound::Off},
        {"(2,0) try", 2, 2, {N, N}, true, "try 0,0-2,0:2/0", Outcome::Placed, LineSound::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // C is a 1 and has room for the single strand of NC. That strand also uses up A when nA is
        // 1, which makes the "no room" rows.
        Board board(makePuzzle(3, 3, {{0, 0, c.nA}, {2, 0, c.nB}, {0, 2, 1}}));
        for (const auto& step : c.before) {
            // A step can switch try mode on but not off, because SetTryMode(false) would drop the
            // tentative strands laid so far. Normal steps therefore come first in a row.
            if (step.tryMode) board.SetTryMode(true);
            if (step.toC) {
                drag(board, 0, 0, 0, 2);
            } else {
                drag(board, 0, 0, 2, 0);
            }
        }
        // Rows with tentative steps all have tryMode true, so this call does not revert what they
        // prepared.
        board.SetTryMode(c.tryMode);
        const auto placement = drag(board, 0, 0, 2, 0);
        EXPECT_EQ(placement.outcome, c.outcome);
        EXPECT_EQ(placement.sound, c.sound);
        EXPECT_EQ(describe(board), c.after);
        EXPECT_TRUE(board.Sound());
    }
}

TEST(BoardRulesTest, CrossingTestAndNeighbours) {
    // A cross: (2,0)-(2,4) vertical, (0,2)-(4,2) horizontal, plus a number at (2,2)'s side.
    Board board(makePuzzle(5, 5, {{2, 0, 1}, {2, 4, 1}, {0, 2, 2}, {4, 2, 1}, {0, 4, 1}}));
    // A neighbour is the next number in a direction, however many empty points lie between: here
    // (4,2) is four columns away.
    EXPECT_EQ(board.NumberOf(board.NumberAt(0, 2)).adjacent[Index(Direction::Right)], board.NumberAt(4, 2));
    // Top leads to the larger y, from (0,2) to (0,4).
    EXPECT_EQ(board.NumberOf(board.NumberAt(0, 2)).adjacent[Index(Direction::Top)], board.NumberAt(0, 4));
    EXPECT_EQ(board.NumberOf(board.NumberAt(0, 2)).adjacent[Index(Direction::Left)], -1);
    ASSERT_EQ(drag(board, 2, 0, 2, 4).outcome, Outcome::Placed);
    // The ends are given in the opposite order to the drag, so this also checks that a line is
    // found from either end.
    const int vertical = board.LineAt(2, 4, 2, 0);
    ASSERT_GE(vertical, 0);
    // Both ends still have room, (0,2) for 2 and (4,2) for 1, so the crossing at (2,2) is the one
    // reason to refuse.
    const auto refused = drag(board, 0, 2, 4, 2);
    EXPECT_EQ(refused.outcome, Outcome::Crossed);
    EXPECT_EQ(refused.crossedLine, vertical);
    EXPECT_EQ(describe(board), "2,0-2,4:1/0");
    // Lines that meet at a number do not cross.
    EXPECT_EQ(board.IntersectingLine(0, 2, 0, 4), -1);
    // Asking about the laid line's own segment reports no crossing.
    EXPECT_EQ(board.IntersectingLine(2, 0, 2, 4), -1);
    // A drag that starts beside a number still finds it.
    EXPECT_EQ(board.NumberNear(2.4f, 0.1f), board.NumberAt(2, 0));
    // The nearest grid point, (2,2), holds no number, and the closest number is more than one unit
    // away.
    EXPECT_EQ(board.NumberNear(1.6f, 2.1f), -1);
}

TEST(BoardRulesTest, GroupsAreMarkedInPointOrderAndTheWholeGroupSolves) {
    // Four 1s make two separate pairs, each complete after one strand. The indices expected below
    // follow the order of this list.
    Board board(makePuzzle(3, 3, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}}));
    drag(board, 0, 0, 2, 0);
    auto check = board.CheckSolution();
    // The pair on the bottom row is complete and gets marked, but the two upper numbers are still
    // unjoined, so the puzzle is not solved.
    EXPECT_FALSE(check.solved);
    EXPECT_EQ(check.numbers, (std::vector<int>{0, 1}));
    EXPECT_EQ(check.lines, (std::vector<int>{board.LineAt(0, 0, 2, 0)}));
    drag(board, 0, 2, 2, 2);
    check = board.CheckSolution();
    EXPECT_EQ(check.numbers, (std::vector<int>{0, 1}));  // the first complete group only
    // Both ends are full 1s, so dragging over the line again takes it away. The upper pair, 2 and
    // 3, is then the first complete group.
    drag(board, 0, 0, 2, 0);                             // removed: the marks go
    check = board.CheckSolution();
    EXPECT_EQ(check.numbers, (std::vector<int>{2, 3}));

    // With 2s at both ends a single strand leaves each number one short, so the pair is joined but
    // incomplete.
    Board pair(makePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    drag(pair, 0, 0, 2, 0);
    EXPECT_FALSE(pair.CheckSolution().solved);
    EXPECT_TRUE(pair.CheckSolution().numbers.empty());  // an incomplete group is never marked
    // The next drag adds a tentative strand to the fixed one, and 1 + 1 meets both 2s.
    pair.SetTryMode(true);
    drag(pair, 0, 0, 2, 0);
    EXPECT_TRUE(pair.CheckSolution().solved);  // tentative strands count
}

TEST(BoardRulesTest, TryModeFixAndRevert) {
    struct Case {
        const char* name;
        bool fix;
        std::string after;
    };
    // Before the choice the lines stand at 1/1 and 0/1. Fixing turns them into 2/0 and 1/0;
    // reverting leaves 1/0 and removes the second line, which had no fixed strand.
    for (const Case& c : {Case{"fix keeps every tentative strand", true, "0,0-2,0:2/0 2,0-2,2:1/0"},
                          Case{"revert drops them", false, "0,0-2,0:1/0"}}) {
        SCOPED_TRACE(c.name);
        // The numbers leave room for all three strands: (2,0) wants 4 and receives 2 + 1.
        Board board(makePuzzle(3, 3, {{0, 0, 2}, {2, 0, 4}, {2, 2, 2}}));
        drag(board, 0, 0, 2, 0);
        board.SetTryMode(true);
        drag(board, 0, 0, 2, 0);
        drag(board, 2, 0, 2, 2);
        EXPECT_EQ(describe(board), "try 0,0-2,0:1/1 2,0-2,2:0/1");
        if (c.fix) {
            board.FixTry();
        } else {
            // Leaving try mode this way is the revert itself; FixTry leaves the mode too, as the
            // shared check below expects.
            board.SetTryMode(false);
        }
        EXPECT_EQ(describe(board), c.after);
        EXPECT_FALSE(board.TryMode());
        EXPECT_TRUE(board.Sound());
        // Numbers hold tentative counts of their own beside those in the line records, so the text
        // alone would not show one left behind.
        for (const auto& number : board.Numbers()) {
            for (const int t : number.tentative) EXPECT_EQ(t, 0);
        }
    }
}

TEST(BoardRulesTest, HintLinesFitOnlyWhereTheRulesAllow) {
    // The line (1,1)-(1,3) stands across the pair (0,2)-(2,2).
    Board board(makePuzzle(3, 4, {{0, 0, 2}, {2, 0, 3}, {2, 2, 1}, {0, 2, 1}, {1, 1, 1}, {1, 3, 1}}));
    drag(board, 1, 1, 1, 3);
    struct Case {
        const char* name;
        Line line;
        bool fits;
    };
    // The count in a hint is the line's total, not strands to add: (1,1) and (1,3) are 1s already
    // filled by their line, yet a hint of 1 there fits. For "more than the number wants", (2,0)
    // has room for 2 but (2,2) wants 1, so the smaller end decides.
    const Case cases[] = {
        {"a free pair", Line({0, 0}, {2, 0}, 2), true},
        {"more than the number wants", Line({2, 2}, {2, 0}, 2), false},
        {"crossing a line", Line({0, 2}, {2, 2}, 1), false},
        {"not neighbours", Line({0, 0}, {2, 2}, 1), false},
        {"no number there", Line({0, 1}, {2, 1}, 1), false},
        {"a count out of range", Line({0, 0}, {2, 0}, 3), false},
        {"the line already there", Line({1, 1}, {1, 3}, 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(board.HintLineFits(c.line), c.fits);
    }
    // The middle line would cross (1,1)-(1,3) at (1,2), so it is skipped while the lines around it
    // are laid, giving 2. Those two fill (2,0) exactly: 2 + 1 = 3.
    const Line hint[] = {Line({0, 0}, {2, 0}, 2), Line({0, 2}, {2, 2}, 1), Line({2, 0}, {2, 2}, 1)};
    EXPECT_EQ(board.ApplyHint(hint), 2);
    EXPECT_EQ(describe(board), "0,0-2,0:2/0 1,1-1,3:1/0 2,0-2,2:1/0");
    EXPECT_EQ(board.UndoCount(), 2u);  // the drag and the whole hint
    // One undo takes back both hint lines and leaves the earlier drag in place.
    board.Undo();
    EXPECT_EQ(describe(board), "1,1-1,3:1/0");
}

TEST(BoardRulesTest, KeptBoardsAreLaidByTheRulesAndDamagedOnesRefused) {
    const Puzzle puzzle = makePuzzle(5, 5, {{0, 0, 3}, {2, 0, 2}, {0, 2, 1}, {2, 4, 1}, {4, 0, 1}, {4, 2, 1}});
    using K = Board::KeptLine;
    // laid is what LayKept must return; after is compared for accepted rows alone, so refused rows
    // leave it empty.
    struct Case {
        const char* name;
        std::vector<K> lines;
        bool tryMode;
        bool laid;
        std::string after;
    };
    // A kept line is its two ends, then fixed and tentative strands. Refused rows can break a rule
    // even where the numbers have room: the pair listed twice adds up to 2, which 3 and 2 could
    // hold, and the crossing at (2,2) joins numbers with strands to spare. "Not neighbours" fails
    // because (2,0) lies between the ends.
    const Case cases[] = {
        {"a sound board", {{0, 0, 2, 0, 2, 0}, {0, 2, 0, 0, 1, 0}}, false, true, "0,0-2,0:2/0 0,2-0,0:1/0"},
        {"tentative strands in try mode", {{0, 0, 2, 0, 1, 1}}, true, true, "try 0,0-2,0:1/1"},
        {"tentative strands outside try mode", {{0, 0, 2, 0, 1, 1}}, false, false, ""},
        {"a pair listed twice", {{0, 0, 2, 0, 1, 0}, {2, 0, 0, 0, 1, 0}}, false, false, ""},
        {"more strands than the number", {{2, 0, 4, 0, 2, 0}}, false, false, ""},
        {"no strand at all", {{0, 0, 2, 0, 0, 0}}, false, false, ""},
        {"three strands", {{0, 0, 2, 0, 3, 0}}, false, false, ""},
        {"not neighbours", {{0, 0, 4, 0, 1, 0}}, false, false, ""},
        {"no number there", {{1, 1, 1, 3, 1, 0}}, false, false, ""},
        {"one end twice", {{0, 0, 0, 0, 1, 0}}, false, false, ""},
        {"a crossing", {{2, 0, 2, 4, 1, 0}, {0, 2, 4, 2, 1, 0}}, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(puzzle);
        EXPECT_EQ(board.LayKept(c.lines, c.tryMode), c.laid);
        if (c.laid) {
            EXPECT_EQ(describe(board), c.after);
            // Laying a kept board is not a move, so there is nothing to undo afterwards.
            EXPECT_EQ(board.UndoCount(), 0u);
            EXPECT_TRUE(board.Sound());
        }
    }
}

// One table of move sequences; after each move, undo and redo, the board is what it should be.
TEST(BoardRulesTest, UndoAndRedoWalkTheMovesTryModeIncluded) {
    const Puzzle puzzle = makePuzzle(3, 3, {{0, 0, 3}, {2, 0, 3}, {0, 2, 2}, {2, 2, 2}});
    enum Kind { Drag, TryOn, Revert, Fix, Undo, Redo, Hint };
    // after, undo and redo are the board text and the two history counts expected once the move is
    // done. Moves other than Drag ignore the coordinates and fill them with zeros.
    struct Move {
        Kind kind;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string after;
        std::size_t undo = 0, redo = 0;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
    };
    const std::string A = "0,0-2,0";
    // Switching try mode on is no step, yet steps remember the mode. In the keep case, Fix turns
    // 1/1 into 2/0 as step 3; undoing it restores 1/1 and try mode, the next undo gives "try" with
    // 1/0, and the last reaches the empty board in normal mode, where the first drag was made. A
    // line also keeps its From end, whichever end later drags start from.
    const Case cases[] = {
        {"a drag's strands, one step each",
         {{Drag, 0, 0, 2, 0, A + ":1/0", 1, 0},
          {Drag, 0, 0, 2, 0, A + ":2/0", 2, 0},
          {Undo, 0, 0, 0, 0, A + ":1/0", 1, 1},
          {Undo, 0, 0, 0, 0, "", 0, 2},
          {Undo, 0, 0, 0, 0, "", 0, 2},
          {Redo, 0, 0, 0, 0, A + ":1/0", 1, 1},
          {Redo, 0, 0, 0, 0, A + ":2/0", 2, 0},
          {Redo, 0, 0, 0, 0, A + ":2/0", 2, 0}}},
        {"a removed line comes back from the end it was drawn from",
         {{Drag, 2, 0, 0, 0, "2,0-0,0:1/0", 1, 0},
          {Drag, 0, 0, 2, 0, "2,0-0,0:2/0", 2, 0},
          {Drag, 0, 0, 2, 0, "", 3, 0},
          {Undo, 0, 0, 0, 0, "2,0-0,0:2/0", 2, 1}}},
        {"a new move drops what could be redone",
         {{Drag, 0, 0, 2, 0, A + ":1/0", 1, 0},
          {Undo, 0, 0, 0, 0, "", 0, 1},
          {Drag, 0, 0, 0, 2, "0,0-0,2:1/0", 1, 0},
          {Redo, 0, 0, 0, 0, "0,0-0,2:1/0", 1, 0}}},
        {"a drag that changes nothing is no step and keeps what can be redone",
         {{Drag, 0, 0, 2, 0, A + ":1/0", 1, 0},
          {Drag, 0, 0, 2, 0, A + ":2/0", 2, 0},
          {Drag, 0, 0, 2, 0, "", 3, 0},
          {Undo, 0, 0, 0, 0, A + ":2/0", 2, 1},
          {TryOn, 0, 0, 0, 0, "try " + A + ":2/0", 2, 1},
          {Drag, 0, 0, 2, 0, "try " + A + ":2/0", 2, 1}}},
        {"undoing a keep brings the tentative lines back, in try mode",
         {{Drag, 0, 0, 2, 0, A + ":1/0", 1, 0},
          {TryOn, 0, 0, 0, 0, "try " + A + ":1/0", 1, 0},
          {Drag, 0, 0, 2, 0, "try " + A + ":1/1", 2, 0},
          {Fix, 0, 0, 0, 0, A + ":2/0", 3, 0},
          {Undo, 0, 0, 0, 0, "try " + A + ":1/1", 2, 1},
          {Redo, 0, 0, 0, 0, A + ":2/0", 3, 0},
          {Undo, 0, 0, 0, 0, "try " + A + ":1/1", 2, 1},
          {Undo, 0, 0, 0, 0, "try " + A + ":1/0", 1, 2},
          {Undo, 0, 0, 0, 0, "", 0, 3}}},
        {"undoing a drop brings them back too",
         {{TryOn, 0, 0, 0, 0, "try", 0, 0},
          {Drag, 0, 0, 2, 0, "try " + A + ":0/1", 1, 0},
          {Drag, 0, 0, 0, 2, "try 0,0-0,2:0/1 " + A + ":0/1", 2, 0},
          {Revert, 0, 0, 0, 0, "", 3, 0},
          {Undo, 0, 0, 0, 0, "try 0,0-0,2:0/1 " + A + ":0/1", 2, 1},
          {Redo, 0, 0, 0, 0, "", 3, 0}}},
        {"leaving try mode with nothing tentative is no step",
         {{Drag, 0, 0, 2, 0, A + ":1/0", 1, 0},
          {TryOn, 0, 0, 0, 0, "try " + A + ":1/0", 1, 0},
          {Revert, 0, 0, 0, 0, A + ":1/0", 1, 0},
          {Fix, 0, 0, 0, 0, A + ":1/0", 1, 0}}},
        {"a hint's lines are one step",
         {{Hint, 0, 0, 0, 0, "0,0-0,2:1/0 " + A + ":2/0", 1, 0},
          {Undo, 0, 0, 0, 0, "", 0, 1},
          {Redo, 0, 0, 0, 0, "0,0-0,2:1/0 " + A + ":2/0", 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(puzzle);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            // The trace gives the zero-based move, since a wrong step usually makes the later
            // moves of the same case fail as well.
            SCOPED_TRACE("move " + std::to_string(i));
            const Move& m = c.moves[i];
            switch (m.kind) {
                case Drag:
                    drag(board, m.x1, m.y1, m.x2, m.y2);
                    break;
                case TryOn:
                    board.SetTryMode(true);
                    break;
                case Revert:
                    board.SetTryMode(false);
                    break;
                case Fix:
                    board.FixTry();
                    break;
                // The result is not checked here, because some rows undo or redo with nothing left
                // and expect the board and counts to stay put.
                case Undo:
                    board.Undo();
                    break;
                case Redo:
                    board.Redo();
                    break;
                case Hint: {
                    // Together the two lines use up the 3 at (0,0): 2 + 1.
                    const Line lines[] = {Line({0, 0}, {2, 0}, 2), Line({0, 0}, {0, 2}, 1)};
                    board.ApplyHint(lines);
                    break;
                }
            }
            EXPECT_EQ(describe(board), m.after);
            EXPECT_EQ(board.UndoCount(), m.undo);
            EXPECT_EQ(board.RedoCount(), m.redo);
            EXPECT_TRUE(board.Sound());
        }
    }
}

TEST(BoardRulesTest, AKeptHistoryIsTakenOnlyWhenItLeadsToTheBoard) {
    const Puzzle puzzle = makePuzzle(3, 3, {{0, 0, 3}, {2, 0, 3}, {0, 2, 2}, {2, 2, 2}});
    Board played(puzzle);
    drag(played, 0, 0, 2, 0);
    drag(played, 0, 0, 2, 0);
    played.SetTryMode(true);
    drag(played, 0, 0, 0, 2);
    // Undoing the tentative drag leaves two undo steps and one redo step, so both lists have
    // something to write out. The board is back at 2/0, still in try mode.
    played.Undo();
    // The written form reads back as the same steps.
    std::vector<BoardStep> undo, redo;
    for (const auto& step : played.UndoSteps()) {
        // emplace_back adds an empty step and returns a reference to it, which DecodeStep fills in
        // place.
        ASSERT_TRUE(Board::DecodeStep(Board::EncodeStep(step), undo.emplace_back()));
        EXPECT_EQ(undo.back(), step);
    }
    for (const auto& step : played.RedoSteps()) {
        ASSERT_TRUE(Board::DecodeStep(Board::EncodeStep(step), redo.emplace_back()));
    }
    Board laid(puzzle);
    // The position and mode must match where played stopped, because the history is accepted
    // against the board as it stands.
    ASSERT_TRUE(laid.LayKept(std::vector<Board::KeptLine>{{0, 0, 2, 0, 2, 0}}, true));
    EXPECT_TRUE(laid.SetHistory(undo, redo));
    EXPECT_TRUE(laid.Redo());
    EXPECT_EQ(describe(laid), "try 0,0-0,2:0/1 0,0-2,0:2/0");
    // Three undos cover the redone drag and the two strands before it. The empty text below also
    // shows that try mode is off again.
    EXPECT_TRUE(laid.Undo() && laid.Undo() && laid.Undo());
    EXPECT_EQ(describe(laid), "");

    // A history for another board, or one that breaks the rules on the way, is refused whole.
    Board other(puzzle);
    // These steps end at a double line, while this board is empty.
    EXPECT_FALSE(other.SetHistory(undo, redo));
    EXPECT_EQ(other.UndoCount() + other.RedoCount(), 0u);
    std::vector<BoardStep> crossing = undo;
    // A line holds at most two strands, so a count of 3 before the first step breaks the rules on
    // the way back, although the steps still end at the right board.
    crossing.front().lines.front().countBefore = 3;
    Board again(puzzle);
    // Same position and mode as the accepted case, so the changed count is the one difference.
    ASSERT_TRUE(again.LayKept(std::vector<Board::KeptLine>{{0, 0, 2, 0, 2, 0}}, true));
    EXPECT_FALSE(again.SetHistory(crossing, redo));

    BoardStep step;
    // The texts fail in different ways: empty, too few fields, a first field of 2, a 3 among the
    // strand counts, a letter in place of a number, and an extra field after a full step.
    for (const char* bad : {"", "0 0", "0 0 1 2 3", "2 0 0 0 2 0 0 0 1 0", "0 0 0 0 2 0 0 0 3 0", "0 0 x 0 2 0 0 0 1 0",
                            "0 0 0 0 2 0 0 0 1 0 9"}) {
        EXPECT_FALSE(Board::DecodeStep(bad, step)) << bad;
    }
}

TEST(BoardRulesTest, TheHistoryIsBoundedOldestFirst) {
    Board board(makePuzzle(3, 1, {{0, 0, 2}, {2, 0, 2}}));
    // Between two 2s the drags cycle through one strand, two strands and no line, so each one
    // changes the board and counts as a step.
    for (std::size_t i = 0; i < Board::MAX_HISTORY_STEPS + 10; ++i) drag(board, 0, 0, 2, 0);
    EXPECT_EQ(board.UndoCount(), Board::MAX_HISTORY_STEPS);
    // The oldest went: undoing everything left does not reach the empty board.
    while (board.Undo()) {}
    // The ten oldest steps are gone, so undoing stops at the board after ten drags: 10 mod 3 = 1,
    // one strand. A surplus divisible by 3 would end on an empty board and defeat this check.
    EXPECT_NE(describe(board), "");
}

}  // namespace
}  // namespace lumkin
