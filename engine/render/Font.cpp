/*
 * Turns a font family or path into a font file and remembers the answers. All state sits in one
 * FontState per set of engine services, guarded by its mutex. The public functions take that lock;
 * Match and ResolveNamed do not, so they must run with it held because they share the fontconfig
 * configuration.
 */
#include "engine/render/Font.h"

#include "engine/core/EngineServices.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct FontState {
    std::mutex mutex;
    std::string setting;
    std::string defaultPath;
    bool defaultResolved = false;
    // Misses are stored too, as empty paths, so a font installed later under a name already asked
    // for is not noticed. SetDefault leaves this map alone because its entries do not depend on
    // the default.
    std::map<std::string, std::string> cache;
#ifndef __EMSCRIPTEN__
    // Our own configuration, freed at exit (the library's shared one never is).
    FcConfig* config = nullptr;
    ~FontState() {
        if (config) FcConfigDestroy(config);
    }
#endif
};
FontState& S() {
    return EngineServices::Current().Get<FontState>();
}

// Best match for a fontconfig pattern ("Family:lang=zh-cn"); empty when none.
std::string Match(const std::string& pattern) {
#ifdef __EMSCRIPTEN__
    // The page ships one font, with every script the game writes, at a fixed path.
    (void)pattern;
    std::error_code ec;
    return std::filesystem::is_regular_file(MB_WEB_FONT, ec) ? std::string(MB_WEB_FONT) : std::string();
#else
    FontState& s = S();
    // Loaded by the first lookup and then kept. After a failed load the pointer stays null, so the
    // next lookup tries again.
    if (!s.config) s.config = FcInitLoadConfigAndFonts();
    if (!s.config) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(s.config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(s.config, pat, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the matched pattern, so it is copied before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
#endif
}

bool IsFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string ResolveNamed(const std::string& name) {
    if (IsFile(name)) return name;
    if (name.find('/') != std::string::npos) return {};  // a path that is not there
    return Match(name);
}
}  // namespace

std::string Font::Resolve(const std::string& familyOrPath) {
    // Must come before the lock: DefaultPath takes the same mutex, which is not recursive.
    if (familyOrPath.empty()) return DefaultPath();
    FontState& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(familyOrPath);
    if (it != s.cache.end()) return it->second;
    std::string path = ResolveNamed(familyOrPath);
    s.cache[familyOrPath] = path;
    return path;
}

std::string Font::DefaultPath() {
    FontState& s = S();
    std::lock_guard lock(s.mutex);
    if (s.defaultResolved) return s.defaultPath;
    // Set before searching, so a failed search is remembered as well and its messages are not
    // logged again until SetDefault resets the flag.
    s.defaultResolved = true;
    std::string chosen = s.setting;
    if (chosen.empty())
        if (const char* env = std::getenv("MB_FONT"); env && *env) chosen = env;
    if (!chosen.empty()) {
        s.defaultPath = ResolveNamed(chosen);
        if (s.defaultPath.empty()) Log::Warning("Render: font \"" + chosen + "\" not found; using a CJK font instead");
    }
    // Asking for Chinese coverage keeps fontconfig from falling back to a Latin-only font.
    if (s.defaultPath.empty()) s.defaultPath = Match(std::string(kDefaultFamily) + ":lang=zh-cn");
    if (s.defaultPath.empty()) s.defaultPath = Match("sans-serif:lang=zh-cn");
    if (s.defaultPath.empty()) s.defaultPath = Match("sans-serif");
    if (s.defaultPath.empty()) Log::Error("Render: no font found; text will not be drawn");
    return s.defaultPath;
}

void Font::SetDefault(std::string familyOrPath) {
    FontState& s = S();
    std::lock_guard lock(s.mutex);
    s.setting = std::move(familyOrPath);
    s.defaultResolved = false;
    s.defaultPath.clear();
}

}  // namespace engine
