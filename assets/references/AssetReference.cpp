/*
 * Turns a stored GUID and an optional sub-object name into the key that the ZeltAssets calls take,
 * and keeps the handle of one load at a time. A load is refused while that handle is valid, so
 * ReleaseAsset has to clear it before the next one. Instances go through the same key but leave
 * the handle alone. The JSON functions save and restore the naming fields, not the handle.
 */
#include "assets/references/AssetReference.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Guid.h"

namespace assets {

KeyObject AssetReference::RuntimeKey() const {
    // GUID "ab12" alone gives the key "ab12"; with the sub-object "icon" it gives "ab12[icon]".
    if (m_SubObjectName.empty()) return KeyObject(m_AssetGUID);
    return KeyObject(fmt::format("{0}[{1}]", m_AssetGUID, m_SubObjectName));
}

const engine::TypeInfo* AssetReference::SubOjbectType() const {
    if (m_SubObjectName.empty() || m_SubObjectType.empty()) return nullptr;
    return engine::TypeRegistry::Find(m_SubObjectType);
}

BoxedValue AssetReference::Asset() const {
    if (!m_Operation.IsValid()) return {};
    BoxedValue result = m_Operation.Result();
    return result.IsReference() ? result : BoxedValue();
}

AsyncOperationHandle<ZeltSceneInstance> AssetReference::LoadSceneAsync(engine::LoadSceneMode loadMode,
                                                                       bool activateOnLoad,
                                                                       int32_t priority) {
    if (m_Operation.IsValid()) {
        engine::Log::Error(
            "Attempting to load AssetReference Scene that has already been loaded. Handle is exposed through "
            "getter "
            "OperationHandle");
        return {};
    }
    auto handle = ZeltAssets::LoadSceneAsync(RuntimeKey(), loadMode, activateOnLoad, priority);
    // Keeps an untyped handle to the same load, which then blocks a second load and serves
    // UnLoadScene.
    m_Operation = handle;
    return handle;
}

AsyncOperationHandle<ZeltSceneInstance> AssetReference::UnLoadScene() {
    return ZeltAssets::UnloadSceneAsync(m_Operation, true);
}

AsyncOperationHandle<engine::Ref<engine::GameObject>> AssetReference::InstantiateAsync(
    engine::Vector3 position, engine::Quaternion rotation, engine::GameObject* parent) {
    return ZeltAssets::InstantiateAsync(RuntimeKey(), position, rotation, parent, true);
}

AsyncOperationHandle<engine::Ref<engine::GameObject>> AssetReference::InstantiateAsync(
    engine::GameObject* parent, bool instantiateInWorldSpace) {
    return ZeltAssets::InstantiateAsync(RuntimeKey(), parent, instantiateInWorldSpace, true);
}

bool AssetReference::RuntimeKeyIsValid() const {
    KeyObject key = RuntimeKey();
    std::string_view text = *key.Text();
    // Without a "[", find returns npos and substr takes the whole text; "ab12[icon]" is cut to
    // "ab12".
    return engine::Guid::Parse(text.substr(0, text.find('['))).has_value();
}

void AssetReference::ReleaseAsset() {
    if (!m_Operation.IsValid()) {
        engine::Log::Warning("Cannot release a null or unloaded asset.");
        return;
    }
    ZeltAssets::Release(m_Operation);
    // The release needs the handle, so it is cleared last; IsValid is then false and a load is
    // accepted again.
    m_Operation = {};
}

void AssetReference::ReleaseInstance(engine::GameObject* instance) {
    ZeltAssets::ReleaseInstance(instance);
}

void to_json(nlohmann::json& j, const AssetReference& reference) {
    j = nlohmann::json{{"m_AssetGUID", reference.m_AssetGUID},
                       {"m_SubObjectName", reference.m_SubObjectName},
                       {"m_SubObjectType", reference.m_SubObjectType}};
}

void from_json(const nlohmann::json& j, AssetReference& reference) {
    // A missing or non-string field counts as absent, and the reference's field is then emptied,
    // so nothing of its earlier value remains.
    auto text = [&j](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? &*it : nullptr;
    };
    // Records stored before the field was renamed carry the GUID under its old name.
    const nlohmann::json* guid = text("m_AssetGUID");
    if (!guid) guid = text("m_assetGUID");
    reference.m_AssetGUID = guid ? guid->get<std::string>() : std::string();
    const nlohmann::json* name = text("m_SubObjectName");
    reference.m_SubObjectName = name ? name->get<std::string>() : std::string();
    const nlohmann::json* type = text("m_SubObjectType");
    reference.m_SubObjectType = type ? type->get<std::string>() : std::string();
}

}  // namespace assets
