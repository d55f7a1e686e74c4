#pragma once
// The game's localization: the project's locales in their order, the selected locale, and
// texts by table and entry key. Its locales and tables are found and loaded through the
// asset-addressing facade; the initialization is an asynchronous handle that completes when
// they are loaded. The synchronous reads finish a pending initialization first.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/operations/AsyncOperationHandle.h"
#include "engine/core/Event.h"
#include "localization/Locale.h"
#include "localization/LocalizationProjectSettings.h"
#include "localization/StringTable.h"

namespace localization {

enum class FallbackBehavior {
    // A text missing in the requested locale is taken from the project's fallback locale.
    UseProjectSettings,
    DoNotFallback,
};

class Localization {
public:
    using LocalePtr = std::shared_ptr<Locale>;
    using InitializationHandle = assets::AsyncOperationHandle<std::shared_ptr<LocalizationProjectSettings>>;

    // Started on first use; completes once the locales and the preloaded tables are loaded.
    static InitializationHandle InitializationOperation();

    // The project's locales, in the project's order (empty when there are none).
    static const std::vector<LocalePtr>& AvailableLocales();
    // The available locale with this code; null when there is none.
    static LocalePtr GetLocale(std::string_view code);
    // Null until a locale is selected: the initialization selects the project's startup locale.
    static LocalePtr SelectedLocale();
    // Raises SelectedLocaleChanged when the selection changes.
    static void SetSelectedLocale(LocalePtr locale);
    static engine::Event<const LocalePtr&>& SelectedLocaleChanged();
    // The code of the locale the initialization selects when none is selected yet, in place
    // of the project's startup locale (the launch's choice); empty: the project's.
    static void SetStartupLocale(std::string code);
    // Whether the initialization has completed and its locales are known; starts nothing.
    static bool IsReady();
    // The project's fallback locale; null when it has none.
    static LocalePtr ProjectFallbackLocale();

    // The text of an entry in the selected locale, with the project's fallback. A text found
    // nowhere is logged once as a warning and reads as empty.
    static std::string GetLocalizedString(std::string_view table, std::string_view entry);
    static std::string GetLocalizedString(std::string_view table, std::string_view entry,
                                          const LocalePtr& locale,
                                          FallbackBehavior fallback = FallbackBehavior::UseProjectSettings);
    // A table in a locale; one that was not preloaded is loaded now. Null when there is none.
    static std::shared_ptr<StringTable> GetTable(std::string_view table, const LocalePtr& locale);

    // Gives back every load kept and forgets everything (process end, tests).
    static void Shutdown();
    // Makes the data types known to the type registry and the resource store. Start-up
    // calls it before the asset package reads its type table; using the facility before
    // raises an error.
    static void Install();
    static bool IsInstalled();
};

}  // namespace localization
