#pragma once
// Small clips for the audio tests: silent PCM of a given length, which is all a back end
// that only keeps time needs.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

inline engine::AudioClipPtr TestClip(const std::string& name, float seconds, int channels = 1) {
    auto frames = static_cast<size_t>(seconds * engine::AudioClip::kDefaultFrequency);
    return std::make_shared<engine::AudioClip>(
        name, engine::AudioClip::kDefaultFrequency, channels,
        std::vector<int16_t>(frames * static_cast<size_t>(channels), 0));
}
