#include "platform/UiFocus.h"
#include "platform/Palette.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"

namespace lumkin {

namespace {

constexpr const char* kRingName = "Focus Ring";

bool takesFocus(const SceneObject& object) {
    if (object.Get<UiButton>() || object.Get<UiToggle>() || object.Get<UiSlider>()) return true;
    const auto* text = object.Get<UiRichText>();
    return text && text->enabled && !text->Parsed().links.empty();
}

bool takeKey(Input& input, Key key, bool* shift = nullptr) {
    auto it = std::find_if(input.keys.begin(), input.keys.end(), [key](const KeyPress& k) { return k.key == key; });
    if (it == input.keys.end()) return false;
    if (shift) *shift = it->shift;
    input.keys.erase(it);
    return true;
}

}  // namespace

std::vector<SceneObject*> UiFocus::Focusables(const Scene& scene, const Camera& camera, const Canvas** on) {
    const auto canvases = CanvasesInDrawOrder(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<SceneObject*> found;
        ForEachUiObject(**it, camera, [&](const SceneObject& object, const UiPlacement& placement, float alpha) {
            if (alpha <= 0.0f || object.IsDestroyed() || !takesFocus(object) || !IsInteractable(object)) return;
            if (const auto* handler = object.Get<UiPointerHandler>(); handler && !handler->Interactable()) return;
            // What a finger on its middle would reach: nothing drawn over it, no dialog above it.
            const UiRect r = ScreenRectOf(placement);
            SceneObject* hit = UiHitTest(scene, camera, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
            if (hit && ReceiverFor(hit) == &object) found.push_back(const_cast<SceneObject*>(&object));
        });
        if (!found.empty()) {
            if (on) *on = *it;
            return found;
        }
        // A dialog on screen with nothing to press still keeps the ring from what lies below.
        if ((*it)->modal && (*it)->Owner().ActiveInHierarchy() && EffectiveGroupAlpha((*it)->Owner()) > 0.0f) break;
    }
    if (on) *on = nullptr;
    return {};
}

std::string UiFocus::FocusedName() const {
    return _shown && _focused != 0 ? _focusedName : std::string();
}

void UiFocus::Update(Scene& scene, Input& input, const Camera& camera, bool boardTakesArrows, bool typing) {
    const bool touched =
        input.pointerPressed || std::any_of(input.touches.begin(), input.touches.end(),
                                            [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (touched) _shown = _keyboard = false;
    if (!input.keys.empty() || input.backPressed) _keyboard = true;
    bool backwards = false;
    const bool wasShown = _shown;
    bool tab = takeKey(input, Key::Tab, &backwards);
    if (tab) _shown = true;
    if (!_shown && !_keyboard) {
        placeRing(scene, nullptr);
        return;
    }

    const Canvas* canvas = nullptr;
    const std::vector<SceneObject*> list = Focusables(scene, camera, &canvas);
    auto current =
        std::find_if(list.begin(), list.end(), [this](const SceneObject* o) { return o->Serial() == _focused; });
    if (canvas != _canvas) {
        // What is on top changed: a dialog opened or closed. The ring goes to where it last was on
        // that canvas, or to its first widget.
        if (_canvas && _focused) _lastOn[_canvas] = _focused;
        _canvas = canvas;
        const auto last = _lastOn.find(canvas);
        current =
            last == _lastOn.end() ? list.end() : std::find_if(list.begin(), list.end(), [&](const SceneObject* o) {
                return o->Serial() == last->second;
            });
        if (current == list.end() && !list.empty()) current = list.begin();
        // A dialog or menu that opens while the keyboard is in use shows the ring at once.
        if (!boardTakesArrows && _keyboard) _shown = true;
    }
    if (list.empty()) {
        _focused = 0;
        placeRing(scene, nullptr);
        return;
    }
    if (current == list.end()) current = list.begin();

    const bool arrowsMoveRing = !boardTakesArrows;
    if (boardTakesArrows && !tab && std::any_of(input.keys.begin(), input.keys.end(), [](const KeyPress& k) {
            return k.key == Key::Left || k.key == Key::Right || k.key == Key::Up || k.key == Key::Down;
        })) {
        // The board's cursor is in use: the ring steps aside.
        _shown = false;
    }
    if (!_shown && arrowsMoveRing && !input.keys.empty()) _shown = true;

    if (_shown) {
        const auto* slider = (*current)->Get<UiSlider>();
        const long n = long(list.size());
        long index = long(current - list.begin());
        // The first key only shows where the ring is.
        if (tab && wasShown) index = (index + (backwards ? n - 1 : 1)) % n;
        if (arrowsMoveRing && wasShown) {
            for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) {
                bool shift = false;
                while (takeKey(input, key, &shift)) {
                    if (slider && (key == Key::Left || key == Key::Right)) {
                        auto* s = const_cast<UiSlider*>(slider);
                        const float step = (s->maxValue - s->minValue) * kSliderStep;
                        s->SetValue(s->Value() + (key == Key::Right ? step : -step));
                    } else {
                        const bool back = key == Key::Up || key == Key::Left;
                        index = (index + (back ? n - 1 : 1)) % n;
                    }
                }
            }
        }
        current = list.begin() + index;
        focus(*current);
        // A text field being typed in takes Enter (to open what is typed) and Space (a character).
        const bool enter = wasShown && !typing && takeKey(input, Key::Enter);
        const bool space = wasShown && !typing && !enter && takeKey(input, Key::Space);
        if (enter || space) {
            placeRing(scene, nullptr);
            press(**current);
            return;
        }
    } else {
        focus(*current);
    }
    placeRing(scene, _shown ? *current : nullptr);
    fitRing(camera);
}

void UiFocus::fitRing(const Camera& camera) {
    FocusRing* ring = _ringLife.expired() ? nullptr : _ring;
    if (!ring || ring->Owner().IsDestroyed()) return;
    auto* frame = ring->Owner().Get<RectTransform>();
    const SceneObject* widget = ring->Owner().Parent();
    UiPlacement at;
    if (!frame || !widget || !PlaceUi(*widget, camera, at) || at.canvasScale <= 0.0f) return;
    // The room between the widget and the nearest edge of the screen, in canvas units.
    const UiRect& r = at.rect;
    const float width = float(camera.screenWidth) / at.canvasScale;
    const float height = float(camera.screenHeight) / at.canvasScale;
    const float room = std::min({r.x, width - (r.x + r.width), r.y, height - (r.y + r.height)});
    const float out = std::clamp(room, 0.0f, kRingGap + kRingWidth) / std::max(at.scale.x, 1e-3f);
    frame->sizeDelta = {2.0f * out, 2.0f * out};
}

void UiFocus::focus(SceneObject* object) {
    _focused = object ? object->Serial() : 0;
    _focusedName = object ? object->Name() : std::string();
}

void UiFocus::press(SceneObject& object) {
    if (PressButton(object)) return;
    if (auto* toggle = object.Get<UiToggle>()) {
        toggle->OnPointerClick({});
        return;
    }
    if (auto* text = object.Get<UiRichText>()) {
        // The label's first link, as a click on it would.
        Vec2 at;
        if (!text->Parsed().links.empty() && text->ScreenPointOfLink(text->Parsed().links.front(), at)) {
            text->OnPointerDown(at);
            text->OnPointerClick(at);
        }
    }
}

void UiFocus::placeRing(Scene& scene, SceneObject* on) {
    FocusRing* ring = _ringLife.expired() ? nullptr : _ring;
    if (ring && on && &ring->Owner() == on->FindChild(kRingName)) return;
    if (ring && !ring->Owner().IsDestroyed()) scene.Destroy(ring->Owner());
    _ring = nullptr;
    _ringLife.reset();
    if (!on) return;
    // The ring lives under the widget it marks, so it follows its place, size and fading.
    auto& root = scene.Create(kRingName, on);
    auto& frame = root.Add<RectTransform>();
    frame.anchorMin = {0.0f, 0.0f};
    frame.anchorMax = {1.0f, 1.0f};
    // Its size is fitted each frame (fitRing).
    // Round around what is round or round-ended (buttons, switches, sliders), a soft frame around a link.
    const bool link = !on->Get<UiButton>() && !on->Get<UiToggle>() && !on->Get<UiSlider>();
    auto& image = root.Add<UiImage>();
    image.sprite = link ? FRAME_SPRITE : ROUND_SPRITE;
    // A round picture's border is half its size, so that it keeps a circle round and a pill's ends.
    image.sliceBorder = link ? 32.0f : 128.0f;
    image.raycastTarget = false;
    _ring = &root.Add<FocusRing>();
    _ringLife = _ring->LifeToken();
}

}  // namespace lumkin
