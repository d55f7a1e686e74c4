/*
 * Lists a scene's root objects, skipping those still held in roots_ but no longer alive.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

}  // namespace engine
