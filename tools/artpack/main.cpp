// Packs baked art cache entries (bake_art's output) into one file for the browser page:
// each entry's header and its pixels as a WebP image, which the page decodes back into the
// entry once at start. The pixels are mostly transparent runs and smooth gradients:
// lossless WebP keeps them in about a twentieth of their bytes (PNG in about a fourteenth,
// measured on the game's art at 0.75), exactly, hidden colours included.
// With --quality Q the colour is stored lossy at WebP quality Q and the alpha exactly (an
// entry keeps its lossless image where that is smaller): the entry then holds the pixels
// libwebp decodes from the image, as the browser's decoder (libwebp too) gives them, and
// its header's pixel checksum is made again for them.
// Usage: pack_art [--quality Q] PACK_FILE ENTRY_DIR
// The pack: "MBARTPK1", then per entry: u32 name length, name, 48 header bytes, u32 image
// length, image (numbers little-endian).
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/SvgArtCache.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderBytes = 48;

uint32_t Get32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void Put64At(std::string& out, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// quality < 0: lossless.
bool EncodeWebp(const unsigned char* px, uint32_t width, uint32_t height, int quality, std::string& out) {
    WebPConfig config;
    if (quality < 0) {
        // Level 6 of 9: within a few percent of the smallest, in a fraction of the time.
        if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6)) return false;
    } else {
        if (!WebPConfigPreset(&config, WEBP_PRESET_DRAWING, float(quality))) return false;
        config.method = 6;
        config.alpha_quality = 100;  // the outlines (alpha) stay exact
        config.use_sharp_yuv = 1;    // colour edges stay sharp despite the halved chroma
    }
    // The colour under a transparent pixel is kept: the renderer's filtering reads it at
    // edges (letting the encoder flatten it saves only 3%).
    config.exact = 1;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    picture.use_argb = 1;
    picture.width = int(width);
    picture.height = int(height);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    bool ok = WebPPictureImportRGBA(&picture, px, int(width * 4)) && WebPEncode(&config, &picture);
    if (ok) out.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return ok;
}

struct Entry {
    fs::path path;
    std::string header;
    std::string image;
    bool ok = false;
    bool lossy = false;
    // Of the lossy image against the art: the colour's squared error summed over the
    // pixels not wholly transparent, their count, and the alpha's largest error.
    double squaredError = 0;
    size_t seen = 0;
    int alphaError = 0;
};

int g_quality = -1;

// The lossy image, when smaller than the lossless one, with the header's pixel checksum
// made for the pixels it decodes to.
void TryLossy(Entry& e, uint32_t width, uint32_t height, const unsigned char* px) {
    std::string image;
    if (!EncodeWebp(px, width, height, g_quality, image) || image.size() >= e.image.size()) return;
    int w = 0, h = 0;
    uint8_t* decoded = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &w, &h);
    if (!decoded) return;
    if (uint32_t(w) == width && uint32_t(h) == height) {
        const size_t n = size_t(width) * height;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char *a = px + 4 * i, *b = decoded + 4 * i;
            e.alphaError = std::max(e.alphaError, std::abs(int(a[3]) - int(b[3])));
            if (a[3] == 0) continue;
            for (int c = 0; c < 3; ++c) e.squaredError += double(int(a[c]) - int(b[c])) * double(int(a[c]) - int(b[c]));
            ++e.seen;
        }
        Put64At(e.header, 40, engine::SvgArtCache::Hash(decoded, size_t(width) * height * 4));
        e.image = std::move(image);
        e.lossy = true;
    }
    WebPFree(decoded);
}

void Encode(Entry& e) {
    std::ifstream in(e.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kHeaderBytes) return;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t width = Get32(b + 28), height = Get32(b + 32);
    if (width == 0 || height == 0 || bytes.size() != kHeaderBytes + size_t(width) * height * 4) return;
    e.header = bytes.substr(0, kHeaderBytes);
    e.ok = EncodeWebp(b + kHeaderBytes, width, height, -1, e.image);
    if (e.ok && g_quality >= 0) TryLossy(e, width, height, b + kHeaderBytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--quality") {
        char* end = nullptr;
        const long q = std::strtol(argv[2], &end, 10);
        if (!end || *end || q < 0 || q > 100) {
            std::fprintf(stderr, "pack_art: the quality is 0 to 100, not %s\n", argv[2]);
            return 2;
        }
        g_quality = int(q);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_art [--quality Q] PACK_FILE ENTRY_DIR\n");
        return 2;
    }
    fs::path pack = argv[1], dir = argv[2];
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(dir, ec))
        if (item.is_regular_file() && item.path().extension() == ".mbsvg") entries.push_back({item.path(), {}, {}});
    if (ec) {
        std::fprintf(stderr, "pack_art: cannot read %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // A fixed order: the same entries make the same pack.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    {
        // Entries are independent: one encoder per core.
        std::vector<std::jthread> workers;
        const size_t n = std::max(1u, std::thread::hardware_concurrency());
        for (size_t w = 0; w < n; ++w)
            workers.emplace_back([&entries, w, n] {
                for (size_t i = w; i < entries.size(); i += n) Encode(entries[i]);
            });
    }
    std::string out = "MBARTPK1";
    size_t lossy = 0, seen = 0;
    double squaredError = 0;
    int alphaError = 0;
    for (const auto& e : entries) {
        if (e.lossy) {
            ++lossy;
            squaredError += e.squaredError;
            seen += e.seen;
            alphaError = std::max(alphaError, e.alphaError);
        }
        if (!e.ok) {
            std::fprintf(stderr, "pack_art: not a whole entry: %s\n", e.path.string().c_str());
            return 1;
        }
        const std::string name = e.path.filename().string();
        Put32(out, uint32_t(name.size()));
        out += name;
        out += e.header;
        Put32(out, uint32_t(e.image.size()));
        out += e.image;
    }
    fs::path temp = pack;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(out.data(), std::streamsize(out.size()));
        if (!file) {
            std::fprintf(stderr, "pack_art: cannot write %s\n", temp.string().c_str());
            return 1;
        }
    }
    fs::rename(temp, pack, ec);
    if (ec) {
        std::fprintf(stderr, "pack_art: cannot write %s: %s\n", pack.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("pack_art: %zu entries (%zu lossy), %zu bytes", entries.size(), lossy, out.size());
    // How near the lossy colour is (peak signal to noise over the visible pixels).
    if (seen > 0)
        std::printf("; lossy colour at %.1f dB PSNR, alpha off by %d at most",
                    squaredError > 0 ? 10.0 * std::log10(255.0 * 255.0 * 3.0 * double(seen) / squaredError) : 99.0,
                    alphaError);
    std::printf("\n");
    return 0;
}
