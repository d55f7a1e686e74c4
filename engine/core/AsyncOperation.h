#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace engine {

class Scene;

// Progress of an engine-side asynchronous job (scene loading and unloading).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Loading holds at 0.9 until activation is allowed.
    bool allowSceneActivation = true;
    // Raised once when done (a subscriber added after that is called at once).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);
    // Handle of the scene a finished load brought in (0 for unloads and before
    // activation); SceneManager::GetSceneByHandle finds it while it stays loaded.
    uint64_t sceneHandle() const { return sceneHandle_; }

protected:
    friend class SceneManager;
    void Finish();
    float progress_ = 0;
    bool done_ = false;
    uint64_t sceneHandle_ = 0;
    Event<AsyncOperation&> completed_;
};

}  // namespace engine
