/*
 * Keeps one on/off flag in the current engine services, which both accessors fetch on each call.
 */
#include "services/EyeRestPanel.h"

#include "engine/core/EngineServices.h"

namespace services {
namespace {
struct State {
    bool enabled = false;
};
}  // namespace

bool EyeRestPanel::enabled() { return engine::EngineServices::Current().Get<State>().enabled; }

void EyeRestPanel::SetEnabled(bool value) { engine::EngineServices::Current().Get<State>().enabled = value; }

}  // namespace services
