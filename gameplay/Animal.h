#pragma once
// A piece: a level, the mode it was made in, and the rules of touching another piece,
// the bowl and the dead zone.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace game {

class GameManager;
class SoundManager;

class Animal : public engine::BehaviourT<Animal> {
public:
    bool isHardMode = false;
    int level = 0;
    engine::Vector3 targetScale;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<GameManager> gameManager;

    // Pieces below this height have fallen out of play.
    static constexpr float kFallOutHeight = -40.0f;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Takes the size of its level and accepts player control at once.
    void PlayScaleUpAni();
    void BlockIsReady();

    // An angle above 180 loses 360, one below -180 gains 360; 180 and -180 stay.
    static float NormalizeAngle(float degrees);

private:
    void Merge(Animal& other);
    void Lost();
    void FirstLanding();
    void PlaySound(const engine::AudioClipPtr& clip) const;
};

}  // namespace game
