#include "engine/core/GameObject.h"
#include "game/scene/SceneBuilders.h"
#include "platform/AutoAdSettings.h"
#include "platform/ShowAdBase.h"
#include "services/GamePlatform.h"

namespace game {

// The object the host sends its command lines to, and the ads a phone build shows when a
// screen opens: the white ad with each game-over screen, the black ad with each
// true-ending screen. The rewarded offer and the title screen's ads are requested by
// their own controls.
void BuildAdComponents(SceneContext& ctx) {
    auto* settings = engine::GameObject::Create(AutoAdSettings::kObjectName)->AddComponent<AutoAdSettings>();
    settings->platform = services::GamePlatform::Harmony;

    for (ModeContent* mode : {&ctx.normal, &ctx.hard}) {
        if (mode->gameoverCanvas) mode->gameoverCanvas->AddComponent<ShowWhiteAD>();
        if (mode->trueEndingScreen) mode->trueEndingScreen->AddComponent<ShowBlackAd>();
    }
}

}  // namespace game
