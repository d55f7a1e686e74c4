#pragma once

namespace engine {

// A number of particles emitted at once, `time` seconds after Play.
struct ParticleBurst {
    float time = 0;
    int count = 30;
};

}  // namespace engine
