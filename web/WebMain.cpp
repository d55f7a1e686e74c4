// The page's program. When the page address carries a driver script (index.html?script=...)
// the headless driver runs it first, its output going to the page; then the game runs in
// the canvas, one frame per call of the browser's frame callback.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SvgRasterizer.h"
#include "game/GameApp.h"
#include "game/driver/DriverOptions.h"
#include "game/driver/HeadlessDriver.h"
#include "game/driver/StateWriter.h"
#include "game/replay/RunRecording.h"
#include "game/replay/WindowRecording.h"
#include "gameplay/GameManager.h"
#include "localization/Localization.h"

namespace {

// The page's driver script (URL-decoded by the page), or null; the caller frees it.
EM_JS(char*, mb_driver_script, (), {
    var s = Module["mbDriverScript"];
    if (typeof s !== "string") return 0;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, mb_driver_play, (), { return Module["mbDriverPlay"] ? 1 : 0; });
// The scale of the art set the page unpacked for its screen's pixel density (art-pack.js).
EM_JS(double, mb_art_scale, (), { return Module["mbArtScale"] || 0.75; });
// The page's clock when the canvas game's first frame is drawn, for the page's benchmark;
// the page's own loading screen gives way then.
EM_JS(void, mb_first_frame_drawn, (), {
    if (!window.mbFirstFrameMs) window.mbFirstFrameMs = performance.now();
    if (Module["mbFirstFrame"]) Module["mbFirstFrame"]();
});
// The main thread's time in each of the canvas game's frames (drawing included), the last
// few hundred, for the page's benchmark.
EM_JS(void, mb_frame_time, (double ms), {
    var t = Module["mbFrameTimes"] || (Module["mbFrameTimes"] = []);
    t.push(ms);
    if (t.length > 600) t.shift();
});
EM_JS(void, mb_driver_done, (int status), {
    if (Module["mbDriverDone"]) Module["mbDriverDone"](status);
});

// The script is read by the driver as a desktop script file is: the text is only ever data.
int RunPageScript(const std::string& script) {
    std::vector<const char*> args{"melonbowl", "--headless"};
    if (mb_driver_play()) args.push_back("--play");
    engine::EngineServices services;
    // The page has the art of its canvas's density only; the headless run uses that too
    // (sizes in the world do not depend on it).
    engine::SvgRasterizer::SetRasterScale(float(mb_art_scale()));
    game::driver::DriverOptions options;
    int status = game::driver::ParseCommandLine(int(args.size()), args.data(), options, std::cout, std::cerr);
    if (status < 0) {
        std::istringstream in(script);
        status = game::driver::RunHeadlessScript(options, in, std::cout, std::cerr);
    }
    std::cout.flush();
    std::cerr.flush();
    return status;
}

// The game of the canvas, alive for the page's life.
struct PageGame {
    engine::EngineServices services;
    std::unique_ptr<game::GameApp> app;
    // The canvas game's games, kept in the browser's storage with the other stored files.
    std::unique_ptr<game::replay::WindowRecording> recording;
    // The last line mb_state handed out, alive until the next call.
    std::string stateLine;
    // The same for mb_download_label.
    std::string downloadLabel;
    bool firstFrameMarked = false;
};
PageGame* g_page = nullptr;

void Frame() {
    try {
        const double start = emscripten_get_now();
        const bool running = g_page->app->app().RunFrame();
        mb_frame_time(emscripten_get_now() - start);
        if (!g_page->firstFrameMarked) {
            g_page->firstFrameMarked = true;
            mb_first_frame_drawn();
        }
        if (!running) emscripten_cancel_main_loop();
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        std::fprintf(stderr, "melonbowl: %s\n", e.what());
        emscripten_cancel_main_loop();
    }
}

// The canvas game starts from the browser's event loop, not from inside main: a worker
// thread that ended during the driver's run goes back to the page's pool only when the
// browser's main thread has run its events once.
void StartPageGame(void*) {
    try {
        g_page = new PageGame();
        game::GameAppOptions options;
        options.headless = false;
        // The canvas has as many pixels as the art set was baked for.
        options.artScale = float(mb_art_scale());
        const std::string storedPreferences = game::replay::StoredPreferencesNow();
        g_page->app = std::make_unique<game::GameApp>(options);
        g_page->app->Start();
        if (!g_page->app->headless())
            g_page->recording = std::make_unique<game::replay::WindowRecording>(
                *g_page->app, engine::Random::kDefaultSeed, storedPreferences,
                game::replay::ReplayStore(game::replay::ReplayStore::DefaultDirectory()));
        // The page's own link speaks the game's language from its first choice on.
        localization::Localization::SelectedLocaleChanged().Subscribe([](const localization::Localization::LocalePtr&) {
            EM_ASM(if (Module["mbLanguageChanged"]) Module["mbLanguageChanged"](););
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "melonbowl: %s\n", e.what());
        return;
    }
    // 0: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

// The canvas game's state as the driver's `state` writes it, one JSON line (null before the
// game has started), for the page's tests through Module.mbState(). Only data flows out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_state() {
    if (!g_page || !g_page->app) return "null";
    try {
        g_page->stateLine = game::driver::StateWriter(g_page->app->runtime()).TakeLine();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "melonbowl: state: %s\n", e.what());
        return "null";
    }
    return g_page->stateLine.c_str();
}

// The page's download link in the game's language (empty before the game's texts are
// there), for Module.mbDownloadLabel().
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_download_label() {
    if (!g_page || !g_page->app || !localization::Localization::IsReady()) return "";
    try {
        g_page->downloadLabel = localization::Localization::GetLocalizedString("MainLocaleTable", "page.downloadBest");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "melonbowl: download label: %s\n", e.what());
        return "";
    }
    return g_page->downloadLabel.c_str();
}

// The page was hidden (another tab, the phone's home screen): called by the page between
// frames. Its sound is suspended by the page itself.
extern "C" EMSCRIPTEN_KEEPALIVE void mb_page_hidden() {
    if (!g_page || !g_page->app) return;
    if (game::GameManager* gm = game::GameManager::instance.get()) gm->PauseWhenHidden();
}

int main() {
    // Module.mbState(): the canvas game's state line (see mb_state).
    EM_ASM(Module["mbState"] = function() { return UTF8ToString(Module["_mb_state"]()); };);
    // Module.mbDownloadLabel(): the download link's text (see mb_download_label).
    EM_ASM(Module["mbDownloadLabel"] = function() { return UTF8ToString(Module["_mb_download_label"]()); };);
    if (char* script = mb_driver_script()) {
        std::string text(script);
        std::free(script);
        int status = 1;
        try {
            status = RunPageScript(text);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "melonbowl: %s\n", e.what());
        }
        mb_driver_done(status);
    }
    emscripten_async_call(StartPageGame, nullptr, 0);
    // The page lives on after main returns (the runtime is not exited).
    return 0;
}
