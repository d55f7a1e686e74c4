#pragma once
// The file a loader is asked to turn into an asset.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct ResourceFile {
    // The resource path asked for ("Sprites/Melon").
    std::string path;
    // The file found for it, inside the resource folder.
    std::filesystem::path file;

    // The whole content; nullopt (with an error logged) when it cannot be read.
    std::optional<std::string> Read() const;
};

}  // namespace engine
