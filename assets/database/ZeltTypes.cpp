/*
 * Builds and holds the table that turns 32-bit ids into runtime types. Instance loads it on first
 * use through the resource store, whose registered JSON loader calls FromJson, and FromJson ends
 * by filling the mapper from the listed names. Lookups read only the mapper, so a change to asms
 * has no effect on them until RebuildMapper runs. The current table sits in the engine services
 * rather than in a static variable.
 */
#include "assets/database/ZeltTypes.h"

#include "engine/core/EngineServices.h"

#include <fmt/format.h>

#include "assets/database/Fnv1a.h"
#include "assets/database/Utf16.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace assets {

namespace {
std::shared_ptr<ZeltTypes>& Held() {
    // A local type gives this pointer its own slot in the services, apart from other shared
    // ZeltTypes pointers.
    struct Table {
        std::shared_ptr<ZeltTypes> table;
    };
    return engine::EngineServices::Current().Get<Table>().table;
}
}  // namespace

std::string ZeltTypes::Asm::ToString() const {
    std::string names;
    for (size_t i = 0; i < typeNames.size(); ++i) names += (i ? "," : "") + typeNames[i];
    return "asmName: " + asmName + ", typeNames: " + names;
}

ZeltTypes& ZeltTypes::Instance() {
    auto& held = Held();
    if (!held) {
        held = Load();
        // Storing an empty table after a failed load means the load is not retried on each call;
        // every lookup then just misses.
        if (!held) held = std::make_shared<ZeltTypes>();
    }
    return *held;
}

void ZeltTypes::Init() { Instance(); }

// Drops the previous table, so a reference obtained from Instance earlier may dangle unless
// someone else shares ownership.
void ZeltTypes::SetInstance(std::shared_ptr<ZeltTypes> table) { Held() = std::move(table); }

bool ZeltTypes::TryByUnique(int32_t id, const engine::TypeInfo*& type) const {
    auto it = mapper.find(id);
    // The output is always written: a miss sets it to null, and a null entry also counts as a
    // miss.
    type = it == mapper.end() ? nullptr : it->second;
    return type != nullptr;
}

int32_t ZeltTypes::Encode(std::string_view asmName, std::string_view typeName) {
    std::u16string text = Utf16::FromUtf8(asmName);
    text += u'|';
    text += Utf16::FromUtf8(typeName);
    return int32_t(Fnv1a::Hash32(text));
}

void ZeltTypes::RebuildMapper() {
    // Must come first, because emplace keeps existing entries and would leave stale ids in place.
    mapper.clear();
    for (const Asm& a : asms) {
        // An empty module name would match a type of any module.
        if (a.asmName.empty()) continue;
        for (const std::string& name : a.typeNames) {
            // Types that do not exist in this program are skipped; the first type under
            // an id keeps it.
            if (const engine::TypeInfo* type = engine::TypeRegistry::Find(name, a.asmName))
                mapper.emplace(Encode(a.asmName, name), type);
        }
    }
}

nlohmann::json ZeltTypes::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Asm& a : asms) list.push_back({{"asmName", a.asmName}, {"typeNames", a.typeNames}});
    return {{"$type", "ZeltTypes"}, {"asms", list}};
}

std::shared_ptr<ZeltTypes> ZeltTypes::FromJson(const nlohmann::json& doc) {
    auto table = std::make_shared<ZeltTypes>();
    auto list = doc.is_object() ? doc.find("asms") : doc.end();
    // An object without "asms" passes silently and gives an empty table; only a non-object or a
    // non-array list is logged.
    if (!doc.is_object() || (list != doc.end() && !list->is_array())) {
        engine::Log::Error("ZeltTypes is not an object with a list of asms");
        list = doc.end();
    }
    if (doc.is_object() && list != doc.end()) {
        for (const auto& a : *list) {
            auto name = a.is_object() ? a.find("asmName") : a.end();
            if (!a.is_object() || name == a.end() || !name->is_string()) {
                engine::Log::Error("ZeltTypes: an asm has no asmName");
                continue;
            }
            // The entry starts without types; missing typeNames leave it so, and list elements
            // that are not strings are dropped.
            Asm entry{name->get<std::string>(), {}};
            auto types = a.find("typeNames");
            if (types != a.end() && types->is_array()) {
                for (const auto& t : *types)
                    if (t.is_string()) entry.typeNames.push_back(t.get<std::string>());
            }
            table->asms.push_back(std::move(entry));
        }
    }
    table->RebuildMapper();
    return table;
}

void ZeltTypes::RegisterLoader() {
    if (engine::EngineServices::Current().FirstTime<ZeltTypes>())
        engine::Resources::RegisterJsonLoader<ZeltTypes>([](const nlohmann::json& doc) { return FromJson(doc); });
}

std::shared_ptr<ZeltTypes> ZeltTypes::Load(std::string_view path) {
    RegisterLoader();
    return engine::Resources::Load<ZeltTypes>(path);
}

}  // namespace assets
