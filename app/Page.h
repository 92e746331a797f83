#pragma once
// The web page's side of the game: what the page's scripts and its tests call (the dump, where a thing
// is on the page, leaving and coming back, another tab's progress, a refused save, a day's puzzle), and
// the start-up the page needs on top of the native one. Built for the page only.

#ifdef __EMSCRIPTEN__

#include "app/Game.h"

namespace lumkin {

// Before the game is made: the ambient loops' files stand empty until the page makes them, and a page
// that found no storage plays from memory and says so.
void PreparePage(GameOptions& options);
// Runs the game in the browser, which calls its frames from here on; the page keeps the game.
void RunPage(Game& game);

}  // namespace lumkin

#endif
