/*
 * Reads a resource's file whole, in binary mode so no line-end translation alters the bytes; a
 * file that cannot be opened is logged and gives nullopt, while an empty one gives an empty
 * string.
 */
#include "engine/resources/ResourceFile.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> ResourceFile::Read() const {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Resources: cannot read {} for \"{}\"", file.string(), path));
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace engine
