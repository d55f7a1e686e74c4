#include "gameplay/GoldWatermelonSpriteChanger.h"

#include "engine/core/GameObject.h"
#include "gameplay/WatermelonLid.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void GoldWatermelonSpriteChanger::Start() {
    CheckGoldSpriteChange();
}

void GoldWatermelonSpriteChanger::CheckGoldSpriteChange() {
    if (!engine::Preferences::HasKey("Gold") || engine::Preferences::GetInt("Gold") != WatermelonLid::kStoredResultMarker) return;
    if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->sprite = changeSprite;
}

}  // namespace game
