#include "services/HostActivity.h"

#include "services/NoHost.h"

namespace services {
namespace {
std::shared_ptr<HostActivity>& Slot() {
    static std::shared_ptr<HostActivity> current = std::make_shared<NoHost>();
    return current;
}
}  // namespace

std::shared_ptr<HostActivity> HostActivity::Current() {
    return Slot();
}

void HostActivity::SetCurrent(std::shared_ptr<HostActivity> host) {
    Slot() = host ? std::move(host) : std::make_shared<NoHost>();
}

bool HostActivity::IsAttached() {
    return dynamic_cast<NoHost*>(Slot().get()) == nullptr;
}

}  // namespace services
