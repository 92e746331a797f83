/*
 * Switches between the main menu and the overlays opened from it, and fades them in and out. An
 * overlay is built from its template the first time it is opened and kept for later. _menu names
 * the current screen and _isVisible says whether menus show at all; Update moves each group's
 * alpha towards what these two ask for, while input is switched at once by the methods that change
 * them. Changes of screen are announced on the bus after _menu is set. Update also handles the
 * back key, and Start registers sections that describe this state in the scene's dump.
 */
#include "menus/MenuController.h"

#include "board/PuzzleController.h"
#include "options/HelpMenuController.h"
#include "options/OptionsMenuController.h"
#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "sound/SettingsController.h"

namespace lumkin {

namespace {

// Ties an overlay to the template it is built from and the screen name sent to analytics.
struct OverlayInfo {
    Menu menu;
    std::string_view templateName;
    const char* screenName;
};

constexpr OverlayInfo kOverlays[] = {
    {Menu::World, MenuController::WORLD_MENU_TEMPLATE, "Select World"},
    {Menu::Options, MenuController::OPTIONS_MENU_TEMPLATE, "Options"},
    {Menu::Help, MenuController::HELP_MENU_TEMPLATE, "Help"},
    {Menu::Daily, MenuController::DAILY_MENU_TEMPLATE, "Daily"},
    {Menu::Editor, MenuController::EDITOR_MENU_TEMPLATE, "Editor"},
    {Menu::Own, MenuController::OWN_MENU_TEMPLATE, "Own Puzzles"},
};

// Every overlay, in the order the dump lists them.
constexpr Menu kOverlayMenus[] = {Menu::World, Menu::Options, Menu::Help, Menu::Daily, Menu::Editor, Menu::Own};

// Menu::Main has no entry; a menu not found here gets the first one, World, so that a reference
// can be returned.
const OverlayInfo& overlayInfo(Menu menu) {
    for (const auto& o : kOverlays) {
        if (o.menu == menu) return o;
    }
    return kOverlays[0];
}

}  // namespace

const char* MenuController::MenuName(Menu menu) {
    switch (menu) {
        case Menu::Main:
            return "Main";
        case Menu::World:
            return "World";
        case Menu::Options:
            return "Options";
        case Menu::Help:
            return "Help";
        case Menu::Daily:
            return "Daily";
        case Menu::Editor:
            return "Editor";
        case Menu::Own:
            return "Own";
    }
    // Reached only by a value outside the enum, since each named menu returns above.
    return "Main";
}

// The dialog guard and the bus are asserted because later methods use them without a check. The
// other controllers may be absent, and the code that needs them tests for null.
void MenuController::Start() {
    _menu = Menu::Main;
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _dialogStateController = scene.FindController<DialogStateController>("State");
    LUMKIN_ASSERT(_dialogStateController, "the dialog guard is on \"State\"");
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _puzzleCollectionController = scene.FindController<PuzzleCollectionController>("Puzzle");
    _puzzleController = scene.FindController<PuzzleController>("Puzzle");
    if (SceneObject* main = Owner().FindChild(MAIN_MENU)) _mainMenuGroup = main->Get<UiGroup>();

    scene.SetDumpSection("openedLinks", *this, [this] { return nlohmann::json(Svc().app.openedLinks); });
    scene.SetDumpSection("options", *this, [this] {
        nlohmann::json out = nlohmann::json::object();
        const auto* settings = GetScene().FindController<SettingsController>("State");
        out["custom"] = settings && settings->CustomAmbientSound();
        nlohmann::json sliders = nlohmann::json::object();
        bool enabled = false;
        if (_optionsMenuController) {
            for (std::string_view name : OptionsMenuController::SLIDERS) {
                if (const UiSlider* slider = _optionsMenuController->Slider(name)) {
                    sliders[std::string(name)] = slider->Value();
                    // True as soon as one slider can be moved.
                    enabled = enabled || slider->interactable;
                }
            }
        }
        out["sliders"] = sliders;
        out["slidersEnabled"] = enabled;
        const SceneObject* levels =
            _optionsMenuController ? _optionsMenuController->Owner().FindDescendant("Audio Levels") : nullptr;
        const UiGroup* group = levels ? levels->Get<UiGroup>() : nullptr;
        out["levelsAlpha"] = group ? group->alpha : 0.0f;
        out["waitingForReset"] = _optionsMenuController && _optionsMenuController->WaitingForResetConfirmation();
        return out;
    });
    scene.SetDumpSection("help", *this, [this] {
        const SceneObject* overlay = _helpMenuGroup ? &_helpMenuGroup->Owner() : nullptr;
        const auto* help = overlay ? overlay->Get<HelpMenuController>() : nullptr;
        // Indexed by the value of Shown(), so the order must follow that enum. Entry 0 stands for
        // no page and comes out as null.
        static constexpr const char* kPages[] = {nullptr, "HowToPlay", "Info", "Credits"};
        const char* page = help ? kPages[int(help->Shown())] : nullptr;
        // The null case is spelled out because a JSON string can't be built from a null char
        // pointer.
        return nlohmann::json{{"page", page ? nlohmann::json(page) : nlohmann::json(nullptr)}};
    });
    scene.SetDumpSection("menu", *this, [this] {
        nlohmann::json overlays = nlohmann::json::array();
        // Lists the overlays built so far, which may include hidden ones; the current one is under
        // "menu".
        for (Menu m : kOverlayMenus) {
            if (OverlayGroup(m)) overlays.push_back(MenuName(m));
        }
        auto labelText = [this](std::string_view path) {
            const SceneObject* button = GetScene().Find("Continue Button");
            const SceneObject* object = button ? button->FindChild(path) : nullptr;
            const UiText* text = object ? object->Get<UiText>() : nullptr;
            return text ? text->text : std::string();
        };
        return nlohmann::json{
            {"menu", MenuName(_menu)},
            {"isVisible", _isVisible},
            {"mainAlpha", _mainMenuGroup ? _mainMenuGroup->alpha : 0.0f},
            {"mainInteractable", _mainMenuGroup && _mainMenuGroup->interactable},
            {"overlays", overlays},
            {"continueLabels",
             {{"name", labelText("Puzzle Name")},
              {"size", labelText("Details/Size")},
              {"difficulty", labelText("Details/Difficulty")}}},
        };
    });
}

// The const_cast only lets this share groupSlot's switch; nothing is written through it. Null for
// Main and for an overlay that hasn't been opened yet.
UiGroup* MenuController::OverlayGroup(Menu menu) const {
    UiGroup* const* slot = const_cast<MenuController*>(this)->groupSlot(menu);
    return slot ? *slot : nullptr;
}

// Returns the address of the member and not its value, so that openOverlay can store a newly built
// group in it.
UiGroup** MenuController::groupSlot(Menu menu) {
    switch (menu) {
        case Menu::World:
            return &_worldMenuGroup;
        case Menu::Options:
            return &_optionsMenuGroup;
        case Menu::Help:
            return &_helpMenuGroup;
        case Menu::Daily:
            return &_dailyMenuGroup;
        case Menu::Editor:
            return &_editorMenuGroup;
        case Menu::Own:
            return &_ownMenuGroup;
        case Menu::Main:
            break;
    }
    return nullptr;
}

// Alpha moves by the frame time itself, so a full fade takes one unit of that time. The clamp
// stops it at the ends: 0.9 with a step of 0.25 becomes 1.0, not 1.15. A group not built yet is
// skipped.
void MenuController::updateAlpha(UiGroup* menuGroup, bool isVisible) {
    if (!menuGroup) return;
    const float dt = float(Svc().time.FrameTime());
    if (isVisible) {
        if (menuGroup->alpha < 1.0f) menuGroup->alpha = std::min(1.0f, menuGroup->alpha + dt);
    } else if (menuGroup->alpha > 0.0f) {
        menuGroup->alpha = std::max(0.0f, menuGroup->alpha - dt);
    }
}

// Acts only when the selected world is fully solved, and then selects the world with the smallest
// solved share: 150 of 200 (0.75) is chosen over 90 of 100 (0.9). On a tie the earlier one in
// WORLDS stays, because the comparison is strict.
void MenuController::offerUnsolvedWorld() {
    if (!_progressController || !_puzzleCollectionController) return;
    const std::string& world = _progressController->SelectedWorld();
    const int count = _puzzleCollectionController->GetPuzzleCount(world);
    if (count <= 0 || _progressController->GetSolvedCount(world) < count) return;
    std::string_view lowest;
    // Starting at 1.0 keeps finished worlds out. If all are finished, lowest stays empty and the
    // selection is left alone.
    double lowestShare = 1.0;
    for (std::string_view w : PuzzleCollectionController::WORLDS) {
        const int total = _puzzleCollectionController->GetPuzzleCount(w);
        // A world without puzzles would otherwise divide by zero.
        if (total <= 0) continue;
        const double share = double(_progressController->GetSolvedCount(w)) / double(total);
        if (share < lowestShare) {
            lowest = w;
            lowestShare = share;
        }
    }
    if (lowest.empty()) return;
    _progressController->SetSelectedWorld(lowest);
    _mediationController->Broadcast(MediationController::TOPIC_WORLD_SELECTED);
}

void MenuController::Update() {
    // Done once, on the first frame; later offers come from Show.
    if (!_offered) {
        _offered = true;
        offerUnsolvedWorld();
    }
    updateAlpha(_mainMenuGroup, _isVisible);
    const bool dialogOpen = _dialogStateController && _dialogStateController->IsDialogOpen();
    // While a dialog is open the overlays keep their alpha and their fades wait; the main menu's
    // fade goes on.
    if (!dialogOpen) {
        for (Menu m : kOverlayMenus) updateAlpha(OverlayGroup(m), _isVisible && _menu == m);
    }
    // During an unsolved puzzle the back key is not handled here. Without a board nothing counts
    // as in play.
    const bool inPlay = _puzzleController && !_puzzleController->Solved();
    if (inPlay || !Svc().input.backPressed) return;
    // The puzzle maker returns to the screen it was opened from, the list of own puzzles to the maker.
    if ((_menu == Menu::Editor || _menu == Menu::Own) && !dialogOpen) {
        LeaveOverlay();
        return;
    }
    // Under a dialog Back changes nothing, but the return still keeps the press from reaching the
    // quit below.
    if (_menu != Menu::Main) {
        Back();
        return;
    }
    // Once the puzzle has ended the key quits, also while the jar's animation still keeps the menu
    // away; never under a dialog, and never on a page, which has nothing to quit to.
    if (!dialogOpen && Svc().app.canQuit) Svc().app.Quit();
}

// Changes input only; alpha is left to Update, so a menu on its way out can't be tapped while it
// fades. Null is accepted because overlays are built late.
void MenuController::setTakesInput(UiGroup* group, bool takesInput) {
    if (!group) return;
    group->interactable = takesInput;
    group->blocksRaycasts = takesInput;
}

// Loads the puzzle that the progress has selected, then hides the menu.
void MenuController::Continue() {
    if (!_puzzleController || !_puzzleCollectionController || !_progressController) return;
    _puzzleController->LoadPuzzle(_puzzleCollectionController->GetPuzzle(_progressController->SelectedWorld(),
                                                                         _progressController->SelectedPuzzle()));
    Hide();
}

void MenuController::PlayPuzzle(Puzzle puzzle) {
    if (!_puzzleController) return;
    // Must come before Hide: Back gives the main menu its input again, and Hide then takes it
    // away. The other way round, the invisible menu would take taps over the board.
    if (IsOverlay()) Back();
    _puzzleController->LoadPuzzle(std::move(puzzle));
    Hide();
}

void MenuController::Hide() {
    _isVisible = false;
    setTakesInput(_mainMenuGroup, false);
}

void MenuController::Show() {
    _isVisible = true;
    // The puzzle just ended may have been its world's last, so the offer is made again each time
    // the menu returns.
    offerUnsolvedWorld();
    // Under an open overlay the main menu stays out of reach until the overlay is left.
    setTakesInput(_mainMenuGroup, _menu == Menu::Main);
}

// Builds the overlay as a child of this object and hands it to the overlay camera. Without that
// camera in the scene, a temporary one is used for the call.
SceneObject& MenuController::_loadMenu(std::string_view path) {
    SceneObject& menu = GetScene().Instantiate(path, &Owner());
    if (auto* camera = GetScene().FindController<OverlayCamera>("Overlay Camera")) {
        camera->Draw(menu);
    } else {
        OverlayCamera{}.Draw(menu);
    }
    return menu;
}

// Used for both the first and later openings, and also for going from one overlay to another. The
// visit is sent each time, even when the overlay already exists.
void MenuController::openOverlay(Menu menu) {
    const OverlayInfo& info = overlayInfo(menu);
    Svc().analytics.Send("screen_visit", {{"screen", info.screenName}});
    UiGroup** slot = groupSlot(menu);
    if (!slot) return;
    UiGroup*& group = *slot;
    // Only on the first opening. A template without a UiGroup is given one, since fading and input
    // both work through it.
    if (!group) {
        SceneObject& object = _loadMenu(info.templateName);
        group = object.Get<UiGroup>();
        if (!group) group = &object.Add<UiGroup>();
        if (menu == Menu::Options) _optionsMenuController = object.Get<OptionsMenuController>();
    }
    setTakesInput(_mainMenuGroup, false);
    // One overlay leads to another (the Daily screen to the editor and back): only the shown one is hit.
    for (Menu m : kOverlayMenus) {
        if (m != menu) setTakesInput(OverlayGroup(m), false);
    }
    setTakesInput(group, true);
    // Set before the broadcast, so listeners that ask for the current menu get the new one.
    _menu = menu;
    _mediationController->Broadcast(MediationController::TOPIC_MENU_CHANGED);
    // The options overlay is kept between openings, so its settings are refreshed on each one.
    if (menu == Menu::Options && _optionsMenuController) _optionsMenuController->UpdateSettings();
}

void MenuController::SelectWorld() {
    openOverlay(Menu::World);
}
void MenuController::Options() {
    openOverlay(Menu::Options);
}
void MenuController::Help() {
    openOverlay(Menu::Help);
}
void MenuController::Daily() {
    openOverlay(Menu::Daily);
}
void MenuController::MakePuzzle() {
    // Only Daily and World are remembered as the way back. Opening the maker from the list of own
    // puzzles leaves the earlier origin in place.
    if (_menu == Menu::Daily || _menu == Menu::World) _editorFrom = _menu;
    openOverlay(Menu::Editor);
}
void MenuController::OwnPuzzles() {
    openOverlay(Menu::Own);
}

// Goes one step back where Back goes straight to the main menu. For Daily, maker, own puzzles,
// leaving leads to the maker, then to Daily, then to the main menu. An open dialog blocks it.
void MenuController::LeaveOverlay() {
    if (_dialogStateController->IsDialogOpen()) return;
    if (_menu == Menu::Own) {
        openOverlay(Menu::Editor);
    } else if (_menu == Menu::Editor && _editorFrom != Menu::Main) {
        openOverlay(_editorFrom);
    } else {
        Back();
    }
}

// Returns to the main menu from whichever overlay is open, and does nothing while a dialog is
// open. The overlays lose their input here but stay built, and Update fades them out.
void MenuController::Back() {
    if (_dialogStateController->IsDialogOpen()) return;
    setTakesInput(_mainMenuGroup, true);
    for (Menu m : kOverlayMenus) setTakesInput(OverlayGroup(m), false);
    _menu = Menu::Main;
    _mediationController->Broadcast(MediationController::TOPIC_MENU_CHANGED);
}

}  // namespace lumkin
