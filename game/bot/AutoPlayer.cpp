#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"

namespace game::bot {

namespace {

using engine::GameObject;

// Half the 256-pixel piece canvas in units; the art fills most of it.
constexpr float kPieceRadiusPerScale = 1.1f;
// The part of the bowl worth aiming at, either side of its centre.
constexpr float kBowlReach = 3.5f;
// Height a spot must gain to be worth a unit further from the middle.
constexpr float kSideCost = 0.35f;
// A same-level piece counts as open when nothing lies on it within this share of its size.
constexpr float kCoverShare = 0.8f;
// Seconds an overlay shows before the first tap (its opening animation), and between taps.
constexpr double kTapDelay = 0.5;
// Taps on a screen that stays shown before the bot calls its operation by name instead.
constexpr int kTapsBeforeCall = 2;

bool Shown(const GameObject* go) {
    return go && go->IsAlive() && go->activeSelf();
}

struct Piece {
    float x, y, r, mass;
    int level;
    uint64_t id;
};

// Dropped pieces resting in or on the bowl (not the held one, not those falling out).
std::vector<Piece> PiecesInPlay(const GameManager& gm) {
    std::vector<Piece> out;
    if (!gm.blocks) return out;
    const float floorY = gm.watermelonBowl ? gm.watermelonBowl->transform().position().y : -8.0f;
    for (const auto& child : gm.blocks->children()) {
        if (!Shown(child.get()) || child.get() == gm.grabBlock.get()) continue;
        const Animal* animal = child->GetComponent<Animal>();
        const auto* collider = child->GetComponent<engine::PolygonCollider2D>();
        if (!animal || !collider || !collider->enabled()) continue;
        engine::Vector3 p = child->transform().position();
        if (p.y < floorY) continue;
        float r = std::abs(child->transform().localScale().x) * kPieceRadiusPerScale;
        out.push_back({p.x, p.y, r, r * r, animal->level, child->GetInstanceID()});
    }
    return out;
}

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

double AutoPlayer::Now() const {
    return runtime_.unscaledTime();
}

float AutoPlayer::ChooseAim(const GameManager& gm, const Animal& held) {
    const std::vector<Piece> pieces = PiecesInPlay(gm);
    const float heldR = std::abs(held.transform()->localScale().x) * kPieceRadiusPerScale;
    const float reach = std::max(0.0f, kBowlReach - heldR * 0.5f);

    // A same-level piece with nothing on top of it: the highest such one is the easiest hit.
    const Piece* best = nullptr;
    for (const Piece& p : pieces) {
        if (p.level != held.level || std::abs(p.x) > reach) continue;
        bool covered = std::any_of(pieces.begin(), pieces.end(), [&](const Piece& q) {
            return q.id != p.id && q.y > p.y && std::abs(q.x - p.x) < (p.r + q.r) * kCoverShare;
        });
        if (!covered && (!best || p.y > best->y)) best = &p;
    }
    if (best) return best->x;

    // Otherwise the lowest spot of the pile, leaning to the middle, where the bowl is deepest.
    const float floorY = gm.watermelonBowl ? gm.watermelonBowl->transform().position().y : -8.0f;
    float aim = 0, bestScore = std::numeric_limits<float>::infinity();
    // A grid through the middle, so an empty bowl is aimed at its centre.
    constexpr float kStep = 0.25f;
    const int steps = int(reach / kStep);
    for (int k = -steps; k <= steps; ++k) {
        const float x = float(k) * kStep;
        float top = floorY;
        for (const Piece& p : pieces)
            if (std::abs(p.x - x) < p.r + heldR * 0.5f) top = std::max(top, p.y + p.r);
        const float score = top + kSideCost * std::abs(x);
        if (score < bestScore - 1e-4f) {
            bestScore = score;
            aim = x;
        }
    }
    return aim;
}

float AutoPlayer::ChooseTilt(const GameManager& gm) {
    const std::vector<Piece> pieces = PiecesInPlay(gm);
    float mass = 0, moment = 0;
    const float centre = gm.watermelonBowl ? gm.watermelonBowl->transform().position().x : 0.0f;
    for (const Piece& p : pieces) {
        mass += p.mass;
        moment += p.mass * (p.x - centre);
    }
    if (mass <= 0) return 0;
    // A pile leaning right is turned anticlockwise: its right side rises and the pieces
    // settle back towards the middle.
    return std::clamp(moment / mass * 2.0f, -kMaxTilt, kMaxTilt);
}

void AutoPlayer::Tick() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    Observe(*gm);
    if (dropPressed_) {
        input_.Post("Drop", InputState::Release, false);
        dropPressed_ = false;
    }
    if (HandleScreens(*gm) || gm->state != GameManager::State::Playing) {
        SetHeld("BowlL", bowlLeft_, false);
        SetHeld("BowlR", bowlRight_, false);
        return;
    }
    SteerBowl(*gm);
    PlayPiece(*gm);
}

void AutoPlayer::Observe(const GameManager& gm) {
    if (lastLife_ >= 0 && gm.life < lastLife_) stats_.piecesLost += lastLife_ - gm.life;
    lastLife_ = gm.life;

    const bool over = Shown(gm.gameoverCanvas.get()) || Shown(gm.trueEndigScreen.get()) ||
                      Shown(gm.mainScreen.get()) || Shown(gm.mainScreen_hardMode.get());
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
    std::sort(now.begin(), now.end());
    const uint64_t held = gm.grabBlock ? gm.grabBlock->GetInstanceID() : 0;
    for (uint64_t id : now)
        if (id != held && !std::binary_search(seen_.begin(), seen_.end(), id)) ++stats_.merges;
    seen_.swap(now);
}

void AutoPlayer::EndGame() {
    inGame_ = false;
}

void AutoPlayer::Finish() {
    EndGame();
}

bool AutoPlayer::Tap(const GameObject* root, const std::string& name) {
    const GameObject* button = FindShown(root, name);
    const auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !engine::EventSystem::current()) return false;
    // Overlay canvases: world units are screen pixels.
    auto corners = rect->GetWorldCorners();
    engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::PointerEvent e;
    e.pointerId = 0;
    e.position = at;
    e.kind = engine::PointerEvent::Kind::Down;
    engine::EventSystem::QueuePointer(e);
    e.kind = engine::PointerEvent::Kind::Up;
    engine::EventSystem::QueuePointer(e);
    return true;
}

