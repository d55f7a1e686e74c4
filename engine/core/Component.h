#pragma once
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

// Maps objects of a copied template to their copies, so copied references that pointed
// inside the template point inside the copy.
class CloneMap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    template <class T>
    void Remap(Ref<T>& ref) const {
        T* p = ref.RawUnchecked();
        if (!p) return;
        const Object* key;
        if constexpr (std::is_base_of_v<Object, T>) key = p; else key = dynamic_cast<const Object*>(p);
        auto it = map_.find(key);
        if (it != map_.end()) ref = Ref<T>(dynamic_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Anything attached to a scene object. Lifecycle hooks are here so that engine
// components (bodies, colliders, renderers) follow activation like behaviours do.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool CompareTag(std::string_view tag) const;

    // Enabled flag of the component itself (always true for plain components).
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and its object active in the hierarchy: receives callbacks.
    bool IsActiveAndEnabled() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const CloneMap&) {}

    // Whether this is of the ComponentT type whose tag is `typeTag`, or derives from it
    // (see ComponentCast). No type below ComponentT has a tag.
    virtual bool IsOfComponentType(const void* /*typeTag*/) const { return false; }

    // Creation (once, when its object is first active), enable/disable, destruction.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    // For components with an enabled flag: sets it and delivers the enable or disable
    // hook when that changes whether the component takes part.
    void ApplyEnabled(bool& flag, bool value);

private:
    friend class GameObject;
    friend class Runtime;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered without a matching OnDisable
    bool destroyed_ = false;
};

// Gives a component type its copy through its copy constructor, and a tag that lets
// ComponentCast find it without the library's dynamic_cast.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    using ComponentSelf = Derived;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool IsOfComponentType(const void* typeTag) const override {
        return typeTag == &componentTypeTag || Base::IsOfComponentType(typeTag);
    }
    // Only its address counts; not const, so that no linker folds two types' tags into one.
    static inline char componentTypeTag = 0;
};

// A type with a tag of its own: made with ComponentT<T>, not a subclass of one.
template <class T>
concept TaggedComponent = requires { requires std::is_same_v<typename T::ComponentSelf, T>; };

// What dynamic_cast<T*>(c) gives. For a type made with ComponentT it is one virtual call
// and a few compares up the chain of such types: GetComponent runs hundreds of times a
// frame (the bot reads every piece's parts each frame), and the library's cast, which
// compares type names, was most of that time.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (TaggedComponent<T>)
        return c && c->IsOfComponentType(&T::componentTypeTag) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

}  // namespace engine
