#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Widgets.h"

namespace lumkin {

namespace {

struct Frame {
    Vec2 offset;       // where local (0, 0) lies in canvas units
    Vec2 scale{1, 1};  // local units to canvas units
    Vec2 min;          // the rectangle in local units
    Vec2 size;
};

// The outermost canvas above the object (a nested canvas is laid out as part of its parent's), and the
// chain of objects from the object up to it.
const Canvas* canvasOf(const SceneObject& object, std::vector<const SceneObject*>& chain) {
    const Canvas* found = nullptr;
    size_t length = 0;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
        if (auto* canvas = o->Get<Canvas>()) {
            found = canvas;
            length = chain.size();
            // A canvas sorted on its own is the root of its layout.
            if (canvas->overrideSorting) break;
        }
    }
    chain.resize(length);
    return found;
}

// A canvas's own rectangle is the screen; rect transforms on canvases are ignored.
const RectTransform* layoutOf(const SceneObject& o) {
    return o.Get<Canvas>() ? nullptr : o.Get<RectTransform>();
}

Vec2 canvasSize(const Canvas& canvas, const Camera& camera) {
    const float s = CanvasScale(canvas, camera);
    return {float(camera.screenWidth) / s, float(camera.screenHeight) / s};
}

Frame childFrame(const Frame& parent, const RectTransform& rt) {
    const Vec2 aMin{parent.min.x + parent.size.x * rt.anchorMin.x, parent.min.y + parent.size.y * rt.anchorMin.y};
    const Vec2 aMax{parent.min.x + parent.size.x * rt.anchorMax.x, parent.min.y + parent.size.y * rt.anchorMax.y};
    const Vec2 span = aMax - aMin;
    const Vec2 size = span + rt.sizeDelta;
    const Vec2 pivotPos{aMin.x + span.x * rt.pivot.x + rt.anchoredPosition.x,
                        aMin.y + span.y * rt.pivot.y + rt.anchoredPosition.y};
    Frame f;
    f.offset = {parent.offset.x + pivotPos.x * parent.scale.x, parent.offset.y + pivotPos.y * parent.scale.y};
    f.scale = {parent.scale.x * rt.scale.x, parent.scale.y * rt.scale.y};
    f.min = {-size.x * rt.pivot.x, -size.y * rt.pivot.y};
    f.size = size;
    return f;
}

UiRect toRect(const Frame& f) {
    UiRect r{f.offset.x + f.min.x * f.scale.x, f.offset.y + f.min.y * f.scale.y, f.size.x * f.scale.x,
             f.size.y * f.scale.y};
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

UiRect intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Narrows the clip by the object's mask, if it has one.
void applyMask(const SceneObject& o, const UiRect& rect, bool& clipped, UiRect& clip) {
    if (auto* mask = o.Get<UiMask>(); mask && mask->enabled) {
        clip = clipped ? intersect(clip, rect) : rect;
        clipped = true;
    }
}

// Root canvases, and canvases below them that are sorted on their own.
void findCanvases(const std::vector<std::unique_ptr<SceneObject>>& list, std::vector<const Canvas*>& out,
                  bool insideCanvas) {
    for (const auto& o : list) {
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        const Canvas* canvas = o->Get<Canvas>();
        if (canvas && (!insideCanvas || canvas->overrideSorting)) out.push_back(canvas);
        findCanvases(o->Children(), out, insideCanvas || canvas);
    }
}

// A child that is a canvas of its own is walked as its own root.
bool separateCanvas(const SceneObject& o) {
    auto* canvas = o.Get<Canvas>();
    return canvas && canvas->overrideSorting;
}

bool isTarget(const SceneObject& o) {
    if (auto* image = o.Get<UiImage>(); image && image->enabled && image->raycastTarget) return true;
    if (auto* text = o.Get<UiText>(); text && text->enabled && text->raycastTarget) return true;
    if (auto* rich = o.Get<UiRichText>(); rich && rich->enabled) return true;
    return false;
}

// Walks a canvas in drawing order, keeping the last target that contains the point (the topmost).
void hitWalk(SceneObject& o, const Frame& parent, Vec2 point, float alpha, bool clipped, UiRect clip,
             SceneObject*& hit) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return;
    if (auto* group = o.Get<UiGroup>()) {
        if (!group->blocksRaycasts) return;
        alpha *= group->alpha;
    }
    if (alpha <= 0.0f) return;
    Frame f = parent;
    if (auto* rt = layoutOf(o)) f = childFrame(parent, *rt);
    const UiRect rect = toRect(f);
    applyMask(o, rect, clipped, clip);
    if (clipped && !clip.Contains(point)) {
        // Nothing below a mask reaches outside it.
        return;
    }
    if (isTarget(o) && rect.Contains(point)) hit = &o;
    for (const auto& child : o.Children()) {
        if (!separateCanvas(*child)) hitWalk(*child, f, point, alpha, clipped, clip, hit);
    }
}

void drawWalk(const SceneObject& o, const Frame& parent, UiPlacement p, float alpha,
              const std::function<void(const SceneObject&, const UiPlacement&, float)>& visit) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return;
    if (auto* group = o.Get<UiGroup>()) alpha *= group->alpha;
    Frame f = parent;
    if (auto* rt = layoutOf(o)) f = childFrame(parent, *rt);
    p.rect = toRect(f);
    p.scale = f.scale;
    applyMask(o, p.rect, p.clipped, p.clip);
    visit(o, p, alpha);
    for (const auto& child : o.Children()) {
        if (!separateCanvas(*child)) drawWalk(*child, f, p, alpha, visit);
    }
}

