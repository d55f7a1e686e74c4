#pragma once
// An image in CPU memory (RGBA8, straight alpha, rows top to bottom). Back ends create
// their own device texture from it on first use and again when its version changes.
// A texture may be made with a pixel source instead of pixels: its size is known at once,
// its pixels are made on first use (art of screens not shown yet costs nothing), and a back
// end that keeps its own copy may release the CPU copy, which the source makes again when
// asked. Writing to such a texture detaches it from its source. A source whose pixels have
// not arrived yet (art still being unpacked) throws PixelsNotYet: the texture is transparent
// meanwhile, asks again at each use, and its version moves on when they come.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // Pixels made by `source` on first use; a result of another size is resized (a source
    // that cannot make its pixels returns an empty buffer: the texture is then transparent).
    using PixelSource = std::function<std::vector<uint8_t>()>;
    struct PixelsNotYet {};
    Texture(int width, int height, PixelSource source);
    // Pixels in memory now that `source` can make again once released.
    Texture(int width, int height, std::vector<uint8_t> rgba, PixelSource source);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Process-unique id, used by back ends to key their device textures.
    uint64_t id() const { return id_; }
    // Bumped on every write through MutablePixels / SetPixel / Fill, and when pixels that
    // were still arriving come (which this asks for: back ends read it at each draw).
    uint32_t version() const;
    // Whether the source's pixels have not arrived yet (as of the last ask).
    bool pixelsPending() const { return pending_.load(std::memory_order_acquire); }
    // How many times, over the program's life, a texture's pixels were asked for and had not
    // arrived: a frame that leaves it unchanged drew all its art.
    static uint64_t PendingAsks();

    // Makes the pixels first when they are not in memory. The reference holds until the
    // next ReleasePixels().
    const std::vector<uint8_t>& pixels() const;
    // Write access; the back ends upload the pixels again.
    std::vector<uint8_t>& MutablePixels();
    // Whether the pixels are in CPU memory now.
    bool pixelsResident() const { return resident_.load(std::memory_order_acquire); }
    // Frees the CPU copy when the source can make it again (a back end that uploaded it);
    // false, and nothing changes, for a texture without a source.
    bool ReleasePixels() const;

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
    mutable std::atomic<uint32_t> version_{0};
    // Guards making and releasing the pixels of a texture with a source.
    mutable std::mutex mutex_;
    mutable PixelSource source_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::atomic<bool> resident_{true};
    mutable std::atomic<bool> pending_{false};
};

}  // namespace engine
