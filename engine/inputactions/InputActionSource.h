#pragma once
// Where actions read their input. The library knows no devices: an application installs
// one source (InputActionSystem::SetSource) that answers for an action's name.
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class InputActionSource {
public:
    virtual ~InputActionSource() = default;

    virtual float ReadFloat(std::string_view key) = 0;
    virtual Vector2 ReadVector2(std::string_view key) = 0;
    virtual bool IsPressed(std::string_view key) = 0;
    virtual bool WasPressedThisFrame(std::string_view key) = 0;
    virtual bool WasReleasedThisFrame(std::string_view key) = 0;
    virtual bool WasPerformedThisFrame(std::string_view key) = 0;

    // The clock that stamps phase changes.
    virtual double CurrentTime() const = 0;
    virtual int FrameCount() const = 0;
};

}  // namespace engine
