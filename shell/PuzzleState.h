#pragma once
// What the scenery asks of the board on the scene object "Puzzle": whether the puzzle on it is solved.
// The board implements it; the background finds it by this type, so it need not include the board.

#include <string_view>

namespace lumkin {

class PuzzleState {
public:
    static constexpr std::string_view OBJECT_NAME = "Puzzle";

    virtual bool Solved() const = 0;

protected:
    ~PuzzleState() = default;
};

}  // namespace lumkin
