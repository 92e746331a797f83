// The main menu on "Menu" and its overlay templates: the world menu, and the options and help overlays.

#include <string>

#include "content/Scene.h"
#include "content/UiLook.h"
#include "jar/JarPlacementController.h"
#include "menus/ContinueButtonController.h"
#include "menus/DailyMenuController.h"
#include "menus/EditorMenuController.h"
#include "menus/MenuController.h"
#include "menus/OwnPuzzlesMenuController.h"
#include "menus/WorldButtonProgressController.h"
#include "menus/WorldMenuController.h"
#include "options/HelpMenuController.h"
#include "options/OpenHyperlinks.h"
#include "options/OptionsMenuController.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

namespace {

// A label filled from the "Menu" table's pattern with the values `arguments` gives.
UiText& boundLabel(Scene& scene, SceneObject& parent, std::string name, std::string key, look::Type type,
                   std::function<std::vector<std::string>()> arguments) {
    // The text starts empty; the binding on the same object fills it in.
    UiText& label = look::Text(scene, parent, std::move(name), "", type);
    auto& binding = label.Owner().Add<UiTextBinding>();
    binding.pattern = {"Menu", std::move(key)};
    // The function is stored and not called here, so the values are read when the binding asks for
    // them and not while the menu is being built.
    binding.arguments = std::move(arguments);
    return label;
}

// A phone turned on its side: its canvas is short (WideLayout's compact shape), and an overlay's panel
// takes the screen's height and this width, its widgets in two columns.
constexpr float kCompactPanelWidth = 1880.0f;

// Where a widget stands in the compact shape of the layout above it (the overlay's or the menu's).
void compactPlace(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    // Searches upwards from the parent and records the placement in the nearest WideLayout. That
    // layout must already be on an ancestor when this is called; if there is none, the call does
    // nothing and the widget has no compact placement.
    for (SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
        if (auto* layout = o->Get<WideLayout>()) {
            // The last pair is the scale. It is always 1 here, so a widget that the wide shape
            // enlarges stands at its own size in the compact shape.
            layout->compact.push_back({&object, {anchorMin, anchorMax, pivot, position, size, {1.0f, 1.0f}}});
            return;
        }
    }
}

// The same, held by one point as look::Pin holds a widget.
void compactPin(SceneObject& object, const look::Pinned& pinned) {
    // The one point serves as both anchors and as the pivot, so the offset runs from a point of
    // the parent to the same point of the widget, and the size is absolute.
    compactPlace(object, pinned.at, pinned.at, pinned.at, pinned.offset, pinned.size);
}

// Looks the controller up at the moment of a press, so the handlers need to capture only the
// scene. The result may be null; the callers test it, and a press then does nothing.
MenuController* menuOf(Scene& scene) {
    return scene.FindController<MenuController>("Menu");
}

// The large button that plays the selected puzzle, with its caption, the puzzle's name and its
// details. The controller on the button holds the selection, and the three bound labels read their
// values from it.
void buildContinueButton(Scene& scene, SceneObject& parent) {
    const Localization& strings = scene.Svc().strings;
    SceneObject& button = look::PillButton(scene, parent, "Continue Button", [&scene] {
        if (auto* menu = menuOf(scene)) menu->Continue();
    });
    // Spans 560 to 920 above the bottom, which leaves 10 below the "All Solved" line at 930 and 30
    // above the row of buttons that ends at 530.
    look::Pin(button, {.at = look::BOTTOM, .offset = {0.0f, 560.0f}, .size = {940.0f, 360.0f}});
    auto& controller = button.Add<ContinueButtonController>();
    // Above the button once the whole game is solved: continuing then plays a puzzle again.
    UiText& all = look::Text(scene, parent, "All Solved", strings.Get("Menu", "AllSolved"), look::Type::Caption);
    look::Pin(all.Owner(), {.at = look::BOTTOM, .offset = {0.0f, 930.0f}, .size = {940.0f, 70.0f}});
    // Hidden until the controller, which gets the object on the next line, shows it. The line is a
    // child of the button's parent and not of the button, which is also why buildMainMenu can find
    // it by name among the safe area's children.
    all.Owner().SetActive(false);
    controller.AllSolvedMarker = &all.Owner();

    UiText& caption = look::Text(scene, button, "Caption", strings.Get("Menu", "Continue"), look::Type::Title);
    look::Place(caption.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {-120.0f, 100.0f});
    // The label's function holds the controller by reference. That works because the controller
    // sits on the button, the label's own parent.
    UiText& name = boundLabel(scene, button, "Puzzle Name", "PuzzleName", look::Type::Label, [&controller] {
        return std::vector<std::string>{controller.SelectedWorldName, controller.SelectedPuzzleName()};
    });
    // The button's 360 units are shared out from the top as the caption at 330 to 230, this name
    // at 222 to 158 and the details at 152 to 40. Making one taller means moving its neighbours.
    look::Place(name.Owner(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 190.0f}, {-40.0f, 64.0f});
    name.bold = false;

    SceneObject& details = scene.Create("Details", &button);
    look::Place(details, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {-120.0f, 112.0f});
    // One row each, so that both keep the one size of their role in every language.
    UiText& size = boundLabel(scene, details, "Size", "Size", look::Type::Caption,
                              [&controller] { return std::vector<std::string>{controller.SelectedPuzzleSize}; });
    // The size takes the upper half of the details and the difficulty the lower half, 56 units
    // each, so neither can run into the other.
    look::Place(size.Owner(), {0.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    size.bold = false;
    size.color = look::INK_SOFT;
    UiText& difficulty = boundLabel(scene, details, "Difficulty", "Difficulty", look::Type::Caption, [&controller] {
        return std::vector<std::string>{controller.SelectedPuzzleDifficulty};
    });
    look::Place(difficulty.Owner(), {0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    difficulty.bold = false;
    difficulty.color = look::INK_SOFT;
}

// Builds the main screen in its upright shape and then lists two more placements for the same
// widgets. The widgets have to be created before the lists, which find them by name, and the
// WideLayout has to be on the safe area before anything is placed for the compact shape.
void buildMainMenu(Scene& scene, SceneObject& menu) {
    const Localization& strings = scene.Svc().strings;
    SceneObject& main = scene.Create(std::string(MenuController::MAIN_MENU), &menu);
    auto& canvas = main.Add<Canvas>();
    canvas.sortingOrder = UiOrder::MENU;
    // Its captions as readable as the overlays' text, which is drawn over it.
    canvas.legibleFontSize = look::FontSize(look::Type::Caption);
    look::Stretch(main);
    // Fades in over the first second, as it does whenever a puzzle ends.
    main.Add<UiGroup>().alpha = 0.0f;
    SceneObject& safe = scene.Create("SafeArea", &main);
    look::Stretch(safe);
    safe.Add<SafeAreaFitter>();

    SceneObject& title = scene.Create("Title", &safe);
    look::Pin(title, {.at = look::TOP, .offset = {0.0f, -110.0f}, .size = {860.0f, 390.0f}});
    auto& lettering = title.Add<UiImage>();
    lettering.sprite = "Images/title";
    lettering.fit = ImageFit::Fit;
    // The lettering is only a picture and must not take presses.
    lettering.raycastTarget = false;

    buildContinueButton(scene, safe);
    SceneObject& worlds =
        look::TextButton(scene, safe, "Select World Button", strings.Get("Menu", "SelectWorld"), [&scene] {
            if (auto* m = menuOf(scene)) m->SelectWorld();
        });
    // The four small buttons form two columns of 416 units, 222 either side of the middle: -430 to
    // -14 and 14 to 430. That leaves a gap of 28 and makes the pair 860 wide, as wide as the
    // title.
    look::Pin(worlds, {.at = look::BOTTOM, .offset = {-222.0f, 370.0f}, .size = {416.0f, 160.0f}});
    SceneObject& daily = look::TextButton(scene, safe, "Daily Button", strings.Get("Menu", "Daily"), [&scene] {
        if (auto* m = menuOf(scene)) m->Daily();
    });
    look::Pin(daily, {.at = look::BOTTOM, .offset = {222.0f, 370.0f}, .size = {416.0f, 160.0f}});
    SceneObject& options = look::TextButton(scene, safe, "Options Button", strings.Get("Menu", "Options"), [&scene] {
        if (auto* m = menuOf(scene)) m->Options();
    });
    look::Pin(options, {.at = look::BOTTOM, .offset = {-222.0f, 190.0f}, .size = {416.0f, 150.0f}});
    SceneObject& help = look::TextButton(scene, safe, "Help Button", strings.Get("Menu", "Help"), [&scene] {
        if (auto* m = menuOf(scene)) m->Help();
    });
    look::Pin(help, {.at = look::BOTTOM, .offset = {222.0f, 190.0f}, .size = {416.0f, 150.0f}});

    // On a landscape screen the title and the buttons stand larger in a column on the left, the jar on
    // the right (JarPlacementController) and each has room.
    auto& wide = safe.Add<WideLayout>();
    // The horizontal anchor of the menu's column as a share of the screen's width. It comes from
    // the jar's placement, so that the menu and the jar keep to their own sides together.
    constexpr float column = JarPlacementController::WIDE_MENU_CENTRE;
    // The scale of the widgets in the wide shape. It enlarges a widget but not the offset to its
    // neighbour, so the sideways offsets below are multiplied by it as well: 222 becomes about
    // 262, and the gap of 28 grows to about 33.
    constexpr float grow = 1.18f;
    const Vec2 bottom{column, 0.0f}, top{column, 1.0f};
    constexpr Vec2 BOTTOM = look::BOTTOM;
    // Records the wide placement of a child of the safe area. The name must be exactly the one
    // given when the widget was created, since that is the only link between the two.
    auto entry = [&](const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
        wide.entries.push_back({safe.FindChild(name), {anchor, anchor, pivot, position, size, {grow, grow}}});
    };
    entry("Title", top, {0.5f, 1.0f}, {0.0f, -70.0f}, {980.0f, 440.0f});
    entry("All Solved", bottom, {0.5f, 0.0f}, {0.0f, 1100.0f}, {940.0f, 70.0f});
    // The heights count the scale, which grows upwards from the bottom pivot: 360 * 1.18 is about
    // 425, so this button ends near 1085, under the "All Solved" line at 1100. In the same way the
    // row at 430 ends near 619 and the row at 200 at 377.
    entry("Continue Button", bottom, {0.5f, 0.0f}, {0.0f, 660.0f}, {940.0f, 360.0f});
    entry("Select World Button", bottom, {0.5f, 0.0f}, {-222.0f * grow, 430.0f}, {416.0f, 160.0f});
    entry("Daily Button", bottom, {0.5f, 0.0f}, {222.0f * grow, 430.0f}, {416.0f, 160.0f});
    entry("Options Button", bottom, {0.5f, 0.0f}, {-222.0f * grow, 200.0f}, {416.0f, 150.0f});
    entry("Help Button", bottom, {0.5f, 0.0f}, {222.0f * grow, 200.0f}, {416.0f, 150.0f});
    // A phone on its side: the buttons at their own size from the bottom up, the title in what is left.
    auto low = [&](const char* name, Vec2 position, Vec2 size) {
        // The compact counterpart of entry: the same column and the bottom edge, but at the
        // widget's own size. A name that is not found is skipped.
        if (SceneObject* object = safe.FindChild(name)) compactPlace(*object, bottom, bottom, BOTTOM, position, size);
    };
    // Anchored to both the bottom and the top, so the height is the screen's less 850. With its
    // top 30 below the edge, the title always ends 820 above the bottom, exactly where the "All
    // Solved" line (750 to 820) begins.
    compactPlace(title, bottom, top, look::TOP, {0.0f, -30.0f}, {860.0f, -850.0f});
    low("All Solved", {0.0f, 750.0f}, {940.0f, 70.0f});
    // The stack is tighter than in the upright shape: the lower row runs from 30 to 180, the upper
    // one from 205 to 365, and this button from 380 to 740, with 10 left below the "All Solved"
    // line.
    low("Continue Button", {0.0f, 380.0f}, {940.0f, 360.0f});
    low("Select World Button", {-222.0f, 205.0f}, {416.0f, 160.0f});
    low("Daily Button", {222.0f, 205.0f}, {416.0f, 160.0f});
    low("Options Button", {-222.0f, 30.0f}, {416.0f, 150.0f});
    low("Help Button", {222.0f, 30.0f}, {416.0f, 150.0f});
}

// An overlay's root: full screen, faded in by the menu, its panel and title, and a round back button.
SceneObject& overlayRoot(Scene& scene, SceneObject& root, const std::string& title, const char* backName,
                         std::function<void()> back, float panelHeight) {
    // Shared by the six overlay builders. It puts the frame on the root the template was given and
    // returns the panel, to which the builder adds its own widgets. Two of them later look up the
    // child named "Title" to place it again, so that name must stay.
    look::Stretch(root);
    auto& group = root.Add<UiGroup>();
    group.alpha = 0.0f;
    SceneObject& safe = scene.Create("SafeArea", &root);
    look::Stretch(safe);
    safe.Add<SafeAreaFitter>();
    SceneObject& panel = look::Panel(scene, safe, "Panel");
    look::Pin(panel, {.at = look::TOP, .offset = {0.0f, -60.0f}, .size = {1020.0f, panelHeight}});
    // Over the menu's column on a landscape screen, the jar beside it in sight.
    const Vec2 column{JarPlacementController::WIDE_MENU_CENTRE, 1.0f};
    // This layout on the safe area is what compactPlace finds when a builder places widgets of the
    // panel. It must therefore be added here, before the panel is handed back.
    safe.Add<WideLayout>().entries.push_back(
        {&panel, {column, column, {0.5f, 1.0f}, {0.0f, -60.0f}, {1020.0f, panelHeight}, {1.0f, 1.0f}}});
    // On a phone on its side: the screen's height, and room for two columns.
    compactPlace(panel, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {kCompactPanelWidth, -40.0f});
    UiText& heading = look::Text(scene, panel, "Title", title, look::Type::Title);
    // Clear of the back button (70 to 220 from the left).
    look::Place(heading.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {250.0f, -70.0f}, {-250.0f - 70.0f, 130.0f});
    SceneObject& backButton = look::IconButton(scene, panel, backName, "Images/ui-icon-back", std::move(back));
    // Spans 70 to 220 from the left and 60 to 210 from the top. The widgets below the title start
    // at 200 or lower, on the sides or in rows that leave this corner free.
    look::Pin(backButton, {.at = look::TOP_LEFT, .offset = {70.0f, -60.0f}, .size = {150.0f, 150.0f}});
    return panel;
}

// One button for each world, with its name, size, difficulty, progress and two marks, and a last
// button that opens the puzzle maker. The controller is added before the panel, because the back
// button's handler refers to it.
void buildWorldMenu(SceneObject& root) {
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    auto& controller = root.Add<WorldMenuController>();
    SceneObject& panel = overlayRoot(
        scene, root, strings.Get("Menu", "WorldsTitle"), "World Back Button", [&controller] { controller.Back(); },
        1810.0f);
    // Under the seven worlds, which keep their places.
    SceneObject& make =
        look::TextButton(scene, panel, "World Make Puzzle Button", strings.Get("Daily", "Make"), [&scene] {
            // The maker is opened by the main menu's controller and not by this overlay's own,
            // hence the lookup.
            if (auto* m = menuOf(scene)) m->MakePuzzle();
        });
    // Seven worlds at steps of 198 from 250 end at 250 + 6 * 198 + 190 = 1628, so this button
    // starts 12 below them and ends at 1764 in a panel of 1810. Another world would not fit
    // without new numbers.
    look::Pin(make, {.at = look::TOP, .offset = {0.0f, -1640.0f}, .size = {940.0f, 124.0f}});
    float y = -250.0f;
    // On a phone on its side, two columns of worlds, in order down the first and then the second.
    const size_t rows = (PuzzleCollectionController::WORLDS.size() + 1) / 2;
    // The maker takes the slot after the last world, level with its row.
    const size_t makeSlot = PuzzleCollectionController::WORLDS.size();
    // With seven worlds there are four rows, and slot 7 falls in the second column's last row. The
    // extra 17 is half of 184 - 150: it centres this lower button on the world button beside it,
    // both with their middle 887 below the top.
    compactPin(make, {.at = look::TOP,
                      .offset = {makeSlot < rows ? -440.0f : 440.0f, -225.0f - 190.0f * float(makeSlot % rows) - 17.0f},
                      .size = {840.0f, 150.0f}});
    size_t index = 0;
    for (std::string_view world : PuzzleCollectionController::WORLDS) {
        // A string of its own for the handler to copy. The same name is also the key into the
        // translations and into the size and difficulty tables, so the entries of WORLDS must
        // match those keys exactly.
        const std::string name(world);
        SceneObject& button =
            look::PillButton(scene, panel, name + " Button", [&controller, name] { controller.SelectWorld(name); });
        look::Pin(button, {.at = look::TOP, .offset = {0.0f, y}, .size = {940.0f, 190.0f}});
        // The buttons are 190 high, so a step of 198 leaves 8 between them.
        y -= 198.0f;
        // The first column is filled before the second. With seven worlds, numbers 0 to 3 go left
        // and 4 to 6 right; number 5 stands on the right in row 1, 415 below the top.
        const float x = index < rows ? -440.0f : 440.0f;
        compactPin(button,
                   {.at = look::TOP, .offset = {x, -225.0f - 190.0f * float(index % rows)}, .size = {840.0f, 184.0f}});
        ++index;

        // Shown on the world the continue button plays.
        SceneObject& marker = scene.Create("Selected", &button);
        // Covers the whole button. The mark is handed to the progress controller below, which gets
        // one for each world.
        look::Place(marker, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto& glow = marker.Add<UiImage>();
        glow.sprite = "Images/ui-selected";
        glow.sliceBorder = 60.0f;
        glow.raycastTarget = false;

        UiText& label = look::Text(scene, button, "Name", strings.Get("Environments", name), look::Type::Label);
        // The name across the top row, beside the mark of a finished world.
        look::Place(label.Owner(), {0.0f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {50.0f, -18.0f},
                    {-50.0f - 150.0f, -10.0f});
        label.alignment = TextAlign::Left;
        SceneObject& finished = scene.Create("Finished", &button);
        // Centred 100 from the right edge and 72 wide, so it takes 64 to 136 from that edge. The
        // name's box stops 150 short of it and so never reaches the mark.
        look::Place(finished, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {-100.0f, 38.0f}, {72.0f, 72.0f});
        auto& tick = finished.Add<UiImage>();
        tick.sprite = "Images/ui-icon-fix";
        tick.color = look::INK;
        tick.raycastTarget = false;
        // Starts hidden; the progress controller gets the pointer below.
        finished.SetActive(false);
        // Both tables need an entry for each world in WORLDS, and the "Environments" strings need
        // a matching "Size/" and "Difficulty/" key for the value found there.
        const std::string size = strings.Get("Environments", "Size/" + PuzzleCollectionController::PuzzleSize.at(name));
        const std::string level =
            strings.Get("Environments", "Difficulty/" + PuzzleCollectionController::PuzzleDifficulty.at(name));
        // The tutorial is one thing, not a size and a difficulty.
        const std::string details =
            size == level ? size : Localization::Format(strings.Get("Menu", "WorldDetails"), {size, level});
        // The details and the count share the bottom row, each on one line.
        UiText& detail = look::Text(scene, button, "Details", details, look::Type::Caption);
        // The bottom row is split at 60 per cent. On a button 940 wide the details run from 50 to
        // 554 and the count from 574 to 890, which leaves 20 between them.
        look::Place(detail.Owner(), {0.0f, 0.0f}, {0.6f, 0.5f}, {0.0f, 0.5f}, {50.0f, 26.0f}, {-60.0f, -10.0f});
        detail.alignment = TextAlign::Left;
        detail.bold = false;
        detail.color = look::INK_SOFT;

        UiText& count = look::Text(scene, button, "Progress", "", look::Type::Caption);
        SceneObject& progress = count.Owner();
        look::Place(progress, {0.6f, 0.0f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-50.0f, 26.0f}, {-60.0f, -10.0f});
        count.alignment = TextAlign::Right;
        // Computes the counts for one world. It sits on the same object as the text and its
        // binding, so the reference the binding captures lasts as long as the binding does.
        auto& counter = progress.Add<WorldButtonProgressController>();
        counter.WorldName = name;
        counter.SelectedMarker = &marker;
        counter.FinishedMarker = &finished;
        auto& binding = progress.Add<UiTextBinding>();
        binding.pattern = {"Menu", "WorldProgress"};
        // Reads the counts at each refresh, in the order the pattern expects: solved, then total.
        // Both are turned into text because the pattern takes strings.
        binding.arguments = [&counter] {
            return std::vector<std::string>{std::to_string(counter.SolvedCount), std::to_string(counter.PuzzleCount)};
        };
    }
}

// The switch for custom audio with its note, six channel sliders, and the reset button. The
// widgets report to the controller, which is added first because their handlers refer to it.
void buildOptionsMenu(SceneObject& root) {
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    auto& controller = root.Add<OptionsMenuController>();
    // A table and a key, not finished text, unlike the captions below, which are looked up while
    // building.
    controller.LocalizedResetProgressConfirmationString = {"Options", "ResetQuestion"};
    SceneObject& panel = overlayRoot(
        scene, root, strings.Get("Options", "Title"), "Options Back Button", [&controller] { controller.Back(); },
        1640.0f);

    UiText& customLabel = look::Text(scene, panel, "Custom Label", strings.Get("Options", "Custom"), look::Type::Label);
    look::Place(customLabel.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {80.0f, -250.0f}, {-326.0f, 100.0f});
    customLabel.alignment = TextAlign::Left;
    UiToggle& toggle = look::Toggle(scene, panel, "Custom Audio Toggle");
    look::Pin(toggle.Owner(), {.at = look::TOP_RIGHT, .offset = {-80.0f, -252.0f}, .size = {176.0f, 96.0f}});
    // The new value is dropped: the controller learns that the switch was pressed, not what it was
    // set to.
    toggle.onValueChanged = [&controller](bool) { controller.CustomAudioTogglePressed(); };
    UiText& note = look::Text(scene, panel, "Custom Note", strings.Get("Options", "CustomNote"), look::Type::Body);
    // Room for four lines: the note keeps the body size in every language.
    look::Place(note.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -356.0f}, {-160.0f, 210.0f});
    // On a phone on its side: the switch, its note and the reset on the left, the levels on the right.
    compactPlace(customLabel.Owner(), look::TOP_LEFT, look::TOP_LEFT, look::TOP_LEFT, {80.0f, -250.0f},
                 {710.0f, 100.0f});
    // Anchored to the panel's left but held by its own right corner, so 980 is where the switch
    // ends. It starts at 804, clear of the label, which ends at 790.
    compactPlace(toggle.Owner(), look::TOP_LEFT, look::TOP_LEFT, look::TOP_RIGHT, {980.0f, -252.0f}, {176.0f, 96.0f});
    compactPlace(note.Owner(), look::TOP_LEFT, look::TOP_LEFT, look::TOP_LEFT, {80.0f, -370.0f}, {880.0f, 420.0f});

    SceneObject& levels = scene.Create("Audio Levels", &panel);
    look::Place(levels, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -570.0f}, {0.0f, 800.0f});
    // One group over the six rows, so that they can be faded or switched off together.
    levels.Add<UiGroup>();
    // Held by the right edge and 1000 narrower than the panel, so on the compact panel of 1880 the
    // sliders take 1000 to 1880, beside the left column, which ends at 980.
    compactPlace(levels, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -240.0f}, {-1000.0f, 800.0f});
    // In the order the players' ears meet them: the lighter voices first.
    const char* rows[] = {"Birds", "Crickets", "Owl", "Water", "Rain", "Wind"};
    float y = -20.0f;
    // The channel's name does three jobs: it names the objects, it is the key of the label in the
    // "Options" strings, and it is what the controller is told when the level changes. Renaming
    // one here needs the same change in the strings and the controller.
    for (const char* channel : rows) {
        UiText& name = look::Text(scene, levels, std::string(channel) + " Label", strings.Get("Options", channel),
                                  look::Type::Body);
        look::Pin(name.Owner(), {.at = look::TOP_LEFT, .offset = {80.0f, y}, .size = {300.0f, 96.0f}});
        name.alignment = TextAlign::Left;
        UiSlider& slider = look::Slider(scene, levels, std::string(channel) + " Slider");
        look::Pin(slider.Owner(), {.at = look::TOP_RIGHT, .offset = {-80.0f, y}, .size = {560.0f, 96.0f}});
        compactPin(name.Owner(), {.at = look::TOP_LEFT, .offset = {60.0f, y}, .size = {240.0f, 96.0f}});
        // Inside the compact width of 880, the label takes 60 to 300 and the slider 400 to 820.
        compactPin(slider.Owner(), {.at = look::TOP_RIGHT, .offset = {-60.0f, y}, .size = {420.0f, 96.0f}});
        // An owned copy, so that each slider's handler carries its own channel.
        const std::string key(channel);
        slider.onValueChanged = [&controller, key](float) { controller.AudioLevelChanged(key); };
        // Rows of 96 with 32 between them. The sixth starts at 660 and ends at 756, inside the 800
        // given to the group; a seventh would not fit.
        y -= 128.0f;
    }

    SceneObject& reset = look::TextButton(scene, panel, "Reset Progress Button", strings.Get("Options", "Reset"),
                                          [&controller] { controller.ResetProgressPressed(); });
    // Its top is 230 above the bottom of the 1640 panel, 1410 from the top, which leaves 40 below
    // the sliders' area that ends at 1370.
    look::Pin(reset, {.at = look::BOTTOM, .offset = {0.0f, 80.0f}, .size = {680.0f, 150.0f}});
    // Held by the middle of its lower edge at 500 from the left, so it spans 150 to 850 and stays
    // within the left column.
    compactPlace(reset, look::BOTTOM_LEFT, look::BOTTOM_LEFT, look::BOTTOM, {500.0f, 80.0f}, {700.0f, 150.0f});
}

// A tab of the help menu: its picture is a soft highlight that the menu shows on the chosen page's tab.
SceneObject& helpTab(Scene& scene, SceneObject& parent, const char* name, const std::string& caption, float x,
                     std::function<void()> onClick, bool chosen) {
    // The chosen flag only sets the highlight the tab starts with. It must agree with the page
    // that starts shown, because nothing here ties a tab to its page.
    SceneObject& tab = scene.Create(name, &parent);
    look::Pin(tab, {.at = look::TOP, .offset = {x, -230.0f}, .size = {316.0f, 120.0f}});
    // On a phone on its side the tabs share the title's row, at its right.
    compactPin(tab, {.at = look::TOP_RIGHT, .offset = {-386.0f + x, -75.0f}, .size = {316.0f, 120.0f}});
    auto& highlight = tab.Add<UiImage>();
    highlight.sprite = "Images/ui-button";
    highlight.sliceBorder = 56.0f;
    // A tab that is not chosen keeps its picture at zero alpha, so moving the highlight takes
    // nothing more than a change of alpha.
    highlight.color = {1.0f, 1.0f, 1.0f, chosen ? 0.2f : 0.0f};
    tab.Add<UiButton>().onClick = std::move(onClick);
    UiText& label = look::Text(scene, tab, "Label", caption, look::Type::Caption);
    look::Stretch(label.Owner()).sizeDelta = {-6.0f, -20.0f};
    return tab;
}

// A help page: a scroll view with its own group, an optional row of pictures, and the page's text.
void helpPage(Scene& scene, SceneObject& panel, const char* name, const std::string& text,
              std::vector<const char*> pictures, bool shown) {
    // The pages are built on top of each other in the same place, and their groups decide which
    // one is seen. Switching pages therefore never rebuilds or moves anything.
    UiScrollView& view = look::ScrollView(scene, panel, name);
    // The view starts 60 above the panel's bottom and is 420 shorter than the panel, so its top is
    // 360 below the panel's, just under the tabs, which end at 350. In the compact shape it is 290
    // shorter and starts 230 below the top, under tabs that end at 195.
    look::Place(view.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {-110.0f, -420.0f});
    compactPlace(view.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {-110.0f, -290.0f});
    auto& group = view.Owner().Add<UiGroup>();
    group.alpha = shown ? 1.0f : 0.0f;
    // Goes together with the alpha: a page that was only transparent would still take the presses
    // and drags meant for the page shown in the same place.
    group.interactable = group.blocksRaycasts = shown;
    float top = -20.0f;
    if (!pictures.empty()) {
        // The row is shared equally, and each picture gives up 20 of its share as a gap: three
        // pictures are about 267 wide in shares of about 287, and a single one is 840 wide.
        const float width = 860.0f / float(pictures.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            SceneObject& picture = scene.Create("Picture", view.content);
            look::Pin(
                picture,
                {.at = look::TOP_LEFT, .offset = {30.0f + width * float(i), top}, .size = {width - 20.0f, 200.0f}});
            auto& art = picture.Add<UiImage>();
            art.sprite = pictures[i];
            art.fit = ImageFit::Fit;
            art.raycastTarget = false;
            // On a phone on its side: down the left of the text.
            compactPin(picture,
                       {.at = look::TOP_LEFT, .offset = {30.0f, -20.0f - 230.0f * float(i)}, .size = {400.0f, 200.0f}});
        }
        // Moves the text below the pictures: they end at 220, and the text starts at 250. Without
        // pictures it starts at 20.
        top -= 230.0f;
    }
    UiRichText& label = look::Paragraph(scene, *view.content, "Text", text, look::Type::Body);
    look::Place(label.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, top}, {-60.0f, 400.0f});
    // Held by the right edge. With pictures the text gives up 460 on the left, for a column that
    // ends at 430; without them it keeps a margin of 30 on both sides. Since the pictures are
    // beside it now, it starts at the top in either case.
    compactPlace(label.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -20.0f},
                 {pictures.empty() ? -60.0f : -490.0f, 400.0f});
    auto& links = label.Owner().Add<OpenHyperlinks>();
    // The links get the group of their own page, which tells a hidden page from the one shown, as
    // the pages lie on top of each other.
    links.UiGroup = &group;
    // The page's text is of unknown length and differs between languages, so the view is given the
    // paragraph to fit to and not a fixed height.
    view.fitTo = &label;
}

// Three tabs and three pages. The first tab starts highlighted and the first page shown; these two
// choices are made in separate calls and have to be changed together.
void buildHelpMenu(SceneObject& root) {
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    auto& controller = root.Add<HelpMenuController>();
    SceneObject& panel = overlayRoot(
        scene, root, strings.Get("Help", "Title"), "Help Back Button", [&controller] { controller.Back(); }, 1760.0f);
    // Short of the tabs beside it.
    compactPlace(*panel.FindChild("Title"), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {250.0f, -70.0f},
                 {-1280.0f, 130.0f});
    // The offsets -316, 0 and 316 equal the tabs' width, so the tabs touch and fill 948 of the
    // panel's 1020. In the compact shape the last one ends 70 from the right edge and the first
    // begins 1018 from it, 12 beyond the end of the title.
    helpTab(
        scene, panel, "How To Play Button", strings.Get("Help", "HowToPlay"), -316.0f,
        [&controller] { controller.HowToPlayPressed(); }, true);
    helpTab(
        scene, panel, "Info Button", strings.Get("Help", "Info"), 0.0f, [&controller] { controller.InfoPressed(); },
        false);
    helpTab(
        scene, panel, "Credits Button", strings.Get("Help", "Credits"), 316.0f,
        [&controller] { controller.CreditsPressed(); }, false);
    helpPage(scene, panel, "How To Play Scroll View", strings.Get("Help", "HowToPlayText"),
             {"Images/tutorial-1", "Images/tutorial-2", "Images/tutorial-4"}, true);
    helpPage(scene, panel, "Info Scroll View", strings.Get("Help", "InfoText"), {"Images/jar"}, false);
    helpPage(scene, panel, "Credits Scroll View", strings.Get("Help", "CreditsText"), {"Images/title"}, false);
}

// The puzzle of the day: the date and its sort of puzzle, the streak, this month's calendar, playing
// today's puzzle and opening a code from the clipboard.
void buildDailyMenu(SceneObject& root) {
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    // The widgets that change are left empty here and handed to this controller as pointers. Each
    // pointer must be set before the builder ends, as the controller has no other link to them in
    // this code.
    auto& controller = root.Add<DailyMenuController>();
    SceneObject& panel = overlayRoot(
        scene, root, strings.Get("Daily", "Title"), "Daily Back Button", [&controller] { controller.Back(); }, 1760.0f);
    // Makes one line of text under the title and returns its address for the controller. The text
    // shrinks if it is too long, because the three lines stand close together and have no room to
    // wrap.
    auto line = [&](const char* name, look::Type type, float y) {
        UiText& text = look::Text(scene, panel, name, "", type);
        look::Place(text.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {-160.0f, 80.0f});
        text.shrinkToFit = true;
        return &text;
    };
    controller.DateLabel = line("Date", look::Type::Caption, -220.0f);
    controller.PlanLabel = line("Plan", look::Type::Body, -300.0f);
    controller.StreakLabel = line("Streak", look::Type::Label, -390.0f);
    // On a phone on its side: the day and the buttons on the left, the calendar on the right.
    compactPin(controller.DateLabel->Owner(),
               {.at = look::TOP_LEFT, .offset = {80.0f, -230.0f}, .size = {760.0f, 80.0f}});
    compactPin(controller.PlanLabel->Owner(),
               {.at = look::TOP_LEFT, .offset = {80.0f, -310.0f}, .size = {760.0f, 80.0f}});
    compactPin(controller.StreakLabel->Owner(),
               {.at = look::TOP_LEFT, .offset = {80.0f, -400.0f}, .size = {760.0f, 80.0f}});

    SceneObject& calendar = scene.Create("Calendar", &panel);
    // The width is seven cells of 124. The calendar starts at 490, 20 below the streak line, which
    // ends at 470.
    look::Pin(calendar, {.at = look::TOP, .offset = {0.0f, -490.0f}, .size = {868.0f, 800.0f}});
    // On the compact panel of 1880 it takes 952 to 1820, to the right of the buttons, which end at
    // 900.
    compactPin(calendar, {.at = look::TOP_RIGHT, .offset = {-60.0f, -200.0f}, .size = {868.0f, 800.0f}});
    UiText& month = look::Text(scene, calendar, "Month", "", look::Type::Body);
    look::Place(month.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 70.0f});
    controller.MonthLabel = &month;
    constexpr float cell = 124.0f;
    // The headings use the same column numbers, 0 to 6, as the day cells below, and the keys
    // "Short/0" to "Short/6". The strings must list the weekdays in the order the controller fills
    // the columns.
    for (int d = 0; d < 7; ++d) {
        UiText& head = look::Text(scene, calendar, "Weekday " + std::to_string(d),
                                  strings.Get("Daily", "Short/" + std::to_string(d)), look::Type::Body);
        look::Pin(head.Owner(), {.at = look::TOP_LEFT, .offset = {d * cell, -80.0f}, .size = {cell, 70.0f}});
        head.color = look::INK_SOFT;
    }
    for (int c = 0; c < DailyMenuController::CALENDAR_CELLS; ++c) {
        SceneObject& day = scene.Create("Day " + std::to_string(c), &calendar);
        // The remainder gives the column and the quotient the week: cell 9 stands in column 2 of
        // row 1, at 248 across and 256 down. Rows are 96 apart and cells 92 high, which leaves 4
        // between weeks.
        look::Place(day, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {(c % 7) * cell, -160.0f - (c / 7) * 96.0f},
                    {cell, 92.0f});
        SceneObject& mark = scene.Create("Solved", &day);
        // Smaller than the cell of 124 by 92, so the marks of neighbouring days do not touch.
        look::Place(mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 88.0f});
        auto& glow = mark.Add<UiImage>();
        glow.sprite = "Images/ui-selected";
        glow.sliceBorder = 40.0f;
        glow.raycastTarget = false;
        mark.SetActive(false);
        UiText& number = look::Text(scene, day, "Number", "", look::Type::Body);
        look::Stretch(number.Owner());
        // The number and the mark are stored under the same index, so entry c of both arrays
        // belongs to the same day cell. The number is kept as a text to write to, the mark as an
        // object to switch on and off.
        controller.Days[size_t(c)] = &number;
        controller.Marks[size_t(c)] = &mark;
    }

