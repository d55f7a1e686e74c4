#pragma once

namespace engine {

// An engine module that takes part in the frame (physics, tweens, animation, event
// system, drawing, input producers). Each hook runs once per frame phase, systems in
// ascending Order().
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual int Order() const { return 0; }
    // Start of the frame: platform events, pointer and key input.
    virtual void BeginFrame() {}
    // One physics step, after every behaviour's FixedUpdate.
    virtual void FixedStep(float dt) {}
    // After per-frame updates, resumed routines and delayed calls (tweens, animators).
    virtual void Update() {}
    // After late updates: drawing.
    virtual void Render() {}
    // End of frame, after end-of-frame routines and before deferred destruction.
    virtual void EndOfFrame() {}
    // The runtime is shutting down; scenes are still there.
    virtual void Shutdown() {}
};

}  // namespace engine
