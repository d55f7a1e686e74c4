#pragma once

namespace game {

// The input framework's start-up, run once before the first scene of every run: it empties
// the registry and creates the persistent "Tactra" object with the framework's services
// (every listed IInputInit type, in listing order), then binds the action library.
class InputStartup {
public:
    static void Run();
    // Lists the framework's types with TactraUtils (once).
    static void RegisterTypes();
};

}  // namespace game
