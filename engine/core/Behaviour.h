#pragma once
#include <climits>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Routine.h"

namespace engine {

struct Collision2D;
class Collider2D;

// Execution orders the game uses at the extremes.
inline constexpr int kExecutionOrderFirst = INT_MIN;
inline constexpr int kExecutionOrderLast = INT_MAX;

// A component with an enabled flag and per-frame callbacks, driven by the runtime in
// execution order (lower first; equal orders keep creation order).
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return enabled_; }

    // Per type; read once when the behaviour is registered.
    virtual int ExecutionOrder() const { return 0; }
    // Operations callable by name; nullptr when the type has none.
    virtual const MethodTable* Methods() const { return nullptr; }
    // Calls a named operation; false when the type has no such operation.
    bool CallMethod(std::string_view name, const Value& arg = {});

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Delayed calls by operation name, on scaled game time.
    void Invoke(const std::string& method, float delaySeconds);
    void InvokeRepeating(const std::string& method, float delaySeconds, float repeatRate);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Waiting routines; they stop when the behaviour is destroyed or its object hidden.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

private:
    friend class Runtime;
    bool enabled_ = true;
    bool started_ = false;
    bool registered_ = false;
    uint64_t sequence_ = 0;
    int order_ = 0;
};

template <class Derived>
using BehaviourT = ComponentT<Derived, Behaviour>;

}  // namespace engine
