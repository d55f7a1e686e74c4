#pragma once
// Writes a clip as a 16-bit PCM WAV file, so synthesized sounds can be listened to and
// measured with ordinary tools.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavFile {
public:
    // Throws engine::IOException when the file cannot be written.
    static void Write(const AudioClip& clip, const std::string& path);
};

}  // namespace engine
