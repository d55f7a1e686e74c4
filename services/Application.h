#pragma once
// The application's quit request. Game code asks to quit here; the desktop shell (or the
// phone player) watches the flag or the event and ends the main loop.
#include "engine/core/Event.h"

namespace services {

class Application {
public:
    static void Quit();
    static bool IsQuitRequested();
    // Forgets an earlier request (a new run in the same process, tests).
    static void ResetQuitRequest();
    // Raised on every Quit call.
    static engine::Event<>& quitRequested();
};

}  // namespace services
