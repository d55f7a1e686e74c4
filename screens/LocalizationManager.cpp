#include "screens/LocalizationManager.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <cctype>

#include "engine/prefs/Preferences.h"
#include "localization/Localization.h"

namespace game {

using localization::Localization;

engine::Ref<LocalizationManager> LocalizationManager::instance;

namespace {

struct LaunchLanguages {
    std::string forced;
    std::vector<std::string> system;
};

LaunchLanguages& Launch() { return engine::EngineServices::Current().Get<LaunchLanguages>(); }

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The locale at `index` of the package's list, once the package is ready.
Localization::LocalePtr LocaleAt(int index) {
    const auto& available = Localization::AvailableLocales();
    if (index < 0 || index >= int(available.size())) return nullptr;
    return available[size_t(index)];
}

}  // namespace

int LocalizationManager::IndexOfCode(std::string_view code) {
    for (int i = 0; i < kLocaleCount; ++i)
        if (code == kLocaleCodes[i]) return i;
    return -1;
}

std::optional<int> LocalizationManager::IndexOfSystemTag(std::string_view tag) {
    // "ll_CC.encoding@modifier" or "ll-Script-CC": the encoding and modifier say nothing
    // about the language.
    tag = tag.substr(0, std::min(tag.find('.'), tag.find('@')));
    std::string t = Lower(tag);
    std::replace(t.begin(), t.end(), '_', '-');
    std::string language = t.substr(0, t.find('-'));
    if (language == "en" || language == "ja" || language == "ko") return IndexOfCode(language);
    if (language != "zh") return std::nullopt;
    // Chinese: the script when it is named, else the region that writes it.
    auto has = [&t](std::string_view part) {
        for (size_t at = t.find(part); at != std::string::npos; at = t.find(part, at + 1)) {
            size_t end = at + part.size();
            if (at > 0 && t[at - 1] == '-' && (end == t.size() || t[end] == '-')) return true;
        }
        return false;
    };
    const int traditional = IndexOfCode("zh-Hant"), simplified = IndexOfCode("zh-Hans");
    if (has("hant")) return traditional;
    if (has("hans")) return simplified;
    if (has("tw") || has("hk") || has("mo")) return traditional;
    return simplified;
}

void LocalizationManager::SetLaunchLanguages(std::string forcedCode,
                                             std::vector<std::string> systemPreferred) {
    Launch() = {std::move(forcedCode), std::move(systemPreferred)};
}

int LocalizationManager::LaunchIndex() {
    if (int forced = IndexOfCode(Launch().forced); forced >= 0) return forced;
    if (engine::Preferences::HasKey(kPreferenceKey)) {
        int stored = engine::Preferences::GetInt(kPreferenceKey);
        if (stored >= 0 && stored < kLocaleCount) return stored;
    }
    for (const std::string& tag : Launch().system)
        if (auto index = IndexOfSystemTag(tag)) return *index;
    return 0;
}

void LocalizationManager::SelectLaunchLanguage() {
    const int index = LaunchIndex();
    if (Localization::IsReady()) {
        if (auto locale = LocaleAt(index)) Localization::SetSelectedLocale(locale);
    } else {
        Localization::SetStartupLocale(kLocaleCodes[index]);
    }
}

void LocalizationManager::Awake() {
    instance = this;
    SelectLaunchLanguage();
}

void LocalizationManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

const engine::MethodTable* LocalizationManager::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("ChangeLocale", &LocalizationManager::ChangeLocale)
            .Add("OnLocalDropdownEvent", &LocalizationManager::OnLocalDropdownEvent);
    return &table;
}

void LocalizationManager::ChangeLocale(int index) {
    // A position the game has no language at changes nothing and is not stored.
    if (isChanging || index < 0 || index >= kLocaleCount) return;
    StartCoroutine(ChangeRoutine(index));
    engine::Preferences::SetInt(kPreferenceKey, index);
}

engine::Routine LocalizationManager::ChangeRoutine(int index) {
    isChanging = true;
    Localization::InitializationOperation();  // started now if it has not been
    // At least until the next frame, so further requests of this frame find the change busy.
    // (The wait is a named local: a temporary awaiter holding a closure is not safe here.)
    const engine::WaitUntil ready{[] { return Localization::InitializationOperation().IsDone(); }};
    co_await ready;
    if (auto locale = LocaleAt(index)) Localization::SetSelectedLocale(locale);
    isChanging = false;
}

}  // namespace game
