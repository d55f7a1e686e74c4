#pragma once
// Switches the game's language through the localization package. A change waits for the
// package to be ready and carries one request at a time; the index of the language asked
// for is stored under "locale". At launch the language is the one given for the run
// (--lang), else the stored one, else the first of the system's preferred languages the
// game has, else Simplified Chinese; choosing it at launch stores nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class LocalizationManager : public engine::BehaviourT<LocalizationManager> {
public:
    static engine::Ref<LocalizationManager> instance;

    // The codes of the project's locales by position: 0 Simplified Chinese, 1 Traditional
    // Chinese, 2 English, 3 Japanese, 4 Korean.
    static constexpr const char* kLocaleCodes[] = {"zh-Hans", "zh-Hant", "en", "ja", "ko"};
    static constexpr int kLocaleCount = 5;
    static constexpr const char* kPreferenceKey = "locale";

    // Position of a locale code ("ja"); -1 for any other text.
    static int IndexOfCode(std::string_view code);
    // The game's language for a system language tag ("zh_TW.UTF-8", "ja-JP", "en"); none
    // when the game does not have it.
    static std::optional<int> IndexOfSystemTag(std::string_view tag);

    // What the next launch choice reads: a code forced for the run (empty: none) and the
    // system's preferred languages, most preferred first. Set once by the start-up.
    static void SetLaunchLanguages(std::string forcedCode, std::vector<std::string> systemPreferred);
    // The language a launch starts in, by the rule above.
    static int LaunchIndex();
    // Selects the launch's language: at once when the package is ready, else handed to the
    // package as its startup locale, so no frame (the loading screen's first) shows another.
    static void SelectLaunchLanguage();

    void Awake() override;
    void OnDestroy() override;
    const engine::MethodTable* Methods() const override;

    void ChangeLocale(int index);
    void OnLocalDropdownEvent() {}

    bool IsChanging() const { return isChanging; }

private:
    engine::Routine ChangeRoutine(int index);

    bool isChanging = false;
};

}  // namespace game
