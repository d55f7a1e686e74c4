#pragma once
// One language the game can be shown in. A data asset of the resource store:
//   {"$type": "Locale", "code": "zh-Hans", "name": "简体中文", "sortOrder": 0}
// The project's locales are listed by their sort order.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace localization {

class Locale {
public:
    Locale() = default;
    Locale(std::string code, std::string name, int sortOrder)
        : m_Code(std::move(code)), m_Name(std::move(name)), m_SortOrder(sortOrder) {}

    // The language tag ("en", "zh-Hant").
    const std::string& Code() const { return m_Code; }
    // The language's name in itself.
    const std::string& Name() const { return m_Name; }
    int SortOrder() const { return m_SortOrder; }

    // Locales are the same language when their codes are.
    friend bool operator==(const Locale& a, const Locale& b) { return a.m_Code == b.m_Code; }

    // A document that is no locale (no code) gives null.
    static std::shared_ptr<Locale> FromJson(const nlohmann::json& json);

private:
    std::string m_Code;
    std::string m_Name;
    int m_SortOrder = 0;
};

}  // namespace localization
