#include "game/ResourceRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/render/SvgArtCache.h"
#include "engine/resources/Resources.h"

#ifndef MB_RESOURCES_FROM_BINARY
#define MB_RESOURCES_FROM_BINARY "../share/melonbowl/resources"
#endif
#ifndef MB_ART_FROM_BINARY
#define MB_ART_FROM_BINARY "../share/melonbowl/baked-art"
#endif

namespace game {

namespace fs = std::filesystem;

void UseInstalledResources(const char* argv0) {
    std::error_code ec;
    // The binary itself, links followed: a link in another folder still finds the install.
    fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    if (ec || binary.empty()) binary = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    if (binary.empty()) return;
    // The art the package ships, drawn by its build: a first start need not draw it.
    const fs::path art = (binary.parent_path() / MB_ART_FROM_BINARY).lexically_normal();
    if (fs::is_directory(art, ec)) engine::SvgArtCache::SetShippedDirectory(art);
    if (const char* env = std::getenv("MB_RESOURCES"); env && *env) return;
    const fs::path installed = (binary.parent_path() / MB_RESOURCES_FROM_BINARY).lexically_normal();
    if (fs::is_directory(installed, ec)) engine::Resources::SetRoot(installed);
}

}  // namespace game
