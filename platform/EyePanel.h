#pragma once
#include "platform/ICmdExecutor.h"

namespace game {

// "EyePanel True|False" switches the SDK's eye-rest reminder; "EyePanel" logs its state.
class EyePanel final : public ICmdExecutor {
public:
    void Execute(const std::vector<std::string>& value) override;
};

}  // namespace game