// Objects with a button or a pointer handler, by serial order of the walk.
void collectReceivers(const std::vector<std::unique_ptr<SceneObject>>& list, std::vector<SceneObject*>& out) {
    for (const auto& o : list) {
        if (o->IsDestroyed()) continue;
        if (o->Get<UiButton>() || o->Get<UiPointerHandler>()) out.push_back(o.get());
        collectReceivers(o->Children(), out);
    }
}

// The groups above a canvas that is sorted on its own still fade it and keep input from it.
float ancestorAlpha(const SceneObject& root) {
    return root.Parent() ? EffectiveGroupAlpha(*root.Parent()) : 1.0f;
}

bool ancestorsBlock(const SceneObject& root) {
    for (const SceneObject* o = root.Parent(); o != nullptr; o = o->Parent()) {
        if (auto* group = o->Get<UiGroup>(); group && !group->blocksRaycasts) return false;
    }
    return true;
}

}  // namespace

float CanvasFitScale(const Canvas& canvas, const Camera& camera) {
    const float sx = float(camera.screenWidth) / std::max(1.0f, canvas.referenceWidth);
    const float sy = float(camera.screenHeight) / std::max(1.0f, canvas.referenceHeight);
    return std::max(1e-4f, std::min(sx, sy));
}

float CanvasScale(const Canvas& canvas, const Camera& camera) {
    const float sx = float(camera.screenWidth) / std::max(1.0f, canvas.referenceWidth);
    const float sy = float(camera.screenHeight) / std::max(1.0f, canvas.referenceHeight);
    float scale = std::min(sx, sy);
    if (canvas.legibleFontSize > 0.0f && std::isfinite(camera.pixelRatio) && camera.pixelRatio > 0.0f) {
        // Never narrower than the reference width: only a short screen gives up canvas height.
        const float legible = camera.pixelRatio * MIN_TEXT_POINTS / canvas.legibleFontSize;
        scale = std::max(scale, std::min(legible, sx));
    }
    return std::max(1e-4f, scale);
}

bool PlaceUi(const SceneObject& object, const Camera& camera, UiPlacement& out) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = canvasOf(object, chain);
    if (!canvas) return false;
    Frame f;
    f.size = canvasSize(*canvas, camera);
    // The chain runs from the object up to the canvas; lay out from the top down.
    bool clipped = false;
    UiRect clip;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        if (auto* rt = layoutOf(**it)) f = childFrame(f, *rt);
        applyMask(**it, toRect(f), clipped, clip);
    }
    out.clipped = clipped;
    out.clip = clip;
    out.canvas = canvas;
    out.rect = toRect(f);
    out.scale = f.scale;
    out.canvasScale = CanvasScale(*canvas, camera);
    out.screenHeight = camera.screenHeight;
    return true;
}

Vec2 CanvasToScreen(const UiPlacement& p, Vec2 c) {
    return {c.x * p.canvasScale, float(p.screenHeight) - c.y * p.canvasScale};
}

Vec2 ScreenToCanvas(const UiPlacement& p, Vec2 s) {
    return {s.x / p.canvasScale, (float(p.screenHeight) - s.y) / p.canvasScale};
}

