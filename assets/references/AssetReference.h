#pragma once
// A small serialisable value that names an asset by GUID (and optionally a sub-object of it)
// and remembers the handle of its own load. It stands for its runtime key in every lookup.
// Stored with the record that holds it as JSON: {"m_AssetGUID", "m_SubObjectName",
// "m_SubObjectType"}; the older field name "m_assetGUID" is still read.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "assets/IZeltKeyEvaluator.h"
#include "assets/ZeltAssets.h"
#include "engine/core/Log.h"

namespace assets {

class AssetReference : public IZeltKeyEvaluator {
public:
    AssetReference() = default;
    explicit AssetReference(std::string guid) : m_AssetGUID(std::move(guid)) {}
    // The type is accepted for symmetry with the typed references and not used.
    AssetReference(std::string guid, const engine::TypeInfo* type) : m_AssetGUID(std::move(guid)) {}
    ~AssetReference() override = default;

    // The GUID, or "<guid>[<sub-object name>]" when a sub-object is named.
    KeyObject RuntimeKey() const override;
    virtual std::string AssetGUID() const { return m_AssetGUID; }
    virtual std::string SubObjectName() const { return m_SubObjectName; }
    virtual void SetSubObjectName(std::string name) { m_SubObjectName = std::move(name); }
    // The sub-object's runtime type; null without a sub-object name, a type name, or a type of
    // that name. Lookups without a type of their own use it.
    virtual const engine::TypeInfo* SubOjbectType() const;
    // The loaded result when it is an object (null without a valid handle, or for a value).
    virtual BoxedValue Asset() const;
    // A second load while loaded is refused with an error log and an invalid handle.
    // (A template cannot be virtual; the typed references add LoadAssetAsync() for their type.)
    template <class T>
    AsyncOperationHandle<T> LoadAssetAsync();
    virtual AsyncOperationHandle<ZeltSceneInstance> LoadSceneAsync(
        engine::LoadSceneMode loadMode = engine::LoadSceneMode::Single, bool activateOnLoad = true,
        int32_t priority = 100);
    // Unloads through the kept handle; the handle stays as it is.
    virtual AsyncOperationHandle<ZeltSceneInstance> UnLoadScene();
    // Instances are tracked by the facade; their handles are not kept here.
    virtual AsyncOperationHandle<engine::Ref<engine::GameObject>> InstantiateAsync(
        engine::Vector3 position, engine::Quaternion rotation, engine::GameObject* parent = nullptr);
    virtual AsyncOperationHandle<engine::Ref<engine::GameObject>> InstantiateAsync(
        engine::GameObject* parent = nullptr, bool instantiateInWorldSpace = false);
    // Whether the key's part before "[" is a GUID.
    bool RuntimeKeyIsValid() const override;
    // Gives the kept handle back, so the reference can load again.
    virtual void ReleaseAsset();
    virtual void ReleaseInstance(engine::GameObject* instance);
    virtual bool ValidateAsset(const BoxedValue& obj) const { return true; }
    virtual bool ValidateAsset(const std::string& path) const { return true; }

    const AsyncOperationHandle<>& OperationHandle() const { return m_Operation; }
    // For the package: replaces the kept handle.
    void SetOperationHandle(AsyncOperationHandle<> handle) { m_Operation = std::move(handle); }
    bool IsValid() const { return m_Operation.IsValid(); }
    bool IsDone() const { return m_Operation.IsDone(); }

    // Older names of the asynchronous forms.
    template <class T>
    AsyncOperationHandle<T> LoadAsset() {
        return LoadAssetAsync<T>();
    }
    AsyncOperationHandle<ZeltSceneInstance> LoadScene() {
        return LoadSceneAsync(engine::LoadSceneMode::Single, true, 100);
    }
    AsyncOperationHandle<engine::Ref<engine::GameObject>> Instantiate(engine::Vector3 position,
                                                                      engine::Quaternion rotation,
                                                                      engine::GameObject* parent = nullptr) {
        return InstantiateAsync(position, rotation, parent);
    }
    AsyncOperationHandle<engine::Ref<engine::GameObject>> Instantiate(engine::GameObject* parent = nullptr,
                                                                      bool instantiateInWorldSpace = false) {
        return InstantiateAsync(parent, instantiateInWorldSpace);
    }

    // "[<guid>]"
    std::string ToString() const { return "[" + m_AssetGUID + "]"; }

    // The stored fields.
    const std::string& StoredSubObjectType() const { return m_SubObjectType; }
    void SetSubObjectType(std::string typeName) { m_SubObjectType = std::move(typeName); }

private:
    friend void to_json(nlohmann::json& j, const AssetReference& reference);
    friend void from_json(const nlohmann::json& j, AssetReference& reference);

    std::string m_AssetGUID;
    std::string m_SubObjectName;
    std::string m_SubObjectType;
    AsyncOperationHandle<> m_Operation;  // not stored
};

void to_json(nlohmann::json& j, const AssetReference& reference);
void from_json(const nlohmann::json& j, AssetReference& reference);

template <class T>
AsyncOperationHandle<T> AssetReference::LoadAssetAsync() {
    if (m_Operation.IsValid()) {
        engine::Log::Error(
            "Attempting to load AssetReference that has already been loaded. Handle is exposed through "
            "getter "
            "OperationHandle");
        return {};
    }
    auto handle = ZeltAssets::LoadAssetAsync<T>(RuntimeKey());
    m_Operation = handle;
    return handle;
}

}  // namespace assets
