#pragma once
// A component that shows one ad each time it is enabled, but only while its scene counts
// as loaded: components enabled while their scene is being loaded show nothing.
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "platform/ADManager.h"

namespace game {

class ShowAdBase : public engine::Behaviour {
public:
    // Build indices of the scenes loaded now; follows the engine's scene notifications.
    static std::set<int> LoadedScene;

    virtual void CallAd() = 0;
    void OnEnable() override;

    // Installs TrackScenes into the engine's start-up, before the first scene.
    static void Install();
    // Subscribes the scene notifications of the current runtime (done before its first
    // scene loads) and starts from no loaded scene.
    static void TrackScenes();
};

// The kinds differ only by the ad each enabling shows.
template <class Kind, void (*Show)()>
class ShowAdKind : public engine::ComponentT<Kind, ShowAdBase> {
public:
    void CallAd() override { Show(); }
};

class ShowBlackAd : public ShowAdKind<ShowBlackAd, &ADManager::Instance::ShowBlackAd> {};
class ShowWhiteAD : public ShowAdKind<ShowWhiteAD, &ADManager::Instance::ShowWhiteAd> {};
class ShowBox : public ShowAdKind<ShowBox, &ADManager::Instance::ShowBox> {};

}  // namespace game
