#pragma once
// The hard-mode title screen: the pumpkin and the start piece, with two sounds of its own for
// the hard-mode intro's events.
#include "screens/MainScreen.h"

namespace game {

class MainScreen_hardMode : public engine::ComponentT<MainScreen_hardMode, MainScreenBase> {
public:
    MainScreen_hardMode() : ComponentT(false) {}

    engine::AudioClipPtr whoopSound;
    engine::AudioClipPtr smashSound;

    void OnEnable() override;

    void PlayWhoopSound();
    void PlaySmashSound();

    const engine::MethodTable* Methods() const override;
};

}  // namespace game
