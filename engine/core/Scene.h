/*
 * Holds a scene's identity and owns its root objects, while SceneManager, as a friend, sets the
 * handle and the loaded flag.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class GameObject;

// A loaded scene: its root objects, name, path and build index.
class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex) : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    uint64_t handle() const { return handle_; }

    // Builds a fresh list of living roots; roots() exposes the owning vector itself, which can
    // also hold roots that are no longer alive.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject*);
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend class Runtime;
    std::string name_, path_;
    int buildIndex_;
    bool loaded_ = false;
    // Zero until SceneManager assigns one; each load gets a new number, so two loads of one build
    // index differ.
    uint64_t handle_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
