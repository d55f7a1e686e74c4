/*
 * Keeps the active back end and a generation counter in the engine services. Every replacement,
 * including the fallback to the null back end and the shutdown, goes through SetBackend, which
 * raises the counter so that sources can tell their saved voices and channels are void.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/EngineServices.h"

#include <exception>
#include <string>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AudioBackend> backend;
    uint64_t generation = 0;
};

State& S() {
    return EngineServices::Current().Get<State>();
}
}  // namespace

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    s.backend.reset();  // the old device closes before a new one opens
    s.backend = std::move(backend);
    ++s.generation;
}

AudioBackend& AudioSystem::UseDevice() {
    std::string error;
    std::unique_ptr<AudioBackend> device;
    // The current device has to close before TryOpen runs; the reset in SetBackend would come
    // after it.
    S().backend.reset();
    try {
        device = SdlMixerBackend::TryOpen(&error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!device) {
        Log::Warning("No audio device, sound is off: " + error);
        device = std::make_unique<NullAudioBackend>();
    }
    SetBackend(std::move(device));
    return *S().backend;
}

NullAudioBackend& AudioSystem::UseNull(NullAudioBackend::Clock clock) {
    auto backend = std::make_unique<NullAudioBackend>(std::move(clock));
    // Taken before the move, which hands over ownership but leaves the object where it is.
    NullAudioBackend& ref = *backend;
    SetBackend(std::move(backend));
    return ref;
}

AudioBackend& AudioSystem::Backend() {
    if (!S().backend) UseNull();
    return *S().backend;
}

NullAudioBackend* AudioSystem::Null() {
    return dynamic_cast<NullAudioBackend*>(S().backend.get());
}

uint64_t AudioSystem::Generation() {
    return S().generation;
}

void AudioSystem::Shutdown() {
    // With no back end set, a repeated call leaves the generation unchanged.
    if (S().backend) SetBackend(nullptr);
}

}  // namespace engine
