#pragma once
// A scene loaded through the package: the scene and the engine's load operation. The scene
// is kept as a checked reference: it reads as null once the engine no longer has it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace assets {

class ZeltSceneInstance {
public:
    ZeltSceneInstance() = default;
    // Set within the package (the scene provider).
    ZeltSceneInstance(engine::Scene* scene, std::shared_ptr<engine::AsyncOperation> operation);

    // The scene, or null when there is none or the engine has dropped it.
    engine::Scene* Scene() const;
    uint64_t SceneHandle() const { return m_SceneHandle; }
    const std::shared_ptr<engine::AsyncOperation>& Operation() const { return m_Operation; }

    // Allows the engine to activate the loaded scene.
    void Activate() const;
    std::shared_ptr<engine::AsyncOperation> ActivateAsync() const;

    // Equal when their scenes are.
    friend bool operator==(const ZeltSceneInstance& a, const ZeltSceneInstance& b) {
        return a.m_SceneHandle == b.m_SceneHandle;
    }
    size_t Hash() const { return std::hash<uint64_t>{}(m_SceneHandle); }

private:
    engine::Scene* m_Scene = nullptr;  // only read after checking the engine still has it
    uint64_t m_SceneHandle = 0;
    std::shared_ptr<engine::AsyncOperation> m_Operation;
};

}  // namespace assets

template <>
struct std::hash<assets::ZeltSceneInstance> {
    size_t operator()(const assets::ZeltSceneInstance& s) const noexcept { return s.Hash(); }
};
