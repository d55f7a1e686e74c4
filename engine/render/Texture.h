#pragma once
// An image in CPU memory (RGBA8, straight alpha, rows top to bottom). Back ends create
// their own device texture from it on first use and again when its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    // A transparent image of the given size (sizes below 1 become 1).
    Texture(int width, int height);
    // Takes `rgba` of width * height * 4 bytes; a buffer of another size is resized.
    Texture(int width, int height, std::vector<uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Process-unique id, used by back ends to key their device textures.
    uint64_t id() const { return id_; }
    // Bumped on every write through MutablePixels / SetPixel / Fill.
    uint32_t version() const { return version_; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Write access; the back ends upload the pixels again.
    std::vector<uint8_t>& MutablePixels();

    // Pixel access with y counted from the top row.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);

    FilterMode filterMode = FilterMode::Bilinear;
    std::string name;

    // A shared solid white 1x1 texture.
    static const std::shared_ptr<const Texture>& White();

private:
    int width_, height_;
    uint64_t id_;
    uint32_t version_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
