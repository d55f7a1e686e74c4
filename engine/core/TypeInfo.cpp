/*
 * Keeps one descriptor per C++ type, created on first request, and a separate name index that
 * registration fills. Descriptors are never removed, so their addresses can serve as type
 * identity. Base edges form a graph that the derivation test and the pointer cast search depth
 * first. One mutex guards both tables.
 */
#include "engine/core/TypeInfo.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {

TypeInfo::TypeInfo(std::type_index index, std::string fullName, std::string module)
    : index_(index), fullName_(std::move(fullName)), module_(std::move(module)),
      hash_(std::hash<std::string>{}(fullName_)) {}

std::string TypeInfo::Name() const {
    auto dot = fullName_.rfind('.');
    return dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

void TypeInfo::SetNames(std::string fullName, std::string module) {
    fullName_ = std::move(fullName);
    module_ = std::move(module);
    // The hash is derived from the full name, so it must change together with it.
    hash_ = std::hash<std::string>{}(fullName_);
}

void TypeInfo::AddBase(const TypeInfo& base, Upcast upcast) {
    // Makes repeated registration of the same base harmless.
    for (auto& e : bases_)
        if (e.base == &base) return;
    bases_.push_back({&base, upcast});
}

bool TypeInfo::IsOrDerivesFrom(const TypeInfo& other) const {
    if (this == &other) return true;
    for (auto& e : bases_)
        if (e.base->IsOrDerivesFrom(other)) return true;
    return false;
}

void* TypeInfo::CastTo(void* object, const TypeInfo& target) const {
    if (this == &target) return object;
    for (auto& e : bases_) {
        // Each upcast adjusts the address for its own step, since a base may sit at an offset
        // inside the object. A null result means this branch does not reach the target, so the
        // next base is tried.
        if (void* r = e.base->CastTo(e.upcast(object), target)) return r;
    }
    return nullptr;
}

namespace {
// Process-wide on purpose: a descriptor is the identity of a C++ type, handed out by
// reference and compared by address, so it must outlive any one set of engine services.
struct Tables {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byIndex;
    // A multimap, because types in different modules may share a name; the transparent comparison
    // allows lookup by string_view without building a string.
    std::multimap<std::string, const TypeInfo*, std::less<>> byName;
};
Tables& GetTables() {
    static Tables t;
    return t;
}
}  // namespace

namespace detail {
const TypeInfo& TypeFor(std::type_index index, std::string_view compilerName) {
    Tables& t = GetTables();
    std::lock_guard lock(t.mutex);
    auto it = t.byIndex.find(index);
    if (it != t.byIndex.end()) return *it->second;
    std::string name;
    name.reserve(compilerName.size());
    // "engine::Scene" becomes "engine.Scene", and its "engine." prefix then selects the module
    // "Engine". The extra increment skips the second colon.
    for (size_t i = 0; i < compilerName.size(); ++i) {
        if (compilerName[i] == ':' && i + 1 < compilerName.size() && compilerName[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(compilerName[i]);
        }
    }
    // Engine types live in the engine's module; everything else is the game's.
    std::string module = name.rfind("engine.", 0) == 0 ? "Engine" : "Game";
    auto info = std::make_unique<TypeInfo>(index, name, module);
    auto& ref = *info;
    t.byIndex.emplace(index, std::move(info));
    return ref;
}
}  // namespace detail

void TypeRegistry::Index(const TypeInfo& info) {
    Tables& t = GetTables();
    std::lock_guard lock(t.mutex);
    // Registering the same descriptor again under the same name adds no second entry.
    for (auto [it, end] = t.byName.equal_range(info.FullName()); it != end; ++it)
        if (it->second == &info) return;
    t.byName.emplace(info.FullName(), &info);
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName, std::string_view module) {
    Tables& t = GetTables();
    std::lock_guard lock(t.mutex);
    // An empty module matches any, and among equal names the one indexed first wins. Types that
    // were merely requested through TypeOf are not found here.
    for (auto [it, end] = t.byName.equal_range(fullName); it != end; ++it)
        if (module.empty() || it->second->Module() == module) return it->second;
    return nullptr;
}

}  // namespace engine
