#pragma once
// The texts of one table in one locale, by entry key. A data asset of the resource store:
//   {"$type": "StringTable", "table": "MainLocaleTable", "locale": "en",
//    "entries": {"<entry key>": "<text>", ...}}
// Its address in the asset database is "<table>_<locale code>".
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace localization {

class StringTable {
public:
    StringTable() = default;
    StringTable(std::string tableName, std::string localeCode,
                std::map<std::string, std::string, std::less<>> entries)
        : m_TableName(std::move(tableName)),
          m_LocaleCode(std::move(localeCode)),
          m_Entries(std::move(entries)) {}

    const std::string& TableName() const { return m_TableName; }
    const std::string& LocaleCode() const { return m_LocaleCode; }
    const std::map<std::string, std::string, std::less<>>& Entries() const { return m_Entries; }
    // The text of an entry; null when the table has none.
    const std::string* GetEntry(std::string_view key) const;

    // The database address of a table's texts in a locale.
    static std::string Address(std::string_view tableName, std::string_view localeCode);

    // A document without a table name or locale gives null; entries that are no text are
    // left out.
    static std::shared_ptr<StringTable> FromJson(const nlohmann::json& json);

private:
    std::string m_TableName;
    std::string m_LocaleCode;
    std::map<std::string, std::string, std::less<>> m_Entries;
};

}  // namespace localization
