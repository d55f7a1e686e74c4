// A change of language on the real main scene: every shown text takes its table entry in
// the new language at once (title, play field line, pause screen, heart offer and the
// title's settings panel are shown). Measures one change, alternating English and Japanese.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/GameApp.h"
#include "gameplay/GameManager.h"
#include "localization/Localization.h"
#include "screens/LocalizedText.h"
#include "screens/SettingPanel.h"

namespace {

void BM_LocaleChange(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    game::GameAppOptions options;
    options.headless = true;
    game::GameApp app(options);
    app.Start();
    app.runtime().RunFrames(2);
    game::GameManager* gm = game::GameManager::instance.get();
    gm->gameplayCanvas->SetActive(true);
    gm->pauseCanvas->SetActive(true);
    gm->rewardCanvas->SetActive(true);
    if (auto* go = engine::GameObject::Find("SettingPanel")) go->GetComponent<game::SettingPanel>()->Show();
    app.runtime().RunFrames(1);
    using localization::Localization;
    auto en = Localization::GetLocale("en");
    auto ja = Localization::GetLocale("ja");
    int shown = 0;
    for (auto* root : app.runtime().scenes().GetActiveScene()->GetRootGameObjects())
        shown += int(root->GetComponentsInChildren<game::LocalizedText>().size());
    bool flip = false;
    for (auto _ : state) {
        Localization::SetSelectedLocale(flip ? en : ja);
        flip = !flip;
    }
    state.counters["shownTexts"] = shown;
    Localization::Shutdown();
}
BENCHMARK(BM_LocaleChange)->Unit(benchmark::kMicrosecond);

}  // namespace


