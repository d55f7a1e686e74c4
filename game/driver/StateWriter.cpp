#include "game/driver/StateWriter.h"

#include <map>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"
#include "screens/SteamAchievement.h"

namespace game::driver {

using json = nlohmann::ordered_json;

namespace {

// Angles read back in (-180, 180], the way the game compares them.
float Angle(const engine::Transform& t) {
    return Animal::NormalizeAngle(t.eulerZ());
}

bool Shown(const engine::GameObject* go) {
    return go && go->IsAlive() && go->activeSelf();
}

template <class R>
json ShownFlag(const R& ref) {
    return Shown(ref.get());
}

json HeldPiece(const GameManager& gm) {
    engine::GameObject* held = gm.grabBlock.get();
    if (!held) return nullptr;
    const engine::Transform& t = held->transform();
    const Animal* animal = held->GetComponent<Animal>();
    return {{"level", animal ? animal->level : -1},
            {"x", t.position().x},
            {"y", t.position().y},
            {"angle", Angle(t)},
            {"flipped", t.localScale().x < 0}};
}

json Pieces(const GameManager& gm) {
    json out = json::array();
    if (!gm.blocks) return out;
    for (const auto& child : gm.blocks->children()) {
        if (!Shown(child.get())) continue;
        const Animal* animal = child->GetComponent<Animal>();
        if (!animal) continue;  // the lid of the true-ending mission is not a piece
        const engine::Transform& t = child->transform();
        out.push_back(
            {{"level", animal->level}, {"x", t.position().x}, {"y", t.position().y}, {"angle", Angle(t)}});
    }
    return out;
}

// The lid while the true-ending mission runs: the one shown child of `blocks` that is not
// a piece.
json Lid(const GameManager& gm) {
    if (!gm.blocks) return nullptr;
    for (const auto& child : gm.blocks->children()) {
        if (!Shown(child.get()) || child->GetComponent<Animal>()) continue;
        const engine::Transform& t = child->transform();
        return {{"x", t.position().x}, {"y", t.position().y}, {"angle", Angle(t)}};
    }
    return nullptr;
}

// The visible texts under `root`, keyed by the text object's name, or by its path below
// `root` when several visible texts share that name.
json VisibleTexts(const engine::GameObject* root) {
    json out = json::object();
    if (!root || !root->IsAlive()) return out;
    std::vector<const engine::Text*> texts;
    std::map<std::string, int> names;
    for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
        if (!text->enabled()) continue;
        texts.push_back(text);
        ++names[text->gameObject()->name()];
    }
    for (const engine::Text* text : texts) {
        const engine::GameObject* go = text->gameObject();
        std::string key = go->name();
        if (names[key] > 1)
            for (const engine::GameObject* p = go->parent(); p && p != root; p = p->parent())
                key = p->name() + "/" + key;
        out[key] = text->text();
    }
    return out;
}

json TextIfVisible(const engine::Text* text) {
    if (!text || !text->IsAlive() || !text->enabled() || !text->gameObject()->activeInHierarchy())
        return nullptr;
    return text->text();
}

json NamePanelText(const GameManager& gm) {
    const engine::GameObject* panel = gm.CycleBlockNamePanel.get();
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    return TextIfVisible(panel->GetComponentInChildren<engine::Text>());
}

json Music() {
    const SoundManager* sm = SoundManager::instance.get();
    const engine::AudioSource* bgm = sm ? sm->asBGM.get() : nullptr;
    if (!bgm) return {{"clip", nullptr}, {"playing", false}};
    json clip = bgm->clip() ? json(bgm->clip()->name()) : json(nullptr);
    return {{"clip", clip}, {"playing", bgm->isPlaying()}};
}

json Sounds() {
    json out = json::array();
    if (engine::NullAudioBackend* null = engine::AudioSystem::Null()) {
        for (const auto& played : null->Played()) out.push_back(played.clip);
        null->ClearRecords();
    }
    return out;
}

json Prefs() {
    // Keys come sorted and unique: appended, not looked up (an ordered object's lookup is a
    // linear search, which made this quadratic in the number of keys).
    json out = json::object();
    auto& entries = out.get_ref<json::object_t&>();
    for (std::string& key : engine::Preferences::Keys()) {
        int value = engine::Preferences::GetInt(key);
        entries.emplace_back(std::move(key), value);
    }
    return out;
}

json Achievements() {
    json out = json::array();
    const SteamAchievement* reporter = SteamAchievement::instance.get();
    if (!reporter) return out;
    for (const char* id : StateWriter::kAchievements)
        if (reporter->IsAchieved(id)) out.push_back(id);
    return out;
}

}  // namespace