    SceneObject& play = look::PillButton(scene, panel, "Play Today Button", [&controller] { controller.PlayToday(); });
    // Ends 520 above the bottom. A sixth week of the calendar would end 1222 below the top, which
    // is 538 above the bottom of the 1760 panel, so there are only 18 units to spare.
    look::Place(play, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 370.0f}, {860.0f, 150.0f});
    UiText& caption = look::Text(scene, play, "Caption", "", look::Type::Label);
    look::Place(caption.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-100.0f, -40.0f});
    caption.shrinkToFit = true;
    controller.PlayCaption = &caption;
    SceneObject& code = look::TextButton(scene, panel, "Enter Code Button", strings.Get("Daily", "EnterCode"),
                                         [&controller] { controller.OpenCode(); });
    look::Place(code, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {-222.0f, 70.0f}, {416.0f, 130.0f});
    SceneObject& share = look::TextButton(scene, panel, "Share Button", strings.Get("Daily", "Share"),
                                          [&controller] { controller.ShareToday(); });
    look::Place(share, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {222.0f, 70.0f}, {416.0f, 130.0f});
    // Making a puzzle leaves this overlay, so the main menu's controller is asked and not the
    // daily one.
    SceneObject& make = look::TextButton(scene, panel, "Make Puzzle Button", strings.Get("Daily", "Make"), [&scene] {
        if (auto* m = menuOf(scene)) m->MakePuzzle();
    });
    look::Place(make, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 220.0f}, {860.0f, 130.0f});
    // The compact rows are 15 apart: the pair at the bottom ends at 180, the maker runs from 195
    // to 325, and this button from 340 to 490. The pair spans 60 to 900, as wide as the buttons
    // above it.
    compactPin(play, {.at = look::BOTTOM_LEFT, .offset = {60.0f, 340.0f}, .size = {840.0f, 150.0f}});
    compactPin(make, {.at = look::BOTTOM_LEFT, .offset = {60.0f, 195.0f}, .size = {840.0f, 130.0f}});
    compactPin(code, {.at = look::BOTTOM_LEFT, .offset = {60.0f, 50.0f}, .size = {410.0f, 130.0f}});
    compactPin(share, {.at = look::BOTTOM_LEFT, .offset = {490.0f, 50.0f}, .size = {410.0f, 130.0f}});

    // Over the buttons while a code is typed: what is typed, pasting and opening it.
    SceneObject& entry = look::Panel(scene, panel, "Code Entry");
    // As wide as the panel and 560 high, so it covers the four buttons, the highest of which ends
    // at 520. The compact size of 920 by 560 does the same for buttons that reach 900 across and
    // 490 up.
    look::Place(entry, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {1020.0f, 560.0f});
    compactPin(entry, {.at = look::BOTTOM_LEFT, .offset = {0.0f, 0.0f}, .size = {920.0f, 560.0f}});
    UiText& heading = look::Text(scene, entry, "Title", strings.Get("Daily", "CodeTitle"), look::Type::Label);
    // Stops 240 before the right edge; the close button begins 200 before it.
    look::Place(heading.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {90.0f, -70.0f}, {-90.0f - 240.0f, 90.0f});
    heading.alignment = TextAlign::Left;
    SceneObject& close = look::IconButton(scene, entry, "Close Code Button", "Images/ui-icon-close",
                                          [&controller] { controller.CloseCode(); });
    look::Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-70.0f, -50.0f}, {130.0f, 130.0f});
    SceneObject& field = scene.Create("Code Box", &entry);
    look::Place(field, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -190.0f}, {880.0f, 130.0f});
    // The entry is 100 narrower in the compact shape, and so is the box, which keeps its margin of
    // 70 on both sides.
    compactPin(field, {.at = look::TOP, .offset = {0.0f, -190.0f}, .size = {780.0f, 130.0f}});
    auto& frame = field.Add<UiImage>();
    frame.sprite = "Images/ui-selected";
    frame.sliceBorder = 40.0f;
    frame.raycastTarget = false;
    // The hint and the typed code fill the same rectangle. The controller gets the hint as an
    // object, which it can hide as a whole, and the code as a text, which it can write to.
    UiText& hint = look::Text(scene, field, "Code Hint", strings.Get("Daily", "CodeHint"), look::Type::Caption);
    look::Place(hint.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-60.0f, 0.0f});
    hint.bold = false;
    hint.color = look::INK_SOFT;
    UiText& typed = look::Text(scene, field, "Code Field", "", look::Type::Label);
    look::Place(typed.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-60.0f, 0.0f});
    controller.CodeField = &typed;
    controller.CodeHint = &hint.Owner();
    SceneObject& paste = look::TextButton(scene, entry, "Paste Code Button", strings.Get("Daily", "Paste"),
                                          [&controller] { controller.PasteCode(); });
    look::Place(paste, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {-222.0f, 70.0f}, {416.0f, 130.0f});
    // The two buttons are 380 wide and 200 either side of the middle, which leaves 20 between them
    // and fits the narrower entry.
    compactPin(paste, {.at = look::BOTTOM, .offset = {-200.0f, 70.0f}, .size = {380.0f, 130.0f}});
    SceneObject& open = look::TextButton(scene, entry, "Open Code Button", strings.Get("Daily", "Open"),
                                         [&controller] { controller.SubmitCode(); });
    look::Place(open, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {222.0f, 70.0f}, {416.0f, 130.0f});
    compactPin(open, {.at = look::BOTTOM, .offset = {200.0f, 70.0f}, .size = {380.0f, 130.0f}});
    // Closed at the start, so that the buttons it covers can be pressed. The controller gets the
    // object on the next line.
    entry.SetActive(false);
    controller.CodeEntry = &entry;
}

