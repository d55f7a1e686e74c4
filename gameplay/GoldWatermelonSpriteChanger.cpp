/*
 * Swaps the sprite for changeSprite at Start if the preference "Gold" holds the expected marker.
 */
#include "gameplay/GoldWatermelonSpriteChanger.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {
constexpr int kStoredResultMarker = 724;
}  // namespace

void GoldWatermelonSpriteChanger::Start() {
    CheckGoldSpriteChange();
}

void GoldWatermelonSpriteChanger::CheckGoldSpriteChange() {
    // A missing key or any other value leaves the current sprite in place.
    if (!engine::Preferences::HasKey("Gold") || engine::Preferences::GetInt("Gold") != kStoredResultMarker) return;
    if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->sprite = changeSprite;
}

}  // namespace game
