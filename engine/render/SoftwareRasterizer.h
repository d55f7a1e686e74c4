#pragma once
// Draws draw lists straight into 32-bit ARGB memory: textured triangles with affine
// texture coordinates, bilinear or nearest sampling, colour modulation and alpha
// blending, in fixed point on premultiplied copies of the textures. The offscreen back
// end uses it instead of SDL's generic software blitters, which are several times slower
// for the scaled, turned and tinted sprites of a game frame.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class SoftwareRasterizer {
public:
    // `pixels` holds `height` rows of `pitch` words each (0xAARRGGBB); row 0 is the top of
    // the image, while draw lists count y from the bottom. The target is treated as
    // opaque (frames start from a cleared background). Only pixels inside `limit` (x0, y0,
    // x1, y1 in pixels, y down, ends exclusive) are touched; a pixel comes out the same
    // whatever the limit, so a frame may be drawn again in parts.
    void Draw(const DrawList& list, uint32_t* pixels, int width, int height, int pitch);
    void Draw(const DrawList& list, uint32_t* pixels, int width, int height, int pitch, const int limit[4]);

    // Premultiplied copies kept (one per live texture and version).
    size_t cachedTextures() const { return cache_.size(); }
    // Frees a texture's own pixels once copied, where its source can make them again (a
    // window's rasterizer, which keeps its copies for the whole run).
    void SetReleaseSources(bool release) { releaseSources_ = release; }

private:
    struct Level {
        int w = 0, h = 0;
        std::vector<uint32_t> texels;  // premultiplied 0xAARRGGBB
    };
    struct Cached {
        std::weak_ptr<const Texture> source;
        uint32_t version = 0;
        // Level 0 is the texture; each next one half the size (made when first needed),
        // so shrunken sprites read fewer, nearer texels and alias less.
        std::vector<Level> levels;
    };
    Cached& Entry(const std::shared_ptr<const Texture>& texture);
    static const Level& LevelOf(Cached& c, int level);

    std::unordered_map<uint64_t, Cached> cache_;
    int draws_ = 0;
    bool releaseSources_ = false;
};

}  // namespace engine
