/*
 * Asks SDL for the preference folder and the system's languages, copies each answer into C++
 * values and gives SDL's memory back, so callers own nothing of SDL's.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

namespace lumkin {

std::optional<std::filesystem::path> DefaultDataDir() {
    char* path = SDL_GetPrefPath("", "lumkin-isles");
    if (!path) return std::nullopt;
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the list with an entry whose language is null; a null country leaves just "de".
    for (SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("-") + l->country;
        out.push_back(code);
    }
    SDL_free(locales);
    return out;
}

}  // namespace lumkin
