/*
 * Keeps one panel open at a time, with isScriptActive as the open flag. A show request opens the
 * panel, sets the time scale to 0 and the game state to Stop, or joins the queue if a panel is
 * already open. Closing feeds the next queued level back through the show path; time and game
 * state are restored only once the queue is empty.
 */
#include "screens/ScriptManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "screens/LocalizedText.h"

namespace game {

engine::Ref<ScriptManager> ScriptManager::instance;

// The first instance stays: a later one destroys its own object and returns before it can take
// over the pointer.
void ScriptManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void ScriptManager::ShowNewBlockScript(int reachLevel) {
    if (isScriptActive) {
        queuedNewBlock.push_back(reachLevel);
        return;
    }
    isScriptActive = true;
    engine::Time::SetTimeScale(0);
    if (GameManager::instance) GameManager::instance->state = GameManager::State::Stop;
    if (ScriptCanvas) ScriptCanvas->SetActive(true);
    if (blockName) blockName->SetText(std::to_string(reachLevel));
    if (blockDescription) {
        // In the selected language, and again whenever it changes while the panel is open.
        auto* localized = blockDescription->gameObject()->GetComponent<LocalizedText>();
        if (!localized) localized = blockDescription->gameObject()->AddComponent<LocalizedText>();
        localized->SetEntry(kDescriptionEntry, {std::to_string(reachLevel)});
    }
}

void ScriptManager::CloseNewBlockPanel() {
    if (!isScriptActive) return;
    if (!queuedNewBlock.empty()) {
        if (ScriptCanvas) ScriptCanvas->SetActive(false);
        // Cleared before the call below, or ShowNewBlockScript would take the panel as open and
        // queue the level again. With 5 shown and 8, 12 queued, closing shows 8 and leaves 12
        // waiting.
        isScriptActive = false;
        const int next = queuedNewBlock.front();
        queuedNewBlock.erase(queuedNewBlock.begin());
        ShowNewBlockScript(next);
        return;
    }
    isScriptActive = false;
    engine::Time::SetTimeScale(1);
    if (GameManager::instance) GameManager::instance->state = GameManager::State::Playing;
    if (ScriptCanvas) ScriptCanvas->SetActive(false);
}

const engine::MethodTable* ScriptManager::Methods() const {
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("ShowNewBlockScript", &ScriptManager::ShowNewBlockScript)
                                                 .Add("CloseNewBlockPanel", &ScriptManager::CloseNewBlockPanel);
    return &table;
}

}  // namespace game
