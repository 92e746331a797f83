#pragma once
// What the dump says of a dialog: whether it is on screen and its text. The alert, the confirmation and
// the level-complete dialog implement it; the dialog guard finds them by this type under these names.

#include <string>
#include <string_view>

namespace lumkin {

class ShownDialog {
public:
    static constexpr std::string_view ALERT_OBJECT = "Alert Dialog";
    static constexpr std::string_view CONFIRMATION_OBJECT = "Confirmation Dialog";
    static constexpr std::string_view LEVEL_COMPLETE_OBJECT = "Level Complete Dialog";

    virtual bool IsShown() const = 0;
    virtual std::string Text() const = 0;

protected:
    ~ShownDialog() = default;
};

}  // namespace lumkin
