#pragma once
// The start pieces of the title screens. A hit on one (a click, a touch or a start key) hides
// the title overlay, gives its mode's title screen "intro", stops the music and disables the
// piece until the controller's return to the title re-enables it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "gameplay/PlayScreens.h"

namespace game {

// The steps both modes' start pieces share; each mode orders them with its own in StartIntro.
class GameStartButtonBase : public engine::Behaviour {
public:
    void Update() override;
    // The steps of a hit on the start piece.
    virtual void StartIntro() = 0;

protected:
    static void HideTitleOverlay();
    static void PlayIntro(engine::GameObject* screen);
    static void StopMusic();
    // Disables the piece and offers the skip button.
    void FinishStart();
};

// The normal-mode start piece: besides the shared steps, the camera rig plays "intro", the
// drop sound plays and the box and black advertisements are asked for. When the intro's
// falling watermelon ("IntroMelon") touches it, the hit sound plays and the hit effect pops.
class GameStartButton : public engine::ComponentT<GameStartButton, GameStartButtonBase>, public IStartPiece {
public:
    static constexpr float kHitScale = 0.75f;
    static constexpr float kRestScale = 0.3f;
    static constexpr float kHitSeconds = 0.3f;

    engine::AudioClipPtr dropSound;
    engine::AudioClipPtr hitSound;
    engine::Ref<engine::GameObject> hitVFX;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void StartIntro() override;
    // The hit by the intro's falling watermelon.
    void OnIntroHit(const engine::GameObject* other);
    // Back on the title: hits start the intro again.
    void Rearm() override { SetEnabled(true); }

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(hitVFX); }
};

}  // namespace game
