#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Builds a scene's content; the same builders serve the game and the tests.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Build settings: scenes that can be loaded by index, path or name. The name is the
    // last path element without its extension ("Assets/Scenes/Main.scene" -> "Main").
    int AddBuildScene(std::string path, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return int(build_.size()); }
    std::string GetScenePathByBuildIndex(int index) const;
    // Index of a build scene by name or path; -1 when there is none.
    int FindBuildIndex(std::string_view nameOrPath) const;

    Scene* LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames; progress holds at 0.9 until allowSceneActivation.
    // Null (with an error log) when the scene is not in the build settings.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Drops a load that has not been carried out yet (its activation still held back, or
    // waiting in the queue); it never finishes. False when it is not pending.
    bool CancelLoad(const std::shared_ptr<AsyncOperation>& op);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    // Null when the scene is not loaded (or is the last loaded scene).
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view nameOrPath);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    int sceneCount() const { return int(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByPath(std::string_view path) const;
    Scene* GetSceneByBuildIndex(int index) const;
    // Null once that scene is unloaded.
    Scene* GetSceneByHandle(uint64_t handle) const;
    // The scene of persistent objects (not counted among loaded scenes).
    Scene& persistentScene() { return *persistent_; }
    // Loaded scenes and the persistent one, for searches.
    std::vector<Scene*> AllScenes() const;

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Advances pending asynchronous loads and unloads; called by the runtime each frame.
    void Tick();
    // Destroys every scene now (runtime shutdown).
    void UnloadAllImmediate();
    // Frees the objects of scenes unloaded during this frame (end of frame).
    void FreeUnloaded();

private:
    struct BuildScene {
        std::string path, name;
        SceneBuilder builder;
    };
    struct Pending;

    Scene* DoLoad(int buildIndex, LoadSceneMode mode);
    void DoUnload(Scene* scene);

    std::vector<BuildScene> build_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::unique_ptr<Scene>> unloaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    uint64_t nextHandle_ = 1;
};

}  // namespace engine
