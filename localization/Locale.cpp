/*
 * Builds a shared Locale from a parsed JSON document; only a non-empty string code is required,
 * while the other fields fall back to defaults.
 */
#include "localization/Locale.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace localization {

std::shared_ptr<Locale> Locale::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    auto code = json.find("code");
    if (code == json.end() || !code->is_string() || code->get_ref<const std::string&>().empty())
        return nullptr;
    auto name = json.find("name");
    auto order = json.find("sortOrder");
    // A sortOrder of 2.5 or "3" is no JSON integer and becomes 0; a missing name becomes an empty
    // string.
    return std::make_shared<Locale>(
        code->get<std::string>(),
        name != json.end() && name->is_string() ? name->get<std::string>() : std::string(),
        order != json.end() && order->is_number_integer()
            ? engine::JsonInt(*order, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                              "sortOrder")
            : 0);
}

}  // namespace localization
