/*
 * Passes the frame update on to whichever audio back end is active.
 */
#include "engine/audio/AudioPump.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioPump::Update() { AudioSystem::Backend().Update(); }

}  // namespace engine
