/*
 * Keeps a quit flag and an event in the current engine services; it ends nothing itself.
 */
#include "services/Application.h"

#include "engine/core/EngineServices.h"

namespace services {
namespace {
struct QuitState {
    bool quitRequested = false;
    engine::Event<> requested;
};
QuitState& QuitData() { return engine::EngineServices::Current().Get<QuitState>(); }
}  // namespace

void Application::Quit() {
    // Set before the event is raised, so a listener that asks IsQuitRequested already gets true.
    QuitData().quitRequested = true;
    quitRequested().Invoke();
}

bool Application::IsQuitRequested() { return QuitData().quitRequested; }

void Application::ResetQuitRequest() { QuitData().quitRequested = false; }

engine::Event<>& Application::quitRequested() { return QuitData().requested; }

}  // namespace services
