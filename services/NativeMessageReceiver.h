#pragma once
// The SDK's receiver of the host's native messages: one callback per message id. The host
// reports an earned reward by delivering the id the reward was requested under.
#include <functional>
#include <string>

namespace services {

class NativeMessageReceiver {
public:
    using Callback = std::function<void(const std::string& id)>;

    // Refuses (false) an empty id, an id already held, or an empty callback.
    static bool Register(const std::string& id, Callback callback);
    // False when the id was not held.
    static bool Remove(const std::string& id);
    static bool Contains(const std::string& id);
    // The host's report: calls the callback registered under `id` with the id; false when
    // there is none. The host input tap hears it either way.
    static bool Deliver(const std::string& id);
    // The same for the SDK's own simulated reward, which is no host message.
    static bool DeliverSimulated(const std::string& id);
    // Forgets every registration (a new run in the same process, tests).
    static void Clear();
};

}  // namespace services
