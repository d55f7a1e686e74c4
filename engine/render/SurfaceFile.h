#pragma once
// Writes a frame held in an SDL surface to a file: PNG on the desktop; in the browser,
// which has no image library, BMP (the page itself is what its tests capture).
#include <filesystem>

struct SDL_Surface;

namespace engine {

// False (with the reason logged) when it cannot write; a missing folder is not made.
bool SaveSurface(SDL_Surface* shot, const std::filesystem::path& file);

}  // namespace engine
