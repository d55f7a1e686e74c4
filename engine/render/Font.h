#pragma once
// Finds font files through fontconfig. The default font is the one named by the
// setting (SetDefault) or the environment variable MB_FONT (a family name or a file
// path), else a font covering Chinese, Japanese and Korean ("WenQuanYi Micro Hei" when
// installed), so every language of the game renders.
#include <string>

namespace engine {

class Font {
public:
    static constexpr const char* kDefaultFamily = "WenQuanYi Micro Hei";

    // The file for a family name or a path ("" takes the default); empty when nothing
    // is found. A path is used as it is when the file exists.
    static std::string Resolve(const std::string& familyOrPath);
    // The default font file (cached after the first lookup).
    static std::string DefaultPath();
    // Overrides the default (a family or a path); empty goes back to MB_FONT / CJK lookup.
    static void SetDefault(std::string familyOrPath);
};

}  // namespace engine
