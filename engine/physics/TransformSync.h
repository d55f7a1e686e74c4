#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_math.h>

class b2Body;

namespace engine {

class PhysicsWorld;
class Transform;

// Keeps the world's bodies and the transforms in step around Box2D's step. Before it,
// transforms written by code move their bodies (dynamic ones jump; kinematic and static
// ones are carried there over the step, so what rests on them moves along) and colliders
// whose shape or parent changed are rebuilt. After it, carried bodies get their own
// velocities back and moved bodies write their poses to their transforms.
class TransformSync {
public:
    explicit TransformSync(PhysicsWorld& world) : world_(world) {}
    TransformSync(const TransformSync&) = delete;
    TransformSync& operator=(const TransformSync&) = delete;

    // Identity of a transform's world pose (up to `stop`, exclusive): changes whenever it or
    // a parent is written or the parent chain changes. Walking the chain is cheap;
    // composing poses is not.
    static uint64_t PoseKey(const Transform* t, const Transform* stop = nullptr);

    void BeforeStep(float dt);
    // Gives carried bodies back the velocities they had before the step.
    void RestoreCarried();
    void WriteBack();

private:
    struct Carried {
        b2Body* body;
        b2Vec2 velocity;
        float angularVelocity;
    };

    void MoveToTransform(b2Body* body, Transform* t, bool dynamic, float dt, bool* carried);
    void Carry(b2Body* body, b2Vec2 position, float angle, float dt);

    PhysicsWorld& world_;
    std::vector<Carried> carried_;
};

}  // namespace engine
