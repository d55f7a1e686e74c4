#include "services/HostInputTap.h"

namespace services {

namespace {
// Beside the replay recorder it serves, which is process-wide too.
HostInputTap* g_tap = nullptr;
}  // namespace

HostInputTap* HostInputTap::Current() { return g_tap; }

void HostInputTap::Set(HostInputTap* tap) { g_tap = tap; }

}  // namespace services
