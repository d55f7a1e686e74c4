/*
 * Builds and maintains the tree of scene objects: creation, search, activation, copying and
 * removal. A parent owns its children and a scene its roots through unique_ptr, while parent_,
 * scene_ and gameObject_ are plain back pointers that must be kept in step when ownership moves.
 * Changes of activity reach the Runtime one component at a time, parents before children.
 * Templates share the same structure but stay out of registration and activation.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object's fields are still valid.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent;
        // A child takes over the template state, so nothing built under a template becomes live.
        // Its scene_ stays null, because scene() climbs to the root for it.
        raw->template_ = parent->template_;
        parent->children_.push_back(std::move(go));
        return raw;
    }
    Runtime* rt = Runtime::Current();
    if (!rt) throw InvalidOperationException("GameObject::Create needs a running engine runtime");
    Scene* scene = rt->scenes().GetActiveScene();
    if (!scene) scene = &rt->scenes().persistentScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(go));
    return raw;
}

GameObject* GameObject::CreateTemplate(std::string name) {
    Runtime* rt = Runtime::Current();
    if (!rt) throw InvalidOperationException("GameObject::CreateTemplate needs a running engine runtime");
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    go->template_ = true;
    return rt->AdoptTemplate(std::move(go));
}

static GameObject* FindIn(GameObject* g, std::string_view name) {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // either. Templates report inactive and so never match.
    if (!g->IsAlive() || !g->activeInHierarchy()) return nullptr;
    if (g->name() == name) return g;
    for (auto& c : g->children())
        if (GameObject* r = FindIn(c.get(), name)) return r;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (Scene* s : rt->scenes().AllScenes())
        for (auto& root : s->roots())
            if (GameObject* r = FindIn(root.get(), name)) return r;
    return nullptr;
}

static void CollectTagged(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    if (g->CompareTag(tag)) out.push_back(g);
    for (auto& c : g->children()) CollectTagged(c.get(), tag, out);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime* rt = Runtime::Current();
    if (!rt) return out;
    for (Scene* s : rt->scenes().AllScenes())
        for (auto& root : s->roots()) CollectTagged(root.get(), tag, out);
    return out;
}

bool GameObject::activeInHierarchy() const {
    if (template_) return false;
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

// The effective state is taken before the flag changes, because PropagateActivation compares old
// with new. Switching on a child under an inactive parent gives false both times, so no hook runs
// until the parent is activated.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || template_) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Only the part of the subtree whose own flags allow it changes state.
    std::vector<GameObject*> stack{this};
    // The visiting order is fixed before any hook runs, so hooks that add or hide children cannot
    // disturb the walk. Children are pushed in reverse so that the first comes off the stack
    // first: the result is the root, its first child, that child's own subtree, then the second
    // child.
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // A descendant switched off by its own flag was inactive before and stays so, with
        // everything below it. The starting object is exempt, because its own flag may be the one
        // just cleared.
        if (g != this && !g->activeSelf_) continue;
        order.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (GameObject* g : order) {
        if (!g->IsAlive()) continue;
        // Index loop: a hook may add components.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->IsAlive()) continue;
            if (now) rt->ActivateComponent(c);
            else rt->DeactivateComponent(c);
        }
        // Routines stop only after this object's components have been deactivated, and disabled
        // behaviours are included.
        if (!now)
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) rt->StopRoutines(b);
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer comes first because activation hooks may ask for their owner. A behaviour
    // is registered even on an inactive object; only activation waits.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (template_) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (auto* b = dynamic_cast<Behaviour*>(raw)) rt->RegisterBehaviour(b);
    if (activeInHierarchy()) rt->ActivateComponent(raw);
}

// Delivery continues after the first receiver and ignores the enabled flag, so disabled behaviours
// are called too. The size is read again on each pass, so a behaviour added by a called operation
// is also asked.
bool GameObject::SendMessage(std::string_view method, const Value& arg) {
    if (!IsAlive() || !activeInHierarchy()) return false;
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (b && b->IsAlive() && b->CallMethod(method, arg)) any = true;
    }
    return any;
}

void GameObject::RemoveComponentImmediate(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // Same order as deferred destruction: absent first, then the hooks, then gone.
    c->MarkDestroyed();
    if (Runtime* rt = Runtime::Current()) rt->TeardownComponent(c);
    components_.erase(it);
}

// Hands ownership to the caller: dropping the result destroys the object and its subtree. parent_
// and scene_ keep their old values, so whoever places the object elsewhere must update them. A
// template root has neither, and yields null.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_) list = &parent_->children_;
    else if (scene_) list = &scene_->roots_;
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    auto self = std::move(*it);
    list->erase(it);
    return self;
}

// Copies bypass Attach, so their components have no owner, registration or hooks yet; Instantiate
// supplies these once the tree is in place. Components and children already destroyed are left
// out.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& src, bool makeTemplate, CloneMap& map,
                                                  std::vector<Component*>& clones) {
    auto g = std::unique_ptr<GameObject>(new GameObject(src.name_));
    map.Add(&src, g.get());
    g->tag_ = src.tag_;
    g->layer_ = src.layer_;
    g->activeSelf_ = src.activeSelf_;
    g->template_ = makeTemplate;
    g->transform_.SetLocalPosition(src.transform_.localPosition());
    g->transform_.SetLocalRotation(src.transform_.localRotation());
    g->transform_.SetLocalScale(src.transform_.localScale());
    for (auto& c : src.components_) {
        if (!c->IsAlive()) continue;
        auto cc = c->Clone();
        map.Add(c.get(), cc.get());
        clones.push_back(cc.get());
        g->components_.push_back(std::move(cc));
    }
    for (auto& ch : src.children_) {
        if (!ch->IsAlive()) continue;
        auto sub = CloneTree(*ch, makeTemplate, map, clones);
        sub->parent_ = g.get();
        g->children_.push_back(std::move(sub));
    }
    return g;
}

GameObject* ChildObjectAt(const GameObject* parent, int index) {
    if (!parent || index < 0 || size_t(index) >= parent->children().size()) return nullptr;
    GameObject* child = parent->children()[size_t(index)].get();
    return child && child->IsAlive() ? child : nullptr;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Runtime* rt = Runtime::Current();
    if (!rt) throw InvalidOperationException("Instantiate needs a running engine runtime");
    bool makeTemplate = parent && parent->isTemplate();
    CloneMap map;
    std::vector<Component*> clones;
    rt->BeginDeferredAwake();
    auto copy = GameObject::CloneTree(original, makeTemplate, map, clones);
    // Only the root is renamed: "Coin" becomes "Coin(Clone)", and copying that copy gives
    // "Coin(Clone)(Clone)".
    copy->name_ = original.name_ + "(Clone)";
    GameObject* root = copy.get();
    // Place first, so the copies' hooks see their final parent and scene.
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        Scene* scene = rt->scenes().GetActiveScene();
        if (!scene) scene = &rt->scenes().persistentScene();
        root->scene_ = scene;
        scene->roots_.push_back(std::move(copy));
    }
    // Remapping waits for the finished tree because a reference may point to an object cloned
    // later than its holder. CloneMap leaves references to objects outside the original unchanged.
    for (Component* c : clones) c->RemapReferences(map);
    // Attach in creation order: registration and (deferred) creation hooks.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_) {
            c->gameObject_ = g;
            // Under a template parent the copies get their back pointers but are neither
            // registered nor activated.
            if (g->template_) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) rt->RegisterBehaviour(b);
            if (g->activeInHierarchy()) rt->ActivateComponent(c.get());
        }
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    rt->EndDeferredAwake();
    return root;
}

void Destroy(Object* target) {
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(target, 0);
}
void Destroy(Object* target, float delaySeconds) {
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(target, delaySeconds);
}

void DontDestroyOnLoad(GameObject* go) {
    Runtime* rt = Runtime::Current();
    if (!rt || !go || go->isTemplate()) return;
    if (go->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene& persistent = rt->scenes().persistentScene();
    if (go->scene_ == &persistent) return;
    // From here self is the object's owner, so it must end up in the persistent list or the object
    // would be destroyed on return. Updating scene_ keeps scene() and later detaching pointed at
    // the right list.
    auto self = go->DetachFromOwner();
    if (!self) return;
    go->scene_ = &persistent;
    persistent.roots_.push_back(std::move(self));
}

}  // namespace engine