// One place of the editor's grid: a hit area the size of the place, with its island and number. The
// controller lays the places out for the grid's size.
void editorCell(Scene& scene, SceneObject& grid, EditorMenuController& controller, int32_t x, int32_t y) {
    // The position and size given here are placeholders. Cells are made for the largest grid, and
    // smaller puzzles use a part of them, so changing the size creates no objects.
    SceneObject& cell = scene.Create("Cell " + std::to_string(x) + " " + std::to_string(y), &grid);
    look::Place(cell, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    auto& hit = cell.Add<UiImage>();
    // Invisible, but left as a target for presses, so that an empty place can be tapped as well.
    // The island's picture has its target switched off, and its presses go to the cell.
    hit.color = {0.0f, 0.0f, 0.0f, 0.0f};
    auto& button = cell.Add<UiButton>();
    // The coordinates are copied into the handler; the controller is held by reference.
    button.onClick = [&controller, x, y] { controller.Tap(x, y); };
    SceneObject& island = scene.Create("Island", &cell);
    look::Place(island, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    auto& art = island.Add<UiImage>();
    art.sprite = "Images/ui-round-button";
    art.raycastTarget = false;
    UiText& number = look::Text(scene, cell, "Number", "", look::Type::Label);
    look::Place(number.Owner(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    number.ellipsis = false;
    // Row by row, with MAX_SIDE as the row length and not the size of the current puzzle. Place
    // (2, 1) is always entry MAX_SIDE + 2, so an index stays valid when the grid is resized. Code
    // that reads the three arrays has to use the same formula.
    const size_t i = size_t(y * EditorMenuController::MAX_SIDE + x);
    controller.Cells[i] = &cell;
    controller.CellImages[i] = &art;
    controller.CellNumbers[i] = &number;
}

// Making a puzzle: its size, the grid of places, what the solver says of it and what the hints make
// of it, and saving, playing, sharing, clearing, walking the saved ones and deleting one.
void buildEditorMenu(SceneObject& root) {
    // The panel is packed from top to bottom with little to spare, so a change of one height has
    // to be followed through the rows below it. The controller receives pointers to whatever
    // changes: the size, the grid, the cells, the verdict, the grade and the buttons.
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    auto& controller = root.Add<EditorMenuController>();
    SceneObject& panel = overlayRoot(
        scene, root, strings.Get("Editor", "Title"), "Editor Back Button", [&controller] { controller.Back(); },
        1790.0f);

    // The size row: smaller, the size, larger, and starting over.
    SceneObject& smaller =
        look::TextButton(scene, panel, "Smaller Button", "\u2212", [&controller] { controller.Smaller(); });
    // The row's tops differ so that the middles agree: 215 + 130 / 2, 225 + 110 / 2 for the size
    // and 205 + 150 / 2 for the round button are all 280. Across, the four take -460 to -280, -270
    // to 50, 60 to 240 and 310 to 460.
    look::Place(smaller, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {-370.0f, -215.0f}, {180.0f, 130.0f});
    UiText& size = look::Text(scene, panel, "Editor Size", "", look::Type::Label);
    look::Place(size.Owner(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {-110.0f, -225.0f}, {320.0f, 110.0f});
    controller.SizeLabel = &size;
    SceneObject& larger = look::TextButton(scene, panel, "Larger Button", "+", [&controller] { controller.Larger(); });
    look::Place(larger, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {150.0f, -215.0f}, {180.0f, 130.0f});
    SceneObject& clear = look::IconButton(scene, panel, "Clear Puzzle Button", "Images/ui-icon-restart",
                                          [&controller] { controller.Clear(); });
    look::Place(clear, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {385.0f, -205.0f}, {150.0f, 150.0f});
    // On a phone on its side: the grid on the left; the size row beside the title, the verdict and the
    // buttons on the right.
    constexpr float right = 410.0f;
    compactPlace(*panel.FindChild("Title"), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {250.0f, -70.0f},
                 {-250.0f - 960.0f, 130.0f});
    // The same row, moved right by the offset of the right column: -370 becomes 40 from the
    // panel's middle. It stands level with the title and leaves the space below for the verdict.
    compactPlace(smaller, look::TOP, look::TOP, look::TOP, {right - 370.0f, -70.0f}, {180.0f, 130.0f});
    compactPlace(size.Owner(), look::TOP, look::TOP, look::TOP, {right - 110.0f, -80.0f}, {320.0f, 110.0f});
    compactPlace(larger, look::TOP, look::TOP, look::TOP, {right + 150.0f, -70.0f}, {180.0f, 130.0f});
    compactPlace(clear, look::TOP, look::TOP, look::TOP, {right + 370.0f, -60.0f}, {150.0f, 150.0f});

    SceneObject& grid = scene.Create("Editor Grid", &panel);
    // A square for the largest grid, from 370 to 1120 below the top; the verdict starts 5 units
    // under it.
    look::Place(grid, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -370.0f}, {750.0f, 750.0f});
    compactPin(grid, {.at = look::TOP_LEFT, .offset = {70.0f, -230.0f}, .size = {750.0f, 750.0f}});
    controller.Grid = &grid;
    // Under the islands, so that the line it marks runs between them.
    SceneObject& difference = scene.Create("Difference", &grid);
    // Anchored to the grid's lower left corner and held by its middle, as the cells are, so the
    // controller can place it in the same coordinates. It has no size until then.
    look::Place(difference, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    difference.Add<UiImage>().raycastTarget = false;
    difference.SetActive(false);
    controller.DifferenceMark = &difference;
    // Runs over the full MAX_SIDE in both directions, so that no entry of the controller's cell
    // arrays within the square is left unset.
    for (int32_t y = 0; y < EditorMenuController::MAX_SIDE; ++y) {
        for (int32_t x = 0; x < EditorMenuController::MAX_SIDE; ++x) editorCell(scene, grid, controller, x, y);
    }

    UiText& verdict = look::Text(scene, panel, "Verdict", "", look::Type::Body);
    // In the upright shape the verdict takes the panel's width between the grid and the grade; in
    // the compact shape both are anchored to the right half, beside the grid.
    look::Place(verdict.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -1125.0f}, {-140.0f, 120.0f});
    compactPlace(verdict.Owner(), {0.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-10.0f, -230.0f}, {-100.0f, 170.0f});
    verdict.bold = true;
    verdict.color = look::INK;
    controller.VerdictLabel = &verdict;
    // A body text: in some languages the grade takes two lines.
    UiText& grade = look::Text(scene, panel, "Grade", "", look::Type::Body);
    // Starts 3 below the verdict and ends at 1320, exactly where the top button begins: 1790 - 340
    // - 130. A taller grade needs the buttons moved down or the grid made smaller.
    look::Place(grade.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -1248.0f}, {-140.0f, 72.0f});
    compactPlace(grade.Owner(), {0.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-10.0f, -410.0f}, {-100.0f, 150.0f});
    controller.GradeLabel = &grade;

    // Makes one of the bottom buttons together with its compact placement, which is derived from
    // the upright one. It returns the button component, which the controller keeps.
    auto button = [&](const char* name, const std::string& caption, float x, float y, float width,
                      std::function<void()> onClick) {
        SceneObject& object = look::TextButton(scene, panel, name, caption, std::move(onClick));
        look::Place(object, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, y}, {width, 130.0f});
        // The same rows in the right column, a little lower and closer.
        const float compactY = y > 300.0f ? 300.0f : y > 100.0f ? 165.0f : 30.0f;
        // Only the sign of x counts: left and right become 212 either side of the column's middle,
        // and 0 stays in it. The rows are told apart by thresholds, so 340, 195 and 50 become 300,
        // 165 and 30. A new row needs a look at those limits.
        const float compactX = right + (x > 0.0f ? 212.0f : x < 0.0f ? -212.0f : 0.0f);
        compactPlace(object, look::BOTTOM, look::BOTTOM, look::BOTTOM, {compactX, compactY},
                     {width > 900.0f ? 840.0f : 412.0f, 120.0f});
        return object.Get<UiButton>();
    };
    // The rows are as wide as each other: this one is 940, and the pairs below are two buttons of
    // 462 at 239 either side, from -470 to -8 and from 8 to 470.
    controller.PlayButton = button("Play Puzzle Button", strings.Get("Editor", "Play"), 0.0f, 340.0f, 940.0f,
                                   [&controller] { controller.Play(); });
    controller.SaveButton = button("Save Puzzle Button", strings.Get("Editor", "Save"), -239.0f, 195.0f, 462.0f,
                                   [&controller] { controller.Save(); });
    controller.ShareButton = button("Share Puzzle Button", strings.Get("Editor", "Share"), 239.0f, 195.0f, 462.0f,
                                    [&controller] { controller.Share(); });
    // Created without a caption, because its text is not fixed. The next line finds the label
    // inside the button and gives it to the controller to write; if the button has no child of
    // that name, OwnCaption is left as it was.
    UiButton* mine = button("Own Puzzles Button", "", -239.0f, 50.0f, 462.0f, [&controller] { controller.ShowOwn(); });
    if (SceneObject* label = mine->Owner().FindChild("Label")) controller.OwnCaption = label->Get<UiText>();
    controller.OwnButton = mine;
    controller.DeleteButton = button("Delete Puzzle Button", strings.Get("Editor", "Delete"), 239.0f, 50.0f, 462.0f,
                                     [&controller] { controller.DeleteOwn(); });
}

// One row of the list of own puzzles: the islands small on the left, the size and the day it was made
// beside them, and opening, playing and deleting it below.
OwnPuzzlesMenuController::Row ownRow(Scene& scene, SceneObject& content, OwnPuzzlesMenuController& controller,
                                     size_t index) {
    // Called through MakeRow with the list's content and a row number. It makes an empty row and
    // returns pointers to the parts that depend on the puzzle; the texts and the preview are
    // filled in elsewhere.
    const Localization& strings = scene.Svc().strings;
    const std::string n = std::to_string(index);
    OwnPuzzlesMenuController::Row row;
    SceneObject& root = scene.Create("Own Puzzle " + n, &content);
    // The row stands at the top of the list for now, whatever its number, and has to be moved to
    // its place by the caller's side. It is as wide as the list and 380 high, 20 less than
    // RowStep.
    look::Place(root, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 380.0f});
    auto& back = root.Add<UiImage>();
    back.sprite = "Images/ui-button";
    back.sliceBorder = 56.0f;
    back.color = {1.0f, 1.0f, 1.0f, 0.16f};
    back.raycastTarget = false;
    row.root = &root;

    SceneObject& preview = scene.Create("Preview", &root);
    look::Pin(preview, {.at = look::TOP_LEFT, .offset = {30.0f, -26.0f}, .size = {180.0f, 180.0f}});
    auto& ground = preview.Add<UiImage>();
    ground.color = {0.0f, 0.0f, 0.0f, 0.25f};
    ground.raycastTarget = false;
    row.preview = &preview;
    UiText& size = look::Text(scene, root, "Size", "", look::Type::Caption);
    // Starts at 240, 30 beyond the preview, and ends 30 before the row's right edge: 240 + 270
    // less leaves 30.
    look::Place(size.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {240.0f, -40.0f}, {-270.0f, 66.0f});
    size.alignment = TextAlign::Left;
    row.size = &size;
    UiText& made = look::Text(scene, root, "Made", "", look::Type::Caption);
    // This line ends 186 below the top and the preview at 206, above the buttons, whose tops are
    // at 230.
    look::Place(made.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {240.0f, -120.0f}, {-270.0f, 66.0f});
    made.alignment = TextAlign::Left;
    made.bold = false;
    made.color = look::INK_SOFT;
    row.made = &made;

    // The handlers of a row carry its number and not the puzzle. Which puzzle a number means is
    // the controller's affair, so a row can show another puzzle without new handlers.
    SceneObject& edit = look::TextButton(scene, root, "Edit Own " + n, strings.Get("Editor", "Edit"),
                                         [&controller, index] { controller.Edit(index); });
    look::Pin(edit, {.at = look::BOTTOM_LEFT, .offset = {20.0f, 20.0f}, .size = {350.0f, 130.0f}});
    SceneObject& play = look::TextButton(scene, root, "Play Own " + n, strings.Get("Editor", "Play"),
                                         [&controller, index] { controller.Play(index); });
    look::Pin(play, {.at = look::BOTTOM_LEFT, .offset = {385.0f, 20.0f}, .size = {350.0f, 130.0f}});
    SceneObject& erase = look::IconButton(scene, root, "Delete Own " + n, "Images/ui-icon-close",
                                          [&controller, index] { controller.Delete(index); });
    // Held by the right edge, apart from the other two. In a row 920 wide, they take 20 to 370 and
    // 385 to 735, and this one 770 to 900.
    look::Pin(erase, {.at = look::BOTTOM_RIGHT, .offset = {-20.0f, 20.0f}, .size = {130.0f, 130.0f}});
    return row;
}

// The player's saved puzzles, newest first, in a list that scrolls.
void buildOwnMenu(SceneObject& root) {
    // Builds only the frame, the scrolling list and the note. The rows and the islands of their
    // previews are made by two functions that the controller is given, since their number is not
    // known here.
    Scene& scene = root.GetScene();
    const Localization& strings = scene.Svc().strings;
    auto& controller = root.Add<OwnPuzzlesMenuController>();
    SceneObject& panel = overlayRoot(
        scene, root, strings.Get("Editor", "OwnTitle"), "Own Back Button", [&controller] { controller.Back(); },
        1760.0f);
    UiScrollView& list = look::ScrollView(scene, panel, "Own Puzzles Scroll View");
    // Runs from 240 to 1700 below the top and leaves 60 of the 1760 panel free.
    look::Pin(list.Owner(), {.at = look::TOP, .offset = {0.0f, -240.0f}, .size = {920.0f, 1460.0f}});
    // On a phone on its side the panel is only the screen's height: the list fills what is under the title.
    compactPlace(list.Owner(), {0.5f, 0.0f}, {0.5f, 1.0f}, look::TOP, {0.0f, -220.0f}, {920.0f, -280.0f});
    controller.List = &list;
    // The distance from one row's top to the next: the 380 of a row and a gap of 20. Change it
    // together with the height in ownRow.
    controller.RowStep = 400.0f;
    // Kept by the controller and called later, so it captures the scene and the controller, which
    // outlast this function, and nothing local to it.
    controller.MakeRow = [&scene, &controller](SceneObject& content, size_t index) {
        return ownRow(scene, content, controller, index);
    };
    // The return type has to be written out: without it the lambda would return a copy of the
    // image, and changes made to the copy would not reach the dot on screen.
    controller.MakeDot = [&scene](SceneObject& preview) -> UiImage& {
        SceneObject& dot = scene.Create("Island", &preview);
        // A placeholder size. The dot is anchored to the preview's lower left corner and held by
        // its middle, so its position is the island's centre.
        look::Place(dot, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
        auto& art = dot.Add<UiImage>();
        art.raycastTarget = false;
        return art;
    };
    UiText& empty = look::Text(scene, panel, "Own Empty", strings.Get("Editor", "OwnEmpty"), look::Type::Body);
    look::Place(empty.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -300.0f}, {-160.0f, 300.0f});
    // The note for an empty list shares the panel with the list and is not hidden here; the
    // controller gets the object so that it can switch it.
    controller.EmptyNote = &empty.Owner();
}

}  // namespace

