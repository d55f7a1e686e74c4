#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class Animator;

// Advances every enabled animator once per frame, on game or unscaled time.
class AnimatorSystem : public RuntimeSystem {
public:
    int Order() const override { return 100; }
    void Update() override;

    void Add(Animator* a);
    void Remove(Animator* a);

    static AnimatorSystem* Current();
    static AnimatorSystem* Find();

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
