/*
 * Swaps in the look earned by a fixed head. Start calls the virtual check, so the base class
 * changes a sprite while the hard-mode class changes an animator controller. Until the stored
 * marker matches, both leave the object as it is.
 */
#include "gameplay/GoldWatermelonSpriteChanger.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "gameplay/WatermelonLid.h"

namespace game {

bool GoldWatermelonSpriteChanger::MarkStored(const char* key) {
    // A key that exists with another value, say 1, does not count: it must hold exactly 724.
    return engine::Preferences::HasKey(key) &&
           engine::Preferences::GetInt(key) == WatermelonLid::kStoredResultMarker;
}

void GoldWatermelonSpriteChanger::Start() {
    CheckGoldSpriteChange();
}

void GoldWatermelonSpriteChanger::CheckGoldSpriteChange() {
    if (!MarkStored("Gold")) return;
    if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>())
        renderer->sprite = changeSprite;
}

void GoldWatermelonSpriteChanger_HardMode::CheckGoldSpriteChange() {
    if (!MarkStored("JackOLantern") || !AnimatorComp) return;
    // A missing controller would leave the pumpkin without any animation: keep the old one.
    if (auto controller = engine::Resources::Load<engine::AnimatorController>("MainScreen_hardMode_JackO"))
        AnimatorComp->SetRuntimeAnimatorController(std::move(controller));
}

}  // namespace game
