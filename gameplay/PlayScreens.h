#pragma once
// What the play controller and the pieces ask of the screens above them. The screens
// (screens/) implement these; the scene (game/scene) puts their objects in the controller's
// references, where the controller finds them. So gameplay/ names no screen, and a screen
// is free to change as long as it answers the same calls.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The game-over screen of a mode (on GameManager::gameoverCanvas).
class IGameOverScreen {
public:
    virtual ~IGameOverScreen() = default;
    // The game is over: shows its result.
    virtual void ActiveGameOverScreen() = 0;
};

// The title screen of a mode (on GameManager::mainScreen and mainScreen_hardMode).
class IModeTitleScreen {
public:
    virtual ~IModeTitleScreen() = default;
    // Sets the first game of the mode up, as the title's start would.
    virtual void GameSet_firstStart() = 0;
};

// The normal-mode title's start piece (the third child of GameManager::mainScreen), which
// disables itself when hit.
class IStartPiece {
public:
    virtual ~IStartPiece() = default;
    // Play went back to the title: the piece can start a game again.
    virtual void Rearm() = 0;
};

// The title's objects shown and hidden again when play goes back to it (on the
// controller's own object).
class ITitleToggles {
public:
    virtual ~ITitleToggles() = default;
    virtual void ToggleOnBegin() = 0;
};

// A text that follows the selected language: it keeps its string-table entry and names it
// again on a change of language.
class ILocalizedLabel {
public:
    virtual ~ILocalizedLabel() = default;
    // Changes what is shown and shows it now.
    virtual void SetEntry(std::string entryKey, std::vector<std::string> args = {}) = 0;
};

// The heart-quest popup (GameManager::questClearPopup), a behaviour so the controller's
// handle to it reads as null once it is gone.
class QuestPopup : public engine::Behaviour {
public:
    // A level paid hearts for the first time in this game.
    virtual void Play(int maxLevel) = 0;
};

// Reports store achievements. The scene's reporter registers itself when it wakes; without
// one nothing is reported.
class IAchievementReporter {
public:
    static engine::Ref<IAchievementReporter> instance;

    virtual ~IAchievementReporter() = default;
    virtual void Achieve(const std::string& apiName) = 0;
};

}  // namespace game
