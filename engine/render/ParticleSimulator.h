#pragma once
#include "engine/core/RuntimeSystem.h"

namespace engine {

// Advances every enabled particle system once per frame, after the behaviours' updates.
class ParticleSimulator : public RuntimeSystem {
public:
    int Order() const override { return 200; }
    void Update() override;
};

}  // namespace engine
