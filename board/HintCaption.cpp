#include "board/HintCaption.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace lumkin {

namespace {

constexpr const char* kTable = "HintCaptions";

// Counts of two to eight are said as words ("two neighbours"); one has sentences of its own, and the
// rare larger count is written in digits.
std::string count(int32_t n, const Localization& strings) {
    if (n >= 2 && n <= 8) return strings.Get("HintCounts", std::to_string(n));
    return std::to_string(n);
}

// Where the island the trial broke at lies, seen from the middle of the tried line: the axis it is
// further along wins, the vertical one on a tie.
std::string place(const Hint& hint, const Localization& strings) {
    const float mx = (float(hint.Tried1.X) + float(hint.Tried2.X)) * 0.5f;
    const float my = (float(hint.Tried1.Y) + float(hint.Tried2.Y)) * 0.5f;
    const float dx = float(hint.Island.X) - mx;
    const float dy = float(hint.Island.Y) - my;
    // Row 0 is the bottom row: a larger y is higher up.
    if (std::fabs(dy) >= std::fabs(dx)) return strings.Get("HintPlaces", dy > 0.0f ? "Above" : "Below");
    return strings.Get("HintPlaces", dx > 0.0f ? "Right" : "Left");
}

}  // namespace

std::string HintCaptionKey(const Hint& hint) {
    const int32_t need = hint.Number - hint.Strands;
    switch (hint.Reason) {
        case HintReason::None:
        case HintReason::WrongLines:
            return "";
        case HintReason::NoRoom:
            if (hint.Open <= 1) return need <= 1 ? "NoRoomOneSingle" : "NoRoomOneDouble";
            if (hint.Spare == 2 * hint.Open) return hint.Open == 2 ? "NoRoomBothDouble" : "NoRoomAllDouble";
            return "NoRoomMixed";
        case HintReason::OneOpen:
            return need <= 1 ? "OneOpenSingle" : "OneOpenDouble";
        case HintReason::OneSpare:
            if (hint.Open <= 1) return "OneSpareOne";
            return hint.Spare == 2 * hint.Open ? "OneSpareEvery" : "OneSpareSome";
        case HintReason::TrialIsland:
            if (hint.Spare <= 0) return "TrialIslandNone";
            return hint.Spare == 1 ? "TrialIslandOne" : "TrialIslandMany";
        case HintReason::TrialThree:
            return "TrialThree";
        case HintReason::TrialClosed:
            return hint.Group <= 2 ? "TrialClosedTwo" : "TrialClosedMany";
    }
    return "";
}

std::string HintCaptionText(const Hint& hint, const Localization& strings) {
    const std::string key = HintCaptionKey(hint);
    if (key.empty()) return "";
    const int32_t need = hint.Number - hint.Strands;
    const std::string number = std::to_string(hint.Number);
    std::vector<std::string> args;
    switch (hint.Reason) {
        case HintReason::NoRoom:
        case HintReason::OneOpen:
        case HintReason::OneSpare:
            // {0} the number, {1} the lines it still needs, {2} its neighbours left.
            args = {number, count(need, strings), count(hint.Open, strings)};
            break;
        case HintReason::TrialIsland:
            // {0} the number, {1} where it lies, {2} the lines it would still need, {3} what its
            // neighbours could still take.
            args = {number, place(hint, strings), count(need, strings), count(hint.Spare, strings)};
            break;
        case HintReason::TrialThree:
            args = {number, place(hint, strings)};
            break;
        case HintReason::TrialClosed:
            // {2} the islands of the closed group.
            args = {number, place(hint, strings), count(hint.Group, strings)};
            break;
        default:
            break;
    }
    return Localization::Format(strings.Get(kTable, key), args);
}

std::string WrongLinesCaptionKey(int marked) {
    return marked <= 1 ? "WrongLinesOne" : "WrongLinesMany";
}

std::string WrongLinesCaptionText(int marked, const Localization& strings) {
    return Localization::Format(strings.Get(kTable, WrongLinesCaptionKey(marked)), {count(marked, strings)});
}

}  // namespace lumkin
