/*
 * Stores a pose relative to the parent and works out world values on request by walking up the
 * parent chain. World setters convert to local values and go through the local setters, so they
 * bump the version as well. Hierarchy changes move the owning pointer of the object between its
 * parent's child list and the scene's root list, or within one of them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++version_;
}
void Transform::SetLocalRotation(Quaternion q) {
    // Repeated products, as in RotateZ, drift away from unit length; normalizing on each write
    // stops the error from building up.
    localRotation_ = q.normalized();
    ++version_;
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++version_;
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then offset. With scale 2, no rotation and position (1,0,0), local
    // (3,0,0) becomes (7,0,0) in the parent's space, and the parent then does the same with that
    // result.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    if (Transform* par = parent()) return par->TransformPoint(p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    // Undoes the ancestors first, from the root down, and this transform last, the reverse of
    // TransformPoint.
    if (Transform* par = parent()) p = par->InverseTransformPoint(world);
    p = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vector3 Transform::position() const {
    if (Transform* par = parent()) return par->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* par = parent()) SetLocalPosition(par->InverseTransformPoint(world));
    else SetLocalPosition(world);
}

Quaternion Transform::rotation() const {
    if (Transform* par = parent()) return par->rotation() * localRotation_;
    return localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // Chosen so that the parent's rotation times the new local rotation gives back the requested
    // world rotation.
    if (Transform* par = parent()) SetLocalRotation(par->rotation().Inverse() * world);
    else SetLocalRotation(world);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->owner_ : nullptr;
    if (np == owner_->parent_) return;
    for (GameObject* g = np; g; g = g->parent_)
        if (g == owner_) return;  // would make a cycle
    // World values and the active state depend on the old parent, so they must be read before the
    // object is detached.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    Scene* scene = owner_->scene();
    // Keeps the object alive while it is in neither list; this transform is a member of that
    // object.
    std::unique_ptr<GameObject> self = owner_->DetachFromOwner();
    if (np) {
        owner_->parent_ = np;
        owner_->scene_ = nullptr;
        np->children_.push_back(std::move(self));
    } else {
        owner_->parent_ = nullptr;
        owner_->scene_ = scene;
        if (scene) scene->roots_.push_back(std::move(self));
    }
    // Without this block the local values stay as they are, so the object takes a new world pose
    // under the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent() ? parent()->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 no
        // local value can restore it, so the world scale is used as it is.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    owner_->PropagateActivation(wasActive);
}

int Transform::childCount() const { return int(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[size_t(index)]->transform_;
}

// The list that owns the object: its parent's children or its scene's roots, or null when it has
// neither. The accessors return const lists, hence the casts.
static std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* g) {
    if (g->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&g->parent()->children());
    if (Scene* s = g->scene()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&s->roots());
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto* list = SiblingList(owner_);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == owner_) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(owner_);
    if (!list) return;
    int from = GetSiblingIndex();
    // The index is the final position: moving a from 0 to 2 in a b c d leaves b c d, then b c a d.
    // The last index stays valid after the erase, because inserting at the end is allowed.
    index = std::clamp(index, 0, int(list->size()) - 1);
    auto self = std::move((*list)[size_t(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
    if (auto* list = SiblingList(owner_)) SetSiblingIndex(int(list->size()) - 1);
}

Transform* Transform::Find(std::string_view childName) const {
    // Looks at direct children alone and returns the first living match.
    for (auto& c : owner_->children_)
        if (c->IsAlive() && c->name() == childName) return &c->transform_;
    return nullptr;
}

}  // namespace engine
