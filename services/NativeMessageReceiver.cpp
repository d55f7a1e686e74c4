/*
 * Keeps one callback per id in a map held by the current EngineServices and runs it when its id is
 * delivered. Deliver tells the tap first, then shares the lookup in DeliverSimulated, which passes
 * the tap by.
 */
#include "services/NativeMessageReceiver.h"

#include "engine/core/EngineServices.h"

#include <map>

#include "services/HostInputTap.h"

namespace services {
namespace {
std::map<std::string, NativeMessageReceiver::Callback>& Callbacks() {
    struct Callbacks {
        std::map<std::string, NativeMessageReceiver::Callback> byId;
    };
    return engine::EngineServices::Current().Get<Callbacks>().byId;
}
}  // namespace

bool NativeMessageReceiver::Register(const std::string& id, Callback callback) {
    if (id.empty() || !callback) return false;
    // emplace leaves an existing entry alone, so a second registration of an id returns false and
    // the first callback stays.
    return Callbacks().emplace(id, std::move(callback)).second;
}

bool NativeMessageReceiver::Remove(const std::string& id) {
    return Callbacks().erase(id) > 0;
}

bool NativeMessageReceiver::Contains(const std::string& id) {
    return Callbacks().contains(id);
}

bool NativeMessageReceiver::Deliver(const std::string& id) {
    if (HostInputTap* tap = HostInputTap::Current()) tap->RewardEarned(id);
    return DeliverSimulated(id);
}

bool NativeMessageReceiver::DeliverSimulated(const std::string& id) {
    auto it = Callbacks().find(id);
    if (it == Callbacks().end()) return false;
    // A copy: the callback may replace or remove its own registration.
    Callback callback = it->second;
    // Delivery does not remove the registration: the same id can be delivered again.
    callback(id);
    return true;
}

void NativeMessageReceiver::Clear() {
    Callbacks().clear();
}

}  // namespace services
