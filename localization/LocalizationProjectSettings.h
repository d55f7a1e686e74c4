#pragma once
// The project's localization settings. A data asset of the resource store, found in the
// asset database under "LocalizationProjectSettings":
//   {"$type": "LocalizationProjectSettings", "localeLabel": "Locale", "fallbackLocale": "en",
//    "startupLocale": "zh-Hans", "preloadTables": ["MainLocaleTable"]}
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace localization {

struct LocalizationProjectSettings {
    static constexpr const char* Key = "LocalizationProjectSettings";

    // The label the project's locales carry in the asset database.
    std::string localeLabel = "Locale";
    // Where a text missing in the requested locale is looked up next (empty: nowhere).
    std::string fallbackLocale;
    // The locale selected when initialization finds none selected (empty: the first).
    std::string startupLocale;
    // Tables loaded for every locale before the initialization completes.
    std::vector<std::string> preloadTables;

    // Fields that are missing or of the wrong kind keep their defaults.
    static std::shared_ptr<LocalizationProjectSettings> FromJson(const nlohmann::json& json);
};

}  // namespace localization
