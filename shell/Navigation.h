#pragma once
// What the screens below the menus ask of the main menu on the scene object "Menu": back from an
// overlay, the menu again once a puzzle has ended, and whether an overlay covers the screen. The menu
// implements it; the jar, the options and the tutorial find it by this type, so they need not know it.

#include <string_view>

namespace lumkin {

class Navigation {
public:
    static constexpr std::string_view OBJECT_NAME = "Menu";
    // The main menu's object, below "Menu".
    static constexpr std::string_view MAIN_MENU = "Main Menu";

    // Back to the main menu from an overlay; ignored while a dialog is open.
    virtual void Back() = 0;
    // The main menu wanted again once a puzzle has ended; it takes input unless an overlay is open.
    virtual void Show() = 0;
    // An overlay menu (world, options, help) is shown.
    virtual bool IsOverlay() const = 0;

protected:
    ~Navigation() = default;
};

}  // namespace lumkin
