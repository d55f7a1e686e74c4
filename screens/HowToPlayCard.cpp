/*
 * Shows a help card in a limited number of games and hides it once the player uses a control.
 * Update notices a new game by comparing PlayRecorder's count with the one remembered in OnEnable,
 * and GameStarted decides from the stored preference whether to open. While the card is open, its
 * pictures follow the current screen and control layout.
 */
#include "screens/HowToPlayCard.h"

#include <algorithm>

#include "engine/prefs/Preferences.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayRecorder.h"
#include "input/game/ControlLayout.h"
#include "input/registry/InputCtrl.h"
#include "screens/ResolutionManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    // Acts only on a difference, as PickPictures calls this each frame the card is open.
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

int ShownGames() {
    return engine::Preferences::GetInt(HowToPlayCard::kPreferenceKey, 0);
}

}  // namespace

void HowToPlayCard::OnEnable() {
    // The canvas opens before the game it explains: the next start counts.
    const PlayRecorder* records = PlayRecorder::instance.get();
    seenGames_ = records ? records->gamesStarted() : 0;
    Show(card, false);
}

void HowToPlayCard::Update() {
    if (const PlayRecorder* records = PlayRecorder::instance.get();
        records && records->gamesStarted() != seenGames_) {
        seenGames_ = records->gamesStarted();
        GameStarted();
    }
    if (!card || !card->activeSelf()) return;
    PickPictures();
    if (PlayerMoved()) Show(card, false);
}

void HowToPlayCard::GameStarted() {
    const int shown = ShownGames();
    if (shown >= kShownGames) {
        Show(card, false);
        return;
    }
    // Counted on opening, so a card closed at once still uses up a game.
    engine::Preferences::SetInt(kPreferenceKey, std::min(shown + 1, kShownGames));
    Open();
}

void HowToPlayCard::Open() {
    PickPictures();
    Show(card, true);
}

void HowToPlayCard::PickPictures() {
    const bool touch = ResolutionManager::IsPhoneScreen();
    const ControlLayout* layout = ControlLayout::Find();
    const bool stick = layout && layout->Layout() == ControlLayout::Stick;
    // Exactly one of the three is asked to show; without a ControlLayout a touch screen gets the
    // row.
    Show(desktopPictures, !touch);
    Show(touchRow, touch && !stick);
    Show(touchStick, touch && stick);
}

void HowToPlayCard::Close() {
    Show(card, false);
}

void HowToPlayCard::ShowAgain() {
    // Back to 0 before the checks, so coming games show the card again even if none is running
    // now.
    engine::Preferences::SetInt(kPreferenceKey, 0);
    const GameManager* gm = GameManager::instance.get();
    if (!gm || gm->state != GameManager::State::Playing || !gm->gameIntroCanvas ||
        !gm->gameIntroCanvas->activeInHierarchy())
        return;
    if (auto* howTo = gm->gameIntroCanvas->GetComponent<HowToPlayCard>()) {
        // This game counts as one of the games it is shown in.
        engine::Preferences::SetInt(kPreferenceKey, 1);
        howTo->Open();
    }
}

bool HowToPlayCard::PlayerMoved() {
    // Buttons count while held and axes at any deflection, but Drag only in the frame it is
    // pressed.
    for (const char* button : {"Drop", "BlockL", "BlockR", "BowlL", "BowlR", "Flip"})
        if (InputCtrl::GetButton(button)) return true;
    for (const char* axis : {"BlockMoveLR", "BowlRotLR"})
        if (InputCtrl::GetValue<float>(axis) != 0) return true;
    return InputCtrl::WasPressedThisFrame("Drag");
}

const engine::MethodTable* HowToPlayCard::Methods() const {
    static const engine::MethodTable table = engine::MethodTable().Add("Close", &HowToPlayCard::Close);
    return &table;
}

// A new object reference needs its own line here, or a copy would keep pointing at the original's
// object.
void HowToPlayCard::RemapReferences(const engine::CloneMap& map) {
    map.Remap(card);
    map.Remap(desktopPictures);
    map.Remap(touchRow);
    map.Remap(touchStick);
}

}  // namespace game
