/*
 * Plays the game by looking at its state once per tick and posting the input a player would give.
 * Tick first brings the statistics up to date, then lets go of the last drop press, then answers a
 * screen if one is shown. Only with no screen to answer and the game playing does it steer the
 * bowl and carry or drop the held piece. Each job is spread over many ticks, so fields remember
 * how far it has got, and a negative time means "not yet". The policy makes the choices about the
 * piece and the bowl.
 */
#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/CarefulPolicy.h"
#include "game/replay/ReplayRecorder.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"

namespace game::bot {

namespace {

using engine::GameObject;

// Seconds an overlay shows before the first tap (its opening animation), and between taps.
constexpr double kTapDelay = 0.5;
// Taps on a screen that stays shown before the bot calls its operation by name instead.
constexpr int kTapsBeforeCall = 2;
// Seconds the bot carries a piece toward its aim before it drops it where it hangs.
constexpr double kMaxCarry = 3.0;

bool Shown(const GameObject* go) {
    return go && go->IsAlive() && go->activeSelf();
}

// Searches depth first in child order and returns the first match. A hidden child is skipped with
// everything under it, so a button inside a closed panel is not found. The root's own name is not
// compared.
const GameObject* FindShown(const GameObject* root, const std::string& name) {
    if (!root || !root->IsAlive() || !root->activeSelf()) return nullptr;
    for (const auto& child : root->children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        if (child->name() == name) return child.get();
        if (const GameObject* found = FindShown(child.get(), name)) return found;
    }
    return nullptr;
}

}  // namespace

// Unscaled time runs on while the game's time scale is slowed or stopped, so the delays between
// taps still run out on a pause screen.
double AutoPlayer::Now() const {
    return runtime_.unscaledTime();
}

AutoPlayer::AutoPlayer(engine::Runtime& runtime, AutoPlayerOptions options)
    : runtime_(runtime), options_(std::move(options)) {
    // Tests the member, because the parameter has been moved from by now. From here on the policy
    // is never null, which SteerBowl and PlayPiece rely on.
    if (!options_.policy) options_.policy = std::make_unique<CarefulPolicy>();
}

float AutoPlayer::ChooseAim(const GameManager& gm, const Animal& held) {
    return CarefulPolicy::ChooseAim(gm, held);
}

float AutoPlayer::ChooseTilt(const GameManager& gm) {
    return CarefulPolicy::ChooseTilt(gm);
}

void AutoPlayer::Tick() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    Observe(*gm);
    // Last tick's press is let go before the screens are looked at, so Drop does not stay held
    // when one opens right after a drop.
    if (dropPressed_) {
        input_.Post("Drop", InputState::Release, false);
        dropPressed_ = false;
    }
    if (HandleScreens(*gm) || gm->state != GameManager::State::Playing) {
        // Both bowl keys are let go when play stops, or the bowl would go on being turned behind
        // the screen. SetHeld posts nothing for a key that is already up.
        SetHeld("BowlL", bowlLeft_, false);
        SetHeld("BowlR", bowlRight_, false);
        return;
    }
    SteerBowl(*gm);
    PlayPiece(*gm);
}

void AutoPlayer::Observe(const GameManager& gm) {
    // The first look only stores the count, as lastLife_ starts at -1. Later only a fall counts:
    // from 3 hearts to 1 adds 2, while a gained heart adds nothing.
    if (lastLife_ >= 0 && gm.life < lastLife_) stats_.piecesLost += lastLife_ - gm.life;
    lastLife_ = gm.life;

    const bool over = Shown(gm.gameoverCanvas.get()) || Shown(gm.trueEndigScreen.get()) ||
                      Shown(gm.mainScreen.get()) || Shown(gm.mainScreen_hardMode.get());
    // The state alone does not start a game: it must be playing with none of the end or main
    // screens shown. The entry pushed here is the one updated through back() below, so
    // highestLevels is never empty while inGame_ is set.
    if (!inGame_ && gm.state == GameManager::State::Playing && !over) {
        inGame_ = true;
        ++stats_.games;
        gameHighest_ = 0;
        stats_.highestLevels.push_back(0);
    }
    if (inGame_) {
        gameHighest_ = std::max(gameHighest_, gm.currentMaxLevel);
        stats_.highestLevels.back() = gameHighest_;
        if (over) EndGame();
    }

    // A shown piece not seen before that the controller did not spawn came from a merge.
    std::vector<uint64_t> now;
    if (gm.blocks)
        for (const auto& child : gm.blocks->children())
            if (Shown(child.get()) && child->GetComponent<Animal>()) now.push_back(child->GetInstanceID());
    // Sorted because the next look searches this list with binary_search once it has become seen_.
    std::sort(now.begin(), now.end());
    // The held piece is left out of the merge count but stays in the list if it is among the
    // blocks. Once dropped it is therefore already known and is not mistaken for a merged piece.
    const uint64_t held = gm.grabBlock ? gm.grabBlock->GetInstanceID() : 0;
    for (uint64_t id : now)
        if (id != held && !std::binary_search(seen_.begin(), seen_.end(), id)) ++stats_.merges;
    seen_.swap(now);
}

