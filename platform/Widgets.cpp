/*
 * Turns pointer input and program state into rect transforms, graphics and callbacks for menu
 * widgets. Toggle and slider input runs through the same setters that code uses, so clamping and
 * change reports happen in one place. Geometry comes from PlaceUi and the current camera; a widget
 * that has no placement falls back or leaves its rectangle alone. The scroll view reads the rich
 * text's laid-out height to size its content, and that text lays itself out lazily, when asked.
 * The fitters run from Start and again on every Update, so they follow a change of screen without
 * being told.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/Services.h"

namespace lumkin {

namespace {

// Adds a rect transform where the object has none, so callers can write to the result without a
// null check.
RectTransform& rectOf(SceneObject& object) {
    auto* rt = object.Get<RectTransform>();
    return rt ? *rt : object.Add<RectTransform>();
}

bool placeOf(const Component& c, UiPlacement& p) {
    return PlaceUi(c.Owner(), c.Owner().GetScene().Svc().camera, p);
}

}  // namespace

// ---- UiToggle

void UiToggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // The state is stored and the graphics are switched before the callback runs, so a handler
    // that asks IsOn() gets the new state.
    SetIsOnWithoutNotify(on);
    if (onValueChanged) onValueChanged(on);
}

// There is no check for an equal state here, so this also brings the graphics in line with a state
// the toggle already has, such as the initial off.
void UiToggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    showState();
}

void UiToggle::showState() {
    if (onGraphic) onGraphic->SetActive(_isOn);
    if (offGraphic) offGraphic->SetActive(!_isOn);
}

void UiToggle::OnPointerClick(Vec2) {
    if (interactable) SetIsOn(!_isOn);
}

// ---- UiSlider

float UiSlider::NormalizedValue() const {
    const float span = maxValue - minValue;
    // A reversed range works too: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25. An
    // empty range would divide by zero, so it counts as the start.
    return span == 0.0f ? 0.0f : Clamp01((_value - minValue) / span);
}

void UiSlider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // The comparison uses the clamped value: dragging further past an end the slider already
    // stands on reports nothing.
    if (_value != before && onValueChanged) onValueChanged(_value);
}

void UiSlider::SetValueWithoutNotify(float value) {
    // The ends are sorted because minValue may be the larger one. NaN and both infinities become
    // the lower number, so that no such value reaches the anchors.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    _value = std::isfinite(value) ? Clamp(value, lo, hi) : lo;
    showValue();
}

void UiSlider::showValue() {
    const float t = NormalizedValue();
    if (fill) {
        auto& rt = rectOf(*fill);
        rt.anchorMin = {0.0f, 0.0f};
        rt.anchorMax = {t, 1.0f};
    }
    if (handle) {
        auto& rt = rectOf(*handle);
        rt.anchorMin = rt.anchorMax = {t, 0.5f};
        rt.anchoredPosition = {0.0f, 0.0f};
    }
}

// The inverse of followPointer: value to share of the track to screen point, at half the track's
// height.
Vec2 UiSlider::ScreenPointFor(float value) const {
    UiPlacement p;
    if (!placeOf(*this, p)) return {};
    const float span = maxValue - minValue;
    const float t = span == 0.0f ? 0.0f : Clamp01((value - minValue) / span);
    return CanvasToScreen(p, {p.rect.x + p.rect.width * t, p.rect.y + p.rect.height * 0.5f});
}

void UiSlider::followPointer(Vec2 screen) {
    if (!interactable) return;
    UiPlacement p;
    if (!placeOf(*this, p) || p.rect.width <= 0.0f) return;
    const Vec2 c = ScreenToCanvas(p, screen);
    // With a track at x 100 and 400 wide, a pointer at canvas x 200 gives 0.25, which is 2 on a
    // range of 0 to 8. Past either end the share is clamped.
    SetValue(Lerp(minValue, maxValue, Clamp01((c.x - p.rect.x) / p.rect.width)));
}

void UiSlider::OnPointerDown(Vec2 screen) {
    followPointer(screen);
}
void UiSlider::OnDrag(Vec2 screen) {
    followPointer(screen);
}

// ---- UiScrollView

float UiScrollView::pixelsPerUnit() const {
    UiPlacement p;
    return placeOf(*this, p) ? p.canvasScale : 1.0f;
}

float UiScrollView::MaxScroll() const {
    UiPlacement view, inner;
    if (!content || !placeOf(*this, view) || !PlaceUi(*content, Svc().camera, inner)) return 0.0f;
    // Content 2000 high in a viewport of 1200 can scroll 800; content shorter than the viewport
    // cannot scroll at all.
    return std::max(0.0f, inner.rect.height - view.rect.height);
}

void UiScrollView::SetScrollPosition(float position) {
    _position = Clamp(position, 0.0f, MaxScroll());
    place();
}

void UiScrollView::place() {
    if (!content) return;
    auto& rt = rectOf(*content);
    // The content hangs from the viewport's top edge.
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    // Canvas y points up, so a larger position lifts the content and brings its lower parts into
    // view.
    rt.anchoredPosition = {0.0f, _position};
}

void UiScrollView::Update() {
    // The content is resized before MaxScroll() is read below, so the end matches this frame's
    // text.
    if (fitTo && content) {
        auto& label = rectOf(fitTo->Owner());
        const float height = fitTo->LaidOutHeight();
        // Zero comes back when the label has no placement; the earlier sizes then stay.
        if (height > 0.0f) {
            label.sizeDelta.y = height;
            // A label hanging 40 below the top has y -40: with a height of 900 and a padding of 60
            // the content becomes 1000 high.
            rectOf(*content).sizeDelta.y = -label.anchoredPosition.y + height + fitPadding;
        }
    }
    const float max = MaxScroll();
    if (!_dragging && (_position < 0.0f || _position > max)) {
        // A short settle back inside the ends after a drag pulled past one.
        const float target = Clamp(_position, 0.0f, max);
        // The exponential makes the pace independent of the frame rate: a frame of 1/60 s covers
        // about 26% of the way, and two of 1/120 s cover the same.
        const float k = 1.0f - std::exp(-float(Svc().time.UnscaledFrameTime()) * 18.0f);
        _position += (target - _position) * k;
        // The easing alone would approach the end without reaching it.
        if (std::abs(target - _position) < 0.5f) _position = target;
    }
    place();
}

void UiScrollView::OnPointerDown(Vec2 screen) {
    _dragging = true;
    _dragStartY = screen.y;
    _dragStartPosition = _position;
}

void UiScrollView::OnDrag(Vec2 screen) {
    if (!_dragging) return;
    const float max = MaxScroll();
    // Measured from where the press began, not from the last event, so the slowing past an end is
    // not applied again on each move.
    float wanted = _dragStartPosition + (_dragStartY - screen.y) / pixelsPerUnit();
    UiPlacement view;
    // For a viewport 1000 high and an overscroll of 0.15 the limit is 150: a pull to -200 shows as
    // -100, one to -400 stops at -150.
    const float limit = placeOf(*this, view) ? view.rect.height * overscroll : 0.0f;
    // Past an end the content follows at half the pace, and only so far.
    if (wanted < 0.0f) wanted = -std::min(limit, -wanted * 0.5f);
    if (wanted > max) wanted = max + std::min(limit, (wanted - max) * 0.5f);
    // Set directly, since SetScrollPosition would clamp the pull past an end away.
    _position = wanted;
    place();
}

void UiScrollView::OnPointerUp(Vec2) {
    _dragging = false;
}

void UiScrollView::OnScroll(Vec2, float notches) {
    // A drag computes the position from its starting point, so its next move would undo a wheel
    // step.
    if (_dragging) return;
    // Turned away from the player the wheel brings the top of the content into view.
    SetScrollPosition(_position - notches * wheelStep);
}

// ---- UiRichText

void UiRichText::SetMarkup(std::string markup) {
    if (markup == _markup) return;
    _markup = std::move(markup);
    _parsed = ParseRichText(_markup);
    // Marks the cached layout as stale; the next call to Layout() makes a new one.
    _layoutPx = -1;
}

bool UiRichText::place(UiPlacement& p) const {
    return placeOf(*this, p);
}

const TextLayout& UiRichText::Layout() const {
    UiPlacement p;
    if (!place(p)) return _layout;
    const UiRect r = ScreenRectOf(p);
    // A font size of 44 at a canvas scale of 0.5 gives 22 pixels. The absolute value keeps the
    // size positive on a label flipped by a negative scale.
    const int px = int(std::lround(fontSize * p.canvasScale * std::abs(p.scale.y)));
    if (px != _layoutPx || r.width != _layoutWidth) {
        _layout = LayOutRichText(_parsed, px, r.width, alignment, *Owner().GetScene().Svc().fonts);
        _layoutPx = px;
        _layoutWidth = r.width;
    }
    return _layout;
}

float UiRichText::LaidOutHeight() const {
    UiPlacement p;
    if (!place(p)) return 0.0f;
    // The layout is in screen pixels: 450 of them at a canvas scale of 0.5 are 900 units.
    return Layout().height / p.canvasScale;
}

std::string UiRichText::LinkAt(Vec2 screen) const {
    UiPlacement p;
    if (!enabled || !place(p)) return {};
    const UiRect r = ScreenRectOf(p);
    const int link = Layout().LinkAt({screen.x - r.x, screen.y - r.y});
    return link >= 0 && size_t(link) < _parsed.links.size() ? _parsed.links[size_t(link)] : std::string();
}

bool UiRichText::ScreenPointOfLink(const std::string& id, Vec2& out) const {
    UiPlacement p;
    if (!place(p)) return false;
    const UiRect r = ScreenRectOf(p);
    for (const auto& piece : Layout().pieces) {
        if (piece.style.link < 0 || _parsed.links[size_t(piece.style.link)] != id) continue;
        out = {r.x + piece.x + piece.width * 0.5f, r.y + piece.y + piece.height * 0.5f};
        return true;
    }
    return false;
}

void UiRichText::OnPointerDown(Vec2 screen) {
    _pressedLink = LinkAt(screen);
}

void UiRichText::OnPointerClick(Vec2 screen) {
    // Pressed on one link and released on the same one; a release elsewhere opens nothing.
    const std::string link = LinkAt(screen);
    const bool same = !link.empty() && link == _pressedLink;
    // Cleared before the callback, so one press serves one click at most. The link is a local copy
    // and stays valid if the handler replaces the markup.
    _pressedLink.clear();
    if (same && onLinkClicked) onLinkClicked(link);
}

// ---- UiTextBinding

void UiTextBinding::Refresh() {
    std::vector<std::string> values;
    if (arguments) values = arguments();
    _text = Localization::Format(pattern.Get(Svc().strings), values);
    if (auto* label = Owner().Get<UiText>()) label->text = _text;
    if (auto* rich = Owner().Get<UiRichText>()) rich->SetMarkup(_text);
}

// ---- SafeAreaFitter

void SafeAreaFitter::fit() {
    const Camera& camera = Svc().camera;
    // The rectangle is written just when the screen or safe area differs from the remembered one;
    // the initial -1 values let the first call through.
    if (camera.safeArea == _fitted && camera.screenWidth == _width && camera.screenHeight == _height) return;
    _fitted = camera.safeArea;
    _width = camera.screenWidth;
    _height = camera.screenHeight;
    if (_width <= 0 || _height <= 0) return;
    auto& rt = rectOf(Owner());
    const float w = float(_width), h = float(_height);
    // The safe area's y is measured from the screen's bottom, as canvas units are.
    rt.anchorMin = {Clamp01(_fitted.x / w), Clamp01(_fitted.y / h)};
    // On a screen 2000 high, a safe area from y 100 with a height of 1800 gives anchors 0.05 and
    // 0.95. The zero offset and size below make the rectangle match them exactly.
    rt.anchorMax = {Clamp01((_fitted.x + _fitted.width) / w), Clamp01((_fitted.y + _fitted.height) / h)};
    rt.anchoredPosition = {0.0f, 0.0f};
    rt.sizeDelta = {0.0f, 0.0f};
    rt.pivot = {0.5f, 0.5f};
}

// ---- MaxWidthFitter

void MaxWidthFitter::fit() {
    SceneObject* parent = Owner().Parent();
    UiPlacement p;
    if (!parent || !PlaceUi(*parent, Svc().camera, p) || p.rect.width <= 0.0f) return;
    const float width = std::min(p.rect.width * share, maxWidth);
    auto& rt = rectOf(Owner());
    const float half = 0.5f * width / p.rect.width;
    // A parent 2000 by 1000 and a width of 1000 give a half of 0.25, so a wideCentre of 0.9 is
    // held at 0.75 and the panel ends at the parent's edge. std::clamp needs half to be at most
    // 0.5, which a share of up to 1 ensures.
    const float centre = p.rect.width > p.rect.height ? std::clamp(wideCentre, half, 1.0f - half) : 0.5f;
    rt.anchorMin.x = centre - half;
    rt.anchorMax.x = centre + half;
}

// ---- WideLayout

void WideLayout::fit() {
    UiPlacement p;
    if (!PlaceUi(Owner(), Svc().camera, p) || p.rect.height <= 0.0f) return;
    // A square counts as Tall. With compactBelow at 1800, 2400 by 1500 is Compact if there are
    // compact entries, and 2400 by 1800 is Wide.
    const Shape shape = p.rect.width <= p.rect.height                      ? Shape::Tall
                        : p.rect.height < compactBelow && !compact.empty() ? Shape::Compact
                                                                           : Shape::Wide;
    if (shape == _shape) return;
    auto placeOf = [](const RectTransform& rt) {
        return Place{rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, rt.scale};
    };
    // The built places are recorded once, before any layout is applied. Null objects get a filler
    // so that indexes match; both lists must therefore keep their order and size afterwards.
    if (_tall.empty()) {
        for (const auto* list : {&entries, &compact}) {
            for (const Entry& entry : *list) _tall.push_back(entry.object ? placeOf(rectOf(*entry.object)) : Place{});
        }
    }
    _shape = shape;
    auto apply = [](SceneObject& object, const Place& place) {
        auto& rt = rectOf(object);
        rt.anchorMin = place.anchorMin;
        rt.anchorMax = place.anchorMax;
        rt.pivot = place.pivot;
        rt.anchoredPosition = place.position;
        rt.sizeDelta = place.size;
        rt.scale = place.scale;
    };
    // Every object first takes the place it has without the compact list, then the compact ones theirs.
    for (size_t i = 0; i < compact.size(); ++i) {
        if (compact[i].object) apply(*compact[i].object, _tall[entries.size() + i]);
    }
    // Runs after the compact list is restored, so an object in both lists ends on its wide place
    // when the shape is Wide.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].object) apply(*entries[i].object, shape != Shape::Tall ? entries[i].wide : _tall[i]);
    }
    if (shape != Shape::Compact) return;
    for (const Entry& entry : compact) {
        if (entry.object) apply(*entry.object, entry.wide);
    }
}

// ---- UiFollowWorld

void UiFollowWorld::follow() {
    SceneObject* parent = Owner().Parent();
    UiPlacement p;
    if (!target || !parent || !PlaceUi(*parent, Svc().camera, p)) return;
    const Vec2 screen = Svc().camera.WorldToScreen(target->transform.TransformPoint(localOffset));
    const Vec2 c = ScreenToCanvas(p, screen);
    auto& rt = rectOf(Owner());
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    // The anchors sit at the parent's bottom left, so the parent's own origin is subtracted:
    // canvas x 700 in a parent at 200 becomes 500.
    rt.anchoredPosition = {c.x - p.rect.x, c.y - p.rect.y};
}

// ---- OverlayCamera

void OverlayCamera::Draw(SceneObject& object) const {
    auto* canvas = object.Get<Canvas>();
    // An existing canvas is reused, so Draw can be called again; it must be, for later changes to
    // these fields to reach the canvas.
    if (!canvas) canvas = &object.Add<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = true;
    canvas->legibleFontSize = legibleFontSize;
}

}  // namespace lumkin