void StateWriter::DropSoundRecord() {
    if (engine::NullAudioBackend* null = engine::AudioSystem::Null()) null->ClearRecords();
}

json StateWriter::Take() {
    json s;
    s["frame"] = runtime_.frameCount();
    s["time"] = runtime_.time();
    s["unscaledTime"] = runtime_.unscaledTime();
    s["timeScale"] = runtime_.timeScale();

    const GameManager* gm = GameManager::instance.get();
    if (!gm) {
        // No controller (the scene failed to build): say so rather than invent values.
        s["state"] = nullptr;
        s["sounds"] = Sounds();
        s["prefs"] = Prefs();
        s["achievements"] = Achievements();
        return s;
    }
    s["state"] = gm->state == GameManager::State::Playing ? "Playing" : "Stop";
    s["isHardMode"] = gm->isHardMode;
    s["life"] = gm->life;
    s["Limit"] = gm->Limit();
    s["currentMaxLevel"] = gm->currentMaxLevel;
    s["nextBlockIndex"] = gm->nextBlockIndex;
    s["afterNextBlockIndex"] = gm->afterNextBlockIndex;
    s["grabBlock"] = HeldPiece(*gm);
    s["canControlGrabBlock"] = gm->canControlGrabBlock;
    s["pieces"] = Pieces(*gm);
    s["lid"] = Lid(*gm);
    s["bowlAngle"] = gm->watermelonBowl ? json(Angle(gm->watermelonBowl->transform())) : json(nullptr);
    s["shown"] = {
        {"mainScreen", ShownFlag(gm->mainScreen)},
        {"mainScreen_hardMode", ShownFlag(gm->mainScreen_hardMode)},
        {"mainScreenCanvas", ShownFlag(gm->mainScreenCanvas)},
        {"gameplayScreen", ShownFlag(gm->gameplayScreen)},
        {"gameplayCanvas", ShownFlag(gm->gameplayCanvas)},
        {"gameIntroCanvas", ShownFlag(gm->gameIntroCanvas)},
        {"pauseCanvas", ShownFlag(gm->pauseCanvas)},
        {"rewardCanvas", ShownFlag(gm->rewardCanvas)},
        {"gameoverCanvas", ShownFlag(gm->gameoverCanvas)},
        {"trueEndigScreen", ShownFlag(gm->trueEndigScreen)},
        {"TrueEndGuidePopup", ShownFlag(gm->TrueEndGuidePopup)},
        {"TrueEndTeaser", ShownFlag(gm->TrueEndTeaser)},
        {"CycleBlockNamePanel", ShownFlag(gm->CycleBlockNamePanel)},
        {"tutoText", ShownFlag(gm->tutoText)},
    };
    const engine::GameObject* gameover = gm->gameoverCanvas.get();
    s["texts"] = {
        {"gameoverCanvas",
         gameover && gameover->activeInHierarchy() ? VisibleTexts(gameover) : json::object()},
        {"lifeText", TextIfVisible(gm->lifeText.get())},
        {"CycleBlockNamePanel", NamePanelText(*gm)},
    };
    s["music"] = Music();
    s["sounds"] = Sounds();
    s["prefs"] = Prefs();
    s["achievements"] = Achievements();
    return s;
}

std::string StateWriter::TakeLine() {
    return Take().dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace game::driver
