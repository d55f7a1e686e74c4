// Makes the art cache entries of every SVG file under a folder ahead of time, for the
// game to read instead of rasterizing at its first start (and for targets that cannot
// rasterize at run time at all). Entries already there and whole are left alone.
// Usage: bake_art OUTPUT_DIR SVG_DIR SCALE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/SvgArtCache.h"
#include "engine/core/EngineServices.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // The engine-wide state the tool's work touches (log, resources) lives here.
    engine::EngineServices services;
    if (argc < 4) {
        std::fprintf(stderr, "usage: bake_art OUTPUT_DIR SVG_DIR SCALE...\n");
        return 2;
    }
    fs::path out = argv[1], root = argv[2];
    std::vector<float> scales;
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        float s = std::strtof(argv[i], &end);
        if (!(s > 0) || !end || *end) {
            std::fprintf(stderr, "bake_art: not a scale: %s\n", argv[i]);
            return 2;
        }
        scales.push_back(s);
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    int made = 0, kept = 0, failed = 0;
    for (const auto& item : fs::recursive_directory_iterator(root, ec)) {
        if (!item.is_regular_file() || item.path().extension() != ".svg") continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (float scale : scales) {
            fs::path entry = engine::SvgArtCache::EntryPath(out, svg, scale);
            if (auto header = engine::SvgArtCache::ReadHeader(entry, svg, scale);
                header && engine::SvgArtCache::ReadPixels(entry, *header)) {
                ++kept;
                continue;
            }
            std::string error;
            if (engine::SvgArtCache::Load(out, svg, scale, &error) && fs::exists(entry)) {
                ++made;
            } else {
                ++failed;
                std::fprintf(stderr, "bake_art: %s at %g: %s\n", item.path().string().c_str(), double(scale),
                             error.empty() ? "cannot write the entry" : error.c_str());
            }
        }
    }
    if (ec) {
        std::fprintf(stderr, "bake_art: cannot read %s: %s\n", root.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("bake_art: %d entries made, %d kept, %d failed\n", made, kept, failed);
    return failed ? 1 : 0;
}
