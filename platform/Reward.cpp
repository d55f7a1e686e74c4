/*
 * Works in two ways: an empty argument list reads the SDK's switch, while a first argument
 * overwrites it.
 */
#include "platform/Reward.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "platform/CmdArgs.h"
#include "services/AdSdk.h"

namespace game {

void Reward::Execute(const std::vector<std::string>& value) {
    CmdArgs::CheckCount(value);
    if (value.empty()) {
        engine::Log::Info(fmt::format("{0}\nTrue 表示直接发放奖励，无激励角标;False 反之",
                                      services::AdSdk::simulateReward() ? "True" : "False"));
        return;
    }
    // Parsing comes before both setters, so a throw here would leave switch and badge in step.
    bool b = CmdArgs::ParseBool(value[0]);
    services::AdSdk::SetSimulateReward(b);
    services::AdSdk::SetRewardBadge(!b);
}

}  // namespace game