// Creates the main menu at once, but registers the six overlays as templates, whose builders run
// when a template is used. They receive only a root object, which is why each takes the scene from
// it.
void BuildMenuContent(Scene& scene) {
    // The name must stay "Menu", because menuOf searches for the controller under that literal
    // name. With another name the lookup would find nothing and the menu's buttons would do
    // nothing.
    SceneObject& menu = scene.Create(std::string(MenuController::OBJECT_NAME));
    menu.Add<MenuController>();
    buildMainMenu(scene, menu);
    scene.RegisterTemplate(std::string(MenuController::WORLD_MENU_TEMPLATE), buildWorldMenu);
    scene.RegisterTemplate(std::string(MenuController::OPTIONS_MENU_TEMPLATE), buildOptionsMenu);
    scene.RegisterTemplate(std::string(MenuController::HELP_MENU_TEMPLATE), buildHelpMenu);
    scene.RegisterTemplate(std::string(MenuController::DAILY_MENU_TEMPLATE), buildDailyMenu);
    scene.RegisterTemplate(std::string(MenuController::EDITOR_MENU_TEMPLATE), buildEditorMenu);
    scene.RegisterTemplate(std::string(MenuController::OWN_MENU_TEMPLATE), buildOwnMenu);
}

}  // namespace lumkin
