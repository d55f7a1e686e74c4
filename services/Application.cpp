/*
 * Keeps the quit flag and its event in one state object, fetched from the current engine services
 * on each use.
 */
#include "services/Application.h"

#include "engine/core/EngineServices.h"

namespace services {
namespace {
struct State {
    bool quitRequested = false;
    engine::Event<> requested;
};
State& S() { return engine::EngineServices::Current().Get<State>(); }
}  // namespace

void Application::Quit() {
    // The flag is set before the event, so a handler that asks IsQuitRequested already sees true.
    S().quitRequested = true;
    quitRequested().Invoke();
}

bool Application::IsQuitRequested() { return S().quitRequested; }

void Application::ResetQuitRequest() { S().quitRequested = false; }

engine::Event<>& Application::quitRequested() { return S().requested; }

}  // namespace services
