#pragma once
// The publisher's host activity as the phone player exposes it: methods called by name
// with loosely typed arguments, returning nothing, an integer or a string. Every failure
// (no such method, a signature mismatch, an error on the host side) is thrown.
//
// The current activity is process-wide. Desktop builds have none attached: the current
// one is a NoHost, whose every call fails. Tests attach a RecordingHost.
#include <memory>
#include <optional>
#include <string>

#include "services/PlatformArgs.h"

namespace services {

class HostActivity {
public:
    virtual ~HostActivity() = default;

    virtual void Call(const std::string& method, const PlatformArgs& args) = 0;
    virtual int CallInt(const std::string& method, const PlatformArgs& args) = 0;
    // A host method may answer a null string (absent).
    virtual std::optional<std::string> CallString(const std::string& method, const PlatformArgs& args) = 0;

    // The activity of this process now; callers fetch it for every call and never keep it,
    // because the player may replace it.
    static std::shared_ptr<HostActivity> Current();
    // Null detaches the host (a NoHost answers again).
    static void SetCurrent(std::shared_ptr<HostActivity> host);
    // Whether a real host (anything but the NoHost) is attached.
    static bool IsAttached();
};

}  // namespace services