// Clearing the flag is enough, since Observe has counted the game at its start and kept its
// highest level current. A second call changes nothing.
void AutoPlayer::EndGame() {
    inGame_ = false;
}

void AutoPlayer::Finish() {
    EndGame();
}

void AutoPlayer::Queue(const engine::PointerEvent& e) {
    if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Pointer(e);
    engine::EventSystem::QueuePointer(e);
}

bool AutoPlayer::Tap(const GameObject* root, const std::string& name) {
    const GameObject* button = FindShown(root, name);
    const auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    // A false return makes HandleScreens call the operation by name in the same tick, so a missing
    // button does not hold up the run.
    if (!rect || !engine::EventSystem::current()) return false;
    // Overlay canvases: world units are screen pixels.
    auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::PointerEvent e;
    e.pointerId = 0;
    e.position = at;
    e.kind = engine::PointerEvent::Kind::Down;
    Queue(e);
    e.kind = engine::PointerEvent::Kind::Up;
    Queue(e);
    return true;
}

void AutoPlayer::Call(const GameManager& gm, const std::string& operation, bool arg) {
    if (GameObject* go = gm.gameObject()) {
        if (auto* recorder = replay::ReplayRecorder::Active()) recorder->Call(go->name(), operation, arg);
        replay::ReplayRecorder::Delivering delivering;
        go->SendMessage(operation, arg);
    }
}

bool AutoPlayer::HandleScreens(GameManager& gm) {
    struct Choice {
        const GameObject* root;
        const char* button;
        const char* operation;
        bool arg;
    };
    std::optional<Choice> choice;
    // The order decides which screen is answered when several are shown: a heart offer comes
    // before the game over screen, and both come before a pause.
    if (Shown(gm.rewardCanvas.get())) {
        // Watch first (desktop builds pay at once, a phone's host reports later), then close;
        // without offers taken, close at once.
        choice = rewardTapped_ || !options_.takeOffers
                     ? Choice{gm.rewardCanvas.get(), "Close", "SetupRewardCanvas", false}
                     : Choice{gm.rewardCanvas.get(), "Watch", "GetReward", false};
    } else if (Shown(gm.gameoverCanvas.get())) {
        choice = Choice{gm.gameoverCanvas.get(), "Retry", "Retry", false};
    } else if (Shown(gm.trueEndigScreen.get())) {
        choice = Choice{gm.trueEndigScreen.get(), "Home", "GoToMainScreen", false};
    } else if (Shown(gm.pauseCanvas.get())) {
        choice = Choice{gm.pauseCanvas.get(), "Resume", "InactivePauseScreen", false};
    } else if (gm.state == GameManager::State::Stop && !Shown(gm.gameplayScreen.get())) {
        // The title screen: start a game as the intro does.
        choice = Choice{nullptr, nullptr, "GameSet_firstStart_ByMode", false};
    }
    // With nothing to answer, the memory of the last screen is wiped, so the next heart offer is
    // watched again and the next screen gets its full opening delay.
    if (!choice) {
        screenSince_ = -1;
        tapsHere_ = 0;
        rewardTapped_ = false;
        return false;
    }
    const double now = Now();
    // Screens are told apart by their operation. Going from Watch to Close on the same canvas thus
    // counts as a new screen and restarts the delay and the tap count.
    if (screenSince_ < 0 || currentScreen_ != choice->operation) {
        screenSince_ = now;
        currentScreen_ = choice->operation;
        tapsHere_ = 0;
    }
    // Returning true while waiting keeps the pieces and the bowl untouched. A screen that shows at
    // 10.0 s and stays is tapped at 10.5 and 11.0, and its operation is called by name at 11.5;
    // then the taps start over.
    if (now - screenSince_ < kTapDelay || now - lastTap_ < kTapDelay) return true;
    lastTap_ = now;
    const bool watch = std::string(choice->operation) == "GetReward";
    if (choice->button && tapsHere_ < kTapsBeforeCall && Tap(choice->root, choice->button)) {
        ++tapsHere_;
        ++stats_.taps;
    } else {
        ++stats_.namedCalls;
        Call(gm, choice->operation, choice->arg);
        if (std::string(choice->operation) == "GameSet_firstStart_ByMode") Call(gm, "Init", false);
        tapsHere_ = 0;
    }
    if (watch) {
        rewardTapped_ = true;
        ++stats_.rewardsTaken;
    }
    return true;
}