UiRect ScreenRectOf(const UiPlacement& p) {
    return ScreenRectOf(p, p.rect);
}

UiRect ScreenRectOf(const UiPlacement& p, const UiRect& r) {
    const Vec2 topLeft = CanvasToScreen(p, {r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * p.canvasScale, r.height * p.canvasScale};
}

Vec3 UiWorldPosition(const SceneObject& object, const Camera& camera) {
    UiPlacement p;
    if (!PlaceUi(object, camera, p)) return object.transform.Position();
    const Vec2 centre = CanvasToScreen(p, {p.rect.x + p.rect.width * 0.5f, p.rect.y + p.rect.height * 0.5f});
    return camera.ScreenToWorld(centre);
}

std::vector<const Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<const Canvas*> out;
    findCanvases(scene.Roots(), out, false);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->Owner().Serial() < b->Owner().Serial();
    });
    return out;
}

void ForEachUiObject(const Canvas& canvas, const Camera& camera,
                     const std::function<void(const SceneObject&, const UiPlacement&, float alpha)>& visit) {
    const SceneObject& root = canvas.Owner();
    if (!root.ActiveInHierarchy()) return;
    Frame f;
    f.size = canvasSize(canvas, camera);
    UiPlacement p;
    p.canvas = &canvas;
    p.canvasScale = CanvasScale(canvas, camera);
    p.screenHeight = camera.screenHeight;
    drawWalk(root, f, p, ancestorAlpha(root), visit);
}

SceneObject* UiHitTest(const Scene& scene, const Camera& camera, Vec2 screen) {
    const auto canvases = CanvasesInDrawOrder(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        SceneObject& root = canvas.Owner();
        if (!root.ActiveInHierarchy()) continue;
        const float s = CanvasScale(canvas, camera);
        const Vec2 point{screen.x / s, (float(camera.screenHeight) - screen.y) / s};
        Frame f;
        f.size = canvasSize(canvas, camera);
        // The canvas's own rectangle is the screen: its object is walked like any other, from there.
        SceneObject* hit = nullptr;
        if (ancestorsBlock(root)) hitWalk(root, f, point, ancestorAlpha(root), false, UiRect{}, hit);
        if (hit) return hit;
        // A dialog on screen keeps every press from what lies below it.
        if (canvas.modal && root.ActiveInHierarchy() && EffectiveGroupAlpha(root) > 0.0f && ancestorsBlock(root)) {
            if (auto* group = root.Get<UiGroup>(); !group || group->blocksRaycasts) return &root;
        }
    }
    return nullptr;
}

bool IsOverBlockingUi(const Scene& scene, const Camera& camera, Vec2 screen) {
    return UiHitTest(scene, camera, screen) != nullptr;
}

bool IsOverBlockingUi(const Scene& scene, Vec2 screen) {
    return IsOverBlockingUi(scene, scene.Svc().camera, screen);
}

UiButton* ButtonFor(SceneObject* object) {
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        if (auto* button = o->Get<UiButton>()) return button;
        if (o->Get<Canvas>()) break;
    }
    return nullptr;
}

SceneObject* ReceiverFor(SceneObject* object) {
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        if (o->Get<UiButton>() || o->Get<UiPointerHandler>()) return o;
        if (o->Get<Canvas>()) break;
    }
    return nullptr;
}

