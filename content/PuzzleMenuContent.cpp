// The bar above the board while a puzzle is played: its name and its seven round buttons.

#include <string>

#include "content/Scene.h"
#include "content/UiLook.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "shell/DialogGroup.h"
#include "shell/PuzzleMenuController.h"

namespace lumkin {

namespace {

// The bar is this many reference units high; the board keeps as much world height free above it.
constexpr float kBarHeight = 100.0f;
constexpr float kButtonSize = 96.0f;

// A round button whose whole picture is its child "Image", so that it can be swapped or hidden as one.
// fromRight places its centre from the bar's right edge; a negative one from its left edge.
SceneObject& barButton(Scene& scene, SceneObject& parent, const char* name, const char* sprite, float fromRight,
                       std::function<void()> onClick) {
    SceneObject& object = look::IconButton(scene, parent, name, sprite, std::move(onClick));
    const bool left = fromRight < 0.0f;
    look::Place(object, {left ? 0.0f : 1.0f, 0.5f}, {left ? 0.0f : 1.0f, 0.5f}, {0.5f, 0.5f},
                {-fromRight, 0.0f}, {kButtonSize, kButtonSize});
    // The face is part of the picture: the button itself only takes the presses.
    auto* face = object.Get<UiImage>();
    face->sprite.clear();
    face->color = {0.0f, 0.0f, 0.0f, 0.0f};
    SceneObject* image = object.FindChild("Image");
    look::Stretch(*image);
    auto* art = image->Get<UiImage>();
    art->sprite = sprite;
    art->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return object;
}

}  // namespace

void BuildPuzzleMenuContent(Scene& scene, SceneObject& bar) {
    bar.Add<Canvas>().sortingOrder = UiOrder::BOARD;
    look::Stretch(bar);
    SetDialogGroupOpen(&bar.Add<UiGroup>(), false);
    auto& menu = bar.Add<PuzzleMenuController>();
    menu.LocalizedQuitConfirmationString = {"PuzzleMenu", "QuitConfirmation"};
    menu.LocalizedRestartConfirmationString = {"PuzzleMenu", "RestartConfirmation"};
    menu.TryButtonSprite = "Images/ui-bar-try";
    menu.TryButtonRevertSprite = "Images/ui-bar-revert";

    SceneObject& safe = scene.Create("SafeArea", &bar);
    look::Stretch(safe);
    safe.Add<SafeAreaFitter>();
    SceneObject& row = scene.Create("Bar", &safe);
    look::Place(row, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {0.0f, kBarHeight});

    // Close, undo and redo on the left; what changes the board on the right, the hint at the edge where a thumb rests.
    barButton(scene, row, "Close Button", "Images/ui-bar-close", -58.0f, [&menu] { menu.ClosePuzzle(); });
    barButton(scene, row, "Undo Button", "Images/ui-bar-undo", -160.0f, [&menu] { menu.UndoPressed(); });
    barButton(scene, row, "Redo Button", "Images/ui-bar-redo", -262.0f, [&menu] { menu.RedoPressed(); });
    barButton(scene, row, "Hint Button", "Images/ui-bar-hint", 58.0f, [&menu] { menu.HintPressed(); });
    barButton(scene, row, "Restart Button", "Images/ui-bar-restart", 160.0f, [&menu] { menu.RestartPuzzle(); });
    barButton(scene, row, "Try Button", "Images/ui-bar-try", 262.0f, [&menu] { menu.TryPressed(); });
    SceneObject& fix = barButton(scene, row, "Fix Try Button", "Images/ui-bar-fix", 364.0f, [&menu] { menu.FixTryPressed(); });
    // Try mode starts off: the fix-try button is there but unseen and takes no presses.
    fix.Get<UiButton>()->interactable = false;
    fix.FindChild("Image")->Get<UiImage>()->color = {1.0f, 1.0f, 1.0f, 0.0f};

    UiText& name = look::Text(scene, row, "Name", "", look::Type::Label);
    // One line between the button groups: a long name gives up size rather than wrap (the box is too
    // low for two lines even at half size).
    look::Place(name.Owner(), {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {322.0f, 0.0f}, {-322.0f - 424.0f, 46.0f});
    name.alignment = TextAlign::Left;
    name.fontSize = 42.0f;
    name.shrinkToFit = true;
    auto& binding = name.Owner().Add<UiTextBinding>();
    binding.pattern = {"PuzzleMenu", "Name"};
    binding.arguments = [&menu] { return std::vector<std::string>{menu.SelectedWorldName, menu.SelectedPuzzleName}; };
}

}  // namespace lumkin