// Posts only when the key changes, so a key held over many ticks gives one press and one release.
// The caller's flag must be changed nowhere else, or it would no longer match what was posted.
void AutoPlayer::SetHeld(const std::string& key, bool& held, bool want) {
    if (held == want) return;
    input_.Post(key, want ? InputState::Input : InputState::Release, want);
    held = want;
}

void AutoPlayer::SteerBowl(const GameManager& gm) {
    if (!gm.watermelonBowl) return;
    const std::optional<float> wanted = options_.policy->Tilt(gm);
    if (!wanted) return;
    const float tilt = *wanted;
    const float angle = Animal::NormalizeAngle(gm.watermelonBowl->transform().localEulerZ());
    // The half degree either side is a dead band that keeps the bowl from being rocked to and fro.
    // For a wanted tilt of 2, BowlL is held below 1.5, BowlR above 2.5, and neither in between.
    SetHeld("BowlL", bowlLeft_, angle < tilt - 0.5f);
    SetHeld("BowlR", bowlRight_, angle > tilt + 0.5f);
}

void AutoPlayer::PlayPiece(const GameManager& gm) {
    GameObject* held = gm.grabBlock.get();
    if (!held || !gm.canControlGrabBlock) return;
    const Animal* animal = held->GetComponent<Animal>();
    if (!animal) return;
    const double now = Now();
    // A new id means a new piece, so the aim is asked for once and the timers start afresh.
    // Without the reset, the new piece would take over the old one's arrival time and could drop
    // before reaching its aim.
    if (held->GetInstanceID() != heldId_) {
        heldId_ = held->GetInstanceID();
        aim_ = options_.policy->Aim(gm, *animal);
        heldSince_ = now;
        atAimSince_ = -1;
        droppedAt_ = -1;
    }
    // A press takes two frames to reach the controller; press again only if it was lost.
    if (droppedAt_ >= 0 && now - droppedAt_ < 1.0) return;
    const float x = held->transform().position().x;
    // Without a way to move the piece (no drag control), it drops where it hangs.
    if (atAimSince_ < 0 && (std::abs(x - aim_) <= kAimTolerance || now - heldSince_ > kMaxCarry))
        atAimSince_ = now;
    // Once set, the arrival time stays set for this piece: no more drags are posted, and each tick
    // asks the policy whether to let go.
    if (atAimSince_ >= 0) {
        if (!options_.policy->Release(gm, now - atAimSince_)) return;
        input_.Post("Drop", InputState::Input, true);
        dropPressed_ = true;
        droppedAt_ = now;
        ++stats_.drops;
        return;
    }
    if (const engine::Camera* cam = engine::Camera::main()) {
        // Drag takes screen pixels, so the aim is projected at the height where pieces spawn.
        engine::Vector3 screen = cam->WorldToScreenPoint({aim_, gm.blockSpawnPos.y, 0});
        input_.Post("Drag", InputState::Input, engine::Vector2(screen.x, screen.y));
    }
}

}  // namespace game::bot
