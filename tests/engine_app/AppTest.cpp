/*
 * Exercises the application shell with hand-built SDL events, headless runs and windows on a
 * chosen video driver, then checks what comes out: events at the input sinks, frame counts, screen
 * sizes, log lines and screenshot files. The fixture supplies the runtime, the log capture and a
 * recorder that serves as all three sinks, while each test builds its own App on top. Input tests
 * hand events directly to the App, except the quick-click test, which goes through SDL's queue
 * because the timing of whole frames is what it measures. Process-wide state such as environment
 * variables and the screen size is put back by whoever changes it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/PreferredLocales.h"
#include "engine/render/Renderer.h"
#include "tests/engine_render/RenderTestSupport.h"
#if __has_include("engine/ui/UISystem.h")
#include "engine/app/UiPointerBridge.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
// The bridge tests further down are compiled only where the UI headers exist.
#define MB_TEST_UI_BRIDGE 1
#endif

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Windows here open on SDL's dummy driver unless the caller chose another.
const bool g_dummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 0), true);

// Stores copies in order of arrival, one list per kind, so the order between a key and a pointer
// event is not recorded.
struct Recorder : PointerInput, KeyInput, GamepadInput {
    std::vector<PlatformPointerEvent> pointers;
    std::vector<KeyEvent> keys;
    std::vector<GamepadEvent> pads;
    void OnPointerEvent(const PlatformPointerEvent& e) override { pointers.push_back(e); }
    void OnKeyEvent(const KeyEvent& e) override { keys.push_back(e); }
    void OnGamepadEvent(const GamepadEvent& e) override { pads.push_back(e); }
};

struct render_shell : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse, so the log capture is in
    // place before the runtime starts and outlasts it. An App made in a test body is gone before
    // any of these members.
    LogCapture log;
    Runtime rt{RuntimeOptions{.fixedFrameDelta = false}};
    Recorder rec;
    fs::path dir = fs::temp_directory_path() / ("mb_shell_" + std::to_string(::getpid()));
    render_shell() {
        // The screen is reached through static calls and shared by all tests in the process, so it
        // is reset at both ends to keep one test's size out of the next.
        Screen::Reset();
        fs::create_directories(dir);
    }
    ~render_shell() override {
        Screen::Reset();
        fs::remove_all(dir);
    }
    // The App gets plain pointers to the recorder, which therefore has to outlive it; as a fixture
    // member it does.
    void Wire(App& app) {
        app.SetPointerInput(&rec);
        app.SetKeyInput(&rec);
        app.SetGamepadInput(&rec);
    }
};

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events occupy different members of the SDL_Event union, so the fields must
    // be written through the one that belongs to the type. For a motion, `button` is ignored.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, measured from the top left, not
// pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(render_shell, HeadlessRunsFixedFramesAndWritesTheRequestedScreenshot) {
    AppOptions o;
    o.headless = true;
    o.maxFrames = 5;
    o.screenshot = dir / "frame3.png";
    o.screenshotFrame = 3;
    App app(rt, o);
    // False here means that no window was opened, which is the expected result in headless mode
    // and does not stop the run.
    EXPECT_FALSE(app.Open());
    EXPECT_TRUE(app.headless());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());  // headless by choice says nothing
    rendertest::MakeSprite("red", Color(1, 0, 0, 1), {0, 0, 0});
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 5);
    EXPECT_EQ(rt.frameCount(), 5);
    // Each headless frame counts as 1/60 s whatever the machine's speed, so five frames give about
    // 0.0833 s.
    EXPECT_NEAR(rt.unscaledTime(), 5.0 / 60.0, 1e-6);
    EXPECT_TRUE(fs::exists(dir / "frame3.png"));
}

TEST_F(render_shell, NoDisplayGivesOneLineAndTheAppCarriesOnHeadless) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // The text is copied because the setenv below may invalidate the pointer getenv returned.
    // Afterwards `saved` serves only to tell whether the variable existed.
    std::string keep = saved ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        // The block ends the App before the driver variable is put back.
        App app(rt, {});
        EXPECT_FALSE(app.Open());
        EXPECT_TRUE(app.headless());
        auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 can only match at the very start, so this tests the prefix.
        EXPECT_EQ(warnings[0].rfind("Window: cannot open a window (", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("running headless"), std::string::npos);
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
        EXPECT_TRUE(app.RunFrame());
        EXPECT_EQ(rt.frameCount(), 1);
    }
    if (saved) setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

TEST_F(render_shell, MouseAndTouchBecomePointersInBottomLeftPixels) {
    App app(rt, {});
    Wire(app);
    // Without an opened window the screen is taken as 540 by 960. SDL counts y downwards and the
    // engine upwards, so y 20 arrives as 960 - 20 = 940.
    app.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    app.HandleEvent(Mouse(SDL_MOUSEMOTION, 15, 30));
    app.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 15, 30));
    // Nothing is held any more, so this move must carry button -1, while the one during the press
    // carried 0.
    app.HandleEvent(Mouse(SDL_MOUSEMOTION, 16, 31));
    app.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));
    app.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // made up from a touch
    // Two fingers, the first lifts, a third takes the free id.
    app.HandleEvent(Finger(SDL_FINGERDOWN, 101, 0.5f, 0.25f));
    app.HandleEvent(Finger(SDL_FINGERDOWN, 202, 0.1f, 0.9f));
    app.HandleEvent(Finger(SDL_FINGERMOTION, 101, 0.5f, 0.5f));
    app.HandleEvent(Finger(SDL_FINGERUP, 101, 0.5f, 0.5f));
    // Pointer 0 was freed when finger 101 lifted, while finger 202 still holds 1, so the lowest
    // free id for this finger is 0.
    app.HandleEvent(Finger(SDL_FINGERDOWN, 303, 1.0f, 0.0f));
    app.HandleEvent(Finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f));  // never went down

    struct Expect {
        int id;
        PointerPhase phase;
        Vector2 pos;
        int button;
        bool touch;
    };
    // Twelve events go in and ten come out: the mouse press made up from a touch and the motion of
    // the unknown finger are dropped. Finger 101 at (0.5, 0.25) becomes x = 0.5 * 540 = 270 and y
    // = 0.75 * 960 = 720.
    const Expect expected[] = {
        {-1, PointerPhase::Down, {10, 940}, 0, false},  {-1, PointerPhase::Move, {15, 930}, 0, false},
        {-1, PointerPhase::Up, {15, 930}, 0, false},    {-1, PointerPhase::Move, {16, 929}, -1, false},
        {-1, PointerPhase::Down, {1, 959}, 1, false},   {0, PointerPhase::Down, {270, 720}, 0, true},
        {1, PointerPhase::Down, {54, 96}, 0, true},     {0, PointerPhase::Move, {270, 480}, 0, true},
        {0, PointerPhase::Up, {270, 480}, 0, true},     {0, PointerPhase::Down, {540, 960}, 0, true},
    };
    // Fatal, because the loop reads both lists with the same index.
    ASSERT_EQ(rec.pointers.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& p = rec.pointers[i];
        EXPECT_EQ(p.pointerId, expected[i].id);
        EXPECT_EQ(p.phase, expected[i].phase);
        EXPECT_NEAR(p.position.x, expected[i].pos.x, 1e-3f);
        EXPECT_NEAR(p.position.y, expected[i].pos.y, 1e-3f);
        EXPECT_EQ(p.button, expected[i].button);
        EXPECT_EQ(p.isTouch, expected[i].touch);
    }
}

TEST_F(render_shell, KeysAndGamepadsReachTheirSinksAndFullScreenKeysStayWithTheShell) {
    App app(rt, {});
    Wire(app);
    app.HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
    app.HandleEvent(Key(SDL_KEYUP, SDLK_LEFT));
    app.HandleEvent(Key(SDL_KEYDOWN, SDLK_SPACE, KMOD_LSHIFT));
    app.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11));
    app.HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    app.HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN));
    // Six key events were sent and four arrive. F11 and Alt+Return are held back for full screen,
    // while Return alone passes through.
    ASSERT_EQ(rec.keys.size(), 4u);
    EXPECT_EQ(rec.keys[0].key, "Left");
    EXPECT_TRUE(rec.keys[0].down);
    EXPECT_FALSE(rec.keys[1].down);
    EXPECT_EQ(rec.keys[2].key, "Space");
    EXPECT_TRUE(rec.keys[2].shift);
    EXPECT_EQ(rec.keys[3].key, "Return");

    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    b.cbutton.which = 3;
    app.HandleEvent(b);
    SDL_Event ax{};
    ax.type = SDL_CONTROLLERAXISMOTION;
    ax.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The axis range is lopsided, -32768 to 32767. Its lowest value must map to -1; dividing by
    // 32767 would give about -1.00003 and fail the check below.
    ax.caxis.value = -32768;
    app.HandleEvent(ax);
    ASSERT_EQ(rec.pads.size(), 2u);
    EXPECT_EQ(rec.pads[0].type, GamepadEventType::ButtonDown);
    EXPECT_EQ(rec.pads[0].name, "a");
    EXPECT_EQ(rec.pads[0].deviceId, 3);
    EXPECT_EQ(rec.pads[1].name, "leftx");
    EXPECT_FLOAT_EQ(rec.pads[1].value, -1.0f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting sets a flag, and the next RunFrame returns false instead of running a frame, which
    // ends a loop built on it.
    app.HandleEvent(quit);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_FALSE(app.RunFrame());
}

TEST_F(render_shell, AWindowOnTheDummyDriverDrawsFramesAndTakesScreenshots) {
    AppOptions o;
    o.maxFrames = 3;
    o.screenshot = dir / "window.png";
    o.screenshotFrame = 2;
    App app(rt, o);
    // The initializer yields true whatever setenv returned, so this reads the variable and does
    // not prove which driver is active.
    ASSERT_TRUE(g_dummyVideo);
    ASSERT_TRUE(app.Open());
    ASSERT_NE(app.window(), nullptr);
    // Width and height are whole pixels, so the ratio can miss 0.5625 slightly.
    EXPECT_NEAR(float(Screen::width()) / float(Screen::height()), 9.0f / 16.0f, 0.003f);  // portrait 9:16
    rendertest::MakeSprite("red", Color(1, 0, 0, 1), {0, 0, 0});
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    app.Run();
    EXPECT_EQ(rt.frameCount(), 3);
    EXPECT_EQ(rt.System<Renderer>().stats().framesDrawn, 3);
    // With a window open the test expects only that time moved on, not a fixed 1/60 s per frame.
    EXPECT_GT(rt.unscaledTime(), 0);
    EXPECT_TRUE(fs::exists(dir / "window.png"));
}

TEST(PreferredLocalesTest, TheEnvironmentComesFirstInGettextsOrderWithoutC) {
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The optional tells an unset variable from an empty one, so that an unset one is removed
        // again later instead of being restored as "".
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    ::setenv("LANGUAGE", "ja_JP:en::ko", 1);
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "C", 1);
    ::setenv("LANG", "zh_TW.UTF-8", 1);
    // The call is made first, then the environment is restored, and only then come the assertions:
    // a fatal one returns at once and would otherwise leave the changed variables to later tests.
    std::vector<std::string> tags = engine::PreferredLocales();
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name.c_str(), s.value->c_str(), 1);
        else
            ::unsetenv(s.name.c_str());
    }
    // More tags may follow those from the environment, so only the first four are compared.
    // "ja_JP:en::ko" gives three, its empty part being dropped; the empty LC_ALL and the "C" are
    // skipped; LANG comes last with its encoding suffix kept.
    ASSERT_GE(tags.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + 4),
              (std::vector<std::string>{"ja_JP", "en", "ko", "zh_TW.UTF-8"}));
    for (const std::string& t : tags) EXPECT_TRUE(t != "C" && !t.empty()) << t;
}

TEST_F(render_shell, AWindowReportsItsDisplayAndTakesSizeRequests) {
    App app(rt, AppOptions{});
    ASSERT_TRUE(g_dummyVideo);
    ASSERT_TRUE(app.Open());
    // What a window may take on its display, for the choice of window sizes.
    EXPECT_GT(Screen::usableDisplaySize().width, 0);
    EXPECT_GT(Screen::usableDisplaySize().height, 0);
    // The request is in pixels, while the window's own width is in the display's units. At a pixel
    // scale of 2, a width of 360 would give a window 180 wide, hence the division and rounding
    // below.
    Screen::SetResolution(360, 640, false);
    SDL_PumpEvents();
    // The sizes are read only after the pending window events are pumped and a frame has run.
    app.RunFrame();
    EXPECT_EQ(app.window()->width(), int(std::lround(360 / app.window()->pixelScale())));
    EXPECT_EQ(Screen::width(), app.window()->pixelWidth());
}

#ifdef MB_TEST_UI_BRIDGE
TEST_F(render_shell, TheUiBridgeQueuesPointersForTheEventSystem) {
    UiPointerBridge bridge;
    PlatformPointerEvent e;
    e.pointerId = 2;
    e.phase = PointerPhase::Cancel;
    e.position = Vector2(12, 34);
    e.isTouch = true;
    bridge.OnPointerEvent(e);
    // No event system exists in this test, so the queue is read directly, exactly as the bridge
    // filled it.
    auto queued = UISystem::Current()->TakePointerEvents();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].pointerId, 2);
    EXPECT_EQ(queued[0].kind, PointerEvent::Kind::Up);  // a cancelled touch ends
    EXPECT_EQ(queued[0].position, Vector2(12, 34));
}
#endif


#ifdef MB_TEST_UI_BRIDGE
// "down 3" or "up 5": what reached the UI in which frame.
struct FrameProbe : BehaviourT<FrameProbe>, IPointerDownHandler, IPointerUpHandler {
    // Entries carry the runtime's absolute frame number; the test turns them into offsets before
    // comparing.
    std::vector<std::string> seen;
    void OnPointerDown(PointerEventData&) override { seen.push_back("down " + std::to_string(Time::frameCount())); }
    void OnPointerUp(PointerEventData&) override { seen.push_back("up " + std::to_string(Time::frameCount())); }
};

// An on-screen button that sees a press and its release in one frame posts only the
// release, so a quick click (or a touchpad tap) whose events came in one frame did nothing.
// Through the window's own pump (SDL's queue), each release now comes a frame after its press.
TEST_F(render_shell, QuickClicksReachTheUiWithTheirReleaseAFrameAfterThePress) {
    App app(rt, {});
    ASSERT_TRUE(app.Open());
    UiPointerBridge bridge;
    app.SetPointerInput(&bridge);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::Of(canvas);
    canvas->AddComponent<Canvas>();
    GameObject* target = GameObject::Create("Target", canvas);
    auto* rect = RectTransform::Of(target);
    // Anchors at opposite corners with no extra size stretch the target over the whole canvas, so
    // a click at (20, 20) lands on it.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    target->AddComponent<Image>();
    auto* probe = target->AddComponent<FrameProbe>();
    app.RunFrame();

    struct Case {
        const char* what;
        std::vector<Uint32> oneFrame;  // mouse events queued before one frame
        std::vector<std::string> seen;  // frames counted from that frame
    };
    // Only a release has to wait for a later frame than its press. In the double click the first
    // release and the second press therefore share frame 1, and the second release moves on to
    // frame 2.
    const Case cases[] = {
        {"a click", {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}, {"down 0", "up 1"}},
        {"a double click", {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP},
         {"down 0", "up 1", "down 1", "up 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe->seen.clear();
        for (Uint32 type : c.oneFrame) {
            SDL_Event e = Mouse(type, 20, 20);
            // SDL_PushEvent returns 1 only when the event was really queued; 0 means a filter
            // dropped it.
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        // The number of the frame about to run, which becomes frame 0 of the case.
        const int64_t first = rt.frameCount() + 1;
        // The longest case needs three frames; the rest would expose a late or repeated event.
        for (int i = 0; i < 6; ++i) app.RunFrame();
        std::vector<std::string> seen;
        for (const std::string& s : probe->seen) {
            auto blank = s.find(' ');
            // The text up to and including the blank is kept and the number made relative: with
            // `first` at 7, "up 8" becomes "up 1".
            seen.push_back(s.substr(0, blank + 1) + std::to_string(std::stoll(s.substr(blank + 1)) - first));
        }
        EXPECT_EQ(seen, c.seen);
    }
}
#endif

}  // namespace
