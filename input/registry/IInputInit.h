#pragma once

namespace game {

// A service of the input framework, created on the persistent "Tactra" object at start-up.
class IInputInit {
public:
    virtual ~IInputInit() = default;
    virtual void Init() = 0;
};

}  // namespace game
