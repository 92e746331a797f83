#pragma once
// The overlay of the puzzle of the day: today's date and what sort of puzzle the weekday brings, the
// streak, this month's calendar with the solved days marked, playing today's puzzle and opening a
// code from the clipboard. The labels follow the progress as it changes.

#include <array>
#include <cstdint>
#include <string>

#include "platform/Scene.h"

namespace lumkin {

class UiText;

class DailyMenuController : public Controller {
public:
    static constexpr int CALENDAR_CELLS = 42;  // six weeks of seven days

    void Update() override;

    void PlayToday();
    // Opens the code on the clipboard; a code that does not open is explained in an alert.
    void OpenCode();
    // Copies the code of today's puzzle, to send to a friend.
    void ShareToday();
    void Back();

    // Set by the scene content.
    UiText* DateLabel = nullptr;
    UiText* PlanLabel = nullptr;
    UiText* StreakLabel = nullptr;
    UiText* MonthLabel = nullptr;
    UiText* PlayCaption = nullptr;
    std::array<UiText*, CALENDAR_CELLS> Days{};
    std::array<SceneObject*, CALENDAR_CELLS> Marks{};

private:
    std::string _shown;  // what the labels were last filled for
};

}  // namespace lumkin
