/*
 * Builds the settings from JSON and returns an object for every input, changing a default only
 * where the document has a value of the right type.
 */
#include "localization/LocalizationProjectSettings.h"

#include <nlohmann/json.hpp>

namespace localization {

std::shared_ptr<LocalizationProjectSettings> LocalizationProjectSettings::FromJson(
    const nlohmann::json& json) {
    auto settings = std::make_shared<LocalizationProjectSettings>();
    if (!json.is_object()) return settings;
    // A string that is present but empty still replaces the default.
    auto text = [&json](const char* name, std::string& field) {
        auto it = json.find(name);
        if (it != json.end() && it->is_string()) field = it->get<std::string>();
    };
    text("localeLabel", settings->localeLabel);
    text("fallbackLocale", settings->fallbackLocale);
    text("startupLocale", settings->startupLocale);
    auto tables = json.find("preloadTables");
    // Items that are no strings are skipped: ["A", 3, "B"] gives A and B.
    if (tables != json.end() && tables->is_array())
        for (const auto& t : *tables)
            if (t.is_string()) settings->preloadTables.push_back(t.get<std::string>());
    return settings;
}

}  // namespace localization
