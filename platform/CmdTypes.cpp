#include "platform/CmdTypes.h"

#include "platform/EyePanel.h"
#include "platform/PlatformChangedEvent.h"
#include "platform/Reward.h"
#include "platform/SetOrientation.h"
#include "platform/SetPlatform.h"

// The entry's name is the class's own identifier, so a command is named as its class.
#define MB_CMD_TYPE(T)                           \
    {                                            \
#T, [] { return std::make_unique<T>(); } \
    }

namespace game {

const CmdTypes& CmdTypes::Program() {
    static const CmdTypes table{
        {MB_CMD_TYPE(PlatformChangedEvent)},
        {MB_CMD_TYPE(SetPlatform), MB_CMD_TYPE(EyePanel), MB_CMD_TYPE(SetOrientation), MB_CMD_TYPE(Reward)},
    };
    return table;
}

}  // namespace game

#undef MB_CMD_TYPE
