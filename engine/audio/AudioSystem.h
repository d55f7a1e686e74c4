#pragma once
// Owns the process's audio back end. Nothing is chosen until asked: Backend() then makes a
// null one, so tests and headless runs are silent without any set-up.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class AudioSystem {
public:
    // Opens the sound device. Without one (no sound card, CI) the null back end takes over
    // and a single warning is logged; this never throws.
    static AudioBackend& UseDevice();
    static NullAudioBackend& UseNull(NullAudioBackend::Clock clock = {});
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    static AudioBackend& Backend();
    // The active back end when it is the null one, else null.
    static NullAudioBackend* Null();
    // Changes whenever the back end is replaced; voices and channels of an older one are void.
    static uint64_t Generation();
    // Closes the device (call before SDL_Quit).
    static void Shutdown();
};

}  // namespace engine
