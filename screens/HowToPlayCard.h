#pragma once
// The how-to-play card of a mode's intro canvas: shown as each of the player's first games
// starts (kShownGames of them, counted in the preferences), with the picture of the input in
// use (the keyboard or gamepad picture on a desktop, the touch picture of the chosen
// on-screen layout on a phone), and gone at the player's first move or its close button.
// The settings bring it back for the next games (ShowAgain).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class HowToPlayCard final : public engine::BehaviourT<HowToPlayCard> {
public:
    static constexpr const char* kPreferenceKey = "howToPlayGames";
    static constexpr int kShownGames = 3;

    // The card, and its two sets of pictures: the desktop's (keyboard and gamepad, switched by
    // the canvas's HowToPlaySwitcher) and the touch screen's row and stick pictures.
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::GameObject> desktopPictures;
    engine::Ref<engine::GameObject> touchRow;
    engine::Ref<engine::GameObject> touchStick;

    void OnEnable() override;
    void Update() override;
    // The close button.
    void Close();
    // From the settings: the card comes back for the next kShownGames games, at once if a
    // game is under way.
    static void ShowAgain();

    const engine::MethodTable* Methods() const override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void GameStarted();
    void Open();
    void PickPictures();
    // Whether the player moved, turned, flipped or dropped the piece, or turned the bowl,
    // in the last frame (by any control, key, button or finger).
    static bool PlayerMoved();

    int seenGames_ = -1;  // games started as last seen from the records keeper
};

}  // namespace game
