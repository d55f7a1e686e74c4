// Draws the game's SVG icon at the sizes the browser page's web app manifest names, as PNG
// files (the page's build runs it: the icons follow the one SVG the desktop ships).
// Usage: web_icon SVG_FILE OUT_PREFIX SIZE...   writes OUT_PREFIX-SIZE.png for each size
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/render/SvgRasterizer.h"

namespace {

// Returns true only once the whole file is written and closed. The file is opened for writing
// before libpng starts, so a failure later on leaves an incomplete file behind.
bool WritePng(const std::string& file, const engine::Texture& texture) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in any png call below
    // ends in this branch, which frees both structs and closes the file. A null png leaves info
    // null, so the test stops before png_jmpbuf touches it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 9);
    const auto width = png_uint_32(texture.width()), height = png_uint_32(texture.height());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const auto& px = texture.pixels();
    // Rows are tightly packed, 4 bytes a pixel: at width 192, row 2 starts at byte 1536.
    for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(px.data() + size_t(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::EngineServices services;
    if (argc < 4) {
        std::fprintf(stderr, "usage: web_icon SVG_FILE OUT_PREFIX SIZE...\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // Drawn at scale 1 to learn the natural width, from which each size's scale is worked out.
    auto natural = engine::SvgRasterizer::RasterizeTexture(svg, 1.0f, &error);
    if (!natural) {
        std::fprintf(stderr, "web_icon: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text without a leading number, which is refused here. Icons of earlier
        // arguments are already written by then.
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "web_icon: not a size: %s\n", argv[i]);
            return 2;
        }
        // The scale comes from the width alone: a natural width of 512 and a size of 192 give
        // 0.375.
        auto texture = engine::SvgRasterizer::RasterizeTexture(svg, float(size) / float(natural->width()), &error);
        const std::string file = std::string(argv[2]) + "-" + std::to_string(size) + ".png";
        if (!texture || texture->width() != size || !WritePng(file, *texture)) {
            std::fprintf(stderr, "web_icon: cannot make %s%s%s\n", file.c_str(), error.empty() ? "" : ": ", error.c_str());
            return 1;
        }
    }
    return 0;
}
