#pragma once
// The start piece of the normal-mode title screen. A hit on it starts the intro: the title
// screen and the camera rig play "intro", the drop sound plays, the music stops and the box
// and black advertisements are asked for. It then disables itself until the controller's
// return to the title re-enables it. When the intro's falling watermelon ("IntroMelon")
// touches it, the hit sound plays and the hit effect pops.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace game {

class GameStartButton : public engine::BehaviourT<GameStartButton>, public IStartPiece {
public:
    static constexpr float kHitScale = 0.75f;
    static constexpr float kRestScale = 0.3f;
    static constexpr float kHitSeconds = 0.3f;

    engine::AudioClipPtr dropSound;
    engine::AudioClipPtr hitSound;
    engine::Ref<engine::GameObject> hitVFX;

    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // The steps of a hit on the start piece (a click, a touch or a start key).
    void StartIntro();
    // The hit by the intro's falling watermelon.
    void OnIntroHit(const engine::GameObject* other);
    // Back on the title: hits start the intro again.
    void Rearm() override { SetEnabled(true); }

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(hitVFX); }
};

}  // namespace game
