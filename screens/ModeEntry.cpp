/*
 * Switches a localized text between two entries by checking the game manager's mode each frame,
 * setting the entry only when it differs.
 */
#include "screens/ModeEntry.h"

#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"
#include "screens/LocalizedText.h"

namespace game {

void ModeEntry::OnEnable() {
    Apply();
}

void ModeEntry::Update() {
    const GameManager* gm = GameManager::instance.get();
    if (gm && int(gm->isHardMode) != shownMode_) Apply();
}

void ModeEntry::Apply() {
    const GameManager* gm = GameManager::instance.get();
    auto* text = gameObject()->GetComponent<LocalizedText>();
    if (!gm || !text) return;
    // Recorded only once manager and text are both found, so Update keeps retrying until then.
    shownMode_ = int(gm->isHardMode);
    const std::string& entry = gm->isHardMode ? hardEntry : normalEntry;
    if (text->entry != entry) text->SetEntry(entry);
}

}  // namespace game
