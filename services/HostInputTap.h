#pragma once
// The doors the host's messages come into the game through: a command line for
// AutoAdSettings.Receiver, a rewarded video reported earned, and one reported ended unearned.
// The tap set here hears each message as it arrives, whoever carries it in (the phone's
// player, the headless driver); a replay's recording keeps them this way. The SDK's own
// simulated rewards and the game's own lines are not host messages and do not pass it.
#include <string_view>

namespace services {

class HostInputTap {
public:
    virtual ~HostInputTap() = default;
    virtual void HostLine(std::string_view text) = 0;
    virtual void RewardEarned(std::string_view id) = 0;
    virtual void RewardUnearned(std::string_view id) = 0;

    // The tap now listening, or null.
    static HostInputTap* Current();
    // Null: none listens.
    static void Set(HostInputTap* tap);
};

}  // namespace services
