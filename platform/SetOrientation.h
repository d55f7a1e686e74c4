#pragma once
#include "platform/ICmdExecutor.h"

namespace game {

// "SetOrientation <number>" stores the orientation as given (no range check);
// "SetOrientation" logs the current number.
class SetOrientation final : public ICmdExecutor {
public:
    void Execute(const std::vector<std::string>& value) override;
};

}  // namespace game
