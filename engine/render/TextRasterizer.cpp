/*
 * Lays text out in lines, draws it with SDL_ttf into a white RGBA mask and keeps the results in a
 * least-recently-used cache. Rasterize turns a request into a string key and looks it up; on a
 * miss Impl picks a font, wraps and measures the lines, copies their coverage into one buffer and,
 * for an outline, grows that buffer into a second mask. Measure shares the font and layout steps
 * but stops before drawing, so its sizes agree with the image's. Fonts are kept apart from the
 * images and stay open until the rasterizer is destroyed.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/core/EngineServices.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

namespace {

// Byte length of the UTF-8 sequence starting at s[i] (1 for a stray byte).
size_t CharLength(const std::string& s, size_t i) {
    // The lead byte's top bits give the length: 0xE3 >> 4 is 14, so three bytes. A sequence cut
    // off by the end of the string counts as one byte, which keeps the callers inside it.
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return i + n <= s.size() ? n : 1;
}

// Decodes the n-byte sequence at s[i], with n from CharLength. The mask keeps the lead byte's
// payload bits and each later byte adds six: E3 81 82 gives 3, then 193, then 0x3042.
uint32_t CodePoint(const std::string& s, size_t i, size_t n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c;
    uint32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Han, kana and full-width forms may break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Closing marks that never begin a line (。、！？ and closing brackets): they stay with the
// character before them.
bool NeverStartsLine(uint32_t cp) {
    switch (cp) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
        case 0x300D: case 0x300F: case 0x3011: case 0xFF09: case 0x2026: case 0x30FC: case 0x301C:
        case '!': case '?': case '.': case ',': case ')':
            return true;
        default:
            return false;
    }
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// Builds the cache key from every field of the request; a new field that changes the image must be
// added here, or differing requests would share one image. Bold 24 pixel left-aligned text wrapped
// at 200, with default spacing and no outline, starts with "24|0b-|200|1000|0|", then come the
// font, a separator and the text.
std::string KeyOf(const TextRequest& r) {
    std::string k;
    k.reserve(r.text.size() + r.font.size() + 48);
    k += std::to_string(r.fontSize);
    k += '|';
    k += char('0' + int(r.alignment));
    k += r.bold ? 'b' : '-';
    k += r.italic ? 'i' : '-';
    k += '|';
    k += std::to_string(r.wrapWidth);
    k += '|';
    k += std::to_string(std::lround(r.lineSpacing * 1000));
    k += '|';
    k += std::to_string(r.outlineWidth);
    k += '|';
    k += r.font;
    k += '\x1f';
    k += r.text;
    return k;
}

// The outline's mask: every covered pixel stamps a disc of `radius` (soft at its rim) at
// its own coverage, so the mask is the glyphs grown by the radius with smooth edges.
std::vector<uint8_t> Grown(const std::vector<uint8_t>& rgba, int width, int height, int radius) {
    struct Offset {
        int dx, dy;
        float weight;
    };
    std::vector<Offset> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // For radius 2 the weight is 1 at distance 1, 0.5 at distance 2 and about 0.26 at
            // offset (2, 1); the corner (2, 2) falls below zero and is left out.
            float weight = std::clamp(float(radius) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    std::vector<uint8_t> out(rgba.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t a = rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
            if (a == 0) continue;
            for (const Offset& o : disc) {
                const int tx = x + o.dx, ty = y + o.dy;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                uint8_t* p = &out[(size_t(ty) * size_t(width) + size_t(tx)) * 4];
                const auto v = uint8_t(std::lround(float(a) * o.weight));
                // The strongest stamp wins rather than the sum, so overlapping discs do not fatten
                // the soft rim: coverage 200 at weight 0.5 writes 100, and only over a lower
                // value.
                if (v > p[3]) p[0] = p[1] = p[2] = 255, p[3] = v;
            }
        }
    return out;
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0, lineHeight = 0;
};

}  // namespace

struct TextRasterizer::Impl {
    struct Entry {
        std::string key;
        TextImage image;
    };
    bool ttfReady = false;
    bool reportedMissingFont = false;
    // Keyed by path and clamped size. A font that failed to open is kept as null, so it is not
    // tried again on each request.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::list<Entry> lru;  // most recent first
    // Points into lru. List iterators survive splicing and insertion, so only removing an entry
    // needs its key erased here too.
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t capacity = 512;
    TextImage empty;

    Impl() {
        ttfReady = TTF_Init() == 0;
        if (!ttfReady) Log::Error(std::string("Render: cannot start the font renderer: ") + TTF_GetError());
    }
    ~Impl() {
        // Fonts must be closed before TTF_Quit shuts the library down.
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfReady) TTF_Quit();
    }

    // Gives an open font with the request's style set, or null. One TTF_Font serves the plain,
    // bold and italic requests of its path and size, so the style holds only until the next call.
    TTF_Font* FontFor(const TextRequest& r) {
        if (!ttfReady) return nullptr;
        std::string path = Font::Resolve(r.font);
        if (path.empty() && !r.font.empty()) path = Font::DefaultPath();
        int size = std::clamp(r.fontSize, 1, 512);
        auto key = std::make_pair(path, size);
        auto it = fonts.find(key);
        TTF_Font* f = it != fonts.end() ? it->second : nullptr;
        if (it == fonts.end()) {
            f = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), size, 0);
            if (!f && !reportedMissingFont) {
                reportedMissingFont = true;
                Log::Error("Render: cannot open the font \"" + path + "\": " + TTF_GetError());
            }
            fonts[key] = f;
        }
        if (f) {
            int style = (r.bold ? TTF_STYLE_BOLD : 0) | (r.italic ? TTF_STYLE_ITALIC : 0);
            // Setting a style drops SDL_ttf's cached glyphs, so it is done only on a change.
            if (TTF_GetFontStyle(f) != style) TTF_SetFontStyle(f, style);
        }
        return f;
    }

    static int Width(TTF_Font* f, const std::string& s) {
        if (s.empty()) return 0;
        int w = 0, h = 0;
        return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : 0;
    }

    // Appends the lines of one paragraph to out. A paragraph that fits, or any when wrap is 0 or
    // less, goes in untouched, trailing spaces included, and an empty one gives an empty line.
    // Otherwise it is cut into tokens that are packed greedily: "ab cd" becomes "ab " and "cd".
    static void Wrap(TTF_Font* f, const std::string& paragraph, int wrap, std::vector<std::string>& out) {
        if (wrap <= 0 || Width(f, paragraph) <= wrap) {
            out.push_back(paragraph);
            return;
        }
        // Tokens: a word with its trailing spaces, or one character that may break anywhere.
        std::vector<std::string> tokens;
        std::string word;
        for (size_t i = 0; i < paragraph.size();) {
            size_t n = CharLength(paragraph, i);
            uint32_t cp = CodePoint(paragraph, i, n);
            std::string ch = paragraph.substr(i, n);
            i += n;
            // Tested before BreaksAnywhere, since marks such as 0x3001 belong to both sets and
            // must join the text before them.
            if (NeverStartsLine(cp) && !word.empty() && word.back() != ' ') {
                word += ch;
            } else if (NeverStartsLine(cp) && word.empty() && !tokens.empty() && tokens.back().back() != ' ') {
                // The character before was already closed as its own token, so the mark joins that
                // token.
                tokens.back() += ch;
            } else if (BreaksAnywhere(cp)) {
                if (!word.empty()) tokens.push_back(std::move(word)), word.clear();
                tokens.push_back(ch);
            } else if (cp == ' ') {
                word += ch;
                bool more = i < paragraph.size() && paragraph[i] == ' ';
                if (!more) tokens.push_back(std::move(word)), word.clear();
            } else {
                if (!word.empty() && word.back() == ' ') tokens.push_back(std::move(word)), word.clear();
                word += ch;
            }
        }
        if (!word.empty()) tokens.push_back(std::move(word));

        std::string line;
        for (const std::string& tok : tokens) {
            std::string candidate = line + tok;
            // Measured without trailing spaces, so a space past the edge does not force a break.
            if (Width(f, TrimRight(candidate)) <= wrap) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) {
                out.push_back(TrimRight(line));
                line = TrimLeft(tok);
                if (Width(f, TrimRight(line)) <= wrap) continue;
            } else {
                line = tok;
            }
            // A word wider than the line is broken between characters.
            std::string part;
            for (size_t i = 0; i < line.size();) {
                size_t n = CharLength(line, i);
                std::string next = part + line.substr(i, n);
                // The first character of a part is taken even when it is wider than the wrap
                // width, so no empty part is written.
                if (!part.empty() && Width(f, TrimRight(next)) > wrap) {
                    out.push_back(TrimRight(part));
                    part = line.substr(i, n);
                } else {
                    part = std::move(next);
                }
                i += n;
            }
            // The unfinished remainder stays open, so following tokens can join it.
            line = std::move(part);
        }
        if (!line.empty() || out.empty()) out.push_back(TrimRight(line));
    }

    Layout LayoutOf(TTF_Font* f, const TextRequest& r) {
        Layout l;
        size_t start = 0;
        while (true) {
            size_t end = r.text.find('\n', start);
            std::string para = r.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!para.empty() && para.back() == '\r') para.pop_back();
            Wrap(f, para, r.wrapWidth, l.lines);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        l.lineHeight = int(std::lround(float(TTF_FontLineSkip(f)) * std::max(0.1f, r.lineSpacing)));
        for (auto& line : l.lines) {
            l.widths.push_back(Width(f, line));
            l.width = std::max(l.width, l.widths.back());
        }
        // Wrap leaves at least one line in the list, so the subtraction cannot go below zero. The
        // last line takes the font's full height instead of a line step: three lines at step 30
        // and height 28 make 88.
        l.height = int(l.lines.size() - 1) * l.lineHeight + TTF_FontHeight(f);
        return l;
    }

    // Draws the request into a new image. Without a font everything in it stays zero or null; when
    // the lines have no width, the sizes and line count are set but both textures stay null.
    TextImage Make(const TextRequest& r) {
        TextImage img;
        TTF_Font* f = FontFor(r);
        if (!f) return img;
        Layout l = LayoutOf(f, r);
        const int margin = std::clamp(r.outlineWidth, 0, 64);
        img.lineCount = int(l.lines.size());
        img.lineHeight = l.lineHeight;
        img.margin = margin;
        img.width = l.width + 2 * margin;
        img.height = l.height + 2 * margin;
        if (l.width <= 0 || l.height <= 0) return img;
        std::vector<uint8_t> rgba(size_t(img.width) * size_t(img.height) * 4, 0);
        const SDL_Color white{255, 255, 255, 255};
        for (size_t i = 0; i < l.lines.size(); ++i) {
            if (l.lines[i].empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), white);
            if (!s) continue;
            SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? s
                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (conv) {
                // In a 100 pixel layout a 60 pixel line starts at 0, 20 or 40 for left, centre and
                // right.
                int x0 = r.alignment == TextAlignment::Left     ? 0
                         : r.alignment == TextAlignment::Right  ? l.width - l.widths[i]
                                                                : (l.width - l.widths[i]) / 2;
                x0 += margin;
                int y0 = int(i) * l.lineHeight + margin;
                SDL_LockSurface(conv);
                // Rows and columns outside the layout are dropped, so glyph pixels do not enter
                // the outline margin or run past the buffer.
                for (int y = 0; y < conv->h && y0 + y < l.height + margin; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                                        size_t(y) * size_t(conv->pitch));
                    for (int x = 0; x < conv->w; ++x) {
                        int tx = x0 + x;
                        if (tx < margin || tx >= l.width + margin) continue;
                        uint8_t a = uint8_t(row[x] >> 24);
                        uint8_t* p = &rgba[(size_t(y0 + y) * size_t(img.width) + size_t(tx)) * 4];
                        if (a <= p[3]) continue;  // overlapping lines keep the stronger coverage
                        p[0] = p[1] = p[2] = 255;
                        p[3] = a;
                    }
                }
                SDL_UnlockSurface(conv);
                // conv may be s itself, which is freed below; freeing it here as well would free
                // it twice.
                if (conv != s) SDL_FreeSurface(conv);
            }
            SDL_FreeSurface(s);
        }
        if (margin > 0) {
            // Must run before rgba is moved into the text texture below.
            auto grown = std::make_shared<Texture>(img.width, img.height, Grown(rgba, img.width, img.height, margin));
            grown->name = "text outline";
            img.outline = std::move(grown);
        }
        auto tex = std::make_shared<Texture>(img.width, img.height, std::move(rgba));
        tex->name = "text";
        img.texture = std::move(tex);
        return img;
    }
};

TextRasterizer::TextRasterizer() : impl_(std::make_unique<Impl>()) {}
TextRasterizer::~TextRasterizer() = default;

TextRasterizer& TextRasterizer::Shared() {
    return EngineServices::Current().Get<TextRasterizer>();
}

// A hit moves the entry to the front of the list without copying it. The returned reference points
// into the list and holds until the entry is evicted or the cache cleared, which a later call can
// do.
const TextImage& TextRasterizer::Rasterize(const TextRequest& request) {
    std::string key = KeyOf(request);
    auto it = impl_->index.find(key);
    if (it != impl_->index.end()) {
        ++hits_;
        impl_->lru.splice(impl_->lru.begin(), impl_->lru, it->second);
        return it->second->image;
    }
    ++rasterizations_;
    impl_->lru.push_front({key, impl_->Make(request)});
    impl_->index[std::move(key)] = impl_->lru.begin();
    // Capacity is at least 1, so the entry just added at the front is not evicted here.
    while (impl_->lru.size() > impl_->capacity) {
        impl_->index.erase(impl_->lru.back().key);
        impl_->lru.pop_back();
    }
    return impl_->lru.front().image;
}

// A cached image answers directly, but its place in the list and the hit counter stay as they are.
// Otherwise a layout is made and dropped.
Vector2 TextRasterizer::Measure(const TextRequest& request) {
    auto it = impl_->index.find(KeyOf(request));
    if (it != impl_->index.end()) return Vector2(float(it->second->image.width), float(it->second->image.height));
    TTF_Font* f = impl_->FontFor(request);
    if (!f) return {};
    Layout l = impl_->LayoutOf(f, request);
    const int margin = 2 * std::clamp(request.outlineWidth, 0, 64);
    return Vector2(float(l.width + margin), float(l.height + margin));
}

size_t TextRasterizer::cacheSize() const { return impl_->lru.size(); }

void TextRasterizer::SetCapacity(size_t capacity) {
    // Zero becomes 1, because Rasterize returns a reference to the entry it has just stored.
    impl_->capacity = std::max<size_t>(1, capacity);
    while (impl_->lru.size() > impl_->capacity) {
        impl_->index.erase(impl_->lru.back().key);
        impl_->lru.pop_back();
    }
}

// Open fonts and the counters are kept; references given out by Rasterize end here.
void TextRasterizer::ClearCache() {
    impl_->lru.clear();
    impl_->index.clear();
}

}  // namespace engine