void UiInputRouter::Route(Scene& scene, const Input& input, const Camera& camera) {
    bool press = false, release = false, cancel = false, held = false, hover = input.pointerInWindow;
    Vec2 position = input.pointerPosition;
    if (input.touches.size() == 1) {
        const Touch& t = input.touches.front();
        position = t.position;
        hover = false;
        if (t.phase == TouchPhase::Began) {
            press = true;
            held = true;
            _touchId = t.id;
        } else if (t.phase == TouchPhase::Ended) {
            release = t.id == _touchId;
        } else if (t.phase == TouchPhase::Cancelled) {
            cancel = true;
        } else {
            held = true;
        }
    } else {
        press = input.pointerPressed;
        release = input.pointerReleased;
        held = input.pointerHeld;
        // A gesture of several fingers cancels a press begun by one.
        if (input.touches.size() > 1) cancel = true;
    }

    const bool quiet =
        input.touches.empty() && !press && !release && !held && input.wheel == 0.0f && _pressedSerial == 0;
    SceneObject* under = ReceiverFor(hover || !quiet ? UiHitTest(scene, camera, position) : nullptr);
    const uint64_t underSerial = under ? under->Serial() : 0;
    const auto* text = under && hover && IsInteractable(*under) ? under->Get<UiRichText>() : nullptr;
    _overLink = text && !text->LinkAt(position).empty();
    if (quiet) {
        // No input: the only change routing could make is what is hovered. With the same button (or
        // none) under the pointer as after the last routing, the walk over every receiver is skipped.
        const UiButton* button = hover && under ? under->Get<UiButton>() : nullptr;
        if ((button ? underSerial : 0) == _flaggedSerial) return;
    }

    std::vector<SceneObject*> receivers;
    collectReceivers(scene.Roots(), receivers);
    auto bySerial = [&receivers](uint64_t serial) -> SceneObject* {
        if (serial == 0) return nullptr;
        for (SceneObject* o : receivers) {
            if (o->Serial() == serial) return o;
        }
        return nullptr;
    };

    if (press) {
        _pressedSerial = under && IsInteractable(*under) ? underSerial : 0;
        _pressPosition = position;
        // The scroll view around the press, which takes the gesture over if it becomes a vertical drag.
        _scrollSerial = 0;
        for (SceneObject* o = under ? under->Parent() : nullptr; o != nullptr; o = o->Parent()) {
            auto* handler = o->Get<UiPointerHandler>();
            if (handler && handler->TakesDragsFromChildren() && IsInteractable(*o)) {
                _scrollSerial = o->Serial();
                break;
            }
            if (o->Get<Canvas>()) break;
        }
        if (SceneObject* o = bySerial(_pressedSerial)) {
            if (auto* handler = o->Get<UiPointerHandler>()) handler->OnPointerDown(position);
        }
        _lastPosition = position;
    } else if (held && (position - _lastPosition).SqrLength() > 0.0f) {
        const Vec2 moved = position - _pressPosition;
        SceneObject* scroll = bySerial(_scrollSerial);
        if (scroll && _scrollSerial != _pressedSerial && std::abs(moved.y) >= kScrollSlop &&
            std::abs(moved.y) > std::abs(moved.x)) {
            // The press was the start of a scroll: the button or link under it lets go unclicked.
            if (SceneObject* pressed = bySerial(_pressedSerial); pressed && !pressed->IsDestroyed()) {
                if (auto* handler = pressed->Get<UiPointerHandler>()) handler->OnPointerUp(position);
            }
            _pressedSerial = _scrollSerial;
            _scrollSerial = 0;
            scroll->Get<UiPointerHandler>()->OnPointerDown(_pressPosition);
        }
        if (SceneObject* o = bySerial(_pressedSerial); o && !o->IsDestroyed()) {
            if (auto* handler = o->Get<UiPointerHandler>()) handler->OnDrag(position);
        }
        _lastPosition = position;
    }
    if (input.wheel != 0.0f && !held) {
        // The wheel turns the nearest scroll view under the pointer.
        for (SceneObject* o = UiHitTest(scene, camera, position); o != nullptr; o = o->Parent()) {
            auto* handler = o->Get<UiPointerHandler>();
            if (handler && handler->TakesDragsFromChildren() && IsInteractable(*o)) {
                handler->OnScroll(position, input.wheel);
                break;
            }
            if (o->Get<Canvas>()) break;
        }
    }
    if (release || cancel) {
        SceneObject* pressed = bySerial(_pressedSerial);
        _pressedSerial = 0;
        _scrollSerial = 0;
        _touchId = -1;
        if (pressed && !pressed->IsDestroyed()) {
            auto* handler = pressed->Get<UiPointerHandler>();
            if (handler) handler->OnPointerUp(position);
            if (release && pressed == under && IsInteractable(*pressed)) {
                if (pressed->Get<UiButton>()) PressButton(*pressed);
                if (handler && !pressed->IsDestroyed()) handler->OnPointerClick(position);
            }
        }
        held = false;
    }

    _flaggedSerial = 0;
    for (SceneObject* o : receivers) {
        auto* b = o->Get<UiButton>();
        if (!b || o->IsDestroyed()) continue;
        const uint64_t serial = o->Serial();
        b->hovered = hover && serial == underSerial;
        b->pressed = held && serial == _pressedSerial && serial == underSerial;
        if (b->hovered || b->pressed) _flaggedSerial = b->pressed ? kSeveral : serial;
    }
}

}  // namespace lumkin
