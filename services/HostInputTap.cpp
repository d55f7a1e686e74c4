/*
 * Holds the listening tap as a plain pointer that it does not own, in the current EngineServices;
 * null until set.
 */
#include "services/HostInputTap.h"

#include "engine/core/EngineServices.h"

namespace services {

namespace {
struct TapState {
    HostInputTap* tap = nullptr;
};
TapState& State() { return engine::EngineServices::Current().Get<TapState>(); }
}  // namespace

HostInputTap* HostInputTap::Current() { return State().tap; }

void HostInputTap::Set(HostInputTap* tap) { State().tap = tap; }

}  // namespace services
