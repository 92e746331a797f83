#pragma once
// SDL's events as the frame's input: fingers as touches with phases, the left mouse button as the
// primary pointer, Escape and the Android back key as the back key.

#include "platform/Services.h"

union SDL_Event;

namespace lumkin {

// Pixels of the drawable per window coordinate, so that high-DPI windows map mouse positions right.
struct PixelScale {
    float x = 1.0f;
    float y = 1.0f;
};

// Applies one event to the input; returns true when it was an input event.
bool ApplyInputEvent(const SDL_Event& event, Input& input, PixelScale scale, int screenWidth, int screenHeight);

}  // namespace lumkin
