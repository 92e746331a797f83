#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace lumkin {

namespace {

Touch* findIn(std::vector<Touch>& list, int64_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Touch& t) { return t.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// Whether this frame already sees the finger's touch go: a later touch-down must wait a frame.
bool isEnding(const Touch& t) {
    return t.endsNextFrame || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
}

void fingerDown(Input& input, int64_t id, Vec2 p) {
    if (Touch* pending = findIn(input.pendingTouches, id)) {
        // Down, up and down again while waiting: one touch-down, still waiting.
        pending->position = p;
        pending->endsNextFrame = false;
        return;
    }
    Touch* t = findIn(input.touches, id);
    if (!t) {
        input.touches.push_back({id, TouchPhase::Began, p});
        return;
    }
    // A second touch-down of a finger that is down means its lift was lost: it ends here.
    if (!isEnding(*t)) {
        if (t->phase == TouchPhase::Began) {
            t->endsNextFrame = true;
        } else {
            t->phase = TouchPhase::Ended;
        }
    }
    input.pendingTouches.push_back({id, TouchPhase::Began, p});
}

// The keys of play without a pointer. Arrows repeat while held; the letters follow the keyboard's
// layout, and with Ctrl, Alt or the system key they are the system's, not the game's.
bool playKey(Input& input, const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    const auto add = [&](Key k) {
        input.keys.push_back({k, shift});
        return true;
    };
    switch (sym) {
        case SDLK_LEFT:
            return add(Key::Left);
        case SDLK_RIGHT:
            return add(Key::Right);
        case SDLK_UP:
            return add(Key::Up);
        case SDLK_DOWN:
            return add(Key::Down);
        default:
            break;
    }
    if (key.repeat != 0 || (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return false;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return add(Key::Enter);
        case SDLK_SPACE:
            return add(Key::Space);
        case SDLK_TAB:
            return add(Key::Tab);
        case SDLK_h:
            return add(Key::H);
        case SDLK_t:
            return add(Key::T);
        case SDLK_k:
            return add(Key::K);
        case SDLK_r:
            return add(Key::R);
        case SDLK_u:
            input.undoPressed = true;
            return true;
        default:
            return false;
    }
}

// The middle button pans a zoomed board: its own flag, the pointer's position kept up to date.
bool middleButton(Input& input, const SDL_MouseButtonEvent& button, PixelScale scale) {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_MIDDLE) return false;
    input.pointerPosition = {float(button.x) * scale.x, float(button.y) * scale.y};
    input.middleHeld = button.type == SDL_MOUSEBUTTONDOWN;
    return true;
}

}  // namespace

bool ApplyInputEvent(const SDL_Event& e, Input& input, PixelScale scale, int screenWidth, int screenHeight) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.pointerPosition = {float(e.motion.x) * scale.x, float(e.motion.y) * scale.y};
            input.pointerInWindow = true;
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (middleButton(input, e.button, scale)) return true;
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            input.pointerPosition = {float(e.button.x) * scale.x, float(e.button.y) * scale.y};
            if (!input.pointerHeld) input.pointerPressed = true;
            input.pointerHeld = true;
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float notches = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            input.wheel += notches;
            if ((SDL_GetModState() & KMOD_CTRL) != 0) input.wheelWithCtrl = true;
            return true;
        }
        case SDL_MOUSEBUTTONUP:
            if (middleButton(input, e.button, scale)) return true;
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            input.pointerPosition = {float(e.button.x) * scale.x, float(e.button.y) * scale.y};
            if (input.pointerHeld) input.pointerReleased = true;
            input.pointerHeld = false;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * float(screenWidth), e.tfinger.y * float(screenHeight)};
            const int64_t id = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                fingerDown(input, id, p);
                return true;
            }
            // The latest touch of the finger: one waiting to begin, if any.
            Touch* t = findIn(input.pendingTouches, id);
            if (!t) t = findIn(input.touches, id);
            if (t && !isEnding(*t)) {
                t->position = p;
                if (e.type == SDL_FINGERUP) {
                    // A finger lifted in the frame it went down still begins in this frame.
                    if (t->phase == TouchPhase::Began) {
                        t->endsNextFrame = true;
                    } else {
                        t->phase = TouchPhase::Ended;
                    }
                } else if (t->phase != TouchPhase::Began) {
                    // A move in the frame of the touch-down keeps it a began.
                    t->phase = TouchPhase::Moved;
                }
            }
            return true;
        }
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_WINDOWEVENT:
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE)) {
                input.pointerInWindow = e.window.event == SDL_WINDOWEVENT_ENTER;
                return true;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // Fingers that the system takes away end as cancelled, so no drag completes by accident.
            for (auto& t : input.touches) t.phase = TouchPhase::Cancelled;
            input.pendingTouches.clear();
            return !input.touches.empty();
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                input.backPressed = true;
                return true;
            }
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                input.erasePressed = true;
                return true;
            }
            // Held keys repeat undo and redo, as editors do. The letters follow the keyboard's layout.
            if ((e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && !(e.key.keysym.mod & KMOD_ALT)) {
                const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                if (e.key.keysym.sym == SDLK_v && !shift && e.key.repeat == 0) {
                    input.pastePressed = true;
                    return true;
                }
                if (e.key.keysym.sym == SDLK_z) {
                    (shift ? input.redoPressed : input.undoPressed) = true;
                    return true;
                }
                if (e.key.keysym.sym == SDLK_y && !shift) {
                    input.redoPressed = true;
                    return true;
                }
            }
            return playKey(input, e.key);
        case SDL_TEXTINPUT:
            input.typedText += e.text.text;
            return true;
        default:
            return false;
    }
}

}  // namespace lumkin
