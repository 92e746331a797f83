#pragma once
// The overlay of the puzzle of the day: today's date and what sort of puzzle the weekday brings, the
// streak, this month's calendar with the solved days marked, playing today's puzzle and opening a
// code typed or pasted into its field. The labels follow the progress as it changes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Scene.h"

namespace lumkin {

class DailyController;
class DialogStateController;
class MenuController;
class ProgressController;
class UiText;

class DailyMenuController : public Controller {
public:
    static constexpr int CALENDAR_CELLS = 42;  // six weeks of seven days

    // The most characters the code field takes: far more than the largest puzzle's code.
    static constexpr size_t CODE_FIELD_LIMIT = 400;

    void Start() override;
    void Update() override;

    void PlayToday();
    // Shows the code field, empty, and asks for the system's keyboard.
    void OpenCode();
    // Adds the clipboard's text to the field.
    void PasteCode();
    // Opens the field's code; a code that does not open is explained in an alert and stays to mend.
    void SubmitCode();
    void CloseCode();
    bool CodeFieldOpen() const;
    const std::string& CodeText() const { return _code; }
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
    SceneObject* CodeEntry = nullptr;
    UiText* CodeField = nullptr;
    SceneObject* CodeHint = nullptr;  // shown while the field is empty

private:
    // Letters, digits, spaces and dashes of text, letters in upper case.
    void addToCode(std::string_view text);
    void showCode();

    MenuController* _menu = nullptr;
    DailyController* _daily = nullptr;
    ProgressController* _progress = nullptr;
    DialogStateController* _dialogs = nullptr;
    std::string _code;
    std::string _shown;  // what the labels were last filled for
};

}  // namespace lumkin
