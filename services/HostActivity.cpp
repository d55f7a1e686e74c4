/*
 * Holds the current host in one slot of the current engine services, which starts with a NoHost
 * and gets a new one in place of null, so callers can use Current without a null check.
 */
#include "services/HostActivity.h"

#include "engine/core/EngineServices.h"

#include "services/NoHost.h"

namespace services {
namespace {
std::shared_ptr<HostActivity>& Slot() {
    struct Slot {
        std::shared_ptr<HostActivity> current = std::make_shared<NoHost>();
    };
    return engine::EngineServices::Current().Get<Slot>().current;
}
}  // namespace

std::shared_ptr<HostActivity> HostActivity::Current() {
    return Slot();
}

void HostActivity::SetCurrent(std::shared_ptr<HostActivity> host) {
    Slot() = host ? std::move(host) : std::make_shared<NoHost>();
}

bool HostActivity::IsAttached() {
    // The object's type decides, since a detached slot still holds a NoHost.
    return dynamic_cast<NoHost*>(Slot().get()) == nullptr;
}

}  // namespace services
