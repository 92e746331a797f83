#pragma once

#include "solver/Coordinate.h"
#include "solver/Line.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumkin {

// Why a hint holds, recorded where the hint is made so that the game can say it in a sentence.
enum class HintReason {
    // Not set: a hint built by hand, not by the solver.
    None,
    // Rule 1, no room to spare: Island can reach its Number only with everything its lines can still
    // take (Spare, the strands its Open neighbours can still take, equals what it still lacks).
    NoRoom,
    // Rule 2, one open line: Island has one neighbour left that can take lines (Open is 1), so every
    // strand it lacks goes there.
    OneOpen,
    // Rule 3, one to spare: Island can spare one strand only (Spare is what it lacks plus one), so every
    // line that could take two must take at least one.
    OneSpare,
    // A trial: with no strand on the tried line (Tried1 to Tried2, the hint's one line), Island could no
    // longer reach its Number: its Open neighbours could take Spare strands, fewer than it lacks.
    TrialIsland,
    // A trial: with no strand on the tried line, Island's one open line would need a third strand. Rule
    // 1 always comes first on a board whose lines hold 0 to 2 strands, so the search does not make this
    // today; it is kept so that every contradiction the rules can name has its reason.
    TrialThree,
    // A trial: with no strand on the tried line, a group of islands would be finished but closed off
    // from the rest; Island is its first island in the puzzle's point order.
    TrialClosed,
    // Lines the player laid fit no solution. The solver never puts this on a hint: a request whose
    // result has err set gets it from the board, which marks the wrong lines instead of showing a hint.
    WrongLines,
};

// The reason's name as the game's state dump spells it ("no-room", "trial-closed", ...); "" for None.
constexpr std::string_view HintReasonName(HintReason reason) {
    switch (reason) {
        case HintReason::None:
            return "";
        case HintReason::NoRoom:
            return "no-room";
        case HintReason::OneOpen:
            return "one-open";
        case HintReason::OneSpare:
            return "one-spare";
        case HintReason::TrialIsland:
            return "trial-island";
        case HintReason::TrialThree:
            return "trial-three";
        case HintReason::TrialClosed:
            return "trial-closed";
        case HintReason::WrongLines:
            return "wrong-lines";
    }
    return "";
}

constexpr bool IsTrialReason(HintReason reason) {
    return reason == HintReason::TrialIsland || reason == HintReason::TrialThree || reason == HintReason::TrialClosed;
}

// What the player can do next: the spot the hint points at (an island for a deduction, the midpoint of
// a line for a trial, so possibly a half-integer) and the lines to set with the counts they must have.
//
// The fields after Lines say why, with the figures a sentence needs. They describe the board as the
// reason saw it: for a rule, the real board at the moment the rule fired (before its own lines were
// set); for a trial, the board of the trial (the tried line left empty) at the moment it broke.
struct Hint {
    float X = 0.0f;
    float Y = 0.0f;
    std::vector<Line> Lines;

    HintReason Reason = HintReason::None;
    // The island the reason is about. Rule: the island the rule fired at (X, Y). Trial: the island where
    // the trial broke (for TrialClosed the first island of the closed group), which may be an end of the
    // tried line or an island further away.
    Coordinate Island{-1, -1};
    // Trial only: the tried line, from its smaller end to its larger, as Lines[0]; (-1, -1) for a rule.
    Coordinate Tried1{-1, -1};
    Coordinate Tried2{-1, -1};
    // Island's number.
    int32_t Number = 0;
    // The strands Island had then.
    int32_t Strands = 0;
    // How many of Island's neighbours could still take lines then (open lines), and how many strands
    // they could take together. Not counted for TrialClosed (0), whose islands are all at their numbers.
    int32_t Open = 0;
    int32_t Spare = 0;
    // TrialClosed only: how many islands the closed group holds.
    int32_t Group = 0;

    // Equal spot and lines: the reason is a description of the same hint, not a part of what it asks.
    friend bool operator==(const Hint& a, const Hint& b) { return a.X == b.X && a.Y == b.Y && a.Lines == b.Lines; }
};

}  // namespace lumkin
