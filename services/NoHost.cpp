/*
 * Throws the same exception whatever the method or arguments, so a missing host reaches callers as
 * a failed call and not as a null pointer.
 */
#include "services/NoHost.h"

#include "engine/core/Exceptions.h"

namespace services {

void NoHost::Call(const std::string&, const PlatformArgs&) {
    throw engine::InvalidOperationException(kMessage);
}

int NoHost::CallInt(const std::string&, const PlatformArgs&) {
    throw engine::InvalidOperationException(kMessage);
}

std::optional<std::string> NoHost::CallString(const std::string&, const PlatformArgs&) {
    throw engine::InvalidOperationException(kMessage);
}

}  // namespace services
