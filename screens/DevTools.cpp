/*
 * Turns a key press and typed text into changes of the running game. Text from the panel's
 * controls passes through ReadLevel, which yields an existing level or nothing, so the callers use
 * the number without checking it again. Operations that need a GameManager quietly do nothing
 * without one.
 */
#include "screens/DevTools.h"

#include <charconv>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "gameplay/GameManager.h"
#include "input/desktop/DesktopInput.h"
#include "screens/FirstStartSetup.h"

namespace game {

namespace {

// A level typed into a control: decimal digits (an optional minus sign) naming one of the
// pieces; anything else is refused with a warning.
std::optional<int> ReadLevel(const std::string& text, const char* operation) {
    // from_chars accepts no plus sign or leading space and stops at the first non-digit, so ptr !=
    // end refuses "3x". With 11 templates "10" passes and "11" fails. Without a GameManager levels
    // is 0 and every text is refused.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    GameManager* gm = GameManager::instance.get();
    const int levels = gm ? int(gm->animalTemplates.size()) : 0;
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value >= levels) {
        engine::Log::Warning(std::string("DevTools.") + operation + ": \"" + text +
                             "\" is not a level from 0 to " + std::to_string(levels - 1));
        return std::nullopt;
    }
    return value;
}

}  // namespace

void DevTools::Update() {
    engine::Runtime* rt = engine::Runtime::Current();
    auto* desktop = rt ? rt->FindSystem<DesktopInput>() : nullptr;
    // The key is read from the desktop input system; where that is not found, F12 does nothing.
    if (desktop && desktop->keyboard().WasPressedThisFrame("F12")) TogglePanel();
}

void DevTools::TogglePanel() {
    if (engine::GameObject* panel = engine::ChildObjectAt(gameObject(), 0)) panel->SetActive(!panel->activeSelf());
}

void DevTools::QuickStart() {
    if (GameManager* gm = GameManager::instance.get())
        if (gm->mainScreenCanvas) gm->mainScreenCanvas->SetActive(false);
}

void DevTools::SetNextBlockIndex(const std::string& i) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (auto level = ReadLevel(i, "SetNextBlockIndex")) {
        // Stored first, since the preview is set from the stored index.
        gm->nextBlockIndex = *level;
        // The preview tells the truth about the next piece.
        gm->SetNextBlockThumnail(gm->nextBlockIndex, gm->nextThumnailIcon.get());
    }
}

void DevTools::test(const std::string& t) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    auto level = ReadLevel(t, "test");
    if (!level) return;
    gm->SetCycleBlockInfo(*level);
    // Named but hidden (before the first landing of a game) it would show nothing.
    engine::GameObject* panel = gm->CycleBlockNamePanel.get();
    if (!panel) return;
    panel->SetActive(true);
    // The panel's own flag is set by now, but an inactive ancestor still hides it, which this
    // check detects.
    if (!panel->activeInHierarchy())
        engine::Log::Warning("DevTools.test: the name panel is part of the play field; start a game to see it");
}

const engine::MethodTable* DevTools::Methods() const {
    // Built once on first use and shared by all instances. The strings are the names the methods
    // are registered under, so renaming one breaks whatever refers to it.
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("QuickStart", &DevTools::QuickStart)
                                                 .Add("SetNextBlockIndex", &DevTools::SetNextBlockIndex)
                                                 .Add("test", &DevTools::test)
                                                 .Add("TogglePanel", &DevTools::TogglePanel);
    return &table;
}

}  // namespace game
