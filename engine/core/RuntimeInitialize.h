#pragma once
#include <functional>
#include <string>

namespace engine {

enum class InitializeStage { BeforeSceneLoad, AfterSceneLoad };

// Start-up hooks of modules (the input framework before the first scene, the asset
// package after it). The composition root registers them in the installed engine
// services; every runtime's Start runs them.
class RuntimeInitialize {
public:
    using Hook = std::function<void()>;
    // `name` keeps one registration per hook even if registering code runs twice.
    static void Register(InitializeStage stage, std::string name, Hook hook, int order = 0);
    static void Unregister(std::string_view name);
    static void Run(InitializeStage stage);
};

}  // namespace engine
