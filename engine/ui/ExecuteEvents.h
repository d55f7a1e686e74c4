#pragma once
// Delivery of an event to the handlers of one object, and the search for the nearest
// object up the hierarchy that handles it. Only enabled components of active objects
// count as handlers, at the moment of delivery.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const Component* c) {
        if (!c || !c->IsAlive()) return false;
        if (!dynamic_cast<const H*>(c)) return false;
        return c->IsActiveAndEnabled();
    }

    template <class H>
    static bool HasHandler(const GameObject* go) {
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
        for (auto& c : go->components())
            if (CanHandle<H>(c.get())) return true;
        return false;
    }

    // The nearest object from `root` up its parents that handles H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* g = root; g; g = g->parent())
            if (HasHandler<H>(g)) return g;
        return nullptr;
    }

    // Calls `fn` on every handler of H on `target`. Returns whether any was called.
    template <class H, class Data>
    static bool Execute(GameObject* target, Data& data, void (H::*fn)(Data&)) {
        if (!target || !target->IsAlive() || !target->activeInHierarchy()) return false;
        // A handler may add or remove components; deliver to those present now.
        std::vector<Ref<Component>> handlers;
        for (auto& c : target->components())
            if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
        bool any = false;
        for (auto& ref : handlers) {
            Component* c = ref.get();
            if (!CanHandle<H>(c)) continue;
            data.Reset();
            (dynamic_cast<H*>(c)->*fn)(data);
            any = true;
        }
        return any;
    }

    // Delivers to the nearest handler up the hierarchy; returns that object or null.
    template <class H, class Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (H::*fn)(Data&)) {
        GameObject* target = GetEventHandler<H>(root);
        if (target) Execute<H>(target, data, fn);
        return target;
    }
};

}  // namespace engine
