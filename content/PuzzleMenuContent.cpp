// The bar above the board while a puzzle is played: its name, its seven round buttons and the link
// that shares the puzzle's code.

#include <string>

#include "board/PuzzleController.h"
#include "content/Scene.h"
#include "content/UiLook.h"
#include "menus/DailyController.h"
#include "menus/DialogGroup.h"
#include "menus/PuzzleMenuController.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace lumkin {

namespace {

// The buttons' row is this many reference units high, and the puzzle's name has a row of its own
// below it, so that every world's name fits at one size however many buttons the bar has.
constexpr float kBarHeight = 100.0f;
constexpr float kNameRowHeight = 60.0f;
// The room the board keeps free at the top for the bar: both rows and their margins.
constexpr float kReservedHeight = 6.0f + kBarHeight + kNameRowHeight + 6.0f;
constexpr float kButtonSize = 96.0f;
// The share link at the end of the name row.
constexpr float kShareWidth = 300.0f;

// A round button whose whole picture is its child "Image", so that it can be swapped or hidden as one.
// fromRight places its centre from the bar's right edge; a negative one from its left edge.
SceneObject& barButton(Scene& scene, SceneObject& parent, const char* name, const char* sprite, float fromRight,
                       std::function<void()> onClick) {
    SceneObject& object = look::IconButton(scene, parent, name, sprite, std::move(onClick));
    const bool left = fromRight < 0.0f;
    look::Place(object, {left ? 0.0f : 1.0f, 0.5f}, {left ? 0.0f : 1.0f, 0.5f}, {0.5f, 0.5f}, {-fromRight, 0.0f},
                {kButtonSize, kButtonSize});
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
    bar.transform.localScale.y *= kReservedHeight / PuzzleController::MENU_BAR_RESERVE;
    auto& canvas = bar.Add<Canvas>();
    canvas.sortingOrder = UiOrder::BOARD;
    // The name row and the share link stay readable on a phone on its side; the board's room follows.
    canvas.legibleFontSize = look::FontSize(look::Type::Caption);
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
    // Try mode tints the bar and names itself, so tentative lines are never taken for real ones; the
    // label sits between the undo and redo group and the try buttons.
    SceneObject& tryMode = scene.Create("Try Mode", &safe);
    look::Place(tryMode, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, kReservedHeight});
    auto& tint = tryMode.Add<UiImage>();
    tint.color = {1.0f, 0.55f, 0.2f, 0.28f};
    tint.raycastTarget = false;
    UiText& tryLabel =
        look::Text(scene, tryMode, "Label", scene.Svc().strings.Get("PuzzleMenu", "TryMode"), look::Type::Caption);
    // It reaches to the try buttons, so that a wide bar has room for its words at their readable size.
    look::Place(tryLabel.Owner(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {330.0f, -6.0f - 0.5f * kBarHeight},
                {-750.0f, kBarHeight});
    tryLabel.alignment = TextAlign::Left;
    tryMode.SetActive(false);

    SceneObject& row = scene.Create("Bar", &safe);
    look::Place(row, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {0.0f, kBarHeight});

    // Close, undo and redo on the left; what changes the board on the right, the hint at the edge where a thumb rests.
    barButton(scene, row, "Close Button", "Images/ui-bar-close", -58.0f, [&menu] { menu.ClosePuzzle(); });
    barButton(scene, row, "Undo Button", "Images/ui-bar-undo", -160.0f, [&menu] { menu.UndoPressed(); });
    barButton(scene, row, "Redo Button", "Images/ui-bar-redo", -262.0f, [&menu] { menu.RedoPressed(); });
    barButton(scene, row, "Hint Button", "Images/ui-bar-hint", 58.0f, [&menu] { menu.HintPressed(); });
    barButton(scene, row, "Restart Button", "Images/ui-bar-restart", 160.0f, [&menu] { menu.RestartPuzzle(); });
    barButton(scene, row, "Try Button", "Images/ui-bar-try", 262.0f, [&menu] { menu.TryPressed(); });
    SceneObject& fix =
        barButton(scene, row, "Fix Try Button", "Images/ui-bar-fix", 364.0f, [&menu] { menu.FixTryPressed(); });
    // Try mode starts off: the fix-try button is there but unseen and takes no presses.
    fix.Get<UiButton>()->interactable = false;
    fix.FindChild("Image")->Get<UiImage>()->color = {1.0f, 1.0f, 1.0f, 0.0f};

    // One line at one size in every world, under the buttons.
    UiText& name = look::Text(scene, row, "Name", "", look::Type::Caption);
    look::Place(name.Owner(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {40.0f, 0.0f},
                {-80.0f - kShareWidth, kNameRowHeight});
    name.alignment = TextAlign::Left;
    auto& binding = name.Owner().Add<UiTextBinding>();
    binding.pattern = {"PuzzleMenu", "Name"};
    binding.arguments = [&menu] { return menu.PuzzleNameArguments(); };

    // At the name row's end, as a link: copies the code of the puzzle in play to send to a friend.
    UiText& share = look::Text(scene, row, "Share Code Button", scene.Svc().strings.Get("PuzzleMenu", "ShareCode"),
                               look::Type::Caption);
    look::Place(share.Owner(), {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {-40.0f, 0.0f}, {kShareWidth, kNameRowHeight});
    share.alignment = TextAlign::Right;
    share.raycastTarget = true;
    auto& shareButton = share.Owner().Add<UiButton>();
    shareButton.onClick = [&scene] {
        if (auto* daily = scene.FindController<DailyController>("State")) daily->ShareCodeInPlay();
    };
}

}  // namespace lumkin
