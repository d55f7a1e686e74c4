#pragma once
#include "engine/core/Event.h"
#include "platform/ICmdExecutor.h"
#include "services/GamePlatform.h"

namespace game {

// "SetPlatform <name or number>" stores the publishing platform and announces it;
// "SetPlatform" alone logs the current one.
class SetPlatform final : public ICmdExecutor {
public:
    static engine::Event<services::GamePlatform> OnPlatformChanged;

    void Execute(const std::vector<std::string>& value) override;
};

}  // namespace game
