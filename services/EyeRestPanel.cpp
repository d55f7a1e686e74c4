/*
 * Holds one switch in the current engine services, so both calls act on the same value, false at
 * first.
 */
#include "services/EyeRestPanel.h"

#include "engine/core/EngineServices.h"

namespace services {
namespace {
struct EyeRestState {
    bool enabled = false;
};
}  // namespace

bool EyeRestPanel::enabled() { return engine::EngineServices::Current().Get<EyeRestState>().enabled; }

void EyeRestPanel::SetEnabled(bool value) { engine::EngineServices::Current().Get<EyeRestState>().enabled = value; }

}  // namespace services
