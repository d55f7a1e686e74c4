#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace engine {

class Scene;

// A scene object: name, tag, own active flag, transform, ordered children and components.
// A scene owns its root objects; an object owns its children and components.
class GameObject final : public Object {
public:
    // Creates an object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Creates a template: an inert object outside every scene, owned by the runtime, that
    // is only ever copied (Instantiate). Its components get no callbacks.
    static GameObject* CreateTemplate(std::string name);
    // The first active object with this name in the loaded scenes (persistent ones included).
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool isTemplate() const { return template_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const;

    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Own components first, then the children depth-first in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && !template_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!ch->IsAlive()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Own components first, then each parent up the chain.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    // Calls the named operation on every behaviour of this object that has it.
    // Inactive objects receive nothing. Returns whether any behaviour received it.
    bool SendMessage(std::string_view method, const Value& arg = {});

    // Removes a component at once (tests and tools; the game uses Destroy).
    void RemoveComponentImmediate(Component* c);

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string name);

    // Copies `src` and its subtree (components not yet attached); records the pairs.
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src, bool makeTemplate, CloneMap& map,
                                                 std::vector<Component*>& clones);

    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy() && !template_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_)
            if (ch->IsAlive()) ch->CollectInChildren<T>(out, includeInactive);
    }
    // Delivers awake/enable/disable after an activation change of this subtree.
    void PropagateActivation(bool wasActive);
    std::unique_ptr<GameObject> DetachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// The child at `index` of `parent`, in hierarchy order; null for an absent parent, an
// index outside its children (a scene object with fewer children than the caller expects)
// or a child already destroyed.
GameObject* ChildObjectAt(const GameObject* parent, int index);

// Copies an object with all its components and children (a template or a live object)
// under `parent`, or as a root of the active scene. The copy's name gets "(Clone)".
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Deferred destruction: the target reads as absent at once and is removed at the end
// of the frame (objects with their children and components).
void Destroy(Object* target);
void Destroy(Object* target, float delaySeconds);

// Moves a root object into the persistent scene that survives scene changes.
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
