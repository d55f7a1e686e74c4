/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time and encoding it
 * again in the other form. Malformed input never fails: the bad part is replaced and decoding goes
 * on behind it.
 */
#include "assets/database/Utf16.h"

#include <cstdint>

namespace assets {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Code points past U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose low ten bits give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
    } else {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
}
}  // namespace

std::u16string Utf16::FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b0 = uint8_t(text[i]);
        if (b0 < 0x80) {
            out.push_back(char16_t(b0));
            ++i;
            continue;
        }
        // Counts the continuation bytes. C0 and C1 could only start overlong forms, and F5 and
        // above only values past U+10FFFF, so they are refused as lead bytes.
        int extra = b0 >= 0xC2 && b0 <= 0xDF ? 1 : b0 >= 0xE0 && b0 <= 0xEF ? 2 : b0 >= 0xF0 && b0 <= 0xF4 ? 3 : -1;
        // An invalid lead byte, or a sequence cut off by the end of the text.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(char16_t(kReplacement));
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three for one, two or three
        // continuation bytes. E2 82 AC starts with 2 and ends as 0x20AC.
        char32_t c = b0 & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto b = uint8_t(text[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (ok && ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(char16_t(kReplacement));
            // Skips only the lead byte, so the bytes after it are examined afresh: E2 82 41 gives
            // two replacements and then "A", and no valid character is swallowed.
            ++i;
            continue;
        }
        AppendUtf16(out, c);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Reverses the split into surrogates: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
            // is U+1F600. The extra increment then passes over the second unit.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// Testing bytes is enough, since every byte of a longer UTF-8 sequence has its high bit set. Empty
// text counts as ASCII.
bool Utf16::IsAscii(std::string_view utf8) {
    for (char c : utf8)
        if (uint8_t(c) >= 0x80) return false;
    return true;
}

}  // namespace assets
