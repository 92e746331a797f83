#include "options/OpenHyperlinks.h"

#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace lumkin {

void OpenHyperlinks::Awake() {
    _richText = Owner().Get<UiRichText>();
    // The label reports a click only when the press and the release were on the same link, so a
    // press that starts scrolling the page opens nothing.
    if (_richText) {
        _richText->onLinkClicked = [this](const std::string& id) {
            if (fullyShown()) Svc().app.OpenLink(id);
        };
    }
}

bool OpenHyperlinks::fullyShown() const {
    if (!UiGroup || UiGroup->alpha != 1.0f) return false;
    const SceneObject* parent = UiGroup->Owner().Parent();
    if (!parent) return false;
    for (const SceneObject* at = parent; at; at = at->Parent()) {
        if (const auto* group = at->Get<lumkin::UiGroup>()) return group->alpha == 1.0f;
    }
    return false;
}

void OpenHyperlinks::OnPointerClick(Vec2 position) {
    if (!_richText || !fullyShown()) return;
    const std::string link = _richText->LinkAt(position);
    if (!link.empty()) Svc().app.OpenLink(link);
}

}  // namespace lumkin
