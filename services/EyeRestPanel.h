#pragma once

namespace services {

// The SDK's eye-rest reminder panel; the host switches it on and off. Off at start.
class EyeRestPanel {
public:
    static bool enabled();
    static void SetEnabled(bool value);
};

}  // namespace services
