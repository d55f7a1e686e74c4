#pragma once
// The host of a desktop build: there is none, so every call fails.
#include "services/HostActivity.h"

namespace services {

class NoHost final : public HostActivity {
public:
    static constexpr const char* kMessage = "no host activity is attached";

    // Each throws engine::InvalidOperationException with kMessage.
    void Call(const std::string& method, const PlatformArgs& args) override;
    int CallInt(const std::string& method, const PlatformArgs& args) override;
    std::optional<std::string> CallString(const std::string& method, const PlatformArgs& args) override;
};

}  // namespace services
