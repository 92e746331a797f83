#pragma once
// The help overlay ("Prefabs/Help Menu"): three pages, how to play, information and credits, each a
// scroll view chosen by its own button, and back.

#include "platform/Scene.h"

namespace lumkin {

class Navigation;
class UiGroup;
class UiImage;

class HelpMenuController : public Controller {
public:
    enum class Page { None, HowToPlay, Info, Credits };

    // Made with its overlay: it finds its partners at once, so a press in its first frame reaches them.
    void Awake() override;

    void HowToPlayPressed() { choose(Page::HowToPlay); }
    void InfoPressed() { choose(Page::Info); }
    void CreditsPressed() { choose(Page::Credits); }
    void Back();

    Page Shown() const { return _page; }

private:
    void choose(Page page);

    Navigation* _navigation = nullptr;
    UiImage* _howToPlayButtonImage = nullptr;
    UiImage* _infoButtonImage = nullptr;
    UiImage* _creditsButtonImage = nullptr;
    UiGroup* _howToPlayGroup = nullptr;
    UiGroup* _infoGroup = nullptr;
    UiGroup* _creditsGroup = nullptr;
    Page _page = Page::None;
};

}  // namespace lumkin
