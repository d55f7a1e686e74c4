// The title's "Watch best game": shown by its behaviour while the mode shown has a kept best
// game and the program can play one back.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/replay/WatchBestButton.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneContext.h"
#include "game/scene/SceneParts.h"

namespace game {

void BuildWatchBestButton(SceneContext& ctx) {
    auto* watcher = ctx.mainScreenCanvas->AddComponent<replay::WatchBestButton>();
    engine::Ref<replay::WatchBestButton> ref(watcher);
    engine::Button* button = scene::UiButton("WatchBest", ctx.mainScreenCanvas, "ui/button_wide", "Watch best game",
                                             {0.5f, 0}, {0, 300}, {560, 120}, [ref] {
                                                 if (ref) ref->Press();
                                             });
    scene::Localized(button, "title.watchBest");
    watcher->button = button->gameObject();
    button->gameObject()->SetActive(false);
}

}  // namespace game
