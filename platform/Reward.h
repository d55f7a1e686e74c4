#pragma once
#include "platform/ICmdExecutor.h"

namespace game {

// "Reward True|False" switches the SDK's simulated rewards (and the reward badge to the
// opposite); "Reward" logs the current switch with what it means.
class Reward final : public ICmdExecutor {
public:
    void Execute(const std::vector<std::string>& value) override;
};

}  // namespace game
