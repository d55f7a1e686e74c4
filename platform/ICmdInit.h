#pragma once

namespace game {

// Set-up that runs once when the command registry is built, before any command exists.
class ICmdInit {
public:
    virtual ~ICmdInit() = default;
    virtual void Init() = 0;
};

}  // namespace game
