/*
 * Plays a decoded replay into a running engine. SetUpRun seeds the random source and turns the
 * header into start options, and ScratchDataDirectory holds the recorded preferences in a
 * temporary directory for as long as it lives. After that each Step hands over the events that
 * have come due and then runs one frame. The index next_ only moves forward through the events, so
 * their order in the replay is the order of delivery.
 */
#include "game/replay/ReplayPlayer.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/app/GamepadEvent.h"
#include "engine/app/GamepadInput.h"
#include "engine/app/KeyEvent.h"
#include "engine/app/KeyInput.h"
#include "engine/app/PlatformPointerEvent.h"
#include "engine/app/PointerInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Value.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/replay/BuildFingerprint.h"
#include "platform/AutoAdSettings.h"
#include "services/AdSdk.h"
#include "services/NativeMessageReceiver.h"

namespace game::replay {

namespace {

engine::Value ValueOf(const ReplayEvent& e) {
    switch (e.valueType) {
        case ValueType::Bool: return engine::Value(e.integer != 0);
        case ValueType::Int: return engine::Value(int(e.integer));
        case ValueType::Float: return engine::Value(e.x);
        case ValueType::Text: return engine::Value(e.text);
        // None and Vector2 end up here as an empty value; InputValueOf differs in that it carries
        // a vector and leaves text empty.
        default: return engine::Value();
    }
}

InputValue InputValueOf(const ReplayEvent& e) {
    switch (e.valueType) {
        case ValueType::Bool: return InputValue(e.integer != 0);
        case ValueType::Int: return InputValue(int(e.integer));
        case ValueType::Float: return InputValue(e.x);
        case ValueType::Vector2: return InputValue(engine::Vector2(e.x, e.y));
        default: return InputValue();
    }
}

}  // namespace

GameAppOptions SetUpRun(const ReplayHeader& header, bool headless) {
    // The seed belongs to the first frame, so a random draw made between this call and that frame
    // would shift the ones after it.
    engine::Random::InitState(header.seed);
    // Without a window nothing else states the size at the start, so the header's is reported
    // here; a windowed run gets it through the options below.
    if (headless) engine::Screen::ReportSize(header.width, header.height, false);
    // A window's answers to the game's size requests are in the file: the requests made again
    // in playback go unanswered, and the screen changes when the recorded window's did.
    if (headless && header.screenAsRecorded) engine::Screen::SetHost([](int, int, bool) {});
    GameAppOptions options;
    options.headless = headless;
    options.frameDelta = header.frameDelta;
    options.startFirstGame = header.startsInGame;
    options.launchSplash = header.launchSplash;
    options.givenFrameDeltas = true;
    options.windowPointers = true;
    if (!headless) {
        options.windowWidth = header.width;
        options.windowHeight = header.height;
    }
    options.locale = header.language;
    options.controlLayout = header.layout;
    return options;
}

ScratchDataDirectory::ScratchDataDirectory(const ReplayHeader& header) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "melonbowl-replay-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs a buffer it may change. On
    // failure it returns null and path_ stays empty, which both the write below and the destructor
    // check.
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    if (!path_.empty() && !header.storedPreferences.empty())
        std::ofstream(path_ / engine::Preferences::kFileName, std::ios::binary) << header.storedPreferences;
}

ScratchDataDirectory::~ScratchDataDirectory() {
    std::error_code ec;
    // The error code version does not throw on a failed removal; an exception leaving a destructor
    // would end the program. The check for an empty path leaves nothing to remove when no
    // directory was made.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// `keys`, `pointers` and `gamepads` may be null; Deliver then passes over the events meant for
// them. The frame count is taken now because progress measures from where playback began.
ReplayPlayer::ReplayPlayer(const Replay& replay, engine::Runtime& runtime, engine::KeyInput* keys,
                           engine::PointerInput* pointers, engine::GamepadInput* gamepads)
    : replay_(replay),
      runtime_(runtime),
      keys_(keys),
      pointers_(pointers),
      gamepads_(gamepads),
      screen_([](int width, int height, bool fullScreen) { engine::Screen::ReportSize(width, height, fullScreen); }),
      firstFrame_(runtime.frameCount()) {}

void ReplayPlayer::DeliverDue() {
    // Takes every event up to this frame, not just those equal to it, so events for frames already
    // gone by are still delivered. The index moves on before Deliver runs, so each event is handed
    // over once.
    const auto frame = uint32_t(runtime_.frameCount());
    while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) Deliver(replay_.events[next_++]);
}

