/*
 * Parses the texts of one table and locale, finds them by key and builds the address under which
 * such a table is requested.
 */
#include "localization/StringTable.h"

#include <nlohmann/json.hpp>

namespace localization {

// The pointer refers into this table and is valid only while the table lives.
const std::string* StringTable::GetEntry(std::string_view key) const {
    auto it = m_Entries.find(key);
    return it == m_Entries.end() ? nullptr : &it->second;
}

std::string StringTable::Address(std::string_view tableName, std::string_view localeCode) {
    std::string address(tableName);
    // "MainLocaleTable" and "en" give "MainLocaleTable_en". Both the preload and GetTable build
    // their requests with this.
    address += '_';
    address += localeCode;
    return address;
}

std::shared_ptr<StringTable> StringTable::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    auto table = json.find("table");
    auto locale = json.find("locale");
    if (table == json.end() || !table->is_string() || locale == json.end() || !locale->is_string())
        return nullptr;
    std::map<std::string, std::string, std::less<>> entries;
    // The entries are optional: without them the result is an empty table, not null.
    auto list = json.find("entries");
    if (list != json.end() && list->is_object())
        for (const auto& [key, text] : list->items())
            if (text.is_string()) entries.emplace(key, text.get<std::string>());
    return std::make_shared<StringTable>(table->get<std::string>(), locale->get<std::string>(),
                                         std::move(entries));
}

}  // namespace localization
