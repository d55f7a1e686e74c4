/*
 * Keeps one table of shaders by name and one of property ids, reached through the current
 * EngineServices. Lookups by name add a missing entry, so Find does not return null. Ids count up
 * from 0 and index the names vector, which lets PropertyName reverse them.
 */
#include "engine/ui/Shader.h"

#include "engine/core/EngineServices.h"

#include <map>
#include <vector>

namespace engine {
namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
Registry& registry() {
    return EngineServices::Current().Get<Registry>();
}
}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.shaders.find(name);
    if (it != r.shaders.end()) return it->second;
    auto s = std::make_shared<const Shader>(std::string(name));
    r.shaders.emplace(std::string(name), s);
    return s;
}

int Shader::PropertyToID(std::string_view name) {
    auto& r = registry();
    auto it = r.ids.find(name);
    if (it != r.ids.end()) return it->second;
    // The id is the index the name is about to take, so it is read before the name is appended.
    int id = int(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

// The reference points into names, so it may stop being valid once PropertyToID adds another name.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    auto& r = registry();
    return id >= 0 && size_t(id) < r.names.size() ? r.names[size_t(id)] : none;
}

}  // namespace engine
