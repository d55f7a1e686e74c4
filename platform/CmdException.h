#pragma once
#include <string>

#include "engine/core/Exceptions.h"

namespace game {

// A command line the command cannot run (for example too many arguments).
class CmdException : public engine::Exception {
public:
    CmdException() : engine::Exception({}) {}
    explicit CmdException(std::string message) : engine::Exception(std::move(message)) {}
    std::string TypeName() const override { return "CmdException"; }
};

}  // namespace game
