#pragma once

namespace game {

// The input framework's start-up, run once before the first scene of every run: it empties
// the registry and creates the persistent "Tactra" object with the framework's services
// (every listed IInputInit type, in listing order), then binds the action library.
class InputStartup {
public:
    // Installs Run into the engine's start-up, before the first scene and ahead of the
    // other before-scene hooks.
    static void Install();
    static bool IsInstalled();
    static void Run();
    // Lists the framework's types with TactraUtils (once).
    static void RegisterTypes();
};

}  // namespace game
