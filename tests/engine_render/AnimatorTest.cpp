/*
 * Plays small hand-made clips through an Animator and checks the pose, the state and the event
 * calls after each simulated frame. A fixture builds a rig with one child, and each animator test
 * gives it a controller, sets a trigger or names a state, then steps the runtime by 0.25 s frames.
 * Animation events reach a probe behaviour on the rig through its method table, and the probe's
 * list of calls shows which events ran and in what order. The later tests load controllers and
 * clips from JSON, including input that must be refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MethodTable.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RenderResources.h"
#include "engine/resources/Resources.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

// Records the named operations animation events call.
class EventProbe : public BehaviourT<EventProbe> {
public:
    // Record adds to this and to times together, so entry i of one belongs to entry i of the
    // other.
    std::vector<std::string> calls;
    std::vector<double> times;
    void PlaySound(std::string clip) { Record("PlaySound:" + clip); }
    void Hit() { Record("Hit"); }
    // Records before it switches the object off, so the call is seen even though the animator's
    // own object goes inactive in the middle of its step.
    void HideSelf() {
        Record("HideSelf");
        gameObject()->SetActive(false);
    }
    // The table is built on the first call and shared by every probe; being static, it outlives
    // the call, so the returned pointer stays valid. Events find their operation by these strings,
    // not by the C++ names.
    const MethodTable* Methods() const override {
        static const MethodTable table = MethodTable()
                                             .Add("PlaySound", &EventProbe::PlaySound)
                                             .Add("Hit", &EventProbe::Hit)
                                             .Add("HideSelf", &EventProbe::HideSelf);
        return &table;
    }

private:
    void Record(std::string s) {
        calls.push_back(std::move(s));
        times.push_back(Runtime::Current()->time());
    }
};

// Makes a new clip on each call, so a test may add events or set loop without touching another's.
// The path "" means the animator's own object and "Face" its child of that name. Position and
// rotation run for 1 s, the child's alpha for half of that: at 0.25 s, x is 1, y is 0.5, the
// rotation is 22.5 and alpha is already 0.5.
std::shared_ptr<AnimationClip> MoveClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "move";
    clip->AddPositionKey("", 0, {0, 0, 0});
    clip->AddPositionKey("", 1, {4, 2, 0});
    clip->AddKey("", AnimatedProperty::RotationZ, 0, 0);
    clip->AddKey("", AnimatedProperty::RotationZ, 1, 90);
    clip->AddKey("Face", AnimatedProperty::ColorA, 0, 1);
    clip->AddKey("Face", AnimatedProperty::ColorA, 0.5f, 0);
    return clip;
}

// Members are initialised in the order written, so go must stay above what is built on it. The
// child's name must match the "Face" path in the clips, or their curves find no target.
struct render_animator : RenderFixture {
    GameObject* go = GameObject::Create("rig");
    GameObject* face = GameObject::Create("Face", go);
    SpriteRenderer* faceRenderer = face->AddComponent<SpriteRenderer>();
    Animator* anim = go->AddComponent<Animator>();
    EventProbe* probe = go->AddComponent<EventProbe>();

    // "intro" is both the trigger and the state it leads to. An empty next leaves the animator in
    // the ended state with its last pose; "Idle" sends it back to a state with no clip.
    std::shared_ptr<AnimatorController> Controller(std::shared_ptr<AnimationClip> clip, std::string next = "Idle") {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle");
        c->AddTriggeredClip("intro", std::move(clip), std::move(next));
        return c;
    }
};

TEST_F(render_animator, TriggerStartsTheClipAndKeysInterpolateLinearly) {
    anim->SetRuntimeAnimatorController(Controller(MoveClip(), ""));
    go->transform().SetLocalPosition({7, 7, 0});
    rt.RunFrames(2);
    // Without the trigger the idle state leaves the object alone.
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 7);

    anim->SetTrigger("intro");
    struct Expect {
        float x, y, rot, alpha;
    };
    // Frames of 0.25 s: the trigger is taken in the next frame, which already advances.
    const Expect steps[] = {{1, 0.5f, 22.5f, 0.5f}, {2, 1, 45, 0}, {3, 1.5f, 67.5f, 0}, {4, 2, 90, 0}, {4, 2, 90, 0}};
    // The fourth frame reaches the clip's end at 1 s; the fifth expects the same pose, since with
    // no next state the last keys hold. Alpha stays 0 from the second frame because its last key
    // lies at 0.5 s.
    for (const Expect& e : steps) {
        rt.Step();
        EXPECT_EQ(anim->currentStateName(), "intro");
        Vector3 p = go->transform().localPosition();
        EXPECT_NEAR(p.x, e.x, 1e-5f);
        EXPECT_NEAR(p.y, e.y, 1e-5f);
        EXPECT_NEAR(go->transform().localEulerZ(), e.rot, 1e-3f);
        EXPECT_NEAR(faceRenderer->color.a, e.alpha, 1e-5f);
    }
    // Taking the trigger clears it; were it still set, the clip could start over.
    EXPECT_FALSE(anim->IsTriggerSet("intro"));
    EXPECT_TRUE(anim->stateEnded());
}

TEST_F(render_animator, EventsCallNamedOperationsAtTheirTimeAndMissingReceiversAreLogged) {
    auto clip = MoveClip();
    clip->AddEvent(0, "PlaySound", "whoosh");
    clip->AddEvent(0.5f, "Hit");
    clip->AddEvent(0.6f, "Nobody");
    clip->AddEvent(1.0f, "PlaySound", "smash");
    anim->SetRuntimeAnimatorController(Controller(clip));
    anim->SetTrigger("intro");
    rt.Step();  // t = 0.25 s of the clip
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"PlaySound:whoosh"}));
    rt.Step();  // 0.5
    EXPECT_EQ(probe->calls.back(), "Hit");
    // The event at 0.6 s lies between the frames ending at 0.5 and 0.75, so the second step must
    // not report it yet. The event at exactly 0.5 did run: a step includes its end time.
    EXPECT_FALSE(rendertest::LogHas(log, LogLevel::Error, "Nobody"));
    rt.Step();  // 0.75
    EXPECT_TRUE(rendertest::LogHas(log, LogLevel::Error, "Animation event \"Nobody\""));
    rt.Step();  // 1.0: the last event, then the clip goes on to Idle
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"PlaySound:whoosh", "Hit", "PlaySound:smash"}));
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // Idle has no clip, so further frames must add no calls.
    rt.RunFrames(4);
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(render_animator, SkipToEndPlacesTheLastPoseAndRunsOnlyTheEventsStillAhead) {
    auto clip = MoveClip();
    clip->AddEvent(0, "PlaySound", "whoosh");
    clip->AddEvent(0.5f, "Hit");
    clip->AddEvent(1.0f, "PlaySound", "smash");
    clip->AddEvent(1.0f, "HideSelf");
    anim->SetRuntimeAnimatorController(Controller(clip));
    anim->SetTrigger("intro");
    rt.Step();  // 0.25 s in: the first event has run
    // The three events after 0.25 s run inside this call, with no frame in between. The two at 1.0
    // s run in the order they were added, so the sound comes before the object is hidden.
    anim->SkipToEnd();
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"PlaySound:whoosh", "Hit", "PlaySound:smash", "HideSelf"}));
    EXPECT_NEAR(go->transform().localPosition().x, 4, 1e-5f);
    EXPECT_NEAR(go->transform().localEulerZ(), 90, 1e-3f);
    // The last event hid the object: nothing runs twice when it is shown again.
    go->SetActive(true);
    rt.RunFrames(6);
    EXPECT_EQ(probe->calls.size(), 4u);
}

TEST_F(render_animator, SkipToEndGoesOnToTheNextStateAndLeavesLoopingClipsAlone) {
    auto clip = MoveClip();
    clip->AddEvent(0.75f, "Hit");
    anim->SetRuntimeAnimatorController(Controller(clip));
    anim->SetTrigger("intro");
    rt.Step();
    // The change to Idle also happens within the call, which is why the state can be checked
    // without another step.
    anim->SkipToEnd();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"}));
    anim->SkipToEnd();  // nothing left to skip
    EXPECT_EQ(probe->calls.size(), 1u);

    auto loop = MoveClip();
    // A looping clip has no end to skip to: the call must neither change the state nor run the
    // event at 0.75 s, which is still ahead at 0.25 s.
    loop->loop = true;
    loop->AddEvent(0.75f, "Hit");
    anim->SetRuntimeAnimatorController(Controller(loop));
    anim->SetTrigger("intro");
    rt.Step();
    anim->SkipToEnd();
    EXPECT_EQ(anim->currentStateName(), "intro");
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(render_animator, EffectClipShowsItsRendererAndDisablesItAtTheEnd) {
    auto* self = go->AddComponent<SpriteRenderer>();
    // Starts switched off, so that the later check proves the animator switched it on: the clip
    // has no key for it, just disableRendererAtEnd.
    self->SetEnabled(false);
    auto clip = std::make_shared<AnimationClip>();
    clip->AddScaleKey("", 0, {0.5f, 0.5f, 1});
    clip->AddScaleKey("", 0.5f, {1.5f, 1.5f, 1});
    clip->disableRendererAtEnd = true;
    anim->SetRuntimeAnimatorController(Controller(clip));
    anim->SetTrigger("intro");
    rt.Step();
    EXPECT_TRUE(self->enabled());
    // Halfway through the 0.5 s clip: 0.5 + (1.5 - 0.5) * 0.5 = 1. The next step reaches the last
    // key and so the end, though no length was set.
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-5f);
    rt.Step();
    EXPECT_FALSE(self->enabled());
    // A pool hands the entry out again: the next trigger shows it again.
    anim->SetTrigger("intro");
    rt.Step();
    EXPECT_TRUE(self->enabled());
}

TEST_F(render_animator, RendererEnabledAndActiveKeysStepInsteadOfBlending) {
    auto clip = std::make_shared<AnimationClip>();
    clip->AddKey("Face", AnimatedProperty::RendererEnabled, 0, 1);
    clip->AddKey("Face", AnimatedProperty::RendererEnabled, 0.6f, 0);
    clip->AddKey("Face", AnimatedProperty::Active, 0, 1);
    clip->AddKey("Face", AnimatedProperty::Active, 0.9f, 0);
    anim->SetRuntimeAnimatorController(Controller(clip, ""));
    anim->SetTrigger("intro");
    rt.Step();  // 0.25
    // A blend would give about 0.17 for the renderer (1 - 0.5 / 0.6) and 0.44 for the active flag
    // (1 - 0.5 / 0.9). A stepped key keeps its value until the time of the next one, so each
    // switches off in the first frame past its own key.
    rt.Step();  // 0.5: both still on, a blend would already be below one
    EXPECT_TRUE(faceRenderer->enabled());
    EXPECT_TRUE(face->activeSelf());
    rt.Step();  // 0.75
    EXPECT_FALSE(faceRenderer->enabled());
    EXPECT_TRUE(face->activeSelf());
    rt.Step();  // 1.0
    EXPECT_FALSE(face->activeSelf());
}

TEST_F(render_animator, LoopingClipWrapsAndFiresItsEventsEveryLap) {
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = true;
    clip->length = 0.5f;
    clip->AddKey("", AnimatedProperty::PositionX, 0, 0);
    clip->AddKey("", AnimatedProperty::PositionX, 0.5f, 1);
    clip->AddEvent(0.25f, "Hit");
    anim->SetRuntimeAnimatorController(Controller(clip, ""));
    anim->SetTrigger("intro");
    rt.RunFrames(5);  // 1.25 s: laps at 0.25, 0.75, 1.25
    EXPECT_EQ(probe->calls.size(), 3u);
    // 1.25 s is two laps of 0.5 s and 0.25 s of the third, half the way from 0 to 1.
    EXPECT_NEAR(go->transform().localPosition().x, 0.5f, 1e-5f);
    // A loop does not count as ended, however many laps it has run.
    EXPECT_FALSE(anim->stateEnded());
}

TEST_F(render_animator, DisabledAnimatorsStandStillAndUnscaledOnesRunAtTimeScaleZero) {
    anim->SetRuntimeAnimatorController(Controller(MoveClip(), ""));
    anim->SetTrigger("intro");
    anim->SetEnabled(false);
    rt.RunFrames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // A disabled animator leaves the trigger set rather than losing it, so the clip can start once
    // it is enabled again.
    EXPECT_TRUE(anim->IsTriggerSet("intro"));

    rt.SetTimeScale(0);
    anim->SetEnabled(true);
    rt.RunFrames(2);
    // At time scale 0 the trigger is still taken and the state changes, but the clip stays at time
    // 0 and shows its first pose.
    EXPECT_EQ(anim->currentStateName(), "intro");
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0);

    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    rt.RunFrames(2);
    // Two unscaled frames of 0.25 s bring the clip to 0.5 s, where x is half of 4.
    EXPECT_NEAR(go->transform().localPosition().x, 2, 1e-5f);
}

TEST_F(render_animator, AnEventThatHidesItsObjectStopsTheRestOfTheStep) {
    auto clip = MoveClip();
    // Both events fall within the first 0.25 s step. Once the first has hidden the object, the
    // second must not run, neither in that step nor in the frames after it.
    clip->AddEvent(0.1f, "HideSelf");
    clip->AddEvent(0.2f, "Hit");
    anim->SetRuntimeAnimatorController(Controller(clip));
    anim->SetTrigger("intro");
    rt.Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"HideSelf"}));
    EXPECT_FALSE(go->activeSelf());
    rt.RunFrames(3);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(render_animator, PlayJumpsToAStateAndUnknownStatesWarn) {
    anim->SetRuntimeAnimatorController(Controller(MoveClip(), ""));
    // The clip lasts 1 s, so 0.5 is both half the clip and half a second.
    anim->Play("intro", 0.5f);
    rt.Step();
    EXPECT_EQ(anim->currentStateName(), "intro");
    EXPECT_NEAR(go->transform().localPosition().x, 3, 1e-5f);  // 0.5 + 0.25 s in
    // An unknown name leaves the current state running and is reported in the log instead of
    // thrown.
    anim->Play("nowhere");
    rt.Step();
    EXPECT_EQ(anim->currentStateName(), "intro");
    EXPECT_TRUE(rendertest::LogHas(log, LogLevel::Warning, "nowhere"));
}

TEST_F(render_animator, ControllerLoadsFromTheResourceStoreByPath) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("mb_render_anim_" + std::to_string(::getpid()));
    fs::create_directories(root / "anim");
    std::ofstream(root / "anim" / "pop.json") << R"({"$type": "AnimationClip", "length": 1,
        "curves": [{"property": "scale", "keys": [[0, 1], [1, 3]]}],
        "events": [{"time": 0.5, "function": "PlaySound", "arg": "pop"}]})";
    // A state's clip may be written in place or named by its resource path. "Fall" is reached from
    // Idle by a transition, while "triggers" has no from state: "pop" is set below while Fall is
    // still playing and must work there too.
    std::ofstream(root / "MainScreen_hardMode_JackO.json") << R"({"$type": "AnimatorController",
        "defaultState": "Idle",
        "states": [{"name": "Idle"},
                   {"name": "Fall", "clip": {"curves": [{"property": "position", "keys": [[0, 0, 0], [1, 0, -8]]}]}, "next": "Idle"},
                   {"name": "Pop", "clip": "anim/pop"}],
        "transitions": [{"trigger": "fall", "from": "Idle", "to": "Fall"}],
        "triggers": {"pop": "Pop"}})";
    std::ofstream(root / "Broken.json") << R"({"$type": "AnimatorController", "triggers": {"x": "Missing"}})";
    Resources::SetRoot(root);
    auto controller = Resources::Load<AnimatorController>("MainScreen_hardMode_JackO");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Resources::Load<AnimatorController>("MainScreen_hardMode_JackO"), controller);  // cached

    anim->SetRuntimeAnimatorController(controller);
    anim->SetTrigger("fall");
    rt.RunFrames(2);
    // Half of the 1 s fall to -8.
    EXPECT_NEAR(go->transform().localPosition().y, -4, 1e-5f);
    anim->SetTrigger("pop");
    rt.RunFrames(2);
    EXPECT_EQ(anim->currentStateName(), "Pop");
    // The scale curve gives one number per key, which goes to both x and y: 1 + (3 - 1) * 0.5 = 2
    // after 0.5 s.
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-5f);
    EXPECT_NEAR(go->transform().localScale().y, 2, 1e-5f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"PlaySound:pop"}));

    // One trigger leading to a missing state refuses the whole controller: the load gives null and
    // logs the reason.
    EXPECT_EQ(Resources::Load<AnimatorController>("Broken"), nullptr);
    EXPECT_TRUE(rendertest::LogHas(log, LogLevel::Error, "unknown state \"Missing\""));
    // The root is shared by the whole process, so it is reset before its folder goes, or later
    // tests would look for resources there.
    Resources::SetRoot({});
    fs::remove_all(root);
}

TEST(render_animation_json, MalformedClipsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a part of the expected message. 1e300 fits a double but not a float, which
    // ends near 3.4e38; 4294967299 is 2^32 + 3 and would become 3 if cut to 32 bits.
    const Case cases[] = {
        {R"({"curves": [{"property": "wobble", "keys": [[0, 1]]}]})", "unknown property \"wobble\""},
        {R"({"curves": [{"property": "alpha", "keys": [[0]]}]})", "is not [time, value...]"},
        {R"({"curves": [{"property": "alpha", "keys": [["soon", 1]]}]})", "not a number"},
        {R"({"events": [{"time": 1}]})", "needs a \"function\""},
        // Numbers a float or an int does not hold are refused, not read as infinity or wrapped.
        {R"({"curves": [{"property": "alpha", "keys": [[1e300, 1]]}]})", "beyond what a float holds"},
        {R"({"events": [{"function": "f", "arg": 4294967299}]})", "not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // Each text must be valid JSON: the parser's own exception is not a FormatException
            // and would escape the catch.
            AnimationClip::FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
