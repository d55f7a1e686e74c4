#include "services/Application.h"

namespace services {
namespace {
bool g_quitRequested = false;
}

void Application::Quit() {
    g_quitRequested = true;
    quitRequested().Invoke();
}

bool Application::IsQuitRequested() {
    return g_quitRequested;
}

void Application::ResetQuitRequest() {
    g_quitRequested = false;
}

engine::Event<>& Application::quitRequested() {
    static engine::Event<> event;
    return event;
}

}  // namespace services
