/*
 * Collects language tags from the environment and then from SDL into one list, where the first
 * mention of a tag fixes its rank.
 */
#include "engine/app/PreferredLocales.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// Duplicates are compared as whole strings, so "en" and "en_US" both stay.
void Add(std::vector<std::string>& out, std::string_view tag) {
    if (tag.empty() || tag == "C" || tag == "POSIX" || tag.starts_with("C.")) return;
    std::string t(tag);
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
}

// An unset variable adds nothing. "de:en" split at ':' gives "de", then "en"; with '\0' as
// separator no split is found and the whole value is one tag.
void AddList(std::vector<std::string>& out, const char* value, char separator) {
    if (!value) return;
    std::string_view rest(value);
    while (!rest.empty()) {
        size_t end = rest.find(separator);
        Add(out, rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    AddList(out, std::getenv("LANGUAGE"), ':');
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) AddList(out, std::getenv(name), '\0');
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null.
        for (const SDL_Locale* l = locales; l->language; ++l) {
            std::string tag = l->language;
            if (l->country) tag += std::string("_") + l->country;
            Add(out, tag);
        }
        SDL_free(locales);
    }
#endif
    return out;
}

}  // namespace engine