void AutoPlayer::Call(const GameManager& gm, const std::string& operation, bool arg) {
    if (GameObject* go = gm.gameObject()) go->SendMessage(operation, arg);
}

bool AutoPlayer::HandleScreens(GameManager& gm) {
    struct Choice {
        const GameObject* root;
        const char* button;
        const char* operation;
        bool arg;
    };
    std::optional<Choice> choice;
    if (Shown(gm.rewardCanvas.get())) {
        // Watch first (desktop builds pay at once, a phone's host reports later), then close.
        choice = rewardTapped_ ? Choice{gm.rewardCanvas.get(), "Close", "SetupRewardCanvas", false}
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
    if (!choice) {
        screenSince_ = -1;
        tapsHere_ = 0;
        rewardTapped_ = false;
        return false;
    }
    const double now = Now();
    if (screenSince_ < 0 || currentScreen_ != choice->operation) {
        screenSince_ = now;
        currentScreen_ = choice->operation;
        tapsHere_ = 0;
    }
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

void AutoPlayer::SetHeld(const std::string& key, bool& held, bool want) {
    if (held == want) return;
    input_.Post(key, want ? InputState::Input : InputState::Release, want);
    held = want;
}

void AutoPlayer::SteerBowl(const GameManager& gm) {
    if (!gm.watermelonBowl) return;
    const float tilt = ChooseTilt(gm);
    const float angle = Animal::NormalizeAngle(gm.watermelonBowl->transform().localEulerZ());
    SetHeld("BowlL", bowlLeft_, angle < tilt - 0.5f);
    SetHeld("BowlR", bowlRight_, angle > tilt + 0.5f);
}

void AutoPlayer::PlayPiece(const GameManager& gm) {
    GameObject* held = gm.grabBlock.get();
    if (!held || !gm.canControlGrabBlock) return;
    const Animal* animal = held->GetComponent<Animal>();
    if (!animal) return;
    const double now = Now();
    if (held->GetInstanceID() != heldId_) {
        heldId_ = held->GetInstanceID();
        aim_ = ChooseAim(gm, *animal);
        heldSince_ = now;
        droppedAt_ = -1;
    }
    // A press takes two frames to reach the controller; press again only if it was lost.
    if (droppedAt_ >= 0 && now - droppedAt_ < 1.0) return;
    const float x = held->transform().position().x;
    // Without a way to move the piece (no drag control), drop where it hangs.
    if (std::abs(x - aim_) <= kAimTolerance || now - heldSince_ > 3.0) {
        input_.Post("Drop", InputState::Input, true);
        dropPressed_ = true;
        droppedAt_ = now;
        ++stats_.drops;
        return;
    }
    if (const engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 screen = cam->WorldToScreenPoint({aim_, gm.blockSpawnPos.y, 0});
        input_.Post("Drag", InputState::Input, engine::Vector2(screen.x, screen.y));
    }
}

}  // namespace game::bot
