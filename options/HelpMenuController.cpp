/*
 * Switches between three pages that all stay in the scene, by changing their groups rather than
 * creating or removing objects. Awake finds the widgets and works out which page is already
 * visible; after that each page button goes through choose(), which keeps _page, the button tints
 * and the groups in step. A missing widget is skipped, while the navigation is required.
 */
#include "options/HelpMenuController.h"

#include "platform/Assert.h"
#include "platform/Ui.h"
#include "shell/Navigation.h"

namespace lumkin {

namespace {

// Passes a null object through as a null component, so a failed child lookup can be handed
// straight in.
template <class T>
T* componentOf(SceneObject* object) {
    return object ? object->Get<T>() : nullptr;
}

// Alpha alone would only make a page invisible; the other two flags are cleared with it so that a
// hidden page does not stay interactable or block raycasts.
void showPage(UiGroup* group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

}  // namespace

void HelpMenuController::Awake() {
    _navigation = GetScene().FindController<Navigation>(Navigation::OBJECT_NAME);
    LUMKIN_ASSERT(_navigation, "the main menu is on \"Menu\"");
    if (SceneObject* safe = Owner().FindChild("SafeArea")) {
        _howToPlayButtonImage = componentOf<UiImage>(safe->FindDescendant("How To Play Button"));
        _infoButtonImage = componentOf<UiImage>(safe->FindDescendant("Info Button"));
        _creditsButtonImage = componentOf<UiImage>(safe->FindDescendant("Credits Button"));
    }
    _howToPlayGroup = componentOf<UiGroup>(Owner().FindDescendant("How To Play Scroll View"));
    _infoGroup = componentOf<UiGroup>(Owner().FindDescendant("Info Scroll View"));
    _creditsGroup = componentOf<UiGroup>(Owner().FindDescendant("Credits Scroll View"));
    // No page is chosen here; the one the scene shows is the one on screen.
    if (_howToPlayGroup && _howToPlayGroup->alpha > 0.0f)
        _page = Page::HowToPlay;
    else if (_infoGroup && _infoGroup->alpha > 0.0f)
        _page = Page::Info;
    else if (_creditsGroup && _creditsGroup->alpha > 0.0f)
        _page = Page::Credits;
}

void HelpMenuController::choose(Page page) {
    _page = page;
    const std::pair<UiImage*, Page> buttons[] = {
        {_howToPlayButtonImage, Page::HowToPlay}, {_infoButtonImage, Page::Info}, {_creditsButtonImage, Page::Credits}};
    // The chosen button's image gets a faint white tint (alpha 0.2) and the other two become fully
    // transparent.
    for (const auto& [image, p] : buttons) {
        if (image) image->color = Color{1.0f, 1.0f, 1.0f, p == page ? 0.2f : 0.0f};
    }
    showPage(_howToPlayGroup, page == Page::HowToPlay);
    showPage(_infoGroup, page == Page::Info);
    showPage(_creditsGroup, page == Page::Credits);
}

void HelpMenuController::Back() {
    _navigation->Back();
}

}  // namespace lumkin
