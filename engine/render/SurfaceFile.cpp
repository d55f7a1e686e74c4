/*
 * Writes a surface to disk in the format the build supports, whatever the file's extension says,
 * and logs the library's error on failure; the surface remains the caller's to free.
 */
#include "engine/render/SurfaceFile.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <string>

#include "engine/core/Log.h"

namespace engine {

bool SaveSurface(SDL_Surface* shot, const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    const bool ok = SDL_SaveBMP(shot, file.string().c_str()) == 0;
    if (!ok) Log::Error("Render: cannot write the screenshot " + file.string() + ": " + SDL_GetError());
#else
    const bool ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) Log::Error("Render: cannot write the screenshot " + file.string() + ": " + IMG_GetError());
#endif
    return ok;
}

}  // namespace engine
