#include "gameplay/GoldWatermelonSpriteChanger_HardMode.h"

#include "engine/prefs/Preferences.h"
#include "engine/render/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "gameplay/WatermelonLid.h"

namespace game {

void GoldWatermelonSpriteChanger_HardMode::CheckGoldSpriteChange() {
    if (!engine::Preferences::HasKey("JackOLantern") ||
        engine::Preferences::GetInt("JackOLantern") != WatermelonLid::kStoredResultMarker)
        return;
    if (!AnimatorComp) return;
    // A missing controller would leave the pumpkin without any animation: keep the old one.
    if (auto controller = engine::Resources::Load<engine::AnimatorController>("MainScreen_hardMode_JackO"))
        AnimatorComp->SetRuntimeAnimatorController(std::move(controller));
}

}  // namespace game
