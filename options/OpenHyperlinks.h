#pragma once
// Opens the links of a help page's rich text in the system browser: on a click (pressed and released
// on the same link), and only while the page and the menu around it are fully shown.

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class UiGroup;
class UiRichText;

class OpenHyperlinks : public Controller {
public:
    // The group of the page that holds the label; set by the scene.
    lumkin::UiGroup* UiGroup = nullptr;

    void Awake() override;
    // Opens the link under the screen point, if there is one and the page is fully shown.
    void OnPointerClick(Vec2 position);

private:
    bool fullyShown() const;
    UiRichText* _richText = nullptr;
};

}  // namespace lumkin
