#pragma once
// Gives the audio back end its once-a-frame call (Update), in which voices of clips that
// were still being made when played start. The game creates it with its window.
#include "engine/core/RuntimeSystem.h"

namespace engine {

class AudioPump : public RuntimeSystem {
public:
    void Update() override;
};

}  // namespace engine
