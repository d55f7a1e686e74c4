#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World values
// are composed through the parent chain on request.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // Product of the scales up the chain (exact for the unrotated chains the game uses).
    Vector3 lossyScale() const;

    // The rotation about z in degrees, in [0, 360).
    float localEulerZ() const { return localRotation_.EulerZDegrees(); }
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quaternion::EulerZ(degrees)); }
    float eulerZ() const { return rotation().EulerZDegrees(); }
    void SetEulerZ(float degrees) { SetRotation(Quaternion::EulerZ(degrees)); }
    // Turns about the local z axis.
    void RotateZ(float degrees) { SetLocalRotation(localRotation_ * Quaternion::EulerZ(degrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

    // Hierarchy (ownership lives in GameObject).
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view childName) const;

    // Bumped on every write to this transform; bodies use it to see code moving them.
    uint64_t version() const { return version_; }

private:
    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace engine
