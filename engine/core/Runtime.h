#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;

struct RuntimeOptions {
    // Frame delta of headless runs (seconds of unscaled time per frame).
    float headlessFrameDelta = 1.0f / 60.0f;
    // When false, frames advance by the measured wall time (the window).
    bool fixedFrameDelta = true;
    float fixedDeltaTime = 0.02f;
    // Upper bound of one frame's scaled delta, so a stall does not run hundreds of steps.
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Drives one game: scenes, behaviours, physics steps, routines, delayed calls and the
// registered systems, on one thread, the same way in the window and headless. Engine-wide
// state lives in the installed EngineServices (made by the program before its runtime).
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this thread; null when there is none.
    static Runtime* Current();

    SceneManager& scenes() { return scenes_; }
    const RuntimeOptions& options() const { return options_; }

    // Runs the before-scene hooks, loads the first scene and runs the after-scene hooks.
    void Start(std::string_view firstScene);
    void Start(int buildIndex = 0);

    // One frame; in a window `wallDelta` is the measured time since the last frame.
    void Step(float wallDelta = -1);
    void RunFrames(int count);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunSeconds(float seconds);

    // Systems (one per type), created on first use and kept for the runtime's life.
    template <class S>
    S& System() {
        auto it = systemsByType_.find(std::type_index(typeid(S)));
        if (it != systemsByType_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>();
        S& ref = *s;
        AddSystem(std::type_index(typeid(S)), std::move(s));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(S)));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Runs `fn` on the main loop later in this frame or the next (never inside the call
    // that queued it).
    void Post(std::function<void()> fn);

    // Clock.
    int64_t frameCount() const { return frame_; }
    double time() const { return inFixed_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixed_ ? options_.fixedDeltaTime * timeScale_ : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double realtimeSinceStartup() const { return realTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    bool inFixedTimeStep() const { return inFixed_; }
    // Tests: move the real-time clock forward without running frames.
    void AdvanceRealTime(double seconds) { realTime_ += seconds; }

    // Object model services (called by GameObject, Behaviour, Destroy).
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueDestroy(Object* target, float delay);
    // Delivers the disable and destroy hooks of a subtree and forgets its behaviours,
    // without freeing it (the owner frees it).
    void Teardown(GameObject* go);
    void TeardownComponent(Component* c);
    GameObject* AdoptTemplate(std::unique_ptr<GameObject> go);
    // While deferred, creation hooks of new components wait for EndDeferredAwake (a
    // scene being built, a template being copied), so components see their siblings.
    void BeginDeferredAwake() { ++deferDepth_; }
    void EndDeferredAwake();
    // Creation and enable hooks of a component whose object is (now) active; deferred
    // while a scene is being built. Deactivation delivers the disable hook.
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);

    // Delayed calls.
    void ScheduleInvoke(Behaviour* b, const std::string& method, float delay, float repeat);
    void CancelInvoke(const Behaviour* b, const std::string* method);
    bool IsInvoking(const Behaviour* b, const std::string& method) const;
    size_t pendingInvokeCount() const;

    // Routines.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Behaviour* owner);


private:
    struct Invocation;
    struct InvocationOrder;
    struct RoutineEntry;

    void AddSystem(std::type_index type, std::unique_ptr<RuntimeSystem> s);
    void RunPendingStarts();
    // Calls `fn` on every behaviour that takes part this frame, in execution order.
    template <class Fn>
    void ForEachBehaviour(Fn&& fn);
    void RunFixedSteps();
    void RunInvokes();
    // Where in the frame routines are resumed; each wait kind belongs to one phase.
    enum class RoutinePhase { AfterUpdate, EndOfFrame, FixedStep };
    void ResumeRoutines(RoutinePhase phase);
    void RunPosted();
    void ProcessDestroyQueue();
    void DestroyNow(Object* target);
    void CompactBehaviours();

    // A runtime made where no engine services are installed brings its own, freed after
    // everything else of the runtime.
    std::unique_ptr<EngineServices> ownServices_;
    RuntimeOptions options_;
    SceneManager scenes_;
    Runtime* previous_ = nullptr;

    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::unordered_map<std::type_index, RuntimeSystem*> systemsByType_;
    std::vector<RuntimeSystem*> systemsSorted_;

    std::vector<Behaviour*> behaviours_;  // sorted by (order, sequence); null slots compacted
    std::vector<Behaviour*> addedDuringIteration_;
    int iterating_ = 0;
    bool behavioursDirty_ = false;
    uint64_t nextSequence_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;

    std::vector<Invocation> invokes_;  // binary heap by due time, then sequence
    uint64_t nextInvokeSequence_ = 0;
    size_t cancelledInvokes_ = 0;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 0;

    std::vector<std::function<void()>> posted_;

    struct DestroyRequest {
        Object* target;
        std::shared_ptr<detail::LifeToken> token;
        double due;
    };
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> templates_;

    int deferDepth_ = 0;
    std::vector<Ref<Component>> deferredAwake_;

    int64_t frame_ = 0;
    double time_ = 0, unscaledTime_ = 0, realTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    bool inFixed_ = false;
};

}  // namespace engine