void ReplayPlayer::Step() {
    // Comes before the frame runs, so the frame sees its own input, and a FrameDelta due now
    // already sets the length of this step.
    DeliverDue();
    runtime_.Step(delta_);
}

// Goes by frames, not events: a replay runs on to its end frame even when its last input came long
// before.
bool ReplayPlayer::finished() const { return runtime_.frameCount() >= int64_t(replay_.header.endFrame); }

double ReplayPlayer::progress() const {
    // Signed, so a start past the end frame gives a negative span and not a huge one. Zero or less
    // counts as done, which also avoids a division by zero.
    const double span = double(int64_t(replay_.header.endFrame) - firstFrame_);
    if (span <= 0) return 1;
    // From frame 10 to end frame 110, frame 60 gives 50 / 100 = 0.5; the next line holds the
    // result within 0 to 1.
    const double done = double(runtime_.frameCount() - firstFrame_) / span;
    return done < 0 ? 0 : done > 1 ? 1 : done;
}

// Compares the fingerprint alone, so two builds that share a version number still count as
// different.
bool ReplayPlayer::ForeignBuild(const ReplayHeader& header) { return header.fingerprint != BuildFingerprint(); }

void ReplayPlayer::Deliver(const ReplayEvent& e) {
    // An input the recorded run could deliver may find nothing to receive it in a run of
    // another build; that is logged, and playback goes on as the original run would have.
    switch (e.kind) {
        case EventKind::Post: poster_.Post(e.a, InputState(e.sub), InputValueOf(e)); break;
        case EventKind::Pointer: {
            engine::PointerEvent p;
            p.kind = engine::PointerEvent::Kind(e.sub);
            p.pointerId = e.integer;
            p.position = {e.x, e.y};
            // With no current event system the event is passed over, not kept for a later one.
            if (engine::EventSystem::current()) engine::EventSystem::QueuePointer(p);
            break;
        }
        case EventKind::Key:
            if (keys_) {
                engine::KeyEvent k;
                k.key = e.a;
                k.down = e.sub == 1;
                keys_->OnKeyEvent(k);
            }
            break;
        case EventKind::Host:
            if (engine::GameObject* target = engine::GameObject::Find(AutoAdSettings::kObjectName))
                target->SendMessage("Receiver", engine::Value(e.a));
            break;
        case EventKind::Reward: services::NativeMessageReceiver::Deliver(e.a); break;
        case EventKind::NoReward: services::AdSdk::ReportRewardUnearned(e.a); break;
        case EventKind::Call:
            if (engine::GameObject* target = engine::GameObject::Find(e.a)) {
                // Two different misses are told apart in the log: the object is there but does not
                // take the operation, or no object of that name was found.
                if (!target->SendMessage(e.b, ValueOf(e)))
                    engine::Log::Warning("replay: " + e.a + " has no operation " + e.b);
            } else {
                engine::Log::Warning("replay: no active object named " + e.a);
            }
            break;
        // Holds for this and all following steps until another such event replaces it.
        case EventKind::FrameDelta: delta_ = e.x; break;
        case EventKind::WindowPointer:
            if (pointers_) {
                engine::PlatformPointerEvent p;
                p.phase = engine::PointerPhase(e.sub);
                p.pointerId = e.integer;
                p.position = {e.x, e.y};
                p.button = e.button;
                p.isTouch = e.touch;
                pointers_->OnPointerEvent(p);
            }
            break;
        case EventKind::Screen:
            // Unless replaced, screen_ is the function set in the constructor, which reports the
            // size to engine::Screen.
            if (screen_) screen_(e.integer, e.height, e.sub == 1);
            break;
        case EventKind::Gamepad:
            if (gamepads_) {
                engine::GamepadEvent g;
                g.type = engine::GamepadEventType(e.sub);
                g.deviceId = e.integer;
                g.name = e.a;
                g.value = e.x;
                gamepads_->OnGamepadEvent(g);
            }
            break;
    }
}

// Only words the notice and does not compare anything; ForeignBuild is the test for whether it
// applies.
std::string ForeignBuildNotice(const ReplayHeader& header) {
    return "this replay was recorded by another build (version " + header.buildVersion + ", build " +
           header.fingerprint + "; this is build " + BuildFingerprint() + "): it may play differently";
}

}  // namespace game::replay
