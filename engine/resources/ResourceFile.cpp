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
    // In one read where the size is known (a character at a time is slow in the browser).
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(size_t(size));
        in.read(text.data(), size);
        text.resize(size_t(in.gcount()));
    }
    // Whatever more there is (a file that grew, or one whose size is not known) is read on.
    in.clear();
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

}  // namespace engine
