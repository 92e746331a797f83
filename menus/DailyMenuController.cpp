/*
 * Fills the daily screen's labels and calendar, and runs the field where a share code is entered.
 * Update first serves the code field, then builds a key from the date, the number of solved days
 * and the making state, and rewrites the labels only when that key changes. Typed and pasted text
 * goes through one filter into _code, which SubmitCode hands to the DailyController. A code that
 * is refused comes back as an alert.
 */
#include "menus/DailyMenuController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "menus/DailyController.h"
#include "menus/MenuController.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"

namespace lumkin {

namespace {

// The difficulty label of each weekday's plan, from Monday; keys of the "Environments" table.
constexpr const char* kWeekdayDifficulty[] = {"Very easy", "Very easy", "Easy",     "Medium",
                                              "Medium",    "Hard",      "Very hard"};

}  // namespace

void DailyMenuController::Start() {
    _menu = GetScene().FindController<MenuController>("Menu");
    _daily = GetScene().FindController<DailyController>("State");
    _progress = GetScene().FindController<ProgressController>("State");
    _dialogs = GetScene().FindController<DialogStateController>("State");
    GetScene().SetDumpSection("codeField", *this, [this] {
        return nlohmann::json{{"open", CodeFieldOpen()}, {"text", _code}};
    });
}

void DailyMenuController::Update() {
    // The field belongs to the Daily screen: leaving the screen closes it.
    if (CodeFieldOpen() && _menu && _menu->CurrentMenu() != Menu::Daily) CloseCode();
    if (CodeFieldOpen()) {
        Input& input = Svc().input;
        if (!input.typedText.empty()) addToCode(input.typedText);
        if (input.pastePressed) addToCode(Svc().app.PasteText());
        // The empty test is needed because pop_back on an empty string is undefined behaviour.
        if (input.erasePressed && !_code.empty()) {
            _code.pop_back();
            showCode();
        }
        // Enter opens what is typed, as the Open button does; under a message it is the message's.
        if (input.KeyDown(Key::Enter) && !(_dialogs && _dialogs->IsDialogOpen())) SubmitCode();
    }
    DailyController* daily = _daily;
    if (!daily || !_progress) return;
    const CalendarDate today = daily->Today();
    const auto& solved = _progress->CurrentProgress().dailySolved;
    // With 12 solved days and a puzzle being made, the key is the date followed by /12+; the plus
    // goes when the making ends, so the play caption changes back. Anything new that the labels
    // show must also enter this key, or it stays stale.
    const std::string key = FormatDate(today) + "/" + std::to_string(solved.size()) + (daily->Making() ? "+" : "");
    if (key == _shown) return;
    _shown = key;

    const Localization& strings = Svc().strings;
    // Indexes the difficulty table, so it must run from 0 for Monday to 6 for Sunday.
    const int weekday = Weekday(today);
    const std::string weekdayName = strings.Get("Daily", "Weekday/" + std::to_string(weekday));
    const std::string monthName = strings.Get("Daily", "Month/" + std::to_string(today.month));
    if (DateLabel) {
        DateLabel->text =
            Localization::Format(strings.Get("Daily", "DateLine"),
                                 {weekdayName, std::to_string(today.day), monthName, std::to_string(today.year)});
    }
    if (PlanLabel) {
        const DailyPlan& plan = DailyPlanFor(weekday);
        PlanLabel->text = Localization::Format(
            strings.Get("Daily", "Plan"),
            {std::to_string(plan.width), std::to_string(plan.height),
             strings.Get("Environments", std::string("Difficulty/") + kWeekdayDifficulty[weekday])});
    }
    if (StreakLabel) {
        const int streak = daily->Streak();
        StreakLabel->text =
            Localization::Format(strings.Get("Daily", streak == 1 ? "StreakOne" : "Streak"), {std::to_string(streak)});
    }
    if (MonthLabel) MonthLabel->text = Localization::Format("{0} {1}", {monthName, std::to_string(today.year)});
    // The binary search relies on dailySolved being sorted as text, with entries in the form
    // FormatDate gives.
    const bool solvedToday = std::binary_search(solved.begin(), solved.end(), FormatDate(today));
    if (PlayCaption) {
        PlayCaption->text = strings.Get("Daily", daily->Making() ? "Making" : solvedToday ? "PlayAgain" : "Play");
    }

    const std::vector<int> days = daily->SolvedDaysOf(today.year, today.month);
    const int first = Weekday({today.year, today.month, 1});
    const int length = DaysInMonth(today.year, today.month);
    for (int cell = 0; cell < CALENDAR_CELLS; ++cell) {
        // In a month that starts on weekday 2, cell 2 gives 2 - 2 + 1 = 1, while cell 0 gives -1
        // and is left blank. At most 6 cells come before the first day, so a 31st falls on cell 36
        // at the latest.
        const int day = cell - first + 1;
        const bool inMonth = day >= 1 && day <= length;
        const bool done = inMonth && std::find(days.begin(), days.end(), day) != days.end();
        if (Days[size_t(cell)]) {
            Days[size_t(cell)]->text = inMonth ? std::to_string(day) : "";
            Days[size_t(cell)]->bold = day == today.day;
        }
        if (Marks[size_t(cell)]) Marks[size_t(cell)]->SetActive(done);
    }
}

void DailyMenuController::PlayToday() {
    auto* daily = GetScene().FindController<DailyController>("State");
    if (daily) daily->PlayDaily(daily->Today());
}

void DailyMenuController::ShareToday() {
    auto* daily = GetScene().FindController<DailyController>("State");
    if (daily) daily->ShareDaily(daily->Today());
}

void DailyMenuController::OpenCode() {
    _code.clear();
    if (CodeEntry) CodeEntry->SetActive(true);
    // The typing flag and the keyboard request are raised here and lowered in CloseCode, so each
    // way out of the field has to pass through CloseCode.
    Svc().app.typing = true;
    if (Svc().app.wantText) Svc().app.wantText(true);
    showCode();
}

void DailyMenuController::PasteCode() {
    addToCode(Svc().app.PasteText());
}

void DailyMenuController::CloseCode() {
    if (CodeEntry) CodeEntry->SetActive(false);
    Svc().app.typing = false;
    if (Svc().app.wantText) Svc().app.wantText(false);
}

bool DailyMenuController::CodeFieldOpen() const {
    return CodeEntry && CodeEntry->ActiveSelf();
}

// On failure _code is left as it was, and error supplies both the key of the notice and its one
// argument.
void DailyMenuController::SubmitCode() {
    auto* daily = GetScene().FindController<DailyController>("State");
    if (!daily) return;
    ShareCodeError error;
    if (daily->PlayCode(_code, &error)) {
        CloseCode();
        return;
    }
    const Localization& strings = Svc().strings;
    const std::string message = Localization::Format(strings.Get("Notices", error.pattern), {error.argument});
    if (auto* bus = GetScene().FindController<MediationController>("State")) {
        bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, message);
    }
}

// Lower case is raised, a leading space is dropped and other characters are skipped: pasting ab_c
// 1 into an empty field leaves ABC 1. Text beyond the limit is cut off, keeping what fitted.
void DailyMenuController::addToCode(std::string_view text) {
    for (char c : text) {
        if (_code.size() >= CODE_FIELD_LIMIT) break;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || (c == ' ' && !_code.empty())) {
            _code += c;
        }
    }
    showCode();
}

void DailyMenuController::showCode() {
    if (!CodeField) return;
    // The end is where the player types: a long code shows its last characters.
    constexpr size_t kShown = 26;
    if (CodeHint) CodeHint->SetActive(_code.empty());
    // With 30 characters the field shows an ellipsis and the last 26; with 26 or fewer it shows
    // them all. The bar belongs to the non-empty branch, so an empty code shows neither text nor
    // bar.
    CodeField->text =
        _code.empty() ? "" : (_code.size() > kShown ? "\u2026" + _code.substr(_code.size() - kShown) : _code) + "|";
}

void DailyMenuController::Back() {
    if (auto* menu = GetScene().FindController<MenuController>("Menu")) menu->Back();
}

}  // namespace lumkin
