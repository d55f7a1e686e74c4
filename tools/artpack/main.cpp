// Packs baked art cache entries (bake_art's output) into one file for the browser page:
// each entry's header as it stands and its pixels as a lossless WebP image, which the page
// decodes back into the entry once at start. The pixels are mostly transparent runs and
// smooth gradients: lossless WebP keeps them in about a twentieth of their bytes (PNG in
// about a fourteenth, measured on the game's art at 0.75), exactly, hidden colours included.
// Usage: pack_art PACK_FILE ENTRY_DIR
// The pack: "MBARTPK1", then per entry: u32 name length, name, 48 header bytes, u32 image
// length, image (numbers little-endian).
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderBytes = 48;

uint32_t Get32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool EncodeWebp(const unsigned char* px, uint32_t width, uint32_t height, std::string& out) {
    WebPConfig config;
    // Level 6 of 9: within a few percent of the smallest, in a fraction of the time.
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6)) return false;
    config.exact = 1;  // the colour under a transparent pixel is kept: the entry's checksum covers it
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
};

void Encode(Entry& e) {
    std::ifstream in(e.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kHeaderBytes) return;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t width = Get32(b + 28), height = Get32(b + 32);
    if (width == 0 || height == 0 || bytes.size() != kHeaderBytes + size_t(width) * height * 4) return;
    e.header = bytes.substr(0, kHeaderBytes);
    e.ok = EncodeWebp(b + kHeaderBytes, width, height, e.image);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_art PACK_FILE ENTRY_DIR\n");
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
    for (const auto& e : entries) {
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
    std::printf("pack_art: %zu entries, %zu bytes\n", entries.size(), out.size());
    return 0;
}
