#pragma once
// Settings of the input framework, a data asset at resource path "TactraSettings".
#include <memory>

namespace game {

class TactraSettings {
public:
    // Controls that take part hide while no consumer reads their key.
    bool displayWhenRequest = true;

    // Loaded on first use and kept; the defaults (with a warning) when the asset is missing.
    static const std::shared_ptr<TactraSettings>& Instance();
    // Replaces the kept settings; null loads them again on the next use.
    static void SetInstance(std::shared_ptr<TactraSettings> settings);
};

}  // namespace game
